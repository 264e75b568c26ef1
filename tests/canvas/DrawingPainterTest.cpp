/*
 * Checks DrawingPainter by painting Drawings into QImages and reading back pixels. Render fills
 * the image with a marker colour and then paints, so any pixel the painter leaves alone keeps the
 * marker. PlainRequest gives one pixel a unit with no control border or background. Outline cases
 * compare every pixel with a signed distance from the shape's outline. Agreement cases compare
 * unantialiased paint with HitsShape at pixel centres, and other tests check zoom, scroll offsets,
 * device pixel ratios, clipping to an area, hover halos, handles, the page gradient and text
 * alignment.
 */
#include "canvas/painting/DrawingPainter.h"

#include "canvas/model/ObjectGeometry.h"
#include "canvas/painting/CapsuleStroke.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

namespace canvas {
namespace {

// Colour keeps red in its low byte and blue in its high byte, so these paint as Qt::red and
// Qt::blue in the checks below. The marker is a colour no drawing here uses.
constexpr Colour kRed = 0x0000FF;
constexpr Colour kBlue = 0xFF0000;
const QColor kMarker(1, 2, 3);

// Line colour 0 and width 1 with style kLineNone by default, so only the fill shows. Fill style 0
// paints solid.
DrawingObject Filled(ObjectKind kind, Box box, Colour fill, std::int32_t lineStyle = kLineNone) {
  return MakeObject(kind, {box.left, box.top}, {box.right, box.bottom}, {0, 1, lineStyle}, {fill, 0});
}

// A picture of the drawing at one pixel a unit, without the control's
// border and background.
PaintRequest PlainRequest(int size) {
  // Unit scale with no offset, over the whole image.
  PaintRequest request{ViewTransform(1, 1, {0, 0}), QRectF(0, 0, size, size)};
  request.controlLook = false;
  return request;
}

QImage Render(const Drawing& drawing, int size, const PaintRequest& request) {
  QImage image(size, size, QImage::Format_ARGB32);
  image.fill(kMarker);
  QPainter painter(&image);
  DrawingPainter(drawing).Paint(painter, request);
  return image;
}

QImage Render(const Drawing& drawing, int size = 1000) { return Render(drawing, size, PlainRequest(size)); }

// How many pixels in the area differ from colour.
int CountOtherThan(const QImage& image, QRect area, QColor colour) {
  int count = 0;
  // Clips the area to the image so that callers may pass a larger rectangle. QRect's right and
  // bottom are inclusive.
  area = area.intersected(image.rect());
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) {
      count += image.pixelColor(x, y) != colour ? 1 : 0;
    }
  }
  return count;
}

// The checked area stays one pixel inside each edge of (100,100)-(170,400), where antialiasing may
// blend colours: 101..168 across and 101..398 down.
TEST(DrawingPainterTest, FillsARectangleWhereItLies) {
  Drawing drawing;
  drawing.Add(Filled(ObjectKind::Rectangle, {100, 100, 170, 400}, kRed));
  const QImage image = Render(drawing);
  EXPECT_EQ(CountOtherThan(image, QRect(101, 101, 68, 298), Qt::red), 0);
  EXPECT_EQ(image.pixelColor(99, 250), QColor(Qt::white)) << "the page around it";
  EXPECT_EQ(image.pixelColor(171, 250), QColor(Qt::white));
  EXPECT_EQ(image.pixelColor(100, 99), QColor(Qt::white));
}

TEST(DrawingPainterTest, FillsTheWholeStarOfThePolygonSample) {
  Drawing drawing;
  DrawingObject star = Filled(ObjectKind::Polygon, {820, 100, 890, 400}, kBlue);
  star.points = {{855, 100}, {890, 400}, {820, 200}, {890, 200}, {820, 400}, {855, 100}};
  // Fits the box to the points before the star is added.
  FitBoxToPoints(star);
  drawing.Add(star);
  const QImage image = Render(drawing);
  // Inside each of the five points, and the middle.
  for (const QPoint inside :
       {QPoint(855, 130), QPoint(885, 380), QPoint(824, 201), QPoint(886, 201), QPoint(824, 380), QPoint(855, 260)}) {
    EXPECT_EQ(image.pixelColor(inside), QColor(Qt::blue)) << inside.x() << "," << inside.y();
  }
  for (const QPoint between : {QPoint(825, 120), QPoint(885, 120), QPoint(855, 390)}) {
    EXPECT_EQ(image.pixelColor(between), QColor(Qt::white)) << between.x() << "," << between.y();
  }
}

