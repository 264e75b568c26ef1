/*
 * Drives the main window from the keyboard and through Qt's accessibility layer, without the
 * mouse. Each test opens a MainWindowSession and runs its steps inside the session's event loop.
 * The helpers tab the focus into the drawing, arm the rectangle sample with Space, send Ctrl+wheel
 * notches to the view and list the names of the view's accessible children. An armed tool is
 * checked through the control's edit mode. A drawn or deleted object is checked twice: by the
 * accessible names and by the created and destroyed events that the recorder hears.
 */
#include "MainWindowTestSupport.h"

#include "app/SamplePalette.h"
#include "tests/support/AccessibilityEvents.h"
#include "tests/support/Eventually.h"

#include <QAccessible>
#include <QAccessibleInterface>

#include <QApplication>
#include <QKeySequence>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace apptest {
namespace {

// Object number of the rectangle sample: the caption is object 1 and the line is 2, so the
// rectangle is 3. The same count gives the Tab presses in ArmTheRectangleByKeyboard.
constexpr std::int32_t kRectangleSample = 3;

// Tabs from the control that has the focus until the drawing has it.
bool TabIntoTheDrawing(MainWindowSession& s) {
  // At most eight presses, each sent to whichever widget has the focus at that moment. A tab order
  // that never reaches the drawing therefore ends the loop, and the caller's assertion fails
  // instead of the test hanging.
  for (int tab = 0; tab < 8 && !s.View()->hasFocus(); ++tab) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  }
  return s.View()->hasFocus();
}

// Tabs into the drawing, on to the rectangle sample and presses Space.
void ArmTheRectangleByKeyboard(MainWindowSession& s) {
  ASSERT_TRUE(TabIntoTheDrawing(s)) << "the drawing is in the window's tab order";
  // The caption is the first object, the samples follow it.
  for (int object = 1; object <= kRectangleSample; ++object) {
    QTest::keyClick(s.View(), Qt::Key_Tab);
  }
  QTest::keyClick(s.View(), Qt::Key_Space);
  // The mode is polled because the control may handle the key only later; 2 is the mode the test
  // expects once the tool is armed.
  EXPECT_EVENTUALLY_EQ(DrawingControl.EditMode(0, kRead), 2);
}

TEST(KeyboardAccess, TabReachesTheDrawingAndSpaceOnASampleArmsItsToolAsAClickDoes) {
  MainWindowSession session;
  session.Run([](MainWindowSession& s) {
    ArmTheRectangleByKeyboard(s);
    s.SettleEvents();
    // Once armed, the caption asks the person to draw. The checks that follow make sure the key
    // press itself drew nothing and selected nothing.
    EXPECT_EQ(DrawingControl.Text("", kRead),
              "Use the mouse to draw the object or click right mouse button to change to Select mode");
    // The caption and the nine samples take objects 1 to 10, so 11 would be the first object
    // drawn.
    EXPECT_FALSE(s.ObjectExists(11)) << "nothing drawn";
    // Makes the rectangle sample current so that its selection state can be read.
    DrawingControl.ObjNumber(kRectangleSample, kWrite);
    EXPECT_EQ(DrawingControl.ObjSelected(0, kRead), 0) << "nor selected";
  });
}

// Ctrl+wheel notches over a pixel of the drawing, as the mouse gives them.
void ZoomWithTheWheel(QWidget* view, QPoint at, int notches) {
  // 120 is one wheel notch in Qt's angle delta, so 2 notches send 240 upwards. The event goes
  // straight to the view, whatever widget has the focus.
  QWheelEvent wheel(at, view->mapToGlobal(at), {}, {0, 120 * notches}, Qt::NoButton, Qt::ControlModifier,
                    Qt::NoScrollPhase, false);
  QApplication::sendEvent(view, &wheel);
}

// How the view shows the rectangle sample: its top-left pixel and its width.
std::pair<QPoint, int> ShownRectangle(MainWindowSession& s) {
  // The width is measured between the sample's left and right edges at its top, both converted to
  // view pixels, so it grows as the view zooms in.
  const QPoint topLeft = s.PixelOf(SampleLeft(1), kSampleTop);
  return {topLeft, s.PixelOf(SampleRight(1), kSampleTop).x() - topLeft.x()};
}

