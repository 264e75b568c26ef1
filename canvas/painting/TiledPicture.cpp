#include "canvas/painting/TiledPicture.h"

#include "canvas/painting/DrawingPainter.h"

#include <QCoreApplication>
#include <QPaintEngine>
#include <QPainter>
#include <QPointer>
#include <QSemaphore>
#include <QThread>
#include <QThreadPool>
#include <QTransform>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <span>
#include <utility>
#include <vector>

namespace canvas {

namespace {

// Runs every job, spread over the cores: the calling thread takes its
// share, and as many of the pool's threads as are free at once the rest. A
// thread that is not free is not waited for, so a busy pool only means
// that the calling thread does more.
void RunSpread(const std::vector<std::function<void()>>& jobs) {
  std::atomic<std::size_t> next{0};
  const auto work = [&] {
    for (std::size_t i = next++; i < jobs.size(); i = next++) {
      jobs[i]();
    }
  };
  // Shared, since a helper still holds it for a moment after the calling
  // thread has seen it finish.
  const auto finished = std::make_shared<QSemaphore>();
  QThreadPool& pool = *QThreadPool::globalInstance();
  const int wanted = static_cast<int>(std::min(jobs.size(), static_cast<std::size_t>(pool.maxThreadCount()))) - 1;
  int helpers = 0;
  while (helpers < wanted && pool.tryStart([&work, finished] {
    work();
    finished->release();
  })) {
    ++helpers;
  }
  work();
  finished->acquire(helpers);
}

// The region that rectangles cover, united in halves so that the work
// grows little faster than their number.
QRegion UnionOf(std::span<const QRect> rects) {
  if (rects.size() <= 1) {
    return rects.empty() ? QRegion() : QRegion(rects.front());
  }
  const std::size_t half = rects.size() / 2;
  return UnionOf(rects.first(half)) | UnionOf(rects.subspan(half));
}

bool IsWhole(double value) { return value == std::floor(value); }

// The pieces of a region that bands of the given height cut it into: the
// rectangles of each band's part, or the rectangle around them where they
// are many, so that a strip along an edge is not painted as the band's
// whole width. While they are fewer than the pieces wanted, the largest is
// halved across its longer side, so that a strip that a scroll uncovers
// within one band is shared out as the whole raster is, in more pieces than
// cores: a core that starts late then leaves its share to the others.
std::vector<QRect> BandPieces(const QRegion& region, int bandHeight, int wanted) {
  constexpr int kMaxRectsInBand = 8;
  std::vector<QRect> pieces;
  const QRect bounds = region.boundingRect();
  for (int y = bounds.top() / bandHeight * bandHeight; y <= bounds.bottom(); y += bandHeight) {
    const QRegion piece = region.intersected(QRect(bounds.left(), y, bounds.width(), bandHeight));
    if (piece.rectCount() > kMaxRectsInBand) {
      pieces.push_back(piece.boundingRect());
    } else {
      pieces.insert(pieces.end(), piece.begin(), piece.end());
    }
  }
  const auto area = [](const QRect& rect) { return qint64{rect.width()} * rect.height(); };
  while (static_cast<int>(pieces.size()) < wanted) {
    const auto largest = std::max_element(pieces.begin(), pieces.end(),
                                          [&](const QRect& a, const QRect& b) { return area(a) < area(b); });
    if (largest == pieces.end() || std::max(largest->width(), largest->height()) < 2 * TiledPicture::kMinTileHeight) {
      break;
    }
    const QRect whole = *largest;
    QRect other = whole;
    if (whole.width() >= whole.height()) {
      largest->setWidth(whole.width() / 2);
      other.setLeft(largest->right() + 1);
    } else {
      largest->setHeight(whole.height() / 2);
      other.setTop(largest->bottom() + 1);
    }
    pieces.push_back(other);
  }
  return pieces;
}

// How far the painting of a sharp raster in the background has come. The
// threads that paint share it, since one may still hold it for a moment
// after the raster's owner has seen the painting finish.
struct SharpeningProgress {
  // Checked before every object, so that a stop waits for an object or so.
  std::atomic<bool> stopped{false};
  std::atomic<int> remaining{0};
  // Released by each job as it ends.
  QSemaphore finished;
};

// The device pixels of one setting's raster that a point of the page covers
// in another's, where both have the same pixel ratio.
QTransform PageMove(const ViewTransform& from, const ViewTransform& to, double pixelRatio) {
  const double x = to.ScaleX() / from.ScaleX();
  const double y = to.ScaleY() / from.ScaleY();
  return QTransform(x, 0, 0, y, (from.Origin().x - to.Origin().x) * to.ScaleX() * pixelRatio,
                    (from.Origin().y - to.Origin().y) * to.ScaleY() * pixelRatio);
}

// The whole device pixels that parts of a raster cover once moved, less one
// along their edges, so that a pixel the moved parts may not quite reach,
// as the raster engine rounds their edges, is never left unpainted.
QRegion CoveredAfterMove(const QRegion& parts, const QTransform& move) {
  QRegion covered;
  for (const QRect& part : parts) {
    const QRectF moved = move.mapRect(QRectF(part));
    covered |= QRect(
        QPoint(static_cast<int>(std::ceil(moved.left())) + 1, static_cast<int>(std::ceil(moved.top())) + 1),
        QPoint(static_cast<int>(std::floor(moved.right())) - 2, static_cast<int>(std::floor(moved.bottom())) - 2));
  }
  return covered;
}

} // namespace

// A sharp raster being painted, with the painter it is painted with, which
// names the drawing, and what was invalidated since it started.
struct TiledPicture::Sharpening {
  DrawingPainter drawing;
  QImage raster;
  QRegion stale;
  std::shared_ptr<SharpeningProgress> progress = std::make_shared<SharpeningProgress>();
  int jobs = 0;
};

TiledPicture::TiledPicture(std::size_t byteBudget, std::function<void()> sharpened)
    : byteBudget_(byteBudget), sharpened_(std::move(sharpened)) {}

TiledPicture::~TiledPicture() { StopSharpening(); }

std::size_t TiledPicture::Bytes() const {
  const qsizetype sharpening = sharpening_ ? sharpening_->raster.sizeInBytes() : 0;
  return static_cast<std::size_t>(raster_.sizeInBytes() + sharpening);
}

bool TiledPicture::Paint(QPainter& painter, const QRect& area, const DrawingPainter& drawing,
                         const PaintRequest& request) {
  const double ratio = painter.device()->devicePixelRatio();
  if (!TakesRaster(painter, ratio) || !Prepare({request.transform, request.deviceArea.toAlignedRect().size(), ratio})) {
    return false;
  }
  const QRect target = DevicePixels(area).intersected(raster_.rect());
  const QRegion toPaint = invalid_.intersected(target);
  if (!toPaint.isEmpty()) {
    PaintInvalid(toPaint, drawing, request);
    invalid_ -= toPaint;
  }
  painter.save();
  // One unit a device pixel, so that the raster is copied pixel for pixel.
  painter.setWorldTransform(QTransform::fromScale(1 / ratio, 1 / ratio));
  painter.drawImage(target.topLeft(), raster_, target);
  painter.restore();
  drawing.PaintFrame(painter, request);
  return true;
}

void TiledPicture::Follow(const DrawingPainter& drawing, const PaintRequest& request) {
  if (!setting_) {
    return;
  }
  Setting moved = *setting_;
  moved.transform = request.transform;
  moved.client = request.deviceArea.toAlignedRect().size();
  if (moved == *setting_) {
    return;
  }
  StopSharpening();
  const ViewTransform before = setting_->transform;
  if (const std::optional<QPoint> shift = Shift(*setting_, moved)) {
    MoveRaster(*shift);
    setting_ = moved;
    invalid_ |= ShownOtherwiseAfterMove(drawing, request, *shift);
  } else if (before.ScaleX() != moved.transform.ScaleX() || before.ScaleY() != moved.transform.ScaleY()) {
    ShowScaled(drawing, request, moved);
  }
}

void TiledPicture::Sharpen(const DrawingPainter& drawing, const PaintRequest& request) {
  if (scaled_ && !sharpening_ && setting_->transform == request.transform &&
      setting_->client == request.deviceArea.toAlignedRect().size()) {
    StartSharpening(drawing, request);
  }
}

QThreadPool& TiledPicture::SharpeningThreads() {
  // The application's, so that they end with it, before what Qt keeps for
  // each thread goes.
  static QPointer<QThreadPool> threads;
  if (threads.isNull()) {
    threads = new QThreadPool(QCoreApplication::instance());
  }
  return *threads;
}

void TiledPicture::Invalidate(const QRect& clientPixels) {
  if (setting_) {
    const QRect pixels = DevicePixels(clientPixels).intersected(raster_.rect());
    invalid_ |= pixels;
    if (sharpening_) {
      sharpening_->stale |= pixels;
    }
  }
}

void TiledPicture::InvalidateAll() {
  StopSharpening();
  scaled_ = false;
  invalid_ = QRegion(raster_.rect());
}

void TiledPicture::Drop() {
  StopSharpening();
  scaled_ = false;
  setting_.reset();
  raster_ = QImage();
  invalid_ = QRegion();
}

bool TiledPicture::TakesRaster(const QPainter& painter, double pixelRatio) {
  const QTransform toDevice = painter.deviceTransform();
  return painter.paintEngine()->type() == QPaintEngine::Raster && painter.worldTransform().isIdentity() &&
         toDevice.type() <= QTransform::TxScale && toDevice.m11() == pixelRatio && toDevice.m22() == pixelRatio &&
         IsWhole(toDevice.dx()) && IsWhole(toDevice.dy());
}

std::optional<QPoint> TiledPicture::Shift(const Setting& from, const Setting& to) {
  const ViewTransform& before = from.transform;
  const ViewTransform& after = to.transform;
  if (from.client != to.client || from.pixelRatio != to.pixelRatio || before.ScaleX() != after.ScaleX() ||
      before.ScaleY() != after.ScaleY()) {
    return std::nullopt;
  }
  return WholePixelMove((before.Origin().x - after.Origin().x) * before.ScaleX() * from.pixelRatio,
                        (before.Origin().y - after.Origin().y) * before.ScaleY() * from.pixelRatio);
}

void TiledPicture::MoveRaster(QPoint shift) {
  const QRect all = raster_.rect();
  const QRect kept = all.intersected(all.translated(shift));
  if (!kept.isEmpty()) {
    constexpr qsizetype kBytesPerPixel = 4;
    uchar* const bits = raster_.bits();
    const qsizetype bytesPerLine = raster_.bytesPerLine();
    const auto moveRow = [&](int y) {
      std::memmove(bits + y * bytesPerLine + kept.left() * kBytesPerPixel,
                   bits + (y - shift.y()) * bytesPerLine + (kept.left() - shift.x()) * kBytesPerPixel,
                   static_cast<std::size_t>(kept.width() * kBytesPerPixel));
    };
    // Rows go in the order that reads each before it is written over.
    if (shift.y() > 0) {
      for (int y = kept.bottom(); y >= kept.top(); --y) {
        moveRow(y);
      }
    } else {
      for (int y = kept.top(); y <= kept.bottom(); ++y) {
        moveRow(y);
      }
    }
  }
  invalid_.translate(shift);
  invalid_ = (invalid_ & all) | (QRegion(all) - QRegion(kept));
}

QRegion TiledPicture::ShownOtherwiseAfterMove(const DrawingPainter& drawing, const PaintRequest& request,
                                              QPoint shift) const {
  const QRect all = raster_.rect();
  if (drawing.PaintsPagePattern(request)) {
    return all;
  }
  std::vector<QRect> spots;
  const QRect moved = all.translated(shift);
  for (const QRect& side : drawing.PageBorderReach(request)) {
    spots.push_back(DevicePixels(side).intersected(all));
  }
  // An object that an edge cut before or cuts now.
  const auto cut = [&](const QRect& reach) {
    return (reach.intersects(moved) && !moved.contains(reach)) || (reach.intersects(all) && !all.contains(reach));
  };
  const Drawing& objects = drawing.GetDrawing();
  for (const int number : drawing.ObjectsToPaint(request)) {
    const DrawingObject& object = objects.Object(number);
    const QRect reach = DevicePixels(DrawingPainter::DeviceReach(request.transform, objects.Extent(number)));
    if (DrawingPainter::PaintsDevicePattern(object) ||
        (cut(reach) && DrawingPainter::LineDependsOnEdges(object, request.transform))) {
      spots.push_back(reach.intersected(all));
    }
  }
  return UnionOf(spots);
}

bool TiledPicture::Prepare(const Setting& setting) {
  if (setting_ == setting) {
    return true;
  }
  Drop();
  // Rounded out, so that the raster covers every device pixel that the
  // client area reaches into.
  const QSize device(static_cast<int>(std::ceil(setting.client.width() * setting.pixelRatio)),
                     static_cast<int>(std::ceil(setting.client.height() * setting.pixelRatio)));
  constexpr std::size_t kBytesPerPixel = 4;
  if (device.isEmpty() ||
      static_cast<std::size_t>(device.width()) * static_cast<std::size_t>(device.height()) * kBytesPerPixel >
          byteBudget_) {
    return false;
  }
  raster_ = QImage(device, QImage::Format_ARGB32_Premultiplied);
  if (raster_.isNull()) {
    return false;
  }
  setting_ = setting;
  invalid_ = QRegion(raster_.rect());
  return true;
}

void TiledPicture::PaintInvalid(const QRegion& devicePixels, const DrawingPainter& drawing,
                                const PaintRequest& request) {
  const Pieces pieces = PiecesToPaint(raster_, devicePixels, drawing, request);
  if (pieces.objects < kMinObjectsToSpread) {
    for (const std::function<void()>& job : pieces.jobs) {
      job();
    }
  } else {
    RunSpread(pieces.jobs);
  }
}

TiledPicture::Pieces TiledPicture::PiecesToPaint(QImage& raster, const QRegion& devicePixels,
                                                 const DrawingPainter& drawing, const PaintRequest& request) const {
  const double ratio = setting_->pixelRatio;
  uchar* const bits = raster.bits();
  const QSize size = raster.size();
  const qsizetype bytesPerLine = raster.bytesPerLine();
  Pieces pieces;
  const int cores = std::max(1, QThread::idealThreadCount());
  const int bands = kTilesPerCore * cores;
  const int bandHeight = std::max(kMinTileHeight, (raster.height() + bands - 1) / bands);
  for (const QRect& piece : BandPieces(devicePixels, bandHeight, bands)) {
    // The objects are looked up here, on one thread, since the drawing's
    // lookup keeps its workings in the drawing.
    PaintRequest pieceRequest = request;
    pieceRequest.frame = false;
    pieceRequest.deviceArea =
        QRectF(QPointF(piece.topLeft()) / ratio, QSizeF(piece.size()) / ratio).adjusted(-1, -1, 1, 1);
    std::vector<int> numbers = drawing.ObjectsToPaint(pieceRequest);
    pieces.objects += numbers.size();
    pieces.jobs.push_back([&drawing, bits, size, bytesPerLine, ratio, piece, pieceRequest = std::move(pieceRequest),
                           numbers = std::move(numbers)] {
      // Every piece is painted onto the whole client area, clipped to the
      // piece, so that the device's edges are where a fresh paint has them.
      QImage device(bits, size.width(), size.height(), bytesPerLine, QImage::Format_ARGB32_Premultiplied);
      device.setDevicePixelRatio(ratio);
      QPainter painter(&device);
      painter.setWorldTransform(QTransform::fromScale(1 / ratio, 1 / ratio));
      painter.setClipRect(piece);
      painter.setCompositionMode(QPainter::CompositionMode_Source);
      painter.fillRect(piece, Qt::transparent);
      painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
      painter.setWorldTransform(QTransform());
      drawing.Paint(painter, pieceRequest, numbers);
    });
  }
  return pieces;
}

void TiledPicture::ShowScaled(const DrawingPainter& drawing, const PaintRequest& request, const Setting& to) {
  const QTransform move = PageMove(setting_->transform, to.transform, to.pixelRatio);
  // Not what was never painted.
  const QRegion kept = QRegion(raster_.rect()) - invalid_;
  QImage before = std::move(raster_);
  Drop();
  if (!Prepare(to)) {
    return;
  }
  QImage device(raster_.bits(), raster_.width(), raster_.height(), raster_.bytesPerLine(), raster_.format());
  device.setDevicePixelRatio(to.pixelRatio);
  QPainter painter(&device);
  const QTransform toDevice = QTransform::fromScale(1 / to.pixelRatio, 1 / to.pixelRatio);
  const QRegion uncovered = QRegion(raster_.rect()) - CoveredAfterMove(kept, move);
  // In bands too low for the raster engine to hand to its thread pool and
  // wait: waking the pool costs this one frame more than it saves.
  for (int top = 0; top < raster_.height(); top += kUnsharedRows) {
    const QRect band(0, top, raster_.width(), kUnsharedRows);
    // The page and what lies around it, bare, where the old raster does
    // not cover the new one; the old raster's pixels, transparent ones too,
    // everywhere else.
    if (const QRegion bare = uncovered & band; !bare.isEmpty()) {
      painter.setWorldTransform(toDevice);
      painter.setClipRegion(bare);
      painter.setCompositionMode(QPainter::CompositionMode_Source);
      painter.fillRect(band, Qt::transparent);
      painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
      painter.resetTransform();
      PaintRequest page = request;
      page.frame = false;
      drawing.Paint(painter, page, {});
    }
    painter.setWorldTransform(toDevice);
    painter.setClipRect(band);
    painter.setWorldTransform(move * toDevice);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    for (const QRect& part : kept) {
      painter.drawImage(part.topLeft(), before, part);
    }
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  }
  invalid_ = QRegion();
  scaled_ = true;
}

void TiledPicture::StartSharpening(const DrawingPainter& drawing, const PaintRequest& request) {
  sharpening_ = std::make_unique<Sharpening>(Sharpening{drawing, QImage(raster_.size(), raster_.format()), {}});
  if (sharpening_->raster.isNull()) {
    sharpening_.reset();
    InvalidateAll();
    return;
  }
  const std::shared_ptr<SharpeningProgress> progress = sharpening_->progress;
  PaintRequest sharp = request;
  sharp.objects = [progress, accepts = request.objects](int number) {
    return !progress->stopped.load(std::memory_order_relaxed) && (!accepts || accepts(number));
  };
  std::vector<std::function<void()>> jobs =
      PiecesToPaint(sharpening_->raster, QRegion(raster_.rect()), sharpening_->drawing, sharp).jobs;
  sharpening_->jobs = static_cast<int>(jobs.size());
  progress->remaining = sharpening_->jobs;
  for (std::function<void()>& job : jobs) {
    SharpeningThreads().start([this, job = std::move(job), progress] {
      if (!progress->stopped.load()) {
        job();
      }
      if (progress->remaining.fetch_sub(1) == 1 && !progress->stopped.load()) {
        // Queued, so that it runs on the picture's thread, and dropped
        // with the receiver when the picture is gone by then.
        QMetaObject::invokeMethod(
            &receiver_,
            [this, finished = std::weak_ptr<SharpeningProgress>(progress)] {
              if (sharpening_ && sharpening_->progress == finished.lock()) {
                TakeSharp();
              }
            },
            Qt::QueuedConnection);
      }
      progress->finished.release();
    });
  }
}

void TiledPicture::StopSharpening() {
  if (sharpening_) {
    sharpening_->progress->stopped = true;
    sharpening_->progress->finished.acquire(sharpening_->jobs);
    sharpening_.reset();
  }
}

void TiledPicture::TakeSharp() {
  raster_ = std::move(sharpening_->raster);
  invalid_ = sharpening_->stale;
  sharpening_.reset();
  scaled_ = false;
  if (sharpened_) {
    sharpened_();
  }
}

QRect TiledPicture::DevicePixels(const QRect& clientPixels) const {
  const double ratio = setting_->pixelRatio;
  return QTransform::fromScale(ratio, ratio).mapRect(QRectF(clientPixels)).toAlignedRect();
}

} // namespace canvas