class KindPaintTest : public testing::TestWithParam<int> {};

TEST_P(KindPaintTest, PaintsInsideItsBoxOnly) {
  const auto kind = static_cast<ObjectKind>(GetParam());
  Drawing drawing;
  // Line style 0 draws the line that kLineNone would hide, four units wide, and the text is
  // framed, so every kind puts ink in its box.
  DrawingObject object = Filled(kind, {200, 200, 400, 300}, kRed, 0);
  object.line.width = 4;
  object.text.text = "Sample text";
  object.text.style = kTextFrame;
  drawing.Add(object);
  const QImage image = Render(drawing, 600);
  // Covers pixels 200..400 across and 200..300 down, inclusive.
  const QRect box(200, 200, 201, 101);
  EXPECT_GT(CountOtherThan(image, box, Qt::white), 200);
  // The whole-image count also includes marker pixels, so equality also shows that the page
  // painted white over everything outside the grown box.
  EXPECT_EQ(CountOtherThan(image, QRect(0, 0, 600, 600), Qt::white),
            CountOtherThan(image, box.adjusted(-4, -4, 4, 4), Qt::white))
      << "nothing outside the box and half the line";
}

// Kinds 1 to 10 and 22, the kinds AddObject accepts.
INSTANTIATE_TEST_SUITE_P(EveryKind, KindPaintTest, testing::Values(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 22));

// An outlined shape, filled or not, at a scale.
struct OutlineCase {
  const char* name;
  ObjectKind kind;
  Box box;
  std::int32_t width;
  std::int32_t fillStyle;
  double scaleX;
  double scaleY;
};

// How far a point lies outside the outline of an upright rectangle, rounded
// rectangle or ellipse, negative inside it: exact for the first two, and
// for an ellipse near enough to its edge when it is nearly round.
double DistanceOutside(ObjectKind kind, const Box& box, double x, double y) {
  const double halfWidth = box.Width() / 2;
  const double halfHeight = box.Height() / 2;
  const double dx = std::abs(x - box.Centre().x);
  const double dy = std::abs(y - box.Centre().y);
  if (kind == ObjectKind::Ellipse) {
    // f is zero on the ellipse and grows outward, and dividing by its gradient's length gives a
    // first-order distance. For a circle of radius 100 and a point 110 from its centre, f = 0.21
    // and slope = 0.022, giving about 9.5 against a true 10. At the exact centre the slope is 0,
    // and the code returns minus the smaller half-axis.
    const double f = dx * dx / (halfWidth * halfWidth) + dy * dy / (halfHeight * halfHeight) - 1;
    const double slope = 2 * std::hypot(dx / (halfWidth * halfWidth), dy / (halfHeight * halfHeight));
    return slope > 0 ? f / slope : -std::min(halfWidth, halfHeight);
  }
  const double radius = kind == ObjectKind::RoundedRectangle ? CornerRadiusOf(box.Width(), box.Height()) : 0;
  // Shrinks the box by the corner radius, measures to the shrunk box and subtracts the radius. For
  // a 100 by 60 box with no radius, the centre gives qx = −50 and qy = −30, a distance of −30. A
  // point 10 right of the right edge at mid-height gives 10.
  const double qx = dx - halfWidth + radius;
  const double qy = dy - halfHeight + radius;
  return std::hypot(std::max(qx, 0.0), std::max(qy, 0.0)) + std::min(std::max(qx, qy), 0.0) - radius;
}

class OutlinePaintTest : public testing::TestWithParam<OutlineCase> {};

