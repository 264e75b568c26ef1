/*
 * Checks ForwardControlEvent, the event callback registered on a control slot. Of the events a
 * recording control fires, only OnHotSpot, HitObject and MouseUp are kept; each adds one record to
 * EventMessageQueue and posts one ControlMessageEvent to the main window. SetUp puts the control
 * in slot 3 through the container and installs a tag reader that reads the control's ObjTags
 * member; TearDown removes the reader and empties the queue. FireWhileRunning fires the events on
 * the window's own thread, then waits until as many window events have arrived as records were
 * queued.
 */
#include "automation/ControlEventForwarding.h"
#include "automation/EventMessageQueue.h"
#include "platform/container/MessagePresenter.h"
#include "platform/container/OleContainer.h"
#include "platform/text/AsciiText.h"
#include "tests/support/Eventually.h"
#include "tests/support/WindowTestSupport.h"
#include "tests/support/controls/RecordingControl.h"
#include "tests/support/controls/ScopedControlFactory.h"

#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testsupport::RecordingControl;
using testsupport::VariantOf;

constexpr std::int16_t kSlot = 3;
constexpr char kProgId[] = "Test.Forwarding.1";

// A comparable copy of one queue record: the name with trailing blanks cut, three whole-number
// parameters, and the tag as stored, padded with blanks to 20 characters, so "a rounded rectangle"
// (19) gains one blank.
struct ExpectedRecord {
  std::string name;
  std::int32_t p1 = 0;
  std::int32_t p2 = 0;
  std::int32_t p3 = 0;
  std::string tag;
};

std::vector<ExpectedRecord> Queued() {
  std::vector<ExpectedRecord> records;
  for (const auto& record : EventMessageQueue) {
    // Only the name is trimmed; the tag keeps its padding so the expectations can pin the width.
    records.push_back({std::string(text::TrimTrailingBlanks(record.MQ_MESSAGENAME)), record.MQ_LPARAM1,
                       record.MQ_LPARAM2, record.MQ_LPARAM3, record.MQ_TAG});
  }
  return records;
}

bool operator==(const ExpectedRecord& a, const ExpectedRecord& b) {
  return a.name == b.name && a.p1 == b.p1 && a.p2 == b.p2 && a.p3 == b.p3 && a.tag == b.tag;
}

// Lets gtest print a record readably when a comparison fails.
void PrintTo(const ExpectedRecord& r, std::ostream* out) {
  *out << r.name << " " << r.p1 << "," << r.p2 << "," << r.p3 << " [" << r.tag << "]";
}

// A main window whose slot 3 holds a recording control with the forwarding
// registered on it, as the program registers it. The object tag reads go
// to the control's "ObjTags" member, as they do through the wrapper.
class ControlEventForwardingTest : public testing::Test {
protected:
  void SetUp() override {
    EventMessageQueue.clear();
    control->AddMember("ObjTags").Returns(ole::MakeText("a rounded rectangle"));
    // SetUp runs after the members are built, so the factory for kProgId is already in place when
    // the slot is given that ProgId.
    container::SetMember(&window, kSlot, "31942", container::SetValue::Text(kProgId));
    container::RegisterEventCallback(&window, kSlot, ForwardControlEvent);
    SetObjectTagReader([](std::string_view name) {
      // The object name goes into the member text in quotes, as in ObjTags("x").
      return container::GetMember(nullptr, kSlot, "ObjTags(\"" + std::string(name) + "\")");
    });
  }
  void TearDown() override {
    // Clearing the reader keeps a lambda that names this fixture's slot from being used after the
    // test.
    SetObjectTagReader(nullptr);
    EventMessageQueue.clear();
  }

  // Runs the main window's loop, fires the events from it, and returns the
  // user events that reached the window once every posted one has arrived.
  std::vector<std::int32_t> FireWhileRunning(const std::function<void()>& fire) {
    controller.whenOpen = [&](window::testing::RecordingController& running) {
      // Set from inside the running loop, before any event fires, so it names the window's thread.
      MainWindowThread = window::CurrentThreadNumber();
      fire();
      const std::size_t queued = EventMessageQueue.size();
      // Each queued record should bring exactly one window event, so with 4 records the wait ends
      // at 4 events.
      EXPECT_EVENTUALLY_EQ(running.windowEvents.size(), queued);
      running.GetWindow().RequestClose();
    };
    window::testing::LoopWatchdog watchdog;
    controller.Run();
    std::vector<std::int32_t> userEvents;
    for (const std::int32_t event : controller.windowEvents) {
      // The close request itself arrives as a window event and is not one of the posted ones.
      if (event != window::EVENT_CloseWindow) {
        userEvents.push_back(event);
      }
    }
    return userEvents;
  }

