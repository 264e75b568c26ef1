/*
 * Tests drawing new objects in the view with mouse and keys. It covers a drag for each drag kind,
 * with and without Shift, clicks too small to draw anything, the live preview and Esc,
 * click-by-click shapes ended by a double click, Enter or a right press, mapping through zoom and
 * scroll, and a mode change that drops a shape in progress. The fixture adds a caption object and
 * sets the attributes for new objects, so a count of 1 means nothing was drawn. Drawn1 checks that
 * the newest object carries those attributes and is not selected.
 */
#include "PictureComparison.h"
#include "ViewFixture.h"

#include <QImage>

namespace canvas {
namespace {

using namespace canvas::driver;

class DrawGestureTest : public ViewFixture {
protected:
  void SetUp() override {
    ViewFixture::SetUp();
    // The demo's caption, current, which drawing must leave current.
    control_.Add(10, 10, 10, 300, 60);
    control_.Set("Current", 4);
    control_.Set("FillColor", 0x0000FF);
    control_.Set("LineColor", 0x00FF00);
    control_.Set("LineWidth", 3);
    control_.Set("LineStyle", 1);
  }

  // The object drawn last, checked for the attributes for new objects.
  const DrawingObject& Drawn1() {
    // Objects are numbered from 1, so the newest is number Count().
    const DrawingObject& object = Drawn().Object(Drawn().Count());
    EXPECT_EQ(object.fill, (FillAttributes{0x0000FF, 0}));
    EXPECT_EQ(object.line, (LineAttributes{0x00FF00, 3, 1}));
    EXPECT_FALSE(object.selected);
    return object;
  }
};

struct DragCase {
  int kind;
  Point from;
  Point to;
  Qt::KeyboardModifiers modifiers;
  Box box;
  std::vector<Point> points;
};

void PrintTo(const DragCase& c, std::ostream* out) {
  *out << "kind " << c.kind << (c.modifiers != Qt::NoModifier ? " with Shift" : "");
}

class DragKindTest : public DrawGestureTest, public testing::WithParamInterface<DragCase> {};

TEST_P(DragKindTest, LandsWithItsKindBoxPointsAndTheAttributesForNewObjects) {
  const DragCase& c = GetParam();
  control_.Set("EditMode", c.kind);
  // At maps drawing units to view pixels, so the expected boxes and points are in drawing units.
  Drag(At(c.from.x, c.from.y), At(c.to.x, c.to.y), c.modifiers);
  ASSERT_EQ(Drawn().Count(), 2);
  const DrawingObject& object = Drawn1();
  EXPECT_EQ(static_cast<int>(object.kind), c.kind);
  EXPECT_EQ(object.box, c.box);
  EXPECT_EQ(object.points, c.points);
  // Object 1 is the caption, which stays current.
  EXPECT_EQ(control_.Long("ObjNumber"), 1) << "drawing leaves the current object alone";
  EXPECT_EQ(control_.Long("EditMode"), c.kind) << "the mode stays for the next one";
  // A second drag in the same mode adds a third object without setting the mode again.
  Drag(At(600, 600), At(700, 700), c.modifiers);
  EXPECT_EQ(Drawn().Count(), 3);
}

INSTANTIATE_TEST_SUITE_P(
    EveryKind, DragKindTest,
    testing::Values(
        DragCase{1, {300, 400}, {100, 200}, {}, {100, 200, 300, 400}, {{300, 400}, {100, 200}}},
        DragCase{2, {100, 200}, {300, 500}, {}, {100, 200, 300, 500}, {}},
        DragCase{3, {300, 500}, {100, 200}, {}, {100, 200, 300, 500}, {}},
        DragCase{4, {100, 200}, {300, 500}, {}, {100, 200, 300, 500}, {}},
        DragCase{5, {100, 200}, {300, 500}, {}, {100, 200, 300, 500}, {}},
        DragCase{6, {100, 200}, {300, 500}, {}, {100, 200, 300, 500}, {}},
        DragCase{7, {100, 200}, {300, 500}, {}, {100, 200, 300, 500}, {}},
        // Shift: a square, a circle, a line along an axis or a diagonal.
        DragCase{2, {100, 200}, {300, 320}, Qt::ShiftModifier, {100, 200, 300, 400}, {}},
        DragCase{4, {300, 400}, {220, 100}, Qt::ShiftModifier, {0, 100, 300, 400}, {}},
        DragCase{1, {100, 200}, {400, 240}, Qt::ShiftModifier, {100, 200, 400, 200}, {{100, 200}, {400, 200}}},
        DragCase{1, {100, 200}, {300, 380}, Qt::ShiftModifier, {100, 200, 290, 390}, {{100, 200}, {290, 390}}},
        DragCase{1, {300, 400}, {280, 100}, Qt::ShiftModifier, {300, 100, 300, 400}, {{300, 400}, {300, 100}}}));

TEST_F(DrawGestureTest, AClickWithoutADragMakesNothing) {
  for (int kind = 1; kind <= 7; ++kind) {
    control_.Set("EditMode", kind);
    Click(At(400, 400));
    // A 2-by-4 pixel drag is below the threshold too, so each of the fourteen gestures leaves only
    // the caption.
    Drag(At(400, 400), At(402, 404));
  }
  EXPECT_EQ(Drawn().Count(), 1);
}

TEST_F(DrawGestureTest, ShowsTheObjectLiveWhileDraggingAndEscCancelsIt) {
  control_.Set("EditMode", 2);
  Press(At(200, 200));
  DragTo(At(600, 600));
  // The middle of the dragged box shows the preview before any release.
  EXPECT_EQ(ColourAt(View().grab().toImage(), At(400, 400)), QColor(Qt::red)) << "the preview";
  Key(Qt::Key_Escape);
  EXPECT_EQ(ColourAt(View().grab().toImage(), At(400, 400)), QColor(Qt::white));
  // After Esc, the release adds nothing.
  Release(At(600, 600));
  EXPECT_EQ(Drawn().Count(), 1);
}

TEST_F(DrawGestureTest, APolygonTakesAVertexPerClickAndEndsWithADoubleClick) {
  control_.Set("EditMode", 9);
  Click(At(100, 100));
  Click(At(500, 100));
  Hover(At(500, 500));
  // The pixel halfway between the last vertex and the pointer is painted, which shows the segment
  // that follows the pointer.
  EXPECT_NE(ColourAt(View().grab().toImage(), At(500, 300)), QColor(Qt::white)) << "the rubber line to the pointer";
  Click(At(500, 500));
  // The double click adds the fourth vertex and ends the shape. The box is the bounds of the
  // vertices.
  DoubleClick(At(100, 500));
  ASSERT_EQ(Drawn().Count(), 2);
  const DrawingObject& polygon = Drawn1();
  EXPECT_EQ(polygon.kind, ObjectKind::Polygon);
  EXPECT_EQ(polygon.points, (std::vector<Point>{{100, 100}, {500, 100}, {500, 500}, {100, 500}}));
  EXPECT_EQ(polygon.box, (Box{100, 100, 500, 500}));
  EXPECT_EQ(control_.Long("ObjNumber"), 1);
}

TEST_F(DrawGestureTest, EnterAndARightPressEndAShapeKeepingItOnlyWithEnoughPoints) {
  struct Case {
    int kind;
    int vertices;
    int endKey; // 0: a right press
    bool kept;
  };
  // Kind 8 needs at least 2 vertices and kind 9 at least 3. Escape drops the shape whatever its
  // length, and Return and Enter act alike.
  const Case cases[] = {{8, 2, Qt::Key_Return, true}, {8, 2, 0, true},  {8, 1, 0, false},
                        {9, 3, Qt::Key_Enter, true},  {9, 2, 0, false}, {9, 3, 0, true},
                        {8, 3, Qt::Key_Escape, false}};
  // A running count: it starts at the caption and grows by one for each kept case.
  int expected = 1;
  for (const Case& c : cases) {
    control_.Set("EditMode", c.kind);
    for (int i = 0; i < c.vertices; ++i) {
      // The vertices zigzag: (100,300), (300,400), (500,300).
      Click(At(100 + 200 * i, 300 + 100 * (i % 2)));
    }
    if (c.endKey != 0) {
      Key(c.endKey);
    } else {
      Click(At(900, 900), Qt::RightButton);
    }
    expected += c.kept ? 1 : 0;
    ASSERT_EQ(Drawn().Count(), expected) << "kind " << c.kind << ", " << c.vertices << " vertices, key " << c.endKey;
    if (c.kept) {
      EXPECT_EQ(Drawn1().points.size(), static_cast<std::size_t>(c.vertices));
    }
  }
}

TEST_F(DrawGestureTest, ShiftKeepsEachSegmentAtAMultipleOf45Degrees) {
  control_.Set("EditMode", 8);
  Click(At(100, 100));
  // Each snap is measured from the previous vertex. (400,140) from (100,100) is 300 by 40, so it
  // becomes (400,100). (460,400) from (400,100) is 60 by 300, so it becomes (400,400).
  Click(At(400, 140), Qt::LeftButton, Qt::ShiftModifier);
  Click(At(460, 400), Qt::LeftButton, Qt::ShiftModifier);
  Key(Qt::Key_Return);
  ASSERT_EQ(Drawn().Count(), 2);
  EXPECT_EQ(Drawn1().points, (std::vector<Point>{{100, 100}, {400, 100}, {400, 400}}));
}

TEST_F(DrawGestureTest, FollowsTheZoomAndTheScrollOffsets) {
  control_.InvokeId(179, ole::DISPATCH_METHOD, {R8(2)});
  control_.InvokeId(7, ole::DISPATCH_METHOD, {R8(100)});
  control_.Set("EditMode", 2);
  // Half scale zoomed twice: a pixel a unit, from x = 100 on.
  Drag(QPoint(100, 200), QPoint(300, 250));
  ASSERT_EQ(Drawn().Count(), 2);
  EXPECT_EQ(Drawn1().box, (Box{200, 200, 400, 250}));
}

TEST_F(DrawGestureTest, ChangingTheModeCancelsTheShapeInProgress) {
  control_.Set("EditMode", 8);
  Click(At(100, 100));
  Click(At(300, 300));
  // Leaving the mode drops the two vertices. Return then finishes nothing, and the click in mode 0
  // draws nothing.
  control_.Set("EditMode", 0);
  Key(Qt::Key_Return);
  Click(At(500, 500));
  EXPECT_EQ(Drawn().Count(), 1);
}

} // namespace
} // namespace canvas
