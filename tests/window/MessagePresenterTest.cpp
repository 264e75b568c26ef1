/*
 * Presents a real modal message box over an open test window for each icon kind, and checks its
 * caption, text, icon and owner. Present blocks in the box's own event loop. A 10 ms timer
 * therefore polls for the active modal widget, records what it shows and clicks its first button
 * so that Present can return.
 */
#include "platform/window/QtMessagePresenter.h"
#include "tests/support/WindowTestSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace window {
namespace {

using testing::TestWindowDescription;

// The box is real: it is found while it is shown, read, and closed by a
// click on its button, from the event loop that the box itself runs.
TEST(QtMessagePresenterTest, ShowsAModalBoxOwnedByTheWindowUntilItIsClosed) {
  std::int32_t ticked = 0;
  Window window(TestWindowDescription(ticked));
  window.Show(0);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.Widget()));

  // Maps each container icon kind to the QMessageBox icon that the box must show.
  const struct {
    container::MessageIcon icon;
    QMessageBox::Icon shown;
  } cases[] = {{container::MessageIcon::None, QMessageBox::NoIcon},
               {container::MessageIcon::Error, QMessageBox::Critical},
               {container::MessageIcon::Warning, QMessageBox::Warning},
               {container::MessageIcon::Information, QMessageBox::Information},
               {container::MessageIcon::Question, QMessageBox::Question}};
  for (const auto& test : cases) {
    QString caption;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QWidget* parent = nullptr;
    // Each case gets a new timer, destroyed at the end of the iteration, so no poll outlives its
    // box.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      // Early ticks may find no box yet, or one not yet shown; such ticks do nothing and the timer
      // tries again.
      if (box == nullptr || !box->isVisible()) {
        return;
      }
      caption = box->windowTitle();
      text = box->text();
      icon = box->icon();
      parent = box->parentWidget();
      box->buttons().front()->click();
    });
    poll.start(10);
    testing::LoopWatchdog watchdog;
    // Comes back only after the click above has closed the box, so the captured values are filled
    // in for the checks below.
    QtMessagePresenter().Present({"OLE Error", "Get Named Property failed", test.icon, &window});
    EXPECT_EQ(caption, "OLE Error");
    EXPECT_EQ(text, "Get Named Property failed");
    EXPECT_EQ(icon, test.shown);
    EXPECT_EQ(parent, window.Widget());
  }
}

} // namespace
} // namespace window
