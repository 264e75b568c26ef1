#include "MainWindowTestSupport.h"

#include "tests/support/Eventually.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <string>

namespace apptest {
namespace {

constexpr std::int32_t kRectangleSample = 3;

// Tabs from the control that has the focus until the drawing has it.
bool TabIntoTheDrawing(MainWindowSession& s) {
  for (int tab = 0; tab < 8 && !s.View()->hasFocus(); ++tab) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  }
  return s.View()->hasFocus();
}

TEST(KeyboardAccess, TabReachesTheDrawingAndSpaceOnASampleArmsItsToolAsAClickDoes) {
  MainWindowSession session;
  session.Run([](MainWindowSession& s) {
    ASSERT_TRUE(TabIntoTheDrawing(s)) << "the drawing is in the window's tab order";
    // The caption is the first object, the samples follow it.
    for (int object = 1; object <= kRectangleSample; ++object) {
      QTest::keyClick(s.View(), Qt::Key_Tab);
    }
    QTest::keyClick(s.View(), Qt::Key_Space);
    EXPECT_EVENTUALLY_EQ(DrawingControl.EditMode(0, kRead), 2);
    s.SettleEvents();
    EXPECT_EQ(DrawingControl.Text("", kRead),
              "Use the mouse to draw the object or click right mouse button to change to Select mode");
    EXPECT_FALSE(s.ObjectExists(11)) << "nothing drawn";
    DrawingControl.ObjNumber(kRectangleSample, kWrite);
    EXPECT_EQ(DrawingControl.ObjSelected(0, kRead), 0) << "nor selected";
  });
}

} // namespace
} // namespace apptest