// The line covers the band of its width centred on the outline, the fill
// what lies within that, and nothing shows beyond: checked at every pixel
// wholly on one side of those edges, in the units the scale turns a device
// pixel into.
TEST_P(OutlinePaintTest, CoversTheBandAlongItsOutline) {
  const OutlineCase& shape = GetParam();
  constexpr int kSize = 300;
  Drawing drawing;
  drawing.Add(MakeObject(shape.kind, {shape.box.left, shape.box.top}, {shape.box.right, shape.box.bottom},
                         {kBlue, shape.width, 0}, {kRed, shape.fillStyle}));
  PaintRequest request = PlainRequest(kSize);
  request.transform = ViewTransform(shape.scaleX, shape.scaleY, {0, 0});
  const QImage image = Render(drawing, kSize, request);
  const double half = shape.width / 2.0;
  // Half a pixel's diagonal and a little for the engine's curves, where the
  // scale is least.
  const double margin = 0.85 / std::min(shape.scaleX, shape.scaleY);
  const QColor inside = shape.fillStyle == kFillNone ? QColor(Qt::white) : QColor(Qt::red);
  int wrong = 0;
  int checked = 0;
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      // The pixel's centre is converted into drawing units by dividing by each axis's scale.
      const double outside = DistanceOutside(shape.kind, shape.box, (x + 0.5) / shape.scaleX, (y + 0.5) / shape.scaleY);
      std::optional<QColor> expected;
      if (std::abs(outside) <= half - margin) {
        expected = Qt::blue;
      } else if (outside <= -half - margin) {
        expected = inside;
      } else if (outside >= half + margin) {
        expected = Qt::white;
      }
      if (expected) {
        ++checked;
        wrong += image.pixelColor(x, y) != *expected ? 1 : 0;
      }
    }
  }
  // Requiring more than half the pixels to be checked keeps the margins from skipping most of the
  // image.
  EXPECT_GT(checked, kSize * kSize / 2);
  EXPECT_EQ(wrong, 0);
}

// Fractional boxes put edges inside pixels. Unequal scales stretch the shapes. The box three units
// wide with a line of ten puts its whole inside under the line, and hollow cases expect white
// within the band.
INSTANTIATE_TEST_SUITE_P(
    Shapes, OutlinePaintTest,
    testing::Values(
        OutlineCase{"Rectangle", ObjectKind::Rectangle, {20.25, 30.5, 140.75, 90.5}, 9, 0, 1, 1},
        OutlineCase{"HollowRectangle", ObjectKind::Rectangle, {20, 30, 140, 90}, 8, kFillNone, 1, 1},
        OutlineCase{"ZoomedRectangle", ObjectKind::Rectangle, {10.3, 10.3, 60.6, 50}, 3, 0, 2.5, 2.5},
        OutlineCase{"StretchedRectangle", ObjectKind::Rectangle, {10, 10, 100, 80}, 6, 0, 2, 1},
        OutlineCase{"NarrowerThanItsLine", ObjectKind::Rectangle, {40, 20, 43, 200}, 10, 0, 1, 1},
        OutlineCase{"RoundedRectangle", ObjectKind::RoundedRectangle, {20.5, 30, 200, 150}, 7, 0, 1, 1},
        OutlineCase{"HollowRoundedRectangle", ObjectKind::RoundedRectangle, {20, 30, 200, 150}, 8, kFillNone, 1, 1},
        OutlineCase{"SharpInsideRoundedRectangle", ObjectKind::RoundedRectangle, {20, 30, 60, 50}, 10, 0, 1, 1},
        OutlineCase{"Circle", ObjectKind::Ellipse, {20.5, 20.5, 220.5, 220.5}, 9, 0, 1, 1},
        OutlineCase{"ZoomedCircle", ObjectKind::Ellipse, {10, 10, 60, 60}, 2, kFillNone, 4, 4},
        OutlineCase{"NearlyRoundEllipse", ObjectKind::Ellipse, {20, 20, 220, 200}, 3, 0, 1, 1},
        OutlineCase{"StretchedCircle", ObjectKind::Ellipse, {10, 10, 90, 90}, 6, 0, 3, 1}),
    [](const testing::TestParamInfo<OutlineCase>& shape) { return std::string(shape.param.name); });

