#include "canvas/painting/CapsuleStroke.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <mutex>
#include <vector>

namespace canvas {

namespace {

// The most pixels the coverage of one line may span; a line over more is
// left to the engine's stroke, which needs no room for them.
constexpr std::int64_t kMostPixels = std::int64_t(1) << 22;
// How far the device's axes may differ in length, or stray from square, as
// a share of their length, for a round pen to stay round on it.
constexpr double kRoundnessTolerance = 1e-9;

// The scale of a transform that turns and scales alike along both axes, or
// mirrors as well; 0 for any other.
double UniformScaleOf(const QTransform& transform) {
  if (transform.type() >= QTransform::TxShear) {
    return 0;
  }
  const double scale = std::sqrt(std::abs(transform.determinant()));
  const double tolerance = kRoundnessTolerance * scale;
  const bool turned = std::abs(transform.m11() - transform.m22()) <= tolerance &&
                      std::abs(transform.m12() + transform.m21()) <= tolerance;
  const bool mirrored = std::abs(transform.m11() + transform.m22()) <= tolerance &&
                        std::abs(transform.m12() - transform.m21()) <= tolerance;
  return turned || mirrored ? scale : 0;
}

// An opaque premultiplied colour as covering share / 255 of a pixel.
QRgb Covering(QRgb opaque, std::uint32_t share) {
  std::uint32_t redBlue = (opaque & 0xff00ff) * share;
  redBlue = ((redBlue + ((redBlue >> 8) & 0xff00ff) + 0x800080) >> 8) & 0xff00ff;
  std::uint32_t alphaGreen = ((opaque >> 8) & 0xff00ff) * share;
  alphaGreen = (alphaGreen + ((alphaGreen >> 8) & 0xff00ff) + 0x800080) & 0xff00ff00;
  return redBlue | alphaGreen;
}

// The whole numbers next below and above v, which lies near the device's
// pixels; quicker than the library's for any double.
int Floor(double v) {
  const int whole = static_cast<int>(v);
  return whole - (v < whole ? 1 : 0);
}
int Ceil(double v) {
  const int whole = static_cast<int>(v);
  return whole + (v > whole ? 1 : 0);
}

// How many pixels of a row the stroke works out at once, as one vector of
// the compiler's, each pixel in its lane.
constexpr int kLanes = 4;
using Lanes = float __attribute__((vector_size(kLanes * sizeof(float))));
using WholeLanes = std::int32_t __attribute__((vector_size(kLanes * sizeof(std::int32_t))));
static_assert(kLanes == 4, "one offset for each lane");
constexpr WholeLanes kLaneOffsets = {0, 1, 2, 3};

// Every lane within 0 to 1.
Lanes Clamped(Lanes v) {
  const Lanes zero{};
  const Lanes one = zero + 1.0f;
  v = v < zero ? zero : v;
  return v > one ? one : v;
}

Lanes SquareRoots(Lanes v) {
  for (int lane = 0; lane < kLanes; ++lane) {
    v[lane] = std::sqrt(v[lane]);
  }
  return v;
}

// How much of each pixel of an area of the device a line covers, from 0 to
// 255: the most that any one of its capsules covers. Kept from one line to
// the next, with its shares and its stamp clear between lines, so that a
// line clears and paints only the pixels it comes near.
class Coverage {
public:
  void Reset(const QRect& area) {
    area_ = area;
    const std::size_t pixels = static_cast<std::size_t>(area.width()) * static_cast<std::size_t>(area.height());
    if (shares_.size() < pixels) {
      shares_.resize(pixels, 0);
    }
    spans_.assign(static_cast<std::size_t>(area.height()), Span{area.right() + 1, area.left() - 1});
    if (stamp_.width() < area.width() || stamp_.height() < area.height()) {
      stamp_ = QImage(area.size().expandedTo(stamp_.size()), QImage::Format_ARGB32_Premultiplied);
      stamp_.fill(Qt::transparent);
    }
  }

