/*
 * Tests keyboard access to a drawing view. Tab and Shift+Tab move a focus ring through the objects
 * in drawing order and skip one drawn with neither line nor fill. Space and Enter act on the
 * ringed object, and the focus enters and leaves the view. The fixture adds three objects through
 * the automation driver and keeps their numbers. Tests read the ring from the document's focused
 * object and the fired events from the fixture's sink. Each test starts with the view focused.
 */
#include "ViewFixture.h"

#include "canvas/painting/DrawingPainter.h"

#include <QApplication>
#include <QImage>
#include <QPushButton>
#include <QTest>

namespace canvas {
namespace {

using namespace canvas::driver;

// Three objects side by side, the middle one drawn with neither line nor
// fill, and one that takes clicks.
class KeyboardAccessTest : public ViewFixture {
protected:
  // Each Set after an Add styles the object just added. The hot spot goes to the first object, and
  // line style 5 with fill style 1 goes to the second, which shows nothing. "ObjNumber" is then
  // set to 0.
  void SetUp() override {
    ViewFixture::SetUp();
    sample_ = control_.Add(2, 100, 100, 300, 300);
    control_.Set("ObjHotSpot", 15);
    unseen_ = control_.Add(2, 350, 100, 450, 300);
    control_.Set("LineStyle", 5);
    control_.Set("FillStyle", 1);
    drawn_ = control_.Add(3, 500, 100, 700, 300);
    control_.Set("ObjNumber", 0);
    View().setFocus();
  }
  int Ring() { return Control().Document().FocusedObject(); }
  // Tab and Shift+Tab as the window delivers them, focus moving included.
  void Tab(bool forward = true) {
    // Keys go to whichever widget has the application focus, so once Tab moves the focus out of
    // the view, later keys land where the window would send them. The view is used when nothing
    // has focus.
    QTest::keyClick(QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : &View(),
                    forward ? Qt::Key_Tab : Qt::Key_Backtab, forward ? Qt::NoModifier : Qt::ShiftModifier);
  }
  std::vector<std::string> EventsOf(int key) {
    // Clearing first makes the result only what this one key fired.
    sink_->events.clear();
    Key(key);
    return sink_->Names();
  }