  container::RecordingMessagePresenter boxes;
  container::ScopedMessagePresenter presenter{boxes};
  ole::ComPtr<RecordingControl> control = RecordingControl::Create();
  testsupport::ScopedControlFactory factory{kProgId, ole::ComPtr<ole::IUnknown>(control->Unknown())};
  std::int32_t ticked = 0;
  window::Window window{window::testing::TestWindowDescription(ticked)};
  window::testing::RecordingController controller{window};
};

TEST_F(ControlEventForwardingTest, KeepsTheThreeEventsAndPostsOneEventForEach) {
  const std::vector<ExpectedRecord> expected = {
      {"OnHotSpot", 4, 15, 0, "a rounded rectangle "},
      {"HitObject", 0, 0, 0, std::string(20, ' ')},
      {"MouseUp", 2, 0, 0, std::string(20, ' ')},
      {"OnHotSpot", 4, 15, 1, "a rounded rectangle "},
  };
  // HitObject records only zeros and a blank tag whatever it is fired with; MouseUp keeps only its
  // first parameter (2), so its 10 and 20 do not appear.
  const auto posted = FireWhileRunning([&] {
    control->Fire(1, u"OnHotSpot", {ole::MakeI4(4), ole::MakeI4(15), ole::MakeI4(0)});
    control->Fire(2, u"HitObject", {ole::MakeI4(4), ole::MakeI4(300), ole::MakeI4(200)});
    control->Fire(ole::DISPID_MOUSEUP, u"MouseUp", {ole::MakeI2(2), ole::MakeI2(0), ole::MakeI4(10), ole::MakeI4(20)});
    control->Fire(1, u"OnHotSpot", {ole::MakeI4(4), ole::MakeI4(15), ole::MakeI4(1)});
  });
  EXPECT_EQ(Queued(), expected);
  EXPECT_EQ(posted, std::vector<std::int32_t>(4, ControlMessageEvent));
}

TEST_F(ControlEventForwardingTest, DropsEveryOtherEventWithoutPosting) {
  const auto posted = FireWhileRunning([&] {
    // A mouse move is dropped before its name is read, whatever it is called.
    control->Fire(ole::DISPID_MOUSEMOVE, u"OnHotSpot", {ole::MakeI4(4), ole::MakeI4(15), ole::MakeI4(0)});
    // Names are matched with case: onhotspot is dropped.
    control->Fire(1, u"onhotspot", {ole::MakeI4(4), ole::MakeI4(15), ole::MakeI4(0)});
    control->Fire(ole::DISPID_MOUSEDOWN, u"MouseDown",
                  {ole::MakeI2(1), ole::MakeI2(0), ole::MakeI4(1), ole::MakeI4(1)});
    // An event with no name and no parameters is dropped too.
    control->Fire(7, u"", {});
  });
  EXPECT_TRUE(EventMessageQueue.empty());
  EXPECT_TRUE(posted.empty());
  EXPECT_TRUE(control->Calls().empty()) << "no tag was read for a dropped event";
}

TEST_F(ControlEventForwardingTest, ReadsParametersAsWholeNumbersAndCutsTheTag) {
  // A tag over 20 characters is cut to 20: "a tag that is longer than twenty" keeps "a tag that is
  // longer".
  control->FindMember("ObjTags")->Returns(ole::MakeText("a tag that is longer than twenty"));
  FireWhileRunning([&] {
    // Two parameters only: the third reads 0.
    control->Fire(1, u"OnHotSpot", {ole::MakeR8(2.9), ole::MakeI2(-3)});
    // Trailing blanks of the name do not count; text parameters are read
    // as numbers, booleans as 1 or 0.
    control->Fire(ole::DISPID_MOUSEUP, u"MouseUp  ", {ole::MakeText(" 2.5"), ole::MakeBool(true)});
    control->Fire(1, u"OnHotSpot", {ole::MakeBool(true), ole::MakeBool(false), ole::MakeText("x")});
  });
  // 2.9 reads 2, so fractions are dropped rather than rounded; " 2.5" also reads 2. MouseUp
  // records only its first parameter, so its true second one still reads 0. A text "x" that is no
  // number reads 0.
  const std::vector<ExpectedRecord> expected = {
      {"OnHotSpot", 2, -3, 0, "a tag that is longer"},
      {"MouseUp", 2, 0, 0, std::string(20, ' ')},
      {"OnHotSpot", 1, 0, 0, "a tag that is longer"},
  };
  EXPECT_EQ(Queued(), expected);
}

} // namespace
