#pragma once

#include "platform/errors/ErrorManager.h"
#include "platform/ini/IniManager.h"

#include <cstdint>
#include <functional>

// The program's globals, alive for the whole run.
extern errors::ErrorManager GlobalErrors;
extern ini::IniManager INIMgr;
// Full-window dragging as it was found at start: 1 on.
extern std::int32_t SavedDragSetting;

// The program from start to end: sets up the error and INI managers,
// switches full-window dragging off while the main window runs if it was
// on, and switches it on again afterwards. A note beside the setting
// names the run that switched it off, so that a start after a run that
// ended abnormally switches it on again first.
void ProgramBody();

// What the platform does around the program body in a process: installs
// the platform's message boxes, turns SIGINT and SIGTERM into a close
// request and registers the installed components, then runs the program
// body. Needs the Qt application object. Returns the process's exit code.
int RunProgram();

// The process's main: reads the desktop's fonts ahead on a helper thread,
// from before the Qt application object is made, makes it, then runs
// RunProgram(). A benchmark of the start hands in what it sets up once the
// application object exists.
int ProgramMain(int argc, char** argv, const std::function<void()>& applicationMade = {});