  // The points within reach - 1/2 of the segment from a to b, in device
  // pixels, which lie within reach of the area. A pixel is covered as far
  // as its centre lies within reach, so that an edge through the centre
  // covers half of it.
  void AddCapsule(QPointF a, QPointF b, double reach) {
    const double dx = b.x() - a.x();
    const double dy = b.y() - a.y();
    const double lengthSquared = dx * dx + dy * dy;
    const double inverse = lengthSquared > 0 ? 1 / lengthSquared : 0;
    // The band along the segment's line, as a span of x at a row's centre.
    const double bandHalfSpan = dy != 0 ? reach * std::sqrt(lengthSquared) / std::abs(dy) : 0;
    const double slope = dy != 0 ? dx / dy : 0;
    const double left = std::min(a.x(), b.x()) - reach;
    const double right = std::max(a.x(), b.x()) + reach;
    const int top = std::max(area_.top(), Floor(std::min(a.y(), b.y()) - reach));
    const int bottom = std::min(area_.bottom(), Ceil(std::max(a.y(), b.y()) + reach));
    for (int y = top; y <= bottom; ++y) {
      const double centreY = y + 0.5;
      double from = left;
      double to = right;
      if (dy != 0) {
        const double crossing = a.x() + (centreY - a.y()) * slope;
        from = std::max(from, crossing - bandHalfSpan);
        to = std::min(to, crossing + bandHalfSpan);
      } else if (std::abs(centreY - a.y()) >= reach) {
        continue;
      }
      // The band's end beyond the segment's ends may lie far off; the ends
      // keep it near.
      const int first = std::max(area_.left(), Floor(std::min(from, right) - 0.5));
      const int last = std::min(area_.right(), Ceil(std::max(to, left) - 0.5));
      if (first > last) {
        continue;
      }
      // Whole groups of kLanes pixels, kept within the area's row, which the
      // compiler takes a group at a time: most rows of a line are only a
      // few pixels long. A pixel beyond the line gets no share.
      const int padded = std::min(area_.width(), (last - first + kLanes) / kLanes * kLanes);
      const int end = std::min(area_.width(), first - area_.left() + padded);
      const int begin = end - padded;
      Span& span = spans_[static_cast<std::size_t>(y - area_.top())];
      span.first = std::min(span.first, area_.left() + begin);
      span.last = std::max(span.last, area_.left() + end - 1);
      std::uint8_t* row = Row(y);
      // In single precision and without branches, kLanes pixels at a time;
      // the pixels are near a.
      const float fdx = static_cast<float>(dx);
      const float fdy = static_cast<float>(dy);
      const float fInverse = static_cast<float>(inverse);
      const float fReach = static_cast<float>(reach);
      const float py = static_cast<float>(centreY - a.y());
      const float startX = static_cast<float>(area_.left() + 0.5 - a.x());
      for (int i = begin; i < end; i += kLanes) {
        const Lanes px = __builtin_convertvector(kLaneOffsets + i, Lanes) + startX;
        const Lanes t = Clamped((px * fdx + py * fdy) * fInverse);
        const Lanes ex = px - t * fdx;
        const Lanes ey = py - t * fdy;
        const Lanes covered = Clamped(fReach - SquareRoots(ex * ex + ey * ey));
        const WholeLanes shares = __builtin_convertvector(covered * 255.0f + 0.5f, WholeLanes);
        const int lanes = std::min(kLanes, end - i);
        for (int lane = 0; lane < lanes; ++lane) {
          const auto share = static_cast<std::uint8_t>(shares[lane]);
          row[i + lane] = std::max(row[i + lane], share);
        }
      }
    }
  }

  // The line in an opaque premultiplied colour, over the area's size at the
  // top left of the stamp, which is clear around it.
  const QImage& Stamp(QRgb colour) {
    for (int y = area_.top(); y <= area_.bottom(); ++y) {
      const Span span = spans_[static_cast<std::size_t>(y - area_.top())];
      QRgb* line = StampLine(y);
      const std::uint8_t* shares = Row(y);
      const int end = span.last - area_.left() + 1;
      for (int i = span.first - area_.left(); i < end; ++i) {
        line[i] = Covering(colour, shares[i]);
      }
    }
    return stamp_;
  }

