#include "canvas/painting/CapsuleStroke.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPicture>
#include <QPolygonF>
#include <QTransform>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace canvas {
namespace {

constexpr int kSide = 200;

QPainterPath Polyline() {
  QPainterPath path(QPointF(20, 30));
  path.lineTo(180, 60);
  path.lineTo(40, 150);
  path.lineTo(170, 172);
  return path;
}

QPainterPath CrossingStar() {
  QPainterPath path(QPointF(20, 20));
  path.lineTo(180, 180);
  path.lineTo(20, 180);
  path.lineTo(100, 20);
  path.lineTo(180, 100);
  path.closeSubpath();
  return path;
}

QPainterPath Arc() {
  QPainterPath path;
  path.arcMoveTo(QRectF(30, 40, 150, 110), 20);
  path.arcTo(QRectF(30, 40, 150, 110), 20, 250);
  return path;
}

QPainterPath Sector() {
  QPainterPath path(QPointF(100, 100));
  path.arcTo(QRectF(25, 25, 150, 150), 30, 200);
  path.closeSubpath();
  return path;
}

QPainterPath LongEllipse() {
  QPainterPath path;
  path.addEllipse(QRectF(15, 85, 170, 30));
  return path;
}

// Two lines that cross the picture slantwise from far beyond it.
QPainterPath FarReaching() {
  QPainterPath path(QPointF(-3e7, -3e7 + 100));
  path.lineTo(3e7, 3e7 + 100);
  path.moveTo(3e7, -3e7 + 250);
  path.lineTo(-3e7, 3e7 + 250);
  return path;
}

// A line all but level, from far beyond the picture on both sides.
QPainterPath NearlyLevel() {
  QPainterPath path(QPointF(-3e7, 100));
  path.lineTo(3e7, 100.000001);
  return path;
}

struct StrokeCase {
  const char* name;
  QPainterPath (*path)();
  double width;
  QTransform world;
  double pixelRatio;
};

QImage WhitePicture(const StrokeCase& line) {
  const double scale = std::sqrt(std::abs(line.world.determinant())) * line.pixelRatio;
  const int side = static_cast<int>(std::ceil(kSide * std::max(scale, 1.0)));
  QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(line.pixelRatio);
  image.fill(Qt::white);
  return image;
}

void Prepare(QPainter& painter, const StrokeCase& line) {
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setWorldTransform(line.world);
  painter.setPen(QPen(Qt::black, line.width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
}

// The distance from the centre of every device pixel to the nearest point
// of the path, which lies in world units, brute force.
std::vector<double> DistancesToPath(const StrokeCase& line, const QImage& image) {
  constexpr double kFine = 16;
  const QTransform device = line.world * QTransform::fromScale(line.pixelRatio, line.pixelRatio);
  const double reach = line.width * std::sqrt(std::abs(device.determinant())) / 2 + 2;
  std::vector<double> distances(static_cast<std::size_t>(image.width() * image.height()),
                                std::numeric_limits<double>::infinity());
  for (QPolygonF piece : line.path().toSubpathPolygons(device * QTransform::fromScale(kFine, kFine))) {
    for (QPointF& point : piece) {
      point /= kFine;
    }
    for (qsizetype i = 1; i < piece.size(); ++i) {
      const QPointF a = piece[i - 1];
      const QPointF ab = piece[i] - a;
      const double lengthSquared = QPointF::dotProduct(ab, ab);
      const QRect near =
          QRectF(a, piece[i]).normalized().adjusted(-reach, -reach, reach, reach).toAlignedRect() & image.rect();
      for (int y = near.top(); y <= near.bottom(); ++y) {
        for (int x = near.left(); x <= near.right(); ++x) {
          const QPointF ap = QPointF(x + 0.5, y + 0.5) - a;
          const double t = lengthSquared > 0 ? std::clamp(QPointF::dotProduct(ap, ab) / lengthSquared, 0.0, 1.0) : 0.0;
          const QPointF off = ap - t * ab;
          double& distance = distances[static_cast<std::size_t>(y * image.width() + x)];
          distance = std::min(distance, std::hypot(off.x(), off.y()));
        }
      }
    }
  }
  return distances;
}

// How much black the picture holds, in pixels' worth.
double Ink(const QImage& image) {
  double ink = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      ink += (255 - qRed(image.pixel(x, y))) / 255.0;
    }
  }
  return ink;
}

class CapsuleStrokeTest : public testing::TestWithParam<StrokeCase> {};

// Every pixel wholly within half the line's width of the path is black,
// every pixel wholly beyond it untouched, and the antialiased edge between
// holds about as much ink as the engine's own stroke of the same path gives
// (which itself strays from the exact area by a few per cent on curves).
TEST_P(CapsuleStrokeTest, CoversTheBandAlongThePath) {
  const StrokeCase& line = GetParam();
  QImage ours = WhitePicture(line);
  QImage engines = ours;
  {
    QPainter painter(&ours);
    Prepare(painter, line);
    ASSERT_TRUE(CapsuleStroke::Paint(painter, line.path()));
  }
  {
    QPainter painter(&engines);
    Prepare(painter, line);
    painter.strokePath(line.path(), painter.pen());
  }

  const double half = line.width * std::sqrt(std::abs(line.world.determinant())) * line.pixelRatio / 2;
  // Half a pixel's diagonal, and a little for the curves' straight pieces.
  constexpr double kMargin = 0.85;
  const std::vector<double> distances = DistancesToPath(line, ours);
  int wrong = 0;
  for (int y = 0; y < ours.height(); ++y) {
    for (int x = 0; x < ours.width(); ++x) {
      const double distance = distances[static_cast<std::size_t>(y * ours.width() + x)];
      const QRgb pixel = ours.pixel(x, y);
      if (distance <= half - kMargin) {
        wrong += pixel != qRgb(0, 0, 0) ? 1 : 0;
      } else if (distance >= half + kMargin) {
        wrong += pixel != qRgb(255, 255, 255) ? 1 : 0;
      }
    }
  }
  EXPECT_EQ(wrong, 0);
  EXPECT_NEAR(Ink(ours), Ink(engines), 0.04 * Ink(engines));
}

INSTANTIATE_TEST_SUITE_P(
    Paths, CapsuleStrokeTest,
    testing::Values(StrokeCase{"Polyline", Polyline, 3, QTransform(), 1},
                    StrokeCase{"CrossingStar", CrossingStar, 6, QTransform(), 1},
                    StrokeCase{"Arc", Arc, 2, QTransform(), 1}, StrokeCase{"Sector", Sector, 9, QTransform(), 1},
                    StrokeCase{"LongEllipse", LongEllipse, 4, QTransform(), 1},
                    StrokeCase{"FarReaching", FarReaching, 4, QTransform(), 1},
                    StrokeCase{"NearlyLevel", NearlyLevel, 5, QTransform(), 1},
                    StrokeCase{"ThinPolyline", Polyline, 1.5, QTransform(), 1},
                    StrokeCase{"ZoomedStar", CrossingStar, 3, QTransform::fromScale(2.5, 2.5), 1},
                    StrokeCase{"ZoomedArc", Arc, 1, QTransform::fromScale(3, 3), 1},
                    StrokeCase{"TurnedPolyline", Polyline, 5, QTransform().translate(100, -40).rotate(30), 1},
                    StrokeCase{"MirroredSector", Sector, 3, QTransform(-1, 0, 0, 1, 200, 0), 1},
                    StrokeCase{"SectorAtTwicePixels", Sector, 3, QTransform(), 2},
                    StrokeCase{"StarAtOneAndAHalfPixels", CrossingStar, 2, QTransform(), 1.5}),
    [](const testing::TestParamInfo<StrokeCase>& line) { return std::string(line.param.name); });

// A line painted in parts, each clipped to its own side of a cut, is the
// line painted whole: it keeps to the clip, and nothing of one part is left
// over for the next.
TEST(CapsuleStrokeTest, PaintedInClippedPartsIsTheLinePaintedWhole) {
  const StrokeCase line{"Star", CrossingStar, 5, QTransform::fromScale(1.25, 1.25), 2};
  QImage whole = WhitePicture(line);
  QImage parts = whole;
  {
    QPainter painter(&whole);
    Prepare(painter, line);
    ASSERT_TRUE(CapsuleStroke::Paint(painter, line.path()));
  }
  for (const QRect clip :
       {QRect(0, 0, 97, kSide * 2), QRect(97, 0, kSide * 2, 61), QRect(97, 61, kSide * 2, kSide * 2)}) {
    QPainter painter(&parts);
    painter.setClipRect(clip);
    Prepare(painter, line);
    ASSERT_TRUE(CapsuleStroke::Paint(painter, line.path()));
  }
  EXPECT_EQ(parts, whole);
}

// Where it covers a fill's edge, the fill's antialiasing never shows: a
// shape filled with and without it and then stroked is the same picture,
// at fractions of a pixel, turned, and on a screen of twice the pixels.
TEST(CapsuleStrokeTest, WhereItCoversAFillsEdgeTheFillsAntialiasingNeverShows) {
  const std::vector<StrokeCase> lines = {
      {"Star", CrossingStar, 3, QTransform::fromTranslate(0.37, 0.61), 1},
      {"Sector", Sector, 3.2, QTransform().translate(20.2, -10.7).rotate(17), 1},
      {"Ellipse", LongEllipse, 1.5, QTransform::fromScale(2.03, 2.03), 1},
      {"StarAtTwicePixels", CrossingStar, 1.5, QTransform::fromTranslate(0.3, 0.2), 2},
  };
  for (const StrokeCase& line : lines) {
    QImage pictures[2] = {WhitePicture(line), WhitePicture(line)};
    for (int antialiased = 0; antialiased < 2; ++antialiased) {
      QPainter painter(&pictures[antialiased]);
      Prepare(painter, line);
      ASSERT_TRUE(CapsuleStroke::CoversEdge(painter)) << line.name;
      painter.setRenderHint(QPainter::Antialiasing, antialiased == 1);
      painter.fillPath(line.path(), QColor(250, 200, 60));
      painter.setRenderHint(QPainter::Antialiasing);
      ASSERT_TRUE(CapsuleStroke::Paint(painter, line.path()));
    }
    EXPECT_EQ(pictures[0], pictures[1]) << line.name;
  }
  const StrokeCase thinner{"Star", CrossingStar, 2.9, QTransform(), 1};
  QImage picture = WhitePicture(thinner);
  QPainter painter(&picture);
  Prepare(painter, thinner);
  EXPECT_FALSE(CapsuleStroke::CoversEdge(painter)) << "a line too thin to cover the fill's edge";
}

// The lines it would paint otherwise than the engine, left to the engine.
TEST(CapsuleStrokeTest, LeavesToTheEngineWhatItWouldPaintOtherwise) {
  using Change = std::function<void(QPainter&)>;
  const auto pen = [](const std::function<void(QPen&)>& change) {
    return [change](QPainter& painter) {
      QPen changed = painter.pen();
      change(changed);
      painter.setPen(changed);
    };
  };
  const std::vector<std::pair<const char*, Change>> cases = {
      {"dashed", pen([](QPen& p) { p.setStyle(Qt::DashLine); })},
      {"square caps", pen([](QPen& p) { p.setCapStyle(Qt::SquareCap); })},
      {"mitre joins", pen([](QPen& p) { p.setJoinStyle(Qt::MiterJoin); })},
      {"see-through", pen([](QPen& p) { p.setColor(QColor(0, 0, 0, 128)); })},
      {"cosmetic", pen([](QPen& p) { p.setCosmetic(true); })},
      {"a device pixel wide", pen([](QPen& p) { p.setWidthF(1); })},
      {"stretched", [](QPainter& painter) { painter.scale(2, 1); }},
      {"not antialiased", [](QPainter& painter) { painter.setRenderHint(QPainter::Antialiasing, false); }},
      {"half opaque", [](QPainter& painter) { painter.setOpacity(0.5); }},
      {"another composition",
       [](QPainter& painter) { painter.setCompositionMode(QPainter::CompositionMode_Multiply); }},
  };
  const StrokeCase line{"Polyline", Polyline, 3, QTransform(), 1};
  for (const auto& [name, change] : cases) {
    QImage image = WhitePicture(line);
    const QImage untouched = image;
    QPainter painter(&image);
    Prepare(painter, line);
    change(painter);
    EXPECT_FALSE(CapsuleStroke::Paint(painter, line.path())) << name;
    painter.end();
    EXPECT_EQ(image, untouched) << name;
  }
  QPicture recorded;
  QPainter painter(&recorded);
  Prepare(painter, line);
  EXPECT_FALSE(CapsuleStroke::Takes(painter)) << "a device of no pixels";
}

} // namespace
} // namespace canvas
