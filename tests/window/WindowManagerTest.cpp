/*
 * Runs a recording controller over a test window and checks the loop it drives. Every way of
 * closing ends the loop with one close event and one shutdown. Accepted controls reach their hook
 * in order, and events posted from any thread arrive in posting order. An event posted while a
 * hook is busy waits for that hook. Shutdown still runs when Initialise fails or another
 * controller already runs the window. The controller records its initialisations, shutdowns,
 * window events and accepted control IDs. Its whenOpen hook runs from the event loop once the
 * window is shown, and each test must end the loop itself.
 */
#include "platform/errors/ErrorManager.h"
#include "platform/window/TerminationSignals.h"
#include "tests/support/WindowTestSupport.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QEventLoop>
#include <QMainWindow>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <thread>

namespace window {
namespace {

using namespace window::testing;

class WindowManagerTest : public ::testing::Test {
protected:
  // Runs the controller; the steps run from the event loop once the window
  // is open and exposed.
  std::uint8_t RunWith(std::function<void(RecordingController&)> steps) {
    // The steps move into the hook, which first waits for exposure so that clicks and key presses
    // reach a mapped window.
    controller_.whenOpen = [steps = std::move(steps)](RecordingController& controller) {
      ASSERT_TRUE(QTest::qWaitForWindowExposed(controller.GetWindow().Widget()));
      steps(controller);
    };
    LoopWatchdog watchdog;
    // Gives the controller's result code once its loop has ended.
    return controller_.Run();
  }

  std::int32_t ticked_ = 0;
  // window_ is declared before controller_, so it is built first and destroyed last, and it
  // outlives the controller that refers to it.
  Window window_{TestWindowDescription(ticked_)};
  RecordingController controller_{window_};
};

TEST_F(WindowManagerTest, EveryWayOfClosingEndsTheLoopAndShutsDownOnce) {
  // Each entry closes the window a different way, and every one must give the same outcome,
  // checked below.
  const struct {
    const char* way;
    std::function<void(Window&)> close;
  } ways[] = {
      {"the Quit menu item", [](Window& window) { window.MenuAction(kQuitItem)->trigger(); }},
      {"Alt+T, then Q",
       [](Window& window) {
         // Key presses go only to the active window, so the keyboard ways wait for activation
         // first.
         ASSERT_TRUE(QTest::qWaitForWindowActive(window.Widget()));
         QTest::keyClick(window.Widget(), Qt::Key_T, Qt::AltModifier);
         QMenu* menu = window.MenuAction(kToolsMenu)->menu();
         // The menu opens after an event turn, so Q is sent only once it shows; Q picks the item
         // whose text marks that letter.
         ASSERT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }));
         QTest::keyClick(menu, Qt::Key_Q);
       }},
      {"the Done button", [](Window& window) { QTest::mouseClick(window.ControlWidget(kDoneButton), Qt::LeftButton); }},
      {"Alt+D",
       [](Window& window) {
         ASSERT_TRUE(QTest::qWaitForWindowActive(window.Widget()));
         QTest::keyClick(window.Widget(), Qt::Key_D, Qt::AltModifier);
       }},
      {"the close box", [](Window& window) { window.Widget()->close(); }},
      {"a request", [](Window& window) { window.RequestClose(); }},
      {"SIGTERM",
       [](Window&) {
         // The signal can end the loop only after the handlers are installed, so a failed
         // installation fails this case.
         ASSERT_TRUE(CloseOnTerminationSignals());
         std::raise(SIGTERM);
       }},
      {"SIGINT",
       [](Window&) {
         ASSERT_TRUE(CloseOnTerminationSignals());
         std::raise(SIGINT);
       }},
      {"two requests at once",
       [](Window& window) {
         // Both requests come before the loop turns again, yet one close event and one shutdown
         // are still expected.
         window.RequestClose();
         window.Widget()->close();
       }},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.way);
    std::int32_t ticked = 0;
    // A fresh window and controller for each way, so every count starts at zero.
    Window window(TestWindowDescription(ticked));
    RecordingController controller(window);
    controller.whenOpen = [&](RecordingController& running) {
      ASSERT_TRUE(QTest::qWaitForWindowExposed(running.GetWindow().Widget()));
      way.close(running.GetWindow());
    };
    LoopWatchdog watchdog;
    EXPECT_EQ(controller.Run(), RESULT_Continue);
    EXPECT_EQ(controller.initialised, 1);
    EXPECT_EQ(controller.shutdowns, 1);
    EXPECT_EQ(controller.windowEvents, std::vector<std::int32_t>{EVENT_CloseWindow});
    // The close action reaches the window event hook only, never the accepted hook.
    EXPECT_TRUE(controller.accepted.empty()) << "no hook sees a control with the standard close action";
    EXPECT_FALSE(window.Widget()->isVisible());
  }
}

