#include <QApplication>
#include <QThreadPool>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  QApplication application(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  const int status = RUN_ALL_TESTS();
  // Qt's raster painter fills large areas on the global thread pool. Its threads are joined while the process still
  // runs, so that the leak check at exit never meets one of them half torn down.
  QThreadPool::globalInstance()->waitForDone();
  return status;
}
