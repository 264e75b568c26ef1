#include "canvas/painting/TiledPicture.h"

#include "canvas/painting/DrawingPainter.h"

#include <QPaintEngine>
#include <QPainter>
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
// whole width. While they are fewer than the cores, the largest is halved
// across its longer side, so that a strip that a scroll uncovers within one
// band still keeps every core busy.
std::vector<QRect> BandPieces(const QRegion& region, int bandHeight, int cores) {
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
  while (static_cast<int>(pieces.size()) < cores) {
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

} // namespace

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
  const std::optional<QPoint> shift = Shift(*setting_, moved);
  if (!shift) {
    return;
  }
  MoveRaster(*shift);
  setting_ = moved;
  invalid_ |= ShownOtherwiseAfterMove(drawing, request, *shift);
}

void TiledPicture::Invalidate(const QRect& clientPixels) {
  if (setting_) {
    invalid_ |= DevicePixels(clientPixels).intersected(raster_.rect());
  }
}

void TiledPicture::InvalidateAll() { invalid_ = QRegion(raster_.rect()); }

void TiledPicture::Drop() {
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
  const double ratio = setting_->pixelRatio;
  uchar* const bits = raster_.bits();
  const QSize size = raster_.size();
  const qsizetype bytesPerLine = raster_.bytesPerLine();
  std::vector<std::function<void()>> jobs;
  std::size_t objects = 0;
  const int cores = std::max(1, QThread::idealThreadCount());
  const int bands = kTilesPerCore * cores;
  const int bandHeight = std::max(kMinTileHeight, (raster_.height() + bands - 1) / bands);
  for (const QRect& piece : BandPieces(devicePixels, bandHeight, cores)) {
    // The objects are looked up here, on one thread, since the drawing's
    // lookup keeps its workings in the drawing.
    PaintRequest pieceRequest = request;
    pieceRequest.frame = false;
    pieceRequest.deviceArea =
        QRectF(QPointF(piece.topLeft()) / ratio, QSizeF(piece.size()) / ratio).adjusted(-1, -1, 1, 1);
    std::vector<int> numbers = drawing.ObjectsToPaint(pieceRequest);
    objects += numbers.size();
    jobs.push_back([&drawing, bits, size, bytesPerLine, ratio, piece, pieceRequest = std::move(pieceRequest),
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
  if (objects < kMinObjectsToSpread) {
    for (const std::function<void()>& job : jobs) {
      job();
    }
  } else {
    RunSpread(jobs);
  }
}

QRect TiledPicture::DevicePixels(const QRect& clientPixels) const {
  const double ratio = setting_->pixelRatio;
  return QTransform::fromScale(ratio, ratio).mapRect(QRectF(clientPixels)).toAlignedRect();
}

} // namespace canvas