TEST_F(WindowManagerTest, ChosenControlsReachTheAcceptedHook) {
  std::vector<std::int32_t> values;
  controller_.onAccepted = [&](RecordingController& controller) {
    EXPECT_EQ(controller.CurrentEvent(), EVENT_Accepted);
    // Copying states writes the check box's tick into ticked_, its value variable, so each entry
    // shows the tick at the moment of that accept.
    controller.GetWindow().CopyStatesToValues();
    values.push_back(ticked_);
  };
  RunWith([](RecordingController& controller) {
    QWidget* box = controller.GetWindow().ControlWidget(kCheckBox);
    QTest::mouseClick(box, Qt::LeftButton);
    // Two clicks tick and untick the box, the accessible toggle ticks it again, and the menu item
    // is accepted with the box still ticked, giving 1, 0, 1, 1.
    QTest::mouseClick(box, Qt::LeftButton);
    // A screen reader ticks a check box through its toggle action.
    QAccessible::queryAccessibleInterface(box)->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    controller.GetWindow().MenuAction(kHelloItem)->trigger();
    controller.GetWindow().RequestClose();
  });
  EXPECT_EQ(controller_.accepted, (std::vector<std::int16_t>{kCheckBox, kCheckBox, kCheckBox, kHelloItem}));
  EXPECT_EQ(values, (std::vector<std::int32_t>{1, 0, 1, 1})) << "copied states follow the tick";
  EXPECT_EQ(controller_.windowEvents, std::vector<std::int32_t>{EVENT_CloseWindow});
  // Outside any hook the current event reads 0.
  EXPECT_EQ(controller_.CurrentEvent(), 0) << "no event outside the hooks";
}

TEST_F(WindowManagerTest, TheFirstControlHasTheFocusWhenTheWindowOpens) {
  bool focused = false;
  RunWith([&](RecordingController& controller) {
    ASSERT_TRUE(QTest::qWaitForWindowActive(controller.GetWindow().Widget()));
    focused = controller.GetWindow().ControlWidget(kCheckBox)->hasFocus();
    controller.GetWindow().RequestClose();
  });
  EXPECT_TRUE(focused);
  // The container still names this window as its active one after the loop has ended.
  EXPECT_EQ(container::ContainerWindow::ActiveWindow(), &window_) << "the open window is the container's active one";
}

TEST_F(WindowManagerTest, PostedEventsReachTheWindowEventHookInOrder) {
  const std::int32_t thread = CurrentThreadNumber();
  EXPECT_EQ(CurrentThreadNumber(), thread);
  // A number 1000 past the current thread's number names no thread, so the post fails.
  EXPECT_FALSE(PostEvent(EVENT_User, 0, thread + 1000)) << "no such thread";

  // Posted before the loop runs: they wait for it.
  ASSERT_TRUE(PostEvent(EVENT_User, 0, thread));
  ASSERT_TRUE(PostEvent(EVENT_User + 1, 0, thread));
  std::int32_t otherThread = 0;
  controller_.onWindowEvent = [&](RecordingController& controller) {
    if (controller.CurrentEvent() == EVENT_User + 1) {
      // The thread is joined inside the hook, so all of its posts are queued before the loop takes
      // the next event, and they must arrive in the order posted.
      std::thread([&] {
        otherThread = CurrentThreadNumber();
        for (std::int32_t event = EVENT_User + 2; event < EVENT_User + 50; ++event) {
          PostEvent(event, 0, thread);
        }
        // An accepted event with 3 reaches the accepted hook as control 3 and is not added to the
        // window events.
        PostEvent(EVENT_Accepted, 3, thread);
        PostEvent(EVENT_User + 50, 6, thread); // a control event without a hook
        PostEvent(EVENT_CloseWindow, 0, thread);
      }).join();
    }
  };
  LoopWatchdog watchdog;
  controller_.Run();

  std::vector<std::int32_t> expected;
  for (std::int32_t event = EVENT_User; event < EVENT_User + 50; ++event) {
    expected.push_back(event);
  }
  expected.push_back(EVENT_CloseWindow);
  // EVENT_User through EVENT_User + 49 and then the close; the unhooked control event is absent.
  EXPECT_EQ(controller_.windowEvents, expected);
  EXPECT_EQ(controller_.accepted, std::vector<std::int16_t>{3});
  EXPECT_NE(otherThread, thread);
  EXPECT_EQ(controller_.shutdowns, 1);
}

