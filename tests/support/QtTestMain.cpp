#include "tests/support/PrivateSessionBus.h"

#include <QApplication>
#include <QThreadPool>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  // The desktop's services on the person's session bus hold the person's
  // own settings, the full-window-drag setting among them: a test reaches
  // only a bus it starts itself.
  qputenv("DBUS_SESSION_BUS_ADDRESS", testsupport::kNoSessionBus);
  QApplication application(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  const int status = RUN_ALL_TESTS();
  // Qt's raster painter fills large areas on the global thread pool. Its threads are joined while the process still
  // runs, so that the leak check at exit never meets one of them half torn down.
  QThreadPool::globalInstance()->waitForDone();
  return status;
}
