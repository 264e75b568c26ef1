/*
 * Turns the drawing control's events into records for the main window. ForwardControlEvent asks
 * the control for the name of its last event and keeps only OnHotSpot, MouseUp and HitObject. It
 * copies their parameters into a record at the back of EventMessageQueue and posts
 * ControlMessageEvent to MainWindowThread. The OnHotSpot tag comes through the reader that
 * SetObjectTagReader installs; with no reader installed, the tag is empty.
 */
#include "automation/ControlEventForwarding.h"

#include "automation/EventMessageQueue.h"
#include "platform/container/OleContainer.h"
#include "platform/ole/FixedText.h"
#include "platform/ole/NumberText.h"
#include "platform/text/AsciiText.h"

#include <string_view>
#include <utility>

// Set by MainWindowController::Initialise; PostEvent wakes this thread for each kept event.
std::int32_t MainWindowThread = 0;

namespace {

constexpr std::int32_t kForwarded = 1;
constexpr std::string_view kTagName = "x";

ObjectTagReader& TagReader() {
  // A function-local static, so it exists on first use whatever the order of static
  // initialisation.
  static ObjectTagReader reader;
  return reader;
}

std::int32_t Parameter(const ole::DISPPARAMS* params, int number) {
  // Each parameter arrives as text and is parsed as a long.
  return ole::NumberText::ReadLong(container::EventParameterText(params, number));
}

std::string ObjectTag() {
  const ObjectTagReader& reader = TagReader();
  return reader ? reader(kTagName) : std::string();
}

// Fills the record for a kept event; false for an event that is dropped.
bool FillRecord(std::string_view name, const ole::DISPPARAMS* params, EventMessageRecord& record) {
  if (name == "OnHotSpot") {
    record.MQ_LPARAM1 = Parameter(params, 1);
    record.MQ_LPARAM2 = Parameter(params, 2);
    record.MQ_LPARAM3 = Parameter(params, 3);
    // Padded to kTagWidth, as the name below is to kNameWidth; TakeControlMessage trims trailing
    // blanks from both.
    record.MQ_TAG = ole::FixedText(ObjectTag(), EventMessageRecord::kTagWidth);
  } else if (name == "MouseUp") {
    record.MQ_LPARAM1 = Parameter(params, 1);
  } else if (name != "HitObject") {
    return false;
  }
  record.MQ_MESSAGENAME = ole::FixedText(name, EventMessageRecord::kNameWidth);
  return true;
}

} // namespace

void SetObjectTagReader(ObjectTagReader reader) { TagReader() = std::move(reader); }

// Returns kForwarded for every event, kept or dropped.
std::int32_t ForwardControlEvent(ole::DISPPARAMS* params, std::int16_t controlNumber, ole::DISPID dispatchId) {
  // Mouse moves come often and are never kept: they cost no read at all.
  if (dispatchId == ole::DISPID_MOUSEMOVE) {
    return kForwarded;
  }
  const std::string eventName =
      container::GetMember(nullptr, controlNumber, ole::NumberText::Long(container::PROP_LastEventName));
  EventMessageRecord record;
  if (FillRecord(text::TrimTrailingBlanks(eventName), params, record)) {
    EventMessageQueue.push_back(std::move(record));
    window::PostEvent(ControlMessageEvent, 0, MainWindowThread);
  }
  return kForwarded;
}
