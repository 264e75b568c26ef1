#include "app/MainWindowDescription.h"
#include "app/ProgramBody.h"

#include <QApplication>

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  // Lets a desktop that tells programs apart by their desktop entry (a
  // Wayland session does) show the program's menu entry and icon for it.
  QGuiApplication::setDesktopFileName(kApplicationId);
  return RunProgram();
}
