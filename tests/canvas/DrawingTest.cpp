/*
 * Tests the drawing model and the marks that follow its objects. Objects are numbered from 1 in
 * the order they are added, and removing or inserting one renumbers those above it. Hit tests
 * (TopmostAt) and area queries (ObjectsMeeting) go through an index that must agree with a full
 * scan, even after removals and edits. Rotating and mapping objects between boxes must move their
 * boxes and points as traced here. Every change to the objects must give a new revision.
 * ObjectMarks only stays right when Inserted, Removed or Forget is called after the matching
 * change to the drawing.
 */
#include "canvas/model/Drawing.h"
#include "canvas/model/ObjectMarks.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <set>

namespace canvas {
namespace {

// Builds an object of the given kind that spans the box, with a white fill in fillStyle and
// lineWidth as the middle line attribute.
DrawingObject Shape(ObjectKind kind, Box box, std::int32_t fillStyle = 0, std::int32_t lineWidth = 1) {
  DrawingObject object =
      MakeObject(kind, {box.left, box.top}, {box.right, box.bottom}, {0, lineWidth, 0}, {0xFFFFFF, fillStyle});
  return object;
}

TEST(DrawingTest, NumbersObjectsInOrderAndClosesTheGapWhenOneIsRemoved) {
  Drawing drawing;
  for (int i = 0; i < 4; ++i) {
    // Add returns the new object's number, counting from 1. The boxes are 5 wide and 10 apart, so
    // their left edges are 0, 10, 20 and 30.
    EXPECT_EQ(drawing.Add(Shape(ObjectKind::Rectangle, {i * 10.0, 0, i * 10.0 + 5, 5})), i + 1);
  }
  // Removing number 2 (left 10) moves the objects at lefts 20 and 30 down to numbers 2 and 3.
  drawing.Remove(2);
  ASSERT_EQ(drawing.Count(), 3);
  EXPECT_EQ(drawing.Object(2).box.left, 20) << "the third object moved down to number 2";
  // (22, 2) lies in the box spanning 20 to 25, which is now number 2. TopmostAt takes a point, a
  // tolerance and whether to test the shape rather than the box.
  EXPECT_EQ(drawing.TopmostAt({22, 2}, 0, true), 2) << "the index follows the renumbering";
  // A result of 0 means no object was hit; (12, 2) lay only in the removed box.
  EXPECT_EQ(drawing.TopmostAt({12, 2}, 0, true), 0) << "the removed object is gone from the index";
}

TEST(DrawingTest, TheTopmostObjectWinsAHit) {
  Drawing drawing;
  drawing.Add(Shape(ObjectKind::Rectangle, {0, 0, 100, 100}));
  drawing.Add(Shape(ObjectKind::Rectangle, {50, 50, 150, 150}));
  // Both boxes hold (75, 75), and the one added later is on top.
  EXPECT_EQ(drawing.TopmostAt({75, 75}, 0, true), 2);
  EXPECT_EQ(drawing.TopmostAt({25, 25}, 0, true), 1);
  // (125, 25) is within the second box's x range, but its y lies above that box's top at 50.
  EXPECT_EQ(drawing.TopmostAt({125, 25}, 0, true), 0);
}

// Holds one hit test: a label, the object, the point, the tolerance, whether to test the drawn
// shape or only the box, and whether it should hit.
struct HitCase {
  const char* what;
  DrawingObject object;
  Point at;
  double tolerance;
  bool byShape;
  bool hits;
};

// Lets the test framework print a case by its label.
void PrintTo(const HitCase& hit, std::ostream* out) { *out << hit.what; }

class HitByShapeTest : public testing::TestWithParam<HitCase> {};

TEST_P(HitByShapeTest, HitsWhereTheShapeIsDrawn) {
  const HitCase& hit = GetParam();
  Drawing drawing;
  drawing.Add(hit.object);
  // The only object in the drawing is number 1, so a hit shows up as a result of 1.
  EXPECT_EQ(drawing.TopmostAt(hit.at, hit.tolerance, hit.byShape) == 1, hit.hits) << hit.what;
}

DrawingObject LineFrom(Point a, Point b, std::int32_t width = 1) {
  return MakeObject(ObjectKind::Line, a, b, {0, width, 0}, {});
}

// Takes the object by value and turns the copy about its own box centre.
DrawingObject Turned(DrawingObject object, double degrees) {
  Rotate(object, degrees, object.box.Centre());
  return object;
}

DrawingObject Star() {
  DrawingObject star = Shape(ObjectKind::Polygon, {820, 100, 890, 400});
  // The outline crosses itself, and the last point repeats the first to close it. FitBoxToPoints
  // then sets the box to the points' extent.
  star.points = {{855, 100}, {890, 400}, {820, 200}, {890, 200}, {820, 400}, {855, 100}};
  FitBoxToPoints(star);
  return star;
}

// Worked distances for the line cases: (52, 48) is about 2.8 from the diagonal, within the
// tolerance of 3, while (60, 40) is about 14.1 away. The thick line's half width of 10 covers a
// point 8 away. The 100 x 10 rectangle turned 90 degrees about (50, 5) spans x 45 to 55 and y -45
// to 55, so (10, 2) misses and (50, 50) hits. The ellipse's corner point (5, 5) is about 64 from
// its centre, beyond the radius of 50.
INSTANTIATE_TEST_SUITE_P(
    Shapes, HitByShapeTest,
    testing::Values(
        HitCase{"inside a filled ellipse", Shape(ObjectKind::Ellipse, {0, 0, 100, 100}), {50, 50}, 0, true, true},
        HitCase{"ellipse box corner misses", Shape(ObjectKind::Ellipse, {0, 0, 100, 100}), {5, 5}, 1, true, false},
        HitCase{"ellipse box corner hits by box", Shape(ObjectKind::Ellipse, {0, 0, 100, 100}), {5, 5}, 1, false, true},
        HitCase{"inside an unfilled rectangle misses",
                Shape(ObjectKind::Rectangle, {0, 0, 100, 100}, kFillNone),
                {50, 50},
                3,
                true,
                false},
        HitCase{"on an unfilled rectangle's edge",
                Shape(ObjectKind::Rectangle, {0, 0, 100, 100}, kFillNone),
                {50, 2},
                3,
                true,
                true},
        HitCase{"near a line", LineFrom({0, 0}, {100, 100}), {52, 48}, 3, true, true},
        HitCase{"beside a line", LineFrom({0, 0}, {100, 100}), {60, 40}, 3, true, false},
        HitCase{"past a line's end", LineFrom({0, 0}, {100, 100}), {106, 106}, 3, true, false},
        HitCase{"a thick line's half width counts", LineFrom({0, 50}, {100, 50}, 20), {50, 58}, 1, true, true},
        HitCase{"the star's centre is filled", Star(), {855, 260}, 0, true, true},
        HitCase{"between the star's points", Star(), {825, 120}, 1, true, false},
        HitCase{"a turned rectangle's corner region",
                Turned(Shape(ObjectKind::Rectangle, {0, 0, 100, 10}), 90),
                {10, 2},
                0,
                true,
                false},
        HitCase{"a turned rectangle where it turned to",
                Turned(Shape(ObjectKind::Rectangle, {0, 0, 100, 10}), 90),
                {50, 50},
                0,
                true,
                true},
        HitCase{"the open side of an arc", Shape(ObjectKind::Arc, {0, 0, 100, 100}), {50, 50}, 3, true, false},
        HitCase{"on an arc's curve", Shape(ObjectKind::Arc, {0, 0, 100, 100}), {0, 50}, 3, true, true},
        HitCase{"the slice cut from a sector", Shape(ObjectKind::Sector, {0, 0, 100, 100}), {80, 40}, 0, true, false},
        HitCase{"inside a sector", Shape(ObjectKind::Sector, {0, 0, 100, 100}), {30, 60}, 0, true, true},
        HitCase{"anywhere in a text box", Shape(ObjectKind::Text, {0, 0, 100, 40}), {90, 35}, 0, true, true}));

TEST(DrawingTest, TheIndexFindsWhatAFullSearchFinds) {
  // The fixed seed keeps the random drawing the same on every run.
  std::mt19937 random(7);
  std::uniform_real_distribution<double> position(-500, 5000);
  std::uniform_real_distribution<double> size(0, 300);
  Drawing drawing;
  const auto randomBox = [&] {
    const double left = position(random);
    const double top = position(random);
    // Now and then one far larger than the rest, which the index keeps apart.
    const double scale = random() % 50 == 0 ? 20 : 1;
    return Box{left, top, left + scale * size(random), top + scale * size(random)};
  };
  for (int i = 0; i < 2000; ++i) {
    // The kind cycles through the values 1 to 9.
    drawing.Add(Shape(static_cast<ObjectKind>(1 + i % 9), randomBox()));
    // Every 97th step removes the middle object, once there are more than three.
    if (i % 97 == 0 && drawing.Count() > 3) {
      drawing.Remove(drawing.Count() / 2);
    }
    if (i % 13 == 0) {
      // Every 13th step moves an object in the range 1 to Count right and up, so the index has to
      // follow edits as well as adds.
      drawing.Edit(1 + i % drawing.Count(), [&](DrawingObject& o) { Translate(o, size(random), -size(random)); });
    }
  }
  for (int query = 0; query < 300; ++query) {
    const Box area = randomBox();
    std::vector<int> expected;
    // The full scan visits numbers in rising order, so ObjectsMeeting must return its numbers in
    // the same order.
    for (int number = 1; number <= drawing.Count(); ++number) {
      if (ExtentOf(drawing.Object(number)).Meets(area)) {
        expected.push_back(number);
      }
    }
    ASSERT_EQ(drawing.ObjectsMeeting(area), expected) << "query " << query;
  }
}

TEST(DrawingTest, RotatingAboutACommonCentreAndBackRestoresTheObjects) {
  DrawingObject rectangle = Shape(ObjectKind::Rectangle, {0, 0, 100, 50});
  DrawingObject polyline = Shape(ObjectKind::Polyline, {200, 0, 300, 80});
  // Copies are kept so the objects can be compared after turning back.
  const DrawingObject originals[] = {rectangle, polyline};
  const Point centre{150, 40};
  for (DrawingObject* object : {&rectangle, &polyline}) {
    // The rectangle's centre (50, 25) is offset (-100, -15) from the common centre and turns to
    // (-15, 100), which gives (135, 140).
    Rotate(*object, 90, centre);
  }
  EXPECT_NEAR(rectangle.box.Centre().x, 150 - 15, 1e-9) << "the box's centre turned about the common centre";
  EXPECT_NEAR(rectangle.box.Centre().y, 40 + 100, 1e-9);
  EXPECT_EQ(rectangle.rotation, 90);
  // The polyline's first point, (200, 0), is offset (50, -40) from the centre and turns to (-40,
  // -50), which gives (110, -10).
  EXPECT_NEAR(polyline.points[0].x, 110, 1e-9) << "points turn counterclockwise on screen";
  EXPECT_NEAR(polyline.points[0].y, -10, 1e-9);
  for (DrawingObject* object : {&rectangle, &polyline}) {
    Rotate(*object, -90, centre);
  }
  EXPECT_NEAR(rectangle.box.left, originals[0].box.left, 1e-9);
  EXPECT_NEAR(rectangle.rotation, 0, 1e-9);
  EXPECT_NEAR(polyline.points[1].y, originals[1].points[1].y, 1e-9);
}

TEST(DrawingTest, MappingBetweenBoxesScalesPointsAndBoxes) {
  DrawingObject polygon = Shape(ObjectKind::Polygon, {0, 0, 100, 100});
  // This maps x by half and y by double. The polygon's corner (100, 0) goes to (100 + 100 * 0.5,
  // 200 + 0 * 2) = (150, 200).
  MapBetweenBoxes(polygon, polygon.box, {100, 200, 150, 400});
  EXPECT_EQ(polygon.box, (Box{100, 200, 150, 400}));
  EXPECT_EQ(polygon.points[1], (Point{150, 200}));

  DrawingObject vertical = LineFrom({10, 0}, {10, 100});
  // The line's box has no width, so x maps to the middle of the new box's width, 40 / 2 = 20.
  MapBetweenBoxes(vertical, vertical.box, {0, 0, 40, 50});
  EXPECT_EQ(vertical.points[0], (Point{20, 0})) << "a side of zero length lands in the middle";
}

TEST(DrawingTest, EveryChangeOfTheObjectsGivesARevisionNoDrawingHadBefore) {
  Drawing drawing;
  drawing.Add(Shape(ObjectKind::Rectangle, {0, 0, 10, 10}));
  drawing.Add(Shape(ObjectKind::Ellipse, {20, 0, 30, 10}));
  Drawing other = drawing;
  EXPECT_EQ(other.Revision(), drawing.Revision()) << "a copy has the same objects";

  const std::vector<std::pair<const char*, std::function<void(Drawing&)>>> changes = {
      {"add",
       [](Drawing& d) {
         d.Add(Shape(ObjectKind::Line, {0, 0, 5, 5}));
       }},
      {"insert",
       [](Drawing& d) {
         d.Insert(1, Shape(ObjectKind::Line, {0, 0, 5, 5}));
       }},
      {"edit", [](Drawing& d) { d.Edit(1, [](DrawingObject& o) { o.selected = true; }); }},
      {"remove", [](Drawing& d) { d.Remove(1); }},
      {"append", [&](Drawing& d) { d.Append(other); }},
      {"clear", [](Drawing& d) { d.Clear(); }},
  };
  // Collects every revision seen. A change made to a copy must not repeat the revision its
  // original got from the same change.
  std::set<std::uint64_t> seen = {drawing.Revision()};
  for (const auto& [what, change] : changes) {
    change(drawing);
    EXPECT_TRUE(seen.insert(drawing.Revision()).second) << what;
    // A fresh copy of the starting objects is taken for each change.
    Drawing copy = other;
    change(copy);
    EXPECT_TRUE(seen.insert(copy.Revision()).second) << what << " on a copy";
  }
  // Changing only the picture settings keeps the last revision.
  drawing.Picture().zoom = 2;
  EXPECT_TRUE(seen.count(drawing.Revision())) << "the picture settings are not part of it";
}

TEST(ObjectMarksTest, FollowTheirObjectsWhenTheDrawingNumbersThemAnew) {
  Drawing drawing;
  // The objects are a rectangle (1), a text (2), an ellipse (3) and a text (4).
  for (const ObjectKind kind : {ObjectKind::Rectangle, ObjectKind::Text, ObjectKind::Ellipse, ObjectKind::Text}) {
    drawing.Add(Shape(kind, {0, 0, 10, 10}));
  }
  ObjectMarks marks(drawing);
  const auto expect = [&](int current, int currentText, int hovered, const char* when) {
    EXPECT_EQ(marks.Current(), current) << when;
    EXPECT_EQ(marks.CurrentText(), currentText) << when;
    EXPECT_EQ(marks.Hovered(), hovered) << when;
  };
  marks.MakeCurrent(4);
  // Making the ellipse current keeps text 4 as the current text object.
  marks.MakeCurrent(3);
  // Hover returns the object hovered before, and none was.
  EXPECT_EQ(marks.Hover(2), 0);
  expect(3, 4, 2, "a box kind made current leaves the current text object");

  drawing.Insert(1, Shape(ObjectKind::Line, {0, 0, 10, 10}));
  // The marks change only when told. Every mark at or above the inserted number moves up one.
  marks.Inserted(1);
  expect(4, 5, 3, "an object put in below moves every mark up");
  drawing.Insert(5, Shape(ObjectKind::Line, {0, 0, 10, 10}));
  marks.Inserted(5);
  expect(4, 6, 3, "one put in between moves only the marks above it");
  drawing.Remove(1);
  marks.Removed(1);
  expect(3, 5, 2, "an object taken out below moves every mark down");
  drawing.Remove(3);
  // Number 3 was current, so no object is current afterward; the text mark drops from 5 to 4, and
  // the hover at 2 stays.
  marks.Removed(3);
  expect(0, 4, 2, "the current object taken out leaves none current");
  // Hover reports the previous hover, 2, and clears it because there is no object 9.
  EXPECT_EQ(marks.Hover(9), 2) << "no object 9";
  expect(0, 4, 0, "hovering no object");
  marks.MakeCurrent(4);
  drawing.Clear();
  // Forget clears every mark, including the current object set just above.
  marks.Forget();
  expect(0, 0, 0, "a drawing of other objects");
}

} // namespace
} // namespace canvas