  int sample_ = 0;
  int unseen_ = 0;
  int drawn_ = 0;
};

TEST_F(KeyboardAccessTest, TabMovesAVisibleRingInDrawingOrderPastObjectsThatShowNothing) {
  ASSERT_TRUE(View().hasFocus());
  const QImage bare = View().grab().toImage();
  Tab();
  EXPECT_EQ(Ring(), sample_);
  // The ring runs a few pixels outside the object's frame.
  const QRectF frame = Control().Placement().Transform().DeviceRect(Drawn().Object(sample_).box);
  const QImage ringed = View().grab().toImage();
  // A pixel of the screen's own: the ring's line is one of them thick.
  const double ratio = ringed.devicePixelRatio();
  // The ring lies kFocusRingGap logical pixels above the frame, and the ratio turns that into
  // device pixels. With the frame's top at 100 and a ratio of 2, the row is (100 - gap) * 2.
  const int ringTop = static_cast<int>((frame.top() - DrawingPainter::kFocusRingGap) * ratio);
  int changed = 0;
  for (int x = static_cast<int>(frame.left() * ratio); x < frame.right() * ratio; ++x) {
    bool differs = false;
    // Looking one row above and below absorbs rounding of the ring's row.
    for (int y = ringTop - 1; y <= ringTop + 1; ++y) {
      differs = differs || ringed.pixel(x, y) != bare.pixel(x, y);
    }
    changed += differs ? 1 : 0;
  }
  // Over a white page only the ring's black dots show, a third of its line.
  EXPECT_GT(changed, frame.width() * ratio / 4) << "the ring shows along the object's top";

  Tab();
  EXPECT_EQ(Ring(), drawn_) << "past the object that shows nothing";
  Tab(false);
  EXPECT_EQ(Ring(), sample_);
  Key(Qt::Key_Escape);
  EXPECT_EQ(Ring(), 0) << "Esc leaves the ring";
  Tab(false);
  EXPECT_EQ(Ring(), drawn_) << "Shift+Tab starts from the last";
}

TEST_F(KeyboardAccessTest, TheRingScrollsItsObjectIntoView) {
  // The dispatch call the zoom tests use sets a zoom of 3, which pushes the last object out of the
  // client area.
  control_.InvokeId(179, ole::DISPATCH_METHOD, {R8(3)});
  const auto inView = [&](int number) {
    const QRectF shown = Control().Placement().Transform().DeviceRect(Drawn().Object(number).box);
    return QRectF(0, 0, control_.Long("ClientWidth"), control_.Long("ClientHeight")).contains(shown);
  };
  ASSERT_FALSE(inView(drawn_));
  Tab();
  Tab();
  ASSERT_EQ(Ring(), drawn_);
  EXPECT_TRUE(inView(drawn_));
  Tab(false);
  EXPECT_TRUE(inView(sample_));
}

TEST_F(KeyboardAccessTest, AClickGivesTheViewTheFocus) {
  QPushButton other("Other", &Slot());
  other.show();
  other.setFocus();
  ASSERT_EQ(Slot().focusWidget(), &other);
  Click(At(800, 800));
  EXPECT_EQ(Slot().focusWidget(), &View());
}

TEST_F(KeyboardAccessTest, TabLeavesTheViewAfterTheLastObject) {
  QPushButton next("Next", &Slot());
  next.show();
  Tab();
  Tab();
  ASSERT_EQ(Ring(), drawn_);
  Tab();
  EXPECT_EQ(Ring(), 0);
  EXPECT_TRUE(next.hasFocus()) << "the focus moves on to the window's next control";
}

TEST_F(KeyboardAccessTest, SpaceOrEnterOnAnObjectThatTakesClicksFiresHitObjectAndNothingElse) {
  for (const std::int32_t mode : {0, 2, 8, 11}) {
    SCOPED_TRACE(testing::Message() << "EditMode " << mode);
    control_.Set("EditMode", mode);
    Tab();
    ASSERT_EQ(Ring(), sample_);
    const Drawing before = Drawn();
    for (const int key : {Qt::Key_Space, Qt::Key_Return}) {
      EXPECT_EQ(EventsOf(key), std::vector<std::string>{"HitObject"});
      // The object spans 100 to 300 in both directions, so 200, 200 is its centre.
      EXPECT_EQ(sink_->events.front().parameters, (std::vector<std::int32_t>{sample_, 200, 200}));
    }
    EXPECT_EQ(control_.Long("ObjNumber"), sample_) << "current as after a click";
    EXPECT_TRUE(Drawn() == before) << "nothing drawn, selected or moved";
    // Esc leaves the ring, so the next mode's Tab starts again from the first object.
    Key(Qt::Key_Escape);
  }
}

TEST_F(KeyboardAccessTest, SpaceOnAnotherObjectSelectsItInTheSelectModesOnly) {
  for (const std::int32_t mode : {0, 11, 2}) {
    SCOPED_TRACE(testing::Message() << "EditMode " << mode);
    control_.Set("EditMode", mode);
    Tab();
    Tab();
    ASSERT_EQ(Ring(), drawn_);
    EXPECT_TRUE(EventsOf(Qt::Key_Space).empty());
    // Mode 2 is the one mode here that does not select.
    EXPECT_EQ(Drawn().Object(drawn_).selected, mode != 2);
    EXPECT_FALSE(Drawn().Object(sample_).selected);
    control_.Set("Action", 2);
    Key(Qt::Key_Escape);
  }
}

TEST_F(KeyboardAccessTest, ADrawingInProgressKeepsTabAndEnterEndsIt) {
  control_.Set("EditMode", 8);
  // In mode 8 these clicks start a polyline, during which Tab must not move the ring or the focus.
  Click(At(100, 400));
  Click(At(300, 450));
  Tab();
  EXPECT_EQ(Ring(), 0) << "no ring while drawing";
  EXPECT_TRUE(View().hasFocus());
  Key(Qt::Key_Return);
  ASSERT_EQ(Drawn().Count(), 4) << "Enter ends the polyline";
  EXPECT_EQ(Drawn().Object(4).kind, ObjectKind::Polyline);
}

} // namespace
} // namespace canvas
