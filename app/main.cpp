#include "app/ProgramBody.h"

#include <QApplication>
#include <QThreadPool>

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  const int status = RunProgram();
  // Qt's raster painter fills large areas on the global thread pool; its threads end before the process does.
  QThreadPool::globalInstance()->waitForDone();
  return status;
}