TEST_F(WindowManagerTest, AnEventWaitsWhileAHookIsStillBusy) {
  std::vector<std::string> order;
  controller_.onWindowEvent = [&](RecordingController& controller) {
    // Events other than the first are only logged, so the order shows whether any arrived while
    // the busy hook still ran.
    if (controller.CurrentEvent() != EVENT_User) {
      order.push_back("event " + std::to_string(controller.CurrentEvent()));
      return;
    }
    order.push_back("busy");
    // As a message box would: a nested loop that turns while the hook runs.
    PostEvent(EVENT_User + 1, 0, CurrentThreadNumber());
    controller.GetWindow().RequestClose();
    // Twenty turns of the nested loop would deliver the posted event and the close request if
    // nothing held them back.
    for (int turn = 0; turn < 20; ++turn) {
      QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    order.push_back("done");
  };
  RunWith([](RecordingController&) { PostEvent(EVENT_User, 0, CurrentThreadNumber()); });
  // Only one event is logged, after the hook has finished, and the loop then ends.
  EXPECT_EQ(order, (std::vector<std::string>{"busy", "done", "event 2"}))
      << "the close request waited for the hook, and the loop ended with it";

  // What was still waiting is not handed to the next window's loop.
  RecordingController next(window_);
  // The event still waiting when the first loop ended must be dropped, so the next controller on
  // the same window sees only its own close.
  next.whenOpen = [](RecordingController& controller) { controller.GetWindow().RequestClose(); };
  LoopWatchdog watchdog;
  next.Run();
  EXPECT_EQ(next.windowEvents, std::vector<std::int32_t>{EVENT_CloseWindow});
}

// Calls the base Initialise so its counts are recorded, then returns 9 as the program's own
// failure code.
class FailingController : public RecordingController {
public:
  using RecordingController::RecordingController;
  std::uint8_t Initialise() override {
    RecordingController::Initialise();
    return 9;
  }
};

TEST_F(WindowManagerTest, ShutdownRunsAlsoWhenInitialisationFails) {
  // A second controller on a window that another one runs is refused.
  errors::ErrorManager errors;
  errors::ErrorStatus status;
  errors.Init(status);
  // The fixture's controller is initialised by hand and left in that state, so the window counts
  // as taken.
  ASSERT_EQ(controller_.Initialise(), RESULT_Continue);
  RecordingController second(window_);
  // The refusal is reported through this error manager into status.
  second.SetErrorManager(errors);
  EXPECT_EQ(second.Run(), RESULT_Refused);
  EXPECT_EQ(second.initialised, 1);
  EXPECT_EQ(second.shutdowns, 1);
  EXPECT_EQ(status.code, RESULT_Refused) << status.message;
  ASSERT_EQ(controller_.Shutdown(), RESULT_Continue);
  // The first Shutdown ended the initialised state, so a second one is refused.
  EXPECT_EQ(controller_.Shutdown(), RESULT_Refused) << "not initialised any more";

  // A program's own failure in Initialise.
  FailingController failing(window_);
  // Run passes on Initialise's own code, still shuts down once and never enters the loop.
  EXPECT_EQ(failing.Run(), 9);
  EXPECT_EQ(failing.shutdowns, 1);
  EXPECT_TRUE(failing.windowEvents.empty()) << "the loop did not run";
}

} // namespace
} // namespace window