  // Clears what the last line covered, of the shares and of the stamp.
  void Clear() {
    for (int y = area_.top(); y <= area_.bottom(); ++y) {
      const Span span = spans_[static_cast<std::size_t>(y - area_.top())];
      if (span.first <= span.last) {
        const auto count = static_cast<std::size_t>(span.last - span.first + 1);
        std::fill_n(Row(y) + (span.first - area_.left()), count, std::uint8_t(0));
        std::fill_n(StampLine(y) + (span.first - area_.left()), count, QRgb(0));
      }
    }
  }

private:
  // The pixels of a row that capsules came near.
  struct Span {
    int first;
    int last;
  };

  // The stamp's row for the area's row y, from the area's left edge. The
  // stamp is the coverage's own, so its pixels are read in place.
  QRgb* StampLine(int y) {
    return reinterpret_cast<QRgb*>(stamp_.bits() +
                                   static_cast<std::ptrdiff_t>(y - area_.top()) * stamp_.bytesPerLine());
  }

  // The row's shares, from the area's left edge.
  std::uint8_t* Row(int y) { return shares_.data() + static_cast<std::ptrdiff_t>(y - area_.top()) * area_.width(); }

  QRect area_;
  std::vector<std::uint8_t> shares_;
  std::vector<Span> spans_;
  QImage stamp_;
};

// The coverages of lines painted, kept for the lines that follow on any
// thread. The process keeps them, not each thread: a thread's own would be
// storage of this library in every thread that paints, which ends with the
// thread, and Qt's pool threads end detached, after the application object
// has seen them go.
class SpareCoverages {
public:
  std::unique_ptr<Coverage> Take() {
    {
      const std::lock_guard lock(mutex_);
      if (!spare_.empty()) {
        std::unique_ptr<Coverage> taken = std::move(spare_.back());
        spare_.pop_back();
        return taken;
      }
    }
    return std::make_unique<Coverage>();
  }

