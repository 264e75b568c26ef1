/*
 * Runs the main window around the drawing control. Initialise connects the control to the window's
 * OLE slot and lays out the samples. From then on, the control's events arrive as records in
 * EventMessageQueue, each followed by a posted ControlMessageEvent. HandleWindowEvent answers each
 * one by taking the oldest record, which shows or hides the caption over a sample hot spot, arms
 * the tool for the kind of a hit sample, or returns to select mode on a right-button release.
 * Accepting the check box switches between select mode and select-move-resize mode.
 */
#include "app/MainWindowController.h"

#include "app/MainWindowDescription.h"
#include "app/ProgramBody.h"
#include "app/SamplePalette.h"
#include "automation/ControlEventForwarding.h"
#include "automation/EventMessageQueue.h"
#include "platform/errors/ErrorManager.h"
#include "platform/text/AsciiText.h"
#include "platform/window/Random.h"
#include "platform/window/Window.h"

#include <string>

namespace {

// The last argument of each DrawingControl member used below: kWrite sets the value passed, kRead
// reads the current one back, as FillColor(0, kRead) does.
constexpr std::uint8_t kWrite = 0;
constexpr std::uint8_t kRead = 1;
constexpr char kProcedureName[] = "Main";

constexpr std::int32_t kSelectMode = 0;
constexpr std::int32_t kSelectMoveResizeMode = 11;
constexpr std::int32_t kCurrentSelected = 1;
constexpr std::int32_t kCurrentNewObjects = 4;
// Cannot be moved, resized or deleted: the samples keep their places.
constexpr std::int32_t kSampleMove = 14;
// Compared with the first parameter of a MouseUp record, which ForwardControlEvent copies from the
// event.
constexpr std::int32_t kRightButton = 2;
// Compared with the third parameter of an OnHotSpot record: this value hides the caption, and any
// other value shows it.
constexpr std::int32_t kHotSpotLeft = 1;
constexpr std::int32_t kHighestColor = 16777215;
constexpr std::int32_t kWidestLine = 8;

constexpr char kDrawPrompt[] = "Use the mouse to draw the object or click right mouse button to change to Select mode";
constexpr char kSelectPrompt[] = "Use the mouse to select, move or resize objects";

// A random whole number from 1 to 1000 scaled to 0..highest, cut toward
// zero. The product needs more than 32 bits.
std::int32_t RandomShare(std::int32_t highest) {
  const std::int64_t draw = window::RandomInRange(1, 1000);
  // For example, a draw of 500 gives 8388607 for kHighestColor and 4 for kWidestLine, and any draw
  // up to 124 gives a line width of 0.
  return static_cast<std::int32_t>(draw * highest / 1000);
}

} // namespace

MainWindowController::MainWindowController(window::Window& window, MainWindowLocals& locals,
                                           errors::ErrorManager& errors)
    : WindowManager(window), locals_(locals), errors_(errors) {}

std::uint8_t MainWindowController::Initialise() {
  errors_.SetProcedureName(kProcedureName);
  // A nonzero code from the base class ends set-up here, before connected_ is set, so Shutdown
  // then skips the disconnect.
  if (const std::uint8_t code = WindowManager::Initialise()) {
    return code;
  }
  SetFirstControl(SELECTRESIZEMODEON);
  SetErrorManager(errors_);
  Open();
  resizer_.Attach(GetWindow(), window::Resizer::kStrategySpread);
  // Recorded before SetUpDrawing registers the event callback, so ForwardControlEvent's first
  // posted ControlMessageEvent already reaches this thread.
  MainWindowThread = window::CurrentThreadNumber();
  DrawingControl.Connect(&GetWindow(), OLE);
  connected_ = true;
  // Comes after Connect, because SetUpDrawing works entirely through DrawingControl; locals_
  // supplies the scratch point list and the colour byte.
  SetUpDrawing(GetWindow(), locals_.points, locals_.colourComponent);
  return window::RESULT_Continue;
}

