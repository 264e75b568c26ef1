#include "app/MainWindowDescription.h"
#include "app/ProgramBody.h"

#include <QApplication>
#include <QThreadPool>

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  // Lets a desktop that tells programs apart by their desktop entry (a
  // Wayland session does) show the program's menu entry and icon for it.
  QGuiApplication::setDesktopFileName(kApplicationId);
  const int status = RunProgram();
  // Qt's raster painter fills large areas on the global thread pool; its threads end before the process does.
  QThreadPool::globalInstance()->waitForDone();
  return status;
}
