#pragma once

#include "canvas/painting/ViewTransform.h"

#include <QImage>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QRegion>
#include <QSize>

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QPainter;
class QThreadPool;

namespace canvas {

class DrawingPainter;
struct PaintRequest;

// The picture of a client area kept as a raster of the device's pixels, so
// that a repaint of what has not changed copies pixels instead of painting
// every object again. The raster is painted in tiles, spread over every
// core, each by its own painter, each with only the objects that meet it,
// and always onto a device of the client area's size, so that the pixels
// are those a fresh paint of the client area gives, up to the rounding of
// blending the raster onto what lies below. The control's frame, which
// stays at the client area's edges whatever the view shows, is not kept:
// it is painted over the raster each time the raster is.
//
// What it holds stays valid until it is told otherwise: the owner names
// the pixels that changed (Invalidate) or says that everything did
// (InvalidateAll). A scroll, told by Follow, moves the pixels that still
// show and leaves only what comes into view to paint. Any other change of
// the view's transform (zoom, a resize that fits the page anew), of the
// client area's size or of the device's pixel ratio drops the whole raster
// by itself. The raster never takes more than a byte budget: beyond it,
// and while the view is hidden (Drop), it holds nothing.
class TiledPicture {
public:
  // Tiles are bands across the whole width, as few as keep every core
  // busy: an object across a tile's edge is painted once for each tile it
  // meets, and bands have edges on one axis only. Each core gets this many,
  // so that a core that the system lends elsewhere for a moment holds up
  // little, and none is lower than kMinTileHeight device pixels.
  static constexpr int kTilesPerCore = 2;
  static constexpr int kMinTileHeight = 64;
  // The raster engine hands a fill of more rows than this to its thread
  // pool and waits for it.
  static constexpr int kUnsharedRows = 64;
  // Tiles that meet fewer objects than this all told are painted on the
  // calling thread alone: handing them over costs more than painting them,
  // the more as each thread looks fonts up for itself, and a start's first
  // paint of a few objects would otherwise wait for a thread to be made.
  static constexpr std::size_t kMinObjectsToSpread = 32;
  // A client area of 3840 x 2160 pixels at twice the pixels each way fits.
  static constexpr std::size_t kDefaultByteBudget = std::size_t{128} << 20;

  // `sharpened` is told, on the thread that uses the picture, when a sharp
  // raster has replaced a scaled one, to be shown.
  explicit TiledPicture(std::size_t byteBudget = kDefaultByteBudget, std::function<void()> sharpened = {});
  TiledPicture(const TiledPicture&) = delete;
  TiledPicture& operator=(const TiledPicture&) = delete;
  ~TiledPicture();

  // Paints the area (client pixels) of the picture that `request` asks
  // for, whose deviceArea is the whole client area at the origin, from the
  // raster, painting first what of it is not valid, and the control's
  // frame over it. False, leaving the painting to the caller, when the
  // painter's device does not take the raster pixel for pixel (not a
  // raster device, or the client's pixels do not fall on whole device
  // pixels) or the raster would exceed the budget.
  bool Paint(QPainter& painter, const QRect& area, const DrawingPainter& drawing, const PaintRequest& request);

  // The view now stands where `request` says, and nothing but where it
  // stands has changed since the last paint. Where that moves the picture
  // at the same scale by whole device pixels, the raster moves with it and
  // what it did not show is left to paint, along with what may show
  // otherwise at its new place: the page's border and the objects cut by
  // an edge before or now whose lines Qt draws differently where an edge
  // cuts them, and hatch patterns, which keep to the device's pixels.
  // Where it changes the scale, the raster is scaled as the page is, to be
  // painted sharp (Sharpen). Anything else is left for Paint to see.
  void Follow(const DrawingPainter& drawing, const PaintRequest& request);
  // The picture changed within these client pixels.
  void Invalidate(const QRect& clientPixels);
  // The picture may have changed anywhere.
  void InvalidateAll();
  // Frees the raster.
  void Drop();
  // Starts painting the scaled raster sharp in the background, as the
  // request asks for the client area, unless it is being painted or the
  // view stands elsewhere. Its lookups of the objects take a while on the
  // calling thread, which the owner may leave until the scaled raster
  // has been shown.
  void Sharpen(const DrawingPainter& drawing, const PaintRequest& request);
  // Stops the painting in the background and waits for it, which reads
  // the drawing, so that the drawing may change. The raster stays scaled
  // until the next Sharpen.
  void StopSharpening();
  // The threads that paint sharp rasters, for every picture: not the
  // application's pool, on which Qt's own painting of big images waits
  // for threads.
  static QThreadPool& SharpeningThreads();
  // Whether the raster shows a scaled picture that is still to be painted
  // sharp.
  bool Scaled() const { return scaled_; }
  // How many bytes the raster and the one being painted sharp take.
  std::size_t Bytes() const;

private:
  // What the raster was painted for.
  struct Setting {
    ViewTransform transform;
    QSize client;
    double pixelRatio = 1;
    friend bool operator==(const Setting&, const Setting&) = default;
  };

  static bool TakesRaster(const QPainter& painter, double pixelRatio);
  // How far, in whole device pixels, the picture moves from one setting to
  // the other; none when it does not simply move.
  static std::optional<QPoint> Shift(const Setting& from, const Setting& to);
  void MoveRaster(QPoint shift);
  QRegion ShownOtherwiseAfterMove(const DrawingPainter& drawing, const PaintRequest& request, QPoint shift) const;
  bool Prepare(const Setting& setting);
  void PaintInvalid(const QRegion& devicePixels, const DrawingPainter& drawing, const PaintRequest& request);
  // Jobs that paint a region of a raster of the client area's size, each a
  // band's piece, with the objects looked up on the calling thread; and
  // how many objects they paint in all.
  struct Pieces {
    std::vector<std::function<void()>> jobs;
    std::size_t objects = 0;
  };
  Pieces PiecesToPaint(QImage& raster, const QRegion& devicePixels, const DrawingPainter& drawing,
                       const PaintRequest& request) const;
  // Shows the raster scaled and moved as the page is in the other setting.
  void ShowScaled(const DrawingPainter& drawing, const PaintRequest& request, const Setting& to);
  void StartSharpening(const DrawingPainter& drawing, const PaintRequest& request);
  void TakeSharp();
  QRect DevicePixels(const QRect& clientPixels) const;

  std::size_t byteBudget_;
  std::optional<Setting> setting_;
  QImage raster_;
  // The device pixels of the raster that do not show the picture as it is.
  QRegion invalid_;
  // The raster is a scaled picture, to be painted sharp.
  bool scaled_ = false;
  struct Sharpening;
  std::unique_ptr<Sharpening> sharpening_;
  std::function<void()> sharpened_;
  // What the threads that paint the sharp raster post its completion to.
  QObject receiver_;
};

} // namespace canvas