std::uint8_t MainWindowController::Shutdown() {
  if (const std::uint8_t code = WindowManager::Shutdown()) {
    return code;
  }
  if (connected_) {
    DrawingControl.Disconnect();
  }
  errors_.RemoveProcedureName(kProcedureName);
  return window::RESULT_Continue;
}

std::uint8_t MainWindowController::HandleAccepted() {
  if (AcceptedControl() == SELECTRESIZEMODEON) {
    // Copies the check box state into locals_.checkBoxValue, the field MainWindowDescription bound
    // it to.
    GetWindow().CopyStatesToValues();
    if (locals_.checkBoxValue != 0) {
      // Nonzero means checked: select-move-resize mode, with the samples kept in place and the
      // select prompt shown.
      DrawingControl.EditMode(kSelectMoveResizeMode, kWrite);
      DrawingControl.Current(kCurrentSelected, kWrite);
      DrawingControl.ObjSelected(0, kWrite);
      DrawingControl.ObjMove(kSampleMove, kWrite);
      DrawingControl.Text(kSelectPrompt, kWrite);
    } else {
      DrawingControl.EditMode(kSelectMode, kWrite);
    }
  }
  return WindowManager::HandleAccepted();
}

std::uint8_t MainWindowController::HandleWindowEvent() {
  if (CurrentEvent() == ControlMessageEvent) {
    TakeControlMessage();
  }
  return WindowManager::HandleWindowEvent();
}

// Acts on the oldest waiting control event and deletes its record, which
// stays at the front while events fired meanwhile queue up behind it.
void MainWindowController::TakeControlMessage() {
  if (EventMessageQueue.empty()) {
    return;
  }
  // A copy, so it stays whole until pop_front below removes the queued record.
  const EventMessageRecord record = EventMessageQueue.front();
  // Names are stored at a fixed width, so the padding is trimmed before comparing.
  const std::string_view name = text::TrimTrailingBlanks(record.MQ_MESSAGENAME);
  if (name == "OnHotSpot") {
    ShowHotSpot(record.MQ_LPARAM3, text::TrimTrailingBlanks(record.MQ_TAG));
  } else if (name == "HitObject") {
    ArmDrawingTool();
  } else if (name == "MouseUp" && record.MQ_LPARAM1 == kRightButton) {
    DrawingControl.EditMode(kSelectMode, kWrite);
  }
  EventMessageQueue.pop_front();
}

void MainWindowController::ShowHotSpot(std::int32_t leftOrEntered, std::string_view tag) {
  DrawingControl.ObjMove(kSampleMove, kWrite);
  // Leaving the hot spot hides the caption; entering shows it with the sample's tag, so "a
  // polygon" gives "Click to paint a polygon".
  DrawingControl.ObjVisible(leftOrEntered == kHotSpotLeft ? 0 : 1, kWrite);
  DrawingControl.Text("Click to paint " + std::string(tag), kWrite);
}

// The hit object is a sample: draw its kind with its fill colour.
void MainWindowController::ArmDrawingTool() {
  // Read from the hit object before Current switches the following writes to new objects, so the
  // new object gets the sample's fill.
  const std::int32_t fillColor = DrawingControl.FillColor(0, kRead);
  DrawingControl.EditMode(DrawingControl.ObjNumber(0, kRead) - 1, kWrite);
  DrawingControl.Current(kCurrentNewObjects, kWrite);
  DrawingControl.FillColor(fillColor, kWrite);
  // Each new drawing gets a random line colour from 0 to 0xFFFFFF and a random width from 0 to 8.
  DrawingControl.LineColor(RandomShare(kHighestColor), kWrite);
  DrawingControl.LineWidth(RandomShare(kWidestLine), kWrite);
  DrawingControl.ObjMove(kSampleMove, kWrite);
  DrawingControl.Text(kDrawPrompt, kWrite);
}

void Main() {
  MainWindowLocals locals;
  // locals is declared first, so it outlives the window and the controller that hold references
  // into it.
  window::Window mainWindow(MainWindowDescription(locals.checkBoxValue));
  MainWindowController controller(mainWindow, locals, GlobalErrors);
  controller.Run();
}