// An ellipse far from round is stroked as one line along its outline: two
// ellipses grown and shrunk by half the line's width would stray from the
// line's edges.
TEST(DrawingPainterTest, ALongEllipseIsStrokedAlongItsOutline) {
  constexpr int kSize = 300;
  const DrawingObject ellipse = MakeObject(ObjectKind::Ellipse, {20, 100}, {280, 140}, {kBlue, 3, 0}, {kRed, 0});
  Drawing drawing;
  // The expected image is the empty page, with the ellipse's fill and a round-capped 3-unit
  // CapsuleStroke painted over it. Painting the drawing with the ellipse must match it pixel for
  // pixel.
  QImage expected = Render(drawing, kSize);
  {
    QPainter painter(&expected);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::blue, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.fillPath(ShapePathOf(ellipse), Qt::red);
    ASSERT_TRUE(CapsuleStroke::Paint(painter, ShapePathOf(ellipse)));
  }
  drawing.Add(ellipse);
  EXPECT_EQ(Render(drawing, kSize), expected);
}

TEST(DrawingPainterTest, ArcSectorAndChordLookDifferent) {
  QImage images[3];
  // Kinds 5, 6 and 7 in one box, which the messages below call arc, sector and chord.
  for (int i = 0; i < 3; ++i) {
    Drawing drawing;
    drawing.Add(Filled(static_cast<ObjectKind>(5 + i), {100, 100, 300, 300}, kRed, 0));
    images[i] = Render(drawing, 400);
  }
  const auto differing = [](const QImage& a, const QImage& b) {
    int count = 0;
    for (int y = 0; y < a.height(); ++y) {
      for (int x = 0; x < a.width(); ++x) {
        count += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
      }
    }
    return count;
  };
  EXPECT_GT(differing(images[0], images[1]), 1000) << "arc and sector";
  EXPECT_GT(differing(images[1], images[2]), 1000) << "sector and chord";
  EXPECT_EQ(images[0].pixelColor(200, 200), QColor(Qt::white)) << "an arc is not filled";
  // At y 200, x 150 lies in the part kept by the sector, and x 250 lies in the slice the sector
  // leaves out but the chord fills.
  EXPECT_EQ(images[1].pixelColor(150, 200), QColor(Qt::red)) << "a sector is filled to its centre";
  EXPECT_EQ(images[1].pixelColor(250, 200), QColor(Qt::white)) << "the slice cut from the sector";
  EXPECT_EQ(images[2].pixelColor(250, 200), QColor(Qt::red)) << "the chord keeps it up to its straight side";
}

TEST(DrawingPainterTest, PaintsOnlyTheObjectsThatMeetTheArea) {
  Drawing drawing;
  // Ellipses 80 units wide start every 100 units, so the area from 300 to 380 meets only the
  // fourth. Paint returns how many objects it painted.
  for (int i = 0; i < 10; ++i) {
    drawing.Add(Filled(ObjectKind::Ellipse, {i * 100.0, 0, i * 100.0 + 80, 80}, kRed));
  }
  QImage image(1000, 100, QImage::Format_ARGB32);
  image.fill(kMarker);
  QPainter painter(&image);
  PaintRequest request = PlainRequest(1000);
  request.deviceArea = QRectF(300, 0, 80, 80);
  EXPECT_EQ(DrawingPainter(drawing).Paint(painter, request), 1);
  // Ends painting before any pixels are read.
  painter.end();
  EXPECT_EQ(image.pixelColor(340, 40), QColor(Qt::red));
  EXPECT_EQ(CountOtherThan(image, QRect(0, 0, 300, 100), kMarker), 0) << "nothing outside the area is touched";
}

