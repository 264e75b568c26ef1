#include "app/MainWindowDescription.h"
#include "app/ProgramBody.h"
#include "platform/window/ThreadsAtExit.h"

#include <QApplication>

int main(int argc, char** argv) {
  // Before anything that starts threads, so that the wait at exit comes
  // after all of them have been told to end.
  window::WaitForThreadsAtExit();
  QApplication application(argc, argv);
  // Lets a desktop that tells programs apart by their desktop entry (a
  // Wayland session does) show the program's menu entry and icon for it.
  QGuiApplication::setDesktopFileName(kApplicationId);
  return RunProgram();
}
