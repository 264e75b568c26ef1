/*
 * Drives the control's view with synthetic mouse and key input from ViewFixture and checks which
 * objects end up selected and where their boxes move. The tests cover click, Shift-click,
 * rubber-band and Esc selection, and contrast the default mode with EditMode 11. They also cover
 * dragging a multiple selection, resizing through handles, and the parameterised table of ObjMove
 * and EditFlags guards. The rest cover arrow-key nudges and live versus outline dragging.
 * Positions are given in drawing units and turned into view pixels by At; Selected reads the
 * selection back from the drawing.
 */
#include "ViewFixture.h"

namespace canvas {
namespace {

using namespace canvas::driver;

class SelectionEditingTest : public ViewFixture {
protected:
  // Rectangles side by side, 200 wide, from x = 100 on, with a gap of 100.
  void AddRectangles(int count) {
    for (int i = 0; i < count; ++i) {
      // Kind 2; for i = 2 the box is 700,100 to 900,300.
      control_.Add(2, 100 + 300 * i, 100, 300 + 300 * i, 300);
    }
  }
  std::vector<int> Selected() {
    std::vector<int> numbers;
    // Object numbers run from 1 to Count, so the result is in ascending order.
    for (int number = 1; number <= Drawn().Count(); ++number) {
      if (Drawn().Object(number).selected) {
        numbers.push_back(number);
      }
    }
    return numbers;
  }
  // Returns a reference into the drawing, so tests copy it, as before does below, when they need
  // the box as it was before an action.
  const Box& BoxOf(int number) { return Drawn().Object(number).box; }
};

TEST_F(SelectionEditingTest, ClickShiftClickRubberBandAndEscChooseTheSelection) {
  AddRectangles(3);
  control_.Set("EditMode", 11);
  // The point 200,200 lies inside rectangle 1, which spans 100..300 both ways.
  Click(At(200, 200));
  EXPECT_EQ(Selected(), (std::vector<int>{1}));
  Click(At(500, 200));
  EXPECT_EQ(Selected(), (std::vector<int>{2})) << "a click selects one object";
  Click(At(800, 200), Qt::LeftButton, Qt::ShiftModifier);
  EXPECT_EQ(Selected(), (std::vector<int>{2, 3}));
  Click(At(500, 200), Qt::LeftButton, Qt::ShiftModifier);
  EXPECT_EQ(Selected(), (std::vector<int>{3})) << "Shift-click removes a selected one";
  // The y value 600 is below every rectangle, since they end at 300.
  Click(At(500, 600));
  EXPECT_TRUE(Selected().empty()) << "a click on empty space clears";

  // The band from 50,50 to 650,350 wholly holds rectangles 1 and 2; rectangle 3 starts at x = 700,
  // outside it.
  Drag(At(50, 50), At(650, 350));
  EXPECT_EQ(Selected(), (std::vector<int>{1, 2})) << "only what lies wholly inside the band";
  Drag(At(650, 50), At(950, 350), Qt::ShiftModifier);
  EXPECT_EQ(Selected(), (std::vector<int>{1, 2, 3})) << "Shift adds the band to the selection";
  // ObjNumber chooses object 2, and the ObjMove value applies to it.
  control_.Set("ObjNumber", 2);
  control_.Set("ObjMove", 1);
  Drag(At(50, 50), At(950, 350));
  EXPECT_EQ(Selected(), (std::vector<int>{1, 3})) << "ObjMove 1 cannot be selected";
  Key(Qt::Key_Escape);
  EXPECT_TRUE(Selected().empty());
}

// EditMode is left unset here, unlike the tests that move objects.
TEST_F(SelectionEditingTest, SelectModeSelectsOneObjectAndMovesNothing) {
  AddRectangles(2);
  Click(At(200, 200));
  // Even with Shift the drag leaves only object 2 selected and does not move it.
  Drag(At(500, 200), At(500, 600), Qt::ShiftModifier);
  EXPECT_EQ(Selected(), (std::vector<int>{2}));
  EXPECT_EQ(BoxOf(2), (Box{400, 100, 600, 300}));
  Key(Qt::Key_Delete);
  Key(Qt::Key_Right);
  EXPECT_EQ(Drawn().Count(), 2);
  EXPECT_EQ(BoxOf(2), (Box{400, 100, 600, 300}));
  Key(Qt::Key_Escape);
  EXPECT_TRUE(Selected().empty());
}

TEST_F(SelectionEditingTest, DraggingASelectedObjectMovesTheWholeSelection) {
  AddRectangles(3);
  control_.Set("EditMode", 11);
  Click(At(200, 200));
  Click(At(500, 200), Qt::LeftButton, Qt::ShiftModifier);
  // The drag is +40 in x and +300 in y, and both selected boxes move by it: 100..300 becomes
  // 140..340 across and 400..600 down.
  Drag(At(500, 200), At(540, 500));
  EXPECT_EQ(BoxOf(1), (Box{140, 400, 340, 600}));
  EXPECT_EQ(BoxOf(2), (Box{440, 400, 640, 600}));
  EXPECT_EQ(BoxOf(3), (Box{700, 100, 900, 300}));
  // Object 3 is unselected; the drag selects it alone and moves it 400 down.
  Drag(At(800, 200), At(800, 600));
  EXPECT_EQ(Selected(), (std::vector<int>{3})) << "a drag on an unselected object selects it first";
  EXPECT_EQ(BoxOf(3), (Box{700, 500, 900, 700}));
}

TEST_F(SelectionEditingTest, HandlesResizeAgainstTheOppositeSide) {
  control_.Add(2, 200, 200, 400, 400);
  control_.Add(8, 500, 500, 700, 700);
  control_.Set("EditMode", 11);
  Click(At(300, 300));
  // Dragging the bottom-right corner handle keeps the top-left corner at 200,200.
  Drag(At(400, 400), At(500, 600));
  EXPECT_EQ(BoxOf(1), (Box{200, 200, 500, 600}));
  // After the resize, the box's left side runs from 200 to 600, so 200,400 is its middle handle;
  // only the left edge moves.
  Drag(At(200, 400), At(100, 400));
  EXPECT_EQ(BoxOf(1), (Box{100, 200, 500, 600})) << "a side handle changes one side";
  Click(At(600, 600));
  // The point 600,500 is the top-side handle of the kind-8 object; moving it to 300 moves the top,
  // and the points end on the new box's corners.
  Drag(At(600, 500), At(600, 300));
  EXPECT_EQ(Drawn().Object(2).points, (std::vector<Point>{{500, 300}, {700, 700}})) << "points follow their box";
}

// The expected results for one ObjMove and EditFlags pair.
struct GuardCase {
  std::int32_t objMove;
  std::int32_t editFlags;
  bool moves;
  bool resizes;
  bool deletes;
};

// Googletest uses this to print the case in failure messages.
void PrintTo(const GuardCase& c, std::ostream* out) {
  *out << "ObjMove " << c.objMove << ", EditFlags " << c.editFlags;
}

class GuardTest : public SelectionEditingTest, public testing::WithParamInterface<GuardCase> {};

TEST_P(GuardTest, MovingResizingAndDeletingObeyObjMoveAndEditFlags) {
  const GuardCase& c = GetParam();
  control_.Add(2, 200, 200, 400, 400);
  control_.Set("ObjMove", c.objMove);
  control_.Set("EditFlags", c.editFlags);
  control_.Set("EditMode", 11);
  Click(At(300, 300));
  ASSERT_EQ(Selected(), (std::vector<int>{1}));

  // A drag of +40 takes the left edge from 200 to 240 only when moving is allowed.
  Drag(At(300, 300), At(340, 300));
  EXPECT_EQ(BoxOf(1).left, c.moves ? 240 : 200) << "drag";
  const double left = BoxOf(1).left;
  Key(Qt::Key_Right);
  EXPECT_EQ(BoxOf(1).left > left, c.moves) << "nudge";

  const Box before = BoxOf(1);
  // The handle is taken from the box as it is now, so resizing is tested whether or not the
  // earlier steps moved it.
  Drag(At(before.right, before.bottom), At(before.right + 100, before.bottom + 100));
  EXPECT_EQ(BoxOf(1).Height(), before.Height() + (c.resizes ? 100 : 0)) << "resize";

  Key(Qt::Key_Delete);
  EXPECT_EQ(Drawn().Count(), c.deletes ? 0 : 1);
}

// In the table, ObjMove 2, 4 and 8 each block one of moving, resizing and deleting, and 14 blocks
// all three; EditFlags 15 allows all three, clearing 1, 2 or 4 from it blocks the same actions in
// turn, and 0 blocks all.
INSTANTIATE_TEST_SUITE_P(Guards, GuardTest,
                         testing::Values(GuardCase{0, 15, true, true, true}, GuardCase{2, 15, false, true, true},
                                         GuardCase{4, 15, true, false, true}, GuardCase{8, 15, true, true, false},
                                         GuardCase{14, 15, false, false, false}, GuardCase{0, 14, false, true, true},
                                         GuardCase{0, 13, true, false, true}, GuardCase{0, 11, true, true, false},
                                         GuardCase{0, 0, false, false, false}));

TEST_F(SelectionEditingTest, ArrowKeysNudgeTheSelectionAndShiftNudgesTenTimesAsFar) {
  AddRectangles(2);
  control_.Set("EditMode", 11);
  Click(At(200, 200));
  Key(Qt::Key_Right);
  // The plain step is measured, not assumed; it only has to be at least one unit.
  const double step = BoxOf(1).left - 100;
  EXPECT_GE(step, 1);
  Key(Qt::Key_Down, Qt::ShiftModifier);
  EXPECT_EQ(BoxOf(1), (Box{100 + step, 100 + 10 * step, 300 + step, 300 + 10 * step}));
  // Left and Shift-Up undo both nudges exactly, which returns the box to its start.
  Key(Qt::Key_Left);
  Key(Qt::Key_Up, Qt::ShiftModifier);
  EXPECT_EQ(BoxOf(1), (Box{100, 100, 300, 300}));
  EXPECT_EQ(BoxOf(2), (Box{400, 100, 600, 300})) << "unselected objects stay";
}

TEST_F(SelectionEditingTest, TheDragSettingChoosesLiveObjectsOrOutlines) {
  control_.Add(2, 200, 200, 400, 400);
  control_.Set("EditMode", 11);
  Click(At(300, 300));
  for (const bool live : {true, false}) {
    SetFullWindowDrag(live);
    // The start is read again on each pass, so the second pass starts from where the first one
    // left the box.
    const Box start = BoxOf(1);
    const QPoint centre = At(start.Centre().x, start.Centre().y);
    const QPoint below = centre + QPoint(0, 100);
    Press(centre);
    DragTo(below);
    // While the button is held, only live dragging moves the object; outline dragging leaves it
    // until release.
    EXPECT_EQ(BoxOf(1) != start, live) << (live ? "live" : "outline");
    Release(below);
    // The 100-pixel move is expected to come to 200 drawing units.
    EXPECT_EQ(BoxOf(1).top, start.top + 200);
    Press(below);
    DragTo(centre);
    // Esc comes before the release, so the drag back is cancelled.
    Key(Qt::Key_Escape);
    Release(centre);
    EXPECT_EQ(BoxOf(1).top, start.top + 200) << "Esc puts it back";
  }
}

} // namespace
} // namespace canvas
