/*
 * Builds the main window's description: its caption, icon, size, font and controls, with the check
 * box writing into the caller's checkBoxValue.
 */
#include "app/MainWindowDescription.h"

#include "platform/window/ProgramFolders.h"

#include <string>

using window::StandardAction;

std::filesystem::path ApplicationIconFile() {
  // For example, an id of demo gives the icon theme folder followed by scalable/apps/demo.svg.
  return window::IconThemeFolder() / "scalable" / "apps" / (std::string(kApplicationId) + ".svg");
}

window::WindowDescription MainWindowDescription(std::int32_t& checkBoxValue) {
  window::WindowDescription description;
  description.caption = kMainWindowCaption;
  description.icon = ApplicationIconFile().string();
  description.width = 319;
  description.height = 272;
  description.font = {"MS Sans Serif", 8, 400};
  // checkBoxValue is bound by reference, so it must outlive the window built from this
  // description.
  description.controls = {
      window::Menu(FILE_MENU, "&File"),
      window::MenuSeparator(FILE_MENU),
      window::MenuItem(FILEEXIT, "&Exit", FILE_MENU, StandardAction::CloseWindow),
      window::OleControl(OLE, {2, 4, 311, 236}),
      window::CheckBox(SELECTRESIZEMODEON, "Select/Resize Mode On", {5, 256}, checkBoxValue),
      window::PushButton(CANCELBUTTON, "&Close", {265, 250, 47, 14}, "WACancel.ico", StandardAction::CloseWindow),
  };
  return description;
}