TEST(DrawingPainterTest, FollowsTheZoomAndTheScrollOffsets) {
  Drawing drawing;
  drawing.Add(Filled(ObjectKind::Rectangle, {100, 100, 150, 150}, kRed));
  PictureSettings& picture = drawing.Picture();
  picture.autoScale = false;
  picture.zoom = 2;
  picture.picXOfs = 50;
  picture.picYOfs = 25;
  const ViewTransform transform = ViewTransform::ForView(picture, 400, 400);
  PaintRequest request = PlainRequest(400);
  request.transform = transform;
  const QImage image = Render(drawing, 400, request);
  // (100, 100) lands on ((100 - 50) * 2, (100 - 25) * 2).
  EXPECT_EQ(image.pixelColor(101, 151), QColor(Qt::red));
  EXPECT_EQ(image.pixelColor(199, 249), QColor(Qt::red));
  EXPECT_EQ(image.pixelColor(98, 151), QColor(Qt::white));
}

// At scale 0.5, the line at y 100 lies at logical y 50, on the border between rows 49 and 50. With
// two device pixels a logical pixel, the column at logical x 50 must hold exactly two dark device
// rows.
TEST(DrawingPainterTest, TheThinnestLinesStayALogicalPixelWideOnADenseScreen) {
  constexpr int kRatio = 2;
  for (const std::int32_t width : {0, 1}) {
    SCOPED_TRACE(testing::Message() << "width " << width);
    Drawing drawing;
    // At half scale the line runs along a border between logical pixels.
    drawing.Add(MakeObject(ObjectKind::Line, {0, 100}, {400, 100}, {0, width, 0}, {0xFFFFFF, 0}));
    QImage image(200 * kRatio, 200 * kRatio, QImage::Format_ARGB32);
    image.setDevicePixelRatio(kRatio);
    image.fill(Qt::white);
    QPainter painter(&image);
    PaintRequest request{ViewTransform(0.5, 0.5, {0, 0}), QRectF(0, 0, 200, 200)};
    request.controlLook = false;
    DrawingPainter(drawing).Paint(painter, request);
    painter.end();
    int darkRows = 0;
    for (int y = 0; y < image.height(); ++y) {
      darkRows += image.pixelColor(50 * kRatio, y).red() < 64 ? 1 : 0;
    }
    EXPECT_EQ(darkRows, kRatio) << "as many device pixels as a logical pixel covers, in full";
  }
}

// The darkest pixel of a picture painted at a device pixel ratio, at a
// scale below one pixel a unit that puts edges between pixels.
QColor DarkestPixel(const DrawingObject& object, int ratio) {
  Drawing drawing;
  drawing.Add(object);
  constexpr int kSize = 200;
  QImage image(kSize * ratio, kSize * ratio, QImage::Format_ARGB32);
  image.setDevicePixelRatio(ratio);
  image.fill(Qt::white);
  QPainter painter(&image);
  // A scale of 0.287 with fractional offsets makes a one-unit line about a quarter of a pixel wide
  // and puts its edges between pixels.
  PaintRequest request{ViewTransform(0.287, 0.287, {-37.3, -21.9}), QRectF(0, 0, kSize, kSize)};
  request.controlLook = false;
  DrawingPainter(drawing).Paint(painter, request);
  painter.end();
  QColor darkest(Qt::white);
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      // Compares by red alone, because the lines are black on white.
      darkest = std::min(darkest, image.pixelColor(x, y), [](QColor a, QColor b) { return a.red() < b.red(); });
    }
  }
  return darkest;
}

TEST(DrawingPainterTest, ThinLinesStayBlackWhereTheScaleShrinksThemBelowAPixel) {
  for (const int ratio : {1, 2}) {
    for (const std::int32_t width : {0, 1, 2}) {
      SCOPED_TRACE(testing::Message() << "ratio " << ratio << ", width " << width);
      // Widths 0, 1 and 2 are all under a pixel at this scale, yet somewhere the painted line must
      // reach red below 64.
      const LineAttributes black{0, width, 0};
      EXPECT_LT(
          DarkestPixel(MakeObject(ObjectKind::Line, {100, 100}, {170, 400}, black, {0xFFFFFF, kFillNone}), ratio).red(),
          64)
          << "the line sample's diagonal";
      EXPECT_LT(
          DarkestPixel(MakeObject(ObjectKind::Rectangle, {190, 100}, {260, 400}, black, {0xFFFFFF, kFillNone}), ratio)
              .red(),
          64)
          << "a rectangle's border";
    }
  }
}

