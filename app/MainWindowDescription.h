#pragma once

#include "platform/window/WindowDescription.h"

#include <cstdint>
#include <filesystem>

// The main window's control numbers.
inline constexpr std::int16_t FILE_MENU = 1;          // ?FILE
inline constexpr std::int16_t FILEEXIT = 2;           // ?FILEEXIT
inline constexpr std::int16_t OLE = 3;                // ?OLE, the drawing control's slot
inline constexpr std::int16_t SELECTRESIZEMODEON = 4; // ?SELECTRESIZEMODEON
inline constexpr std::int16_t CANCELBUTTON = 5;       // ?CANCELBUTTON

inline constexpr char kMainWindowCaption[] = "MetaDraw Control Demo";

// The program's name on the desktop, which its desktop entry and its icon
// in the icon theme are named after; set by the build.
inline constexpr char kApplicationId[] = METADRAW_APPLICATION_ID;

// The application icon as the desktop shows it, in the program's icon theme.
std::filesystem::path ApplicationIconFile();

// "MetaDraw Control Demo" with the application icon: the "&File" menu with
// a separator above "&Exit", the drawing control's slot, the check box
// "Select/Resize Mode On" bound to checkBoxValue, and the "&Close" button.
// "&Exit" and "&Close" close the window as its close box does.
window::WindowDescription MainWindowDescription(std::int32_t& checkBoxValue);
