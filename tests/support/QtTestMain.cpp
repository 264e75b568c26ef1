#include "platform/window/ThreadsAtExit.h"
#include "tests/support/CrashReport.h"
#include "tests/support/PrivateSessionBus.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
  testsupport::ReportCrashes();
  // The drawing's tiles and Qt's painter run on Qt's global thread pool,
  // whose threads must have left before the leak check at exit.
  window::WaitForThreadsAtExit();
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  // The desktop's services on the person's session bus hold the person's
  // own settings, the full-window-drag setting among them: a test reaches
  // only a bus it starts itself.
  qputenv("DBUS_SESSION_BUS_ADDRESS", testsupport::kNoSessionBus);
  QApplication application(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