TEST(DrawingPainterTest, ShowsTheHoverHighlightAndSelectionHandles) {
  Drawing drawing;
  DrawingObject sample = Filled(ObjectKind::Rectangle, {100, 100, 200, 200}, kRed);
  sample.hotSpot = kHotSpotHighlight;
  drawing.Add(sample);
  const QImage plain = Render(drawing, 300);
  PaintRequest hovered = PlainRequest(300);
  // Hovered names object 1, and kHotSpotHighlight makes it draw a halo that reaches (98,150), two
  // pixels left of its outline.
  hovered.hovered = 1;
  const QImage highlighted = Render(drawing, 300, hovered);
  EXPECT_EQ(plain.pixelColor(98, 150), QColor(Qt::white));
  EXPECT_NE(highlighted.pixelColor(98, 150), QColor(Qt::white)) << "a halo around the outline";

  drawing.Edit(1, [](DrawingObject& o) { o.highlight = false; });
  EXPECT_EQ(Render(drawing, 300, hovered).pixelColor(98, 150), QColor(Qt::white)) << "ObjVisible 0";

  // Selection adds handles: a black frame at the corner (97,97), and a white handle face just
  // above the top edge's middle.
  drawing.Edit(1, [](DrawingObject& o) { o.selected = true; });
  const QImage selected = Render(drawing, 300);
  EXPECT_EQ(selected.pixelColor(97, 97), QColor(Qt::black)) << "a handle's frame at the corner";
  EXPECT_EQ(selected.pixelColor(150, 98), QColor(Qt::white)) << "a handle at the top edge's middle";
}

TEST(DrawingPainterTest, PaintsThePageGradientAndTheBackgroundAroundIt) {
  Drawing drawing;
  PictureSettings& picture = drawing.Picture();
  // The page is 500 units wide and keeps its default height. The gradient runs from the back
  // colour at the left to the border colour at the right, and BackColor fills the control beside
  // the page.
  picture.picWidth = 500;
  picture.picBackColor = kRed;
  picture.picBorderColor = kBlue;
  picture.gradientStyle = 1;
  picture.backColor = 0x00FF00;
  picture.borderStyle = 0;
  PaintRequest asControl = PlainRequest(1000);
  asControl.controlLook = true;
  const QImage image = Render(drawing, 1000, asControl);
  EXPECT_GT(image.pixelColor(2, 500).red(), 240);
  EXPECT_GT(image.pixelColor(497, 500).blue(), 240);
  EXPECT_EQ(image.pixelColor(700, 500), QColor(Qt::green)) << "BackColor beside the page";
  // A transparent background leaves the page unpainted, so BackColor shows through inside it.
  picture.transparentBackground = true;
  EXPECT_EQ(Render(drawing, 1000, asControl).pixelColor(200, 500), QColor(Qt::green)) << "the page is left unfilled";
}

TEST(DrawingPainterTest, AlignsTextInItsBox) {
  Drawing drawing;
  DrawingObject caption = Filled(ObjectKind::Text, {0, 0, 600, 100}, kRed);
  caption.fill.style = kFillNone;
  caption.text.text = "Click to paint";
  caption.text.fontSize = 30;
  // Alignment 1 on both axes centres the text. ink grows to the bounding rectangle of every dark
  // pixel in the box.
  caption.text.horizontalAlignment = 1;
  caption.text.verticalAlignment = 1;
  drawing.Add(caption);
  const QImage image = Render(drawing, 600);
  QRect ink;
  for (int y = 0; y < 100; ++y) {
    for (int x = 0; x < 600; ++x) {
      if (image.pixelColor(x, y).lightness() < 128) {
        ink |= QRect(x, y, 1, 1);
      }
    }
  }
  ASSERT_FALSE(ink.isEmpty());
  EXPECT_NEAR(ink.center().x(), 300, 10) << "centred across";
  EXPECT_NEAR(ink.center().y(), 50, 12) << "centred down";
}

// An object of one kind drawn with a thick line, filled or not, turned or
// not, as a table of cases for the agreement of painting and hit testing.
struct ShapeCase {
  ObjectKind kind;
  bool filled;
  double degrees;
};