  void Keep(std::unique_ptr<Coverage> coverage) {
    const std::lock_guard lock(mutex_);
    spare_.push_back(std::move(coverage));
  }

private:
  std::mutex mutex_;
  std::vector<std::unique_ptr<Coverage>> spare_;
};

// The device's pixels that painting may reach: within the clip, if any.
QRectF ReachableDevicePixels(const QPainter& painter) {
  const QPaintDevice* device = painter.device();
  const double ratio = device->devicePixelRatioF();
  QRectF reachable(0, 0, std::ceil(device->width() * ratio), std::ceil(device->height() * ratio));
  if (painter.hasClipping()) {
    reachable &= painter.deviceTransform().mapRect(painter.clipBoundingRect());
  }
  return reachable;
}

// The part of the segment from a to b within bounds; false where none is.
bool ClipSegment(QPointF& a, QPointF& b, const QRectF& bounds) {
  const QPointF along = b - a;
  const double towards[] = {-along.x(), along.x(), -along.y(), along.y()};
  const double room[] = {a.x() - bounds.left(), bounds.right() - a.x(), a.y() - bounds.top(), bounds.bottom() - a.y()};
  double from = 0;
  double to = 1;
  for (int side = 0; side < 4; ++side) {
    if (towards[side] == 0) {
      if (room[side] < 0) {
        return false;
      }
      continue;
    }
    const double crossing = room[side] / towards[side];
    if (towards[side] < 0) {
      from = std::max(from, crossing);
    } else {
      to = std::min(to, crossing);
    }
  }
  if (from > to) {
    return false;
  }
  b = a + along * to;
  a += along * from;
  return true;
}

// The longest straight piece whose capsule is added at once: a capsule's
// pixels are measured in single precision from the start of its piece.
constexpr double kLongestPiece = 256;

// The capsules of the segment from a to b that reach into area's pixels,
// in pieces short enough to measure from their start.
void AddSegment(Coverage& coverage, QPointF a, QPointF b, double reach, const QRect& area) {
  if (!ClipSegment(a, b, QRectF(area).adjusted(-reach, -reach, reach, reach))) {
    return;
  }
  const QPointF along = b - a;
  const double length = std::sqrt(QPointF::dotProduct(along, along));
  const int pieces = std::max(1, static_cast<int>(std::ceil(length / kLongestPiece)));
  for (int piece = 0; piece < pieces; ++piece) {
    coverage.AddCapsule(a + along * (double(piece) / pieces), a + along * (double(piece + 1) / pieces), reach);
  }
}

// The width in device pixels of the painter's pen where the stroke takes the
// painter, 0 where it does not: an opaque, solid pen of round caps and joins,
// round on the device, painted over antialiased on the raster engine.
double TakenWidth(const QPainter& painter) {
  const QPen pen = painter.pen();
  if (pen.style() != Qt::SolidLine || pen.isCosmetic() || pen.capStyle() != Qt::RoundCap ||
      pen.joinStyle() != Qt::RoundJoin || pen.brush().style() != Qt::SolidPattern || pen.color().alpha() != 255) {
    return 0;
  }
  const QPaintEngine* engine = painter.paintEngine();
  const bool plainView = !painter.viewTransformEnabled() || painter.window() == painter.viewport();
  if (engine == nullptr || engine->type() != QPaintEngine::Raster || !plainView ||
      !painter.testRenderHint(QPainter::Antialiasing) ||
      painter.compositionMode() != QPainter::CompositionMode_SourceOver || painter.opacity() != 1) {
    return 0;
  }
  return pen.widthF() * UniformScaleOf(painter.deviceTransform());
}

} // namespace

// A line at most a device pixel wide the engine draws a quick way of its
// own.
bool CapsuleStroke::Takes(const QPainter& painter) { return TakenWidth(painter) > 1; }

bool CapsuleStroke::CoversEdge(const QPainter& painter) {
  // A pixel is covered wholly as far as half the width less half a pixel
  // from the path: a pixel, and a little for curves cut into straight
  // pieces apart from the fill's.
  constexpr double kEdgeWidth = 3;
  return TakenWidth(painter) >= kEdgeWidth;
}

bool CapsuleStroke::Paint(QPainter& painter, const QPainterPath& path) {
  const double width = TakenWidth(painter);
  if (width <= 1) {
    return false;
  }
  const double reach = width / 2 + 0.5;
  // Curves are cut into straight pieces on the device's pixels, as flat as
  // Qt cuts them for its own lines, which strays from the curve by half a
  // pixel at most however far the view is zoomed in: every piece is a
  // capsule of its own to work out, so the fewer the better.
  const QList<QPolygonF> pieces = path.toSubpathPolygons(painter.deviceTransform());
  // Every point counts, a straight piece of no length among them.
  QPointF low(std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity());
  QPointF high = -low;
  for (const QPolygonF& piece : pieces) {
    for (const QPointF& point : piece) {
      low = QPointF(std::min(low.x(), point.x()), std::min(low.y(), point.y()));
      high = QPointF(std::max(high.x(), point.x()), std::max(high.y(), point.y()));
    }
  }
  if (low.x() > high.x()) {
    return true;
  }
  const QRectF bounds(low, high);
  const QRect area = (bounds.adjusted(-reach, -reach, reach, reach) & ReachableDevicePixels(painter)).toAlignedRect();
  if (area.isEmpty()) {
    return true;
  }
  if (static_cast<std::int64_t>(area.width()) * area.height() > kMostPixels) {
    return false;
  }
  static SpareCoverages spares;
  std::unique_ptr<Coverage> coverage = spares.Take();
  coverage->Reset(area);
  for (const QPolygonF& piece : pieces) {
    for (qsizetype i = 1; i < piece.size(); ++i) {
      AddSegment(*coverage, piece[i - 1], piece[i], reach, area);
    }
  }
  const QImage& stamp = coverage->Stamp(painter.pen().color().rgba());

  // The stamp goes onto the device's own pixels, through whatever clip the
  // painter has.
  const QTransform world = painter.worldTransform();
  const double ratio = painter.device()->devicePixelRatioF();
  painter.setWorldTransform(QTransform::fromScale(1 / ratio, 1 / ratio));
  painter.drawImage(area.topLeft(), stamp, QRect(QPoint(0, 0), area.size()));
  coverage->Clear();
  spares.Keep(std::move(coverage));
  painter.setWorldTransform(world);
  return true;
}

} // namespace canvas
