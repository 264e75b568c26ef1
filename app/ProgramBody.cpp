#include "app/ProgramBody.h"

#include "app/MainWindowController.h"
#include "app/MainWindowDescription.h"
#include "platform/container/MessagePresenter.h"
#include "platform/system/DragSettingRecord.h"
#include "platform/system/SystemParameters.h"
#include "platform/window/FontsReadAhead.h"
#include "platform/window/ProgramFolders.h"
#include "platform/window/QtMessagePresenter.h"
#include "platform/window/TerminationSignals.h"
#include "platform/window/ThreadsAtExit.h"

#include <QApplication>

#include <optional>

errors::ErrorManager GlobalErrors;
ini::IniManager INIMgr;
std::int32_t SavedDragSetting = 0;

namespace {

constexpr std::uint32_t kStoreAndAnnounce = sys::SPIF_UPDATEINIFILE | sys::SPIF_SENDCHANGE;

void SetDragFullWindows(std::uint32_t on) {
  sys::SystemParametersInfo(sys::SPI_SETDRAGFULLWINDOWS, on, nullptr, kStoreAndAnnounce);
}

} // namespace

void ProgramBody() {
  GlobalErrors.Init(errors::ThreadErrorStatus());
  INIMgr.Init(".\\Quillpad.INI");
  sys::DragSettingRecord::RestoreAfterEndedRun();
  sys::SystemParametersInfo(sys::SPI_GETDRAGFULLWINDOWS, 0, &SavedDragSetting, 0);
  if (SavedDragSetting == 1) {
    sys::DragSettingRecord::WriteForThisProcess();
    SetDragFullWindows(0);
  }
  Main();
  INIMgr.Update();
  if (SavedDragSetting == 1) {
    SetDragFullWindows(1);
    sys::DragSettingRecord::RemoveForThisProcess();
  }
  INIMgr.Shutdown();
}

int RunProgram() {
  window::QtMessagePresenter presenter;
  container::ScopedMessagePresenter boxes(presenter);
  window::CloseOnTerminationSignals();
  window::LoadInstalledComponents();
  ProgramBody();
  return 0;
}

int ProgramMain(int argc, char** argv, const std::function<void()>& applicationMade) {
  // Before anything that starts threads, so that the wait at exit comes
  // after all of them have been told to end.
  window::WaitForThreadsAtExit();
  std::optional<window::FontsReadAhead> fonts(std::in_place);
  QApplication application(argc, argv);
  fonts->ApplicationMade();
  // Lets a desktop that tells programs apart by their desktop entry (a
  // Wayland session does) show the program's menu entry and icon for it.
  QGuiApplication::setDesktopFileName(kApplicationId);
  if (applicationMade) {
    applicationMade();
  }
  const int code = RunProgram();
  // Before the application object, which the reading uses.
  fonts.reset();
  return code;
}