void PrintTo(const ShapeCase& shape, std::ostream* out) {
  *out << "kind " << static_cast<int>(shape.kind) << (shape.filled ? ", filled" : ", unfilled") << ", turned by "
       << shape.degrees;
}

DrawingObject ObjectOf(const ShapeCase& shape) {
  DrawingObject object = MakeObject(shape.kind, {30, 35}, {90, 75}, {0, 5, 0}, {kRed, shape.filled ? 0 : kFillNone});
  switch (shape.kind) {
  case ObjectKind::Polyline:
    object.points = {{30, 75}, {45, 35}, {60, 75}, {75, 35}, {90, 75}};
    break;
  case ObjectKind::Polygon:
    object.points = {{60, 30}, {80, 80}, {30, 50}, {90, 50}, {40, 80}};
    break;
  case ObjectKind::Link:
    object.link.style = 2;
    break;
  case ObjectKind::Text:
    // Anywhere in its box takes a click, so the test paints the box whole.
    object.fill.style = 0;
    object.text.style = kTextFrame;
    object.text.orientation = 200;
    break;
  default:
    break;
  }
  // Refits the box to any points first, so the rotation turns about the points' centre.
  FitBoxToPoints(object);
  Rotate(object, shape.degrees, object.box.Centre());
  return object;
}

class ShapeAgreementTest : public testing::TestWithParam<ShapeCase> {};

// Painting, without antialiasing so that a pixel is painted or not, and hit
// testing at the pixels' centres agree to a pixel: a painted pixel is hit
// within a pixel's tolerance, and a hit pixel has a painted one beside it.
TEST_P(ShapeAgreementTest, APaintedPixelAndAHitAgree) {
  const DrawingObject object = ObjectOf(GetParam());
  constexpr int kSize = 120;
  Drawing drawing;
  drawing.Add(object);
  PaintRequest request = PlainRequest(kSize);
  // Without antialiasing each pixel is painted or not. painted treats any non-white pixel as ink,
  // because the page is white.
  request.antialiased = false;
  const QImage image = Render(drawing, kSize, request);
  const auto painted = [&](int x, int y) { return image.rect().contains(x, y) && image.pixelColor(x, y) != Qt::white; };
  int paintedButMissed = 0;
  int hitButUnpainted = 0;
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const Point centre{x + 0.5, y + 0.5};
      // A painted pixel must hit with a tolerance of 1. A hit with no tolerance must have painted
      // ink in its 3 by 3 neighbourhood.
      if (painted(x, y) && !HitsShape(object, centre, 1)) {
        ++paintedButMissed;
      }
      const bool paintedBeside = painted(x, y) || painted(x - 1, y) || painted(x + 1, y) || painted(x, y - 1) ||
                                 painted(x, y + 1) || painted(x - 1, y - 1) || painted(x + 1, y - 1) ||
                                 painted(x - 1, y + 1) || painted(x + 1, y + 1);
      if (!paintedBeside && HitsShape(object, centre, 0)) {
        ++hitButUnpainted;
      }
    }
  }
  EXPECT_EQ(paintedButMissed, 0) << "painted pixels that a click misses";
  EXPECT_EQ(hitButUnpainted, 0) << "pixels that a click hits far from anything painted";
}

// Each kind at 0 and 30 degrees, filled. Closed kinds other than 10 are also tried unfilled.
std::vector<ShapeCase> EveryShape() {
  std::vector<ShapeCase> shapes;
  for (const int kind : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 22}) {
    for (const double degrees : {0.0, 30.0}) {
      shapes.push_back({static_cast<ObjectKind>(kind), true, degrees});
      if (IsClosedKind(static_cast<ObjectKind>(kind)) && kind != 10) {
        shapes.push_back({static_cast<ObjectKind>(kind), false, degrees});
      }
    }
  }
  return shapes;
}

INSTANTIATE_TEST_SUITE_P(EveryKind, ShapeAgreementTest, testing::ValuesIn(EveryShape()));

} // namespace
} // namespace canvas
