/*
 * Drives the drawing control through the fixture's simulated mouse and keyboard and checks what
 * the recording sink receives: hover events as the pointer crosses objects, mouse down and up, hit
 * events on objects that ask for them, the cursor shape and the hover halo. Each test adds objects
 * with control_.Add and sets properties with control_.Set. It then moves or clicks at view pixels
 * that At maps from logical points, and compares the sink's events, in order, with what the person
 * did. Some tests hook sink_->during to read or change the control while an event is firing.
 */
#include "PictureComparison.h"
#include "ViewFixture.h"

#include <QImage>
#include <QTest>

#include <string>
#include <utility>
#include <vector>

namespace canvas {
namespace {

using namespace canvas::driver;

using HoverTest = ViewFixture;

// The squares span 100 to 300, 300 to 500 and 500 to 700 and share their edges. Hovering at 60,
// 200, 400, 600 and 760 therefore starts off every object, passes into each in turn and ends off
// the last. In the expected lists the last parameter is 0 as the pointer enters an object and 1 as
// it leaves, so each leave must come before the next enter.
TEST_F(HoverTest, CrossingThreeAdjacentObjectsLeavesEachBeforeEnteringTheNext) {
  for (int i = 0; i < 3; ++i) {
    control_.Add(2, 100 + 200 * i, 100, 300 + 200 * i, 300);
    // Each Set follows its Add, so the hot-spot flag lands on the square just added.
    control_.Set("ObjHotSpot", 1);
  }
  std::vector<int> currentDuring;
  // The hook runs while each event fires, so it records the object that ObjNumber names at that
  // moment; 1, 1, 2, 2, 3, 3 means each object is current for its own enter and its own leave.
  sink_->during = [&](const FiredEvent&) { currentDuring.push_back(control_.Long("ObjNumber")); };
  for (const int x : {60, 200, 400, 600, 760}) {
    Hover(At(x, 200));
  }
  std::vector<std::vector<std::int32_t>> hotSpots;
  for (const FiredEvent& event : sink_->events) {
    EXPECT_EQ(event.name, "OnHotSpot");
    hotSpots.push_back(event.parameters);
  }
  EXPECT_EQ(hotSpots,
            (std::vector<std::vector<std::int32_t>>{{1, 1, 0}, {1, 1, 1}, {2, 1, 0}, {2, 1, 1}, {3, 1, 0}, {3, 1, 1}}));
  EXPECT_EQ(currentDuring, (std::vector<int>{1, 1, 2, 2, 3, 3})) << "each event's object is current while it fires";
}

// The person right-clicks a sample, moves out of the view, comes straight
// back onto the sample and clicks it. The window system may report the
// coming back as an enter without a move, or not at all before the press:
// either way the events follow the person's order, the sample entered
// before it is pressed and hit.
TEST_F(HoverTest, ComingBackOntoASampleAndClickingItEntersItBeforeTheHit) {
  const int sample = control_.Add(2, 100, 100, 300, 300);
  control_.Set("ObjHotSpot", 15);
  const QPoint onSample = At(200, 200);
  using Fired = std::pair<std::string, std::vector<std::int32_t>>;
  // Both orders run on one control. Each pass first hovers and right-clicks so the pointer rests
  // on the sample, then clears the events, so only the leave and what follows are compared.
  for (const bool entersFirst : {true, false}) {
    SCOPED_TRACE(entersFirst ? "an enter, then the press" : "the press alone");
    Hover(onSample);
    Click(onSample, Qt::RightButton);
    sink_->events.clear();
    Leave();
    if (entersFirst) {
      Enter(onSample);
    }
    Click(onSample);
    std::vector<Fired> fired;
    for (const FiredEvent& event : sink_->events) {
      fired.emplace_back(event.name, event.parameters);
    }
    // After the clear, the leave fires first with 1, then the enter with 0, and only then the
    // press, the hit and the release, all at logical 200, 200.
    EXPECT_EQ(fired, (std::vector<Fired>{{"OnHotSpot", {sample, 15, 1}},
                                         {"OnHotSpot", {sample, 15, 0}},
                                         {"MouseDown", {1, 0, 200, 200}},
                                         {"HitObject", {sample, 200, 200}},
                                         {"MouseUp", {1, 0, 200, 200}}}));
  }
}

// The first square asks for 2|4|8 but not 1, and the second asks only for 1. With HotSpots 0 the
// second stays silent. With HotSpots 1 the first stays silent because it lacks 1. After EventMask
// is set to 1, the second is silent again, so the mask also gates hover events.
TEST_F(HoverTest, FiresOnlyForHotSpotsThatAskAndOnlyWhileHotSpotsAreOn) {
  control_.Add(2, 100, 100, 300, 300);
  control_.Set("ObjHotSpot", 2 | 4 | 8);
  control_.Add(2, 500, 100, 700, 300);
  control_.Set("ObjHotSpot", 1);
  control_.Set("HotSpots", 0);
  Hover(At(600, 200));
  // Every hover onto an object is followed by one at 800, 800, off both squares, so the next hover
  // starts from outside.
  Hover(At(800, 800));
  control_.Set("HotSpots", 1);
  Hover(At(200, 200));
  Hover(At(800, 800));
  EXPECT_TRUE(sink_->events.empty());
  control_.Set("EventMask", 1);
  Hover(At(600, 200));
  EXPECT_TRUE(sink_->events.empty()) << "EventMask without 32";
}

TEST_F(HoverTest, HighlightShowsOnlyWhileOverTheObjectAndWhenObjVisibleSaysSo) {
  control_.Add(2, 200, 200, 400, 400);
  control_.Set("ObjHotSpot", 8);
  control_.Set("LineStyle", 5);
  // Just outside the object's edge, where only the halo reaches.
  const QPoint halo = At(200, 300) - QPoint(2, 0);
  // Takes a fresh grab on each call and counts the halo as shown when the pixel two view pixels
  // left of the square's left edge is anything but white.
  const auto haloShows = [&] { return ColourAt(View().grab().toImage(), halo) != QColor(Qt::white); };

  EXPECT_FALSE(haloShows());
  Hover(At(300, 300));
  EXPECT_TRUE(haloShows());
  Hover(At(800, 800));
  EXPECT_FALSE(haloShows()) << "gone as the mouse leaves";
  control_.Set("ObjVisible", 0);
  Hover(At(300, 300));
  EXPECT_FALSE(haloShows()) << "ObjVisible 0";
  // The pointer still rests at 300, 300, so setting ObjVisible back to 1 must bring the halo back
  // without another move.
  control_.Set("ObjVisible", 1);
  EXPECT_TRUE(haloShows());
}

TEST_F(HoverTest, TheCursorSaysWhatAPressWouldDo) {
  control_.Add(2, 100, 100, 300, 300);
  control_.Set("ObjHotSpot", 4);
  control_.Add(2, 500, 500, 700, 700);
  control_.Set("ObjSelected", 1);
  // Hovers at the pixel and reads the shape the view has set for it.
  const auto cursorAt = [&](QPoint at) {
    Hover(at);
    return View().cursor().shape();
  };
  EXPECT_EQ(cursorAt(At(200, 200)), Qt::PointingHandCursor);
  EXPECT_EQ(cursorAt(At(600, 600)), Qt::ArrowCursor) << "select mode";
  control_.Set("EditMode", 4);
  EXPECT_EQ(View().cursor().shape(), Qt::CrossCursor) << "changes with the mode, before the mouse moves";
  EXPECT_EQ(cursorAt(At(200, 200)), Qt::PointingHandCursor) << "the hand wherever the flags ask for it";
  // In mode 11 the selected square, from 500 to 700, shows the move cursor inside. It shows
  // diagonal cursors at its top-left and top-right corners and straight ones at the middle of its
  // bottom and left edges; 900, 900 lies off it.
  control_.Set("EditMode", 11);
  EXPECT_EQ(cursorAt(At(600, 600)), Qt::SizeAllCursor);
  EXPECT_EQ(cursorAt(At(500, 500)), Qt::SizeFDiagCursor);
  EXPECT_EQ(cursorAt(At(700, 500)), Qt::SizeBDiagCursor);
  EXPECT_EQ(cursorAt(At(600, 700)), Qt::SizeVerCursor);
  EXPECT_EQ(cursorAt(At(500, 600)), Qt::SizeHorCursor);
  EXPECT_EQ(cursorAt(At(900, 900)), Qt::ArrowCursor);
  // With ObjMove at 2|4 the arrow stays both inside the selected square and on its corner.
  control_.Set("ObjMove", 2 | 4);
  EXPECT_EQ(cursorAt(At(600, 600)), Qt::ArrowCursor) << "neither moves nor resizes";
  EXPECT_EQ(cursorAt(At(500, 500)), Qt::ArrowCursor);
}

using MouseEventsTest = ViewFixture;

TEST_F(MouseEventsTest, EveryButtonFiresDownAndUpWithShiftStateAndLogicalPosition) {
  struct Case {
    Qt::MouseButton button;
    Qt::KeyboardModifiers modifiers;
    std::int32_t code;
    std::int32_t shift;
  };
  // Each case clicks at logical 300, 500 and expects both events to carry the button code, the
  // shift value and the logical position.
  const Case cases[] = {{Qt::LeftButton, {}, 1, 0},
                        {Qt::RightButton, {}, 2, 0},
                        {Qt::MiddleButton, Qt::ShiftModifier, 4, 1},
                        {Qt::RightButton, Qt::ControlModifier | Qt::AltModifier, 2, 6}};
  for (const Case& c : cases) {
    sink_->events.clear();
    Click(At(300, 500), c.button, c.modifiers);
    ASSERT_EQ(sink_->Names(), (std::vector<std::string>{"MouseDown", "MouseUp"})) << c.code;
    EXPECT_EQ(sink_->events[0].id, ole::DISPID_MOUSEDOWN);
    EXPECT_EQ(sink_->events[1].id, ole::DISPID_MOUSEUP);
    for (const FiredEvent& event : sink_->events) {
      EXPECT_EQ(event.parameters, (std::vector<std::int32_t>{c.code, c.shift, 300, 500})) << event.name;
    }
  }
  sink_->events.clear();
  // With EventMask 16 moves reach the sink too, and the last event after the drag and release is a
  // move at the drag's end.
  control_.Set("EventMask", 16);
  Press(At(100, 100));
  DragTo(At(120, 100));
  Release(At(120, 100));
  ASSERT_FALSE(sink_->events.empty());
  EXPECT_EQ(sink_->events.back().name, "MouseMove");
  EXPECT_EQ(sink_->events.back().parameters, (std::vector<std::int32_t>{1, 0, 120, 100})) << "the button held";
}

// A press on an object with the click flag fires "HitObject" and nothing
// else, whatever the mode; objects without it get what the mode does.
class HitObjectTest : public ViewFixture, public testing::WithParamInterface<std::int32_t> {};

// Runs once for each edit mode listed in the instantiation. The sample's 15 and the plain square's
// 1|4|8 differ only in 2, so that bit decides which square is hit. ObjNumber is set to 0 first, so
// reading the sample back afterwards shows that the hit made it current.
TEST_P(HitObjectTest, OnlyObjectsWithTheClickFlagAreHit) {
  const int sample = control_.Add(2, 100, 100, 300, 300);
  control_.Set("ObjHotSpot", 15);
  const int plain = control_.Add(2, 500, 100, 700, 300);
  control_.Set("ObjHotSpot", 1 | 4 | 8);
  control_.Set("ObjNumber", 0);
  control_.Set("EditMode", GetParam());
  // Copies the drawing before the press, so anything a mode would draw, select or move shows up as
  // a difference.
  const Drawing before = Drawn();

  sink_->events.clear();
  // A press, a drag and a release on the sample must give exactly one HitObject, at the press
  // point rather than where the drag ended.
  Press(At(200, 200));
  DragTo(At(260, 260));
  Release(At(260, 260));
  std::vector<std::string> hits;
  for (const FiredEvent& event : sink_->events) {
    if (event.name == "HitObject") {
      EXPECT_EQ(event.parameters, (std::vector<std::int32_t>{sample, 200, 200}));
      hits.push_back(event.name);
    }
  }
  EXPECT_EQ(hits.size(), 1u);
  EXPECT_EQ(control_.Long("ObjNumber"), sample) << "current while the event fired";
  EXPECT_TRUE(Drawn() == before) << "nothing drawn, selected or moved";

  sink_->events.clear();
  Click(At(600, 200));
  for (const FiredEvent& event : sink_->events) {
    EXPECT_NE(event.name, "HitObject");
  }
  // A plain click selects the square only in modes 0 and 11; in every other listed mode it stays
  // unselected.
  EXPECT_EQ(Drawn().Object(plain).selected, GetParam() == 0 || GetParam() == 11);
}

INSTANTIATE_TEST_SUITE_P(EveryMode, HitObjectTest, testing::Values(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 11),
                         [](const testing::TestParamInfo<std::int32_t>& mode) {
                           // Names each instance after its mode, such as EditMode3.
                           return "EditMode" + std::to_string(mode.param);
                         });

// The first half clears the drawing in the middle of a drag in mode 11 and then presses Ctrl+Z.
// The second half clears it from inside the sink while a hover or press event is firing. Either
// way the drawing must end empty.
TEST_F(MouseEventsTest, AClientThatClearsTheDrawingDuringAnEventLeavesTheViewSound) {
  control_.Add(2, 100, 100, 300, 300);
  control_.Add(2, 400, 100, 600, 300);
  control_.Set("EditMode", 11);
  // In mode 11 this click selects the first square, so the press that follows starts a drag on it.
  Click(At(200, 200));
  Press(At(200, 200));
  DragTo(At(300, 300));
  control_.Call("Clear");
  DragTo(At(400, 400));
  Release(At(400, 400));
  // Even after Ctrl+Z the count must stay 0.
  Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Drawn().Count(), 0);

  control_.Add(2, 100, 100, 300, 300);
  control_.Set("ObjHotSpot", 1);
  // Clearing from inside the handler removes the square that the view is in the middle of
  // reporting.
  sink_->during = [&](const FiredEvent& event) {
    if (event.name == "MouseDown" || event.name == "OnHotSpot") {
      control_.Call("Clear");
    }
  };
  Hover(At(200, 200));
  Drag(At(200, 200), At(300, 300));
  EXPECT_EQ(Drawn().Count(), 0);
}

} // namespace
} // namespace canvas
