#pragma once

#include "canvas/model/Drawing.h"
#include "canvas/painting/ViewTransform.h"

#include <QRect>
#include <QRectF>
#include <QTransform>

#include <functional>
#include <vector>

class QFont;
class QPainter;

namespace canvas {

// What painting an object needs to know of the device's pixels.
struct DevicePixels {
  // The painter's transform as handed over, in whose units the device's
  // pixels lie: hatch patterns start from its origin.
  QTransform transform;
  // The device has no pixels of its own (see PaintRequest::pixelGrid).
  bool grid = false;
};

// What to paint of a drawing, and where.
struct PaintRequest {
  ViewTransform transform;
  // The part of the device to repaint, in device pixels, within any clip
  // the painter has. Only the objects that meet it are painted.
  QRectF deviceArea;
  // The control's own look: BackColor around the page, the page's border
  // and the control's frame. Pictures leave them out.
  bool controlLook = true;
  // False leaves the page unfilled, whatever the picture settings say.
  bool pageBackground = true;
  // The object under the mouse, whose hover highlight shows when it has
  // one; 0 for none.
  int hovered = 0;
  // The object that the keyboard's focus ring is on, drawn around it; 0
  // for none.
  int focused = 0;
  bool selectionHandles = true;
  bool antialiased = true;
  // The parts of the picture, bottom to top: the page with what lies
  // around it, the objects that `objects` accepts, the hover highlight and
  // handles of those that `decorations` accepts (every one while either is
  // empty), the control's frame. A view that keeps parts of its picture
  // apart paints each with its own choice.
  bool background = true;
  std::function<bool(int number)> objects{};
  std::function<bool(int number)> decorations{};
  bool frame = true;
  // For a device without pixels of its own (SVG, PDF): what the raster
  // engine lays out on the device's pixels, the lines of a cosmetic width
  // (the thinnest line among them) and the hatch patterns, is laid out on
  // the painter's coordinates as handed over, so that the picture shows
  // what a bitmap with a pixel for each of those units shows.
  bool pixelGrid = false;
};

// Paints a drawing with QPainter onto any paint device: the page, the
// objects in stacking order, the hover highlight and the selection handles.
// Device pixels are those of the painter's coordinates as it is handed
// over, so a painter moved to another origin paints the picture there.
class DrawingPainter {
public:
  // Selection handles are squares of this many pixels; the hover highlight
  // is a halo this many pixels wide around the object's outline; the focus
  // ring runs this many pixels outside the object's frame.
  static constexpr double kHandleSize = 7;
  static constexpr double kHighlightWidth = 6;
  static constexpr double kFocusRingGap = 4;
  // How far, in pixels, the handles and the highlight reach beyond an
  // object's extent.
  static constexpr double kDecorationMargin = kHandleSize;
  // How far, in pixels, antialiasing reaches beyond an object's extent: a
  // pixel, and another where the extent's edges fall between pixels.
  static constexpr double kAntialiasReach = 2;

  // How far, in pixels, what an object paints may reach beyond its extent:
  // its antialiasing and, when decorated, its hover highlight and handles.
  static constexpr double ReachBeyondExtent(bool decorated = true) {
    return (decorated ? kDecorationMargin : 0) + kAntialiasReach;
  }
  // The pixels in which an object with this extent may paint: its extent
  // and the reach beyond it, rounded out to whole pixels.
  static QRect DeviceReach(const ViewTransform& transform, const Box& extent, bool decorated = true);

  explicit DrawingPainter(const Drawing& drawing) : drawing_(drawing) {}

  const Drawing& GetDrawing() const { return drawing_; }

  // Paints the request's area and returns how many objects it painted.
  int Paint(QPainter& painter, const PaintRequest& request) const;
  // The objects that painting the request may paint, bottom to top.
  std::vector<int> ObjectsToPaint(const PaintRequest& request) const;
  // Paints the request's area with the objects ObjectsToPaint gives for it.
  // It changes nothing of the drawing, so that areas may be painted so on
  // several threads at once, each with its own painter.
  int Paint(QPainter& painter, const PaintRequest& request, const std::vector<int>& numbers) const;
  // Whether painting the request draws the control's frame, which covers
  // the outermost logical pixel of the painter's window.
  bool ShowsFrame(const PaintRequest& request) const;
  // Paints the control's frame alone, where the request asks for it.
  void PaintFrame(QPainter& painter, const PaintRequest& request) const;
  // Whether painting the request covers every pixel of its area, whatever
  // lay there before.
  bool CoversArea(const PaintRequest& request) const;

  // Paints one object in logical units: the painter's transform maps them
  // to the device.
  static void PaintObject(QPainter& painter, const DrawingObject& object, const DevicePixels& pixels = {});
  // Whether the object's pixels depend on where it lies beyond being
  // shifted with it: a hatched fill is laid out from the device's origin.
  static bool PaintsDevicePattern(const DrawingObject& object);
  // Whether the object's line is one that Qt draws differently where an
  // edge of the device cuts it: dashed, or of the thinnest width at the
  // transform's scale.
  static bool LineDependsOnEdges(const DrawingObject& object, const ViewTransform& transform);
  // Whether painting the request fills the page with a hatch pattern,
  // which keeps to the device's pixels.
  bool PaintsPagePattern(const PaintRequest& request) const;
  // The pixels in which painting the request may draw the page's border:
  // a band along each side of the page, none where it has no border.
  std::vector<QRect> PageBorderReach(const PaintRequest& request) const;
  // Whether the object paints anything at all: a line, a fill or a text.
  static bool ShowsAnything(const DrawingObject& object);
  // The font a text object is painted with, sized in logical units.
  static QFont TextFont(const TextAttributes& text);

private:
  void PaintBackground(QPainter& painter, const PaintRequest& request) const;
  static void DrawFrame(QPainter& painter);
  void PaintDecorations(QPainter& painter, const PaintRequest& request, const std::vector<int>& painted) const;

  const Drawing& drawing_;
};

} // namespace canvas