TEST(KeyboardAccess, TheZoomKeysReachTheDrawingWhicheverControlOfTheWindowHasTheFocus) {
  MainWindowSession session;
  session.Run([](MainWindowSession& s) {
    QWidget* const focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    // The test only proves something if the focus starts elsewhere: the zoom keys must reach the
    // drawing from another control.
    ASSERT_NE(focus, s.View()) << "another control has the focus as the window opens";
    const auto fitted = ShownRectangle(s);
    // The wheel turns over a point inside the sample, a quarter of its width in and 20 pixels
    // down. Two notches in must widen the sample.
    ZoomWithTheWheel(s.View(), fitted.first + QPoint(fitted.second / 4, 20), 2);
    ASSERT_GT(ShownRectangle(s).second, fitted.second);
    ASSERT_EQ(QApplication::focusWidget(), focus) << "the wheel leaves the focus where it was";
    // Sent to the focused control, not to the view.
    QTest::keyClick(focus, Qt::Key_0, Qt::ControlModifier);
    EXPECT_EQ(ShownRectangle(s), fitted) << "Ctrl+0 fits the page again, without a click on the drawing";

    struct Case {
      Qt::Key key;
      bool zoomsIn;
    };
    // Plus and Equal both zoom in and Minus zooms out. Each case is undone with Ctrl+0 before the
    // next one, so every case starts from the fitted view.
    for (const Case c : {Case{Qt::Key_Plus, true}, Case{Qt::Key_Equal, true}, Case{Qt::Key_Minus, false}}) {
      SCOPED_TRACE(testing::Message() << "key " << QKeySequence(c.key).toString().toStdString());
      QTest::keyClick(focus, c.key, Qt::ControlModifier);
      EXPECT_EQ(ShownRectangle(s).second > fitted.second, c.zoomsIn);
      EXPECT_NE(ShownRectangle(s).second, fitted.second);
      QTest::keyClick(focus, Qt::Key_0, Qt::ControlModifier);
    }
    EXPECT_EQ(QApplication::focusWidget(), focus);
  });
}

// Reads the Name text of each accessible child of the view, in the order the interface numbers the
// children.
std::vector<std::string> ObjectNames(QWidget* view) {
  QAccessibleInterface* canvas = QAccessible::queryAccessibleInterface(view);
  std::vector<std::string> names;
  for (int i = 0; i < canvas->childCount(); ++i) {
    names.push_back(canvas->child(i)->text(QAccessible::Name).toStdString());
  }
  return names;
}

TEST(ScreenReader, FindsTheCaptionAndTheNineSamplesByNameAndFollowsTheObjectsThePersonDrawsAndDeletes) {
  MainWindowSession session;
  session.Run([](MainWindowSession& s) {
    testsupport::AccessibilityEvents heard;
    EXPECT_EQ(QAccessible::queryAccessibleInterface(s.View())->role(), QAccessible::Canvas);
    // Expected names: the caption's own text first, then the nine sample tags in palette order.
    std::vector<std::string> names = {DrawingControl.Text("", kRead)};
    names.insert(names.end(), kSampleNames.begin(), kSampleNames.end());
    EXPECT_EQ(ObjectNames(s.View()), names) << "the caption reads as its text, the samples as their tags";

    ArmTheRectangleByKeyboard(s);
    s.SettleEvents();
    // Logical 150,500 to 300,700 lies between the samples, which end at 400, and the caption,
    // which starts at 800, so the drag draws on empty page.
    s.Drag(s.PixelOf(150, 500), s.PixelOf(300, 700));
    ASSERT_TRUE(s.ObjectExists(11));
    // The new object is number 11 and is listed last, named by its kind and its number.
    EXPECT_EQ(ObjectNames(s.View()).back(), "rectangle 11");
    const auto created = std::make_pair(QAccessible::ObjectCreated, std::string("rectangle 11"));
    EXPECT_NE(std::find(heard.events.begin(), heard.events.end(), created), heard.events.end());

    // The checks that follow expect action 3 on the selected object 11 to remove it: ten names
    // remain and a destroyed event is heard under the same name.
    DrawingControl.ObjNumber(11, kWrite);
    DrawingControl.ObjSelected(1, kWrite);
    DrawingControl.Action(3);
    EXPECT_EQ(ObjectNames(s.View()).size(), 10u);
    const auto destroyed = std::make_pair(QAccessible::ObjectDestroyed, std::string("rectangle 11"));
    EXPECT_NE(std::find(heard.events.begin(), heard.events.end(), destroyed), heard.events.end());
  });
}

} // namespace
} // namespace apptest
