/*
 * Checks how the container reaches a control by window, slot number and member text. It covers
 * reading and releasing the reference text that names a control in the container's interface
 * table, deactivating, creating by class name, the exception switch, container-only member
 * numbers, the client handle on control number 0, which window a null reference means, and how
 * long a control lives while it is being called. Most tests use ContainerTest, whose slot holds
 * the recording control. Others build their own windows and register factories, so the container
 * creates their controls. Members are reached by number or name through GetMember, SetMember and
 * CallMember.
 */
#include "ContainerFixture.h"

#include "platform/ole/ClassRegistry.h"
#include "platform/ole/ComRuntime.h"
#include "tests/support/controls/MemberlessControl.h"

#include <gmock/gmock.h>

#include <functional>
#include <memory>
#include <thread>

namespace containertest {
namespace {

using container::SetValue;
using testsupport::RecordingControl;

class HandleWindow : public container::ContainerWindow {
public:
  // A fixed handle, so the tests can tell that control number 0 reports this window's own value.
  std::int64_t ClientHandle() const override { return 4711; }
};

// The text begins with a backquote and resolves through the table to the control's IDispatch.
// Reading it again gives the same text, and its digits are not the pointer's address. Text outside
// the table and a bare number resolve to nothing.
TEST_F(ContainerTest, ObjectNamesALiveEntryOfTheInterfaceTableNeverAnAddress) {
  const std::string object = Get("31989");
  ASSERT_GE(object.size(), 2u);
  EXPECT_EQ(object.front(), '`');
  EXPECT_EQ(container::ObjectFromReference(object), static_cast<ole::IDispatch*>(control.get()));
  EXPECT_EQ(Get("31989"), object) << "read again, the same entry";
  const auto address = std::to_string(reinterpret_cast<std::uintptr_t>(static_cast<ole::IDispatch*>(control.get())));
  EXPECT_NE(object.substr(1), address);
  EXPECT_EQ(container::ObjectFromReference("garbage"), nullptr);
  EXPECT_EQ(container::ObjectFromReference(std::int64_t{987654321}), nullptr);
}

TEST_F(ContainerTest, ReleaseLetsGoOfTheNamedReferenceOnlyOnce) {
  const std::string object = Get("31989");
  // Taken once the entry exists, so each release that follows is measured against the entry's own
  // reference.
  const std::uint32_t withEntry = control->ReferenceCount();

  // An unknown entry number, text without a backquote, empty text and a lone backquote must each
  // release nothing.
  for (const char* notLive : {"`987654321", "garbage", "", "`"}) {
    Set("31950", SetValue::CString(notLive, 64));
  }
  EXPECT_EQ(control->ReferenceCount(), withEntry) << "texts naming no live entry release nothing";

  // Releasing the entry's own text drops one reference and removes the entry, so a second release
  // of the same text finds nothing left to drop.
  Set("31950", SetValue::CString(object, 64));
  EXPECT_EQ(control->ReferenceCount(), withEntry - 1);
  EXPECT_EQ(container::ObjectFromReference(object), nullptr);
  Set("31950", SetValue::CString(object, 64));
  EXPECT_EQ(control->ReferenceCount(), withEntry - 1) << "a released entry is gone";
}

TEST_F(ContainerTest, DisconnectingBalancesTheRuntimeAndLetsTheControlGo) {
  // As the wrapper connects and disconnects: its own initialisation first,
  // given back before it releases the Object reference and deactivates.
  const int before = ole::CoInitializeCount();
  ole::CoInitialize(nullptr);
  const std::string object = Get("31989");
  ole::CoUninitialize();
  Set("31950", SetValue::CString(object, 64));
  Call("31951");
  // Only the test's pointer and the factory's remain. The initialisation count ends one below
  // where it began, so the slot gave back its own initialisation too.
  EXPECT_EQ(control->ReferenceCount(), 2u) << "only the test and its factory hold the control";
  EXPECT_EQ(ole::CoInitializeCount(), before - 1) << "the slot gave back its own initialisation";
  EXPECT_FALSE(control->HasSink());
  // With the control gone, the reference reads empty, and a named property reports the missing
  // automation interface as its text.
  EXPECT_EQ(Get("31989"), "");
  EXPECT_EQ(Get("BackColor"), "No ole automation interface");
}

// Deactivating without a release first also removes the entry and its reference, leaving two.
TEST_F(ContainerTest, DeactivateForgetsTheControlsEntries) {
  const std::string object = Get("31989");
  Call("31951");
  EXPECT_EQ(container::ObjectFromReference(object), nullptr);
  EXPECT_EQ(control->ReferenceCount(), 2u);
}

// A control that looks its own entry up in the container's table whenever
// one of its references is given back, as a control that hands out
// references to its parts may.
class EntryLookingControl final : public testsupport::MemberlessControl<EntryLookingControl> {
public:
  // The text to look up; while it is empty, Release looks nothing up.
  std::string reference;
  int lookUps = 0;

  // Each Release looks the control's own entry up before counting down, so the table is read while
  // the container is letting go of the control during deactivation.
  std::uint32_t Release() override {
    if (!reference.empty()) {
      container::ObjectFromReference(reference);
      ++lookUps;
    }
    return ComObject::Release();
  }
};

// The control is adopted, so the test's pointer holds its first reference. After deactivation it
// must have looked itself up at least once, and its entry must be gone.
TEST(ReferenceTableTest, AControlThatLooksUpTheTableWhileItsReferencesGoBackIsForgottenWithoutDeadlock) {
  auto control = ole::ComPtr<EntryLookingControl>::Adopt(new EntryLookingControl);
  testsupport::ScopedControlFactory factory("Test.EntryLooking.1", ole::ComPtr<ole::IUnknown>(control.get()));
  container::ContainerWindow window;
  window.AddSlot(kSlot);
  container::SetMember(&window, kSlot, "31942", SetValue::Text("Test.EntryLooking.1"));
  control->reference = container::GetMember(&window, kSlot, "31989");
  ASSERT_EQ(container::ObjectFromReference(control->reference), static_cast<ole::IDispatch*>(control.get()));

  container::CallMember(&window, kSlot, "31951");
  EXPECT_GT(control->lookUps, 0);
  EXPECT_EQ(container::ObjectFromReference(control->reference), nullptr);
  // Clearing the text stops the look-ups in the releases still to come as the test's pointers go.
  control->reference.clear();
}

// Creating an unknown class in a slot that held the recording control drops the old control back
// to two references. It shows no message box and leaves no reference to read.
TEST_F(ContainerTest, CreateWithAnUnknownProgIdLeavesTheSlotEmptyWithoutABox) {
  Set("31942", SetValue::Text("No.Such.Control"));
  EXPECT_EQ(Get("31989"), "");
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_EQ(control->ReferenceCount(), 2u) << "the earlier control went";
}

TEST_F(ContainerTest, ReportExceptionSwitchesOffOnlyForZero) {
  struct SwitchCase {
    const char* value;
    bool on;
  };
  // Text that reads as zero, 0 or 00, turns the switch off, and so does empty text; 1, -1 and 2
  // leave it on.
  const SwitchCase cases[] = {{"0", false}, {"1", true}, {"-1", true}, {"", false}, {"00", false}, {"2", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    Set("31954", SetValue::Text(c.value));
    EXPECT_EQ(window.Slot(kSlot)->ReportsExceptions(), c.on);
  }
}

TEST_F(ContainerTest, ContainerPropertiesAreReadOnlyThroughTheirOwnAccess) {
  EXPECT_EQ(Get("31951"), "") << "Deactivate is performed, not read";
  Set("31951", SetValue::Long(1));
  EXPECT_NE(Get("31989"), "") << "setting Deactivate does nothing";
  EXPECT_EQ(Get("99999"), "") << "no container property has that number";
  EXPECT_EQ(Get("31915"), "") << "ClientHandle belongs to control number 0";
  // None of these accesses reach the control, so its recorded calls stay empty.
  EXPECT_TRUE(control->Calls().empty());
}

TEST(ContainerWindowTest, ClientHandleIsTheWindowsOwnOnControlNumberZero) {
  HandleWindow window;
  EXPECT_EQ(container::GetMember(&window, 0, "31915"), "4711");
  // Trailing spaces after the number are ignored; members other than the handle give empty text on
  // control number 0.
  EXPECT_EQ(container::GetMember(&window, 0, "31915   "), "4711");
  EXPECT_EQ(container::GetMember(&window, 0, "31989"), "");
  EXPECT_EQ(container::GetMember(&window, 0, "BackColor"), "");
}

TEST(ContainerWindowTest, ANullWindowIsTheThreadsActiveWindowAndAGoneWindowIsNothing) {
  HandleWindow first;
  auto second = std::make_unique<HandleWindow>();
  // The window activated last is active. Once it is destroyed, the one activated before it becomes
  // active again, and a reference to the destroyed window resolves to nothing, so gets return
  // empty text and sets and calls do nothing.
  first.Activate();
  second->Activate();
  EXPECT_EQ(container::ContainerWindow::ActiveWindow(), second.get());
  EXPECT_EQ(container::GetMember(nullptr, 0, "31915"), "4711");

  EXPECT_EQ(container::GetMember(second.get(), 0, "31915"), "4711");
  const container::WindowReference gone = second.get();
  second.reset();
  EXPECT_EQ(container::ContainerWindow::ActiveWindow(), &first) << "the one activated before";
  EXPECT_EQ(container::ContainerWindow::Resolve(gone), nullptr);
  EXPECT_EQ(container::GetMember(gone, 0, "31915"), "");
  container::SetMember(gone, 3, "31942", SetValue::Text("x"));
  container::CallMember(gone, 3, "31951");

  // A window made next often lives where the gone one lived; the gone
  // window's reference must not find it.
  const auto successor = std::make_unique<HandleWindow>();
  EXPECT_EQ(container::ContainerWindow::Resolve(gone), nullptr);
  EXPECT_EQ(container::GetMember(gone, 0, "31915"), "");
  // The new window resolves through its own pointer, while the old reference stays dead.
  EXPECT_EQ(container::ContainerWindow::Resolve(successor.get()), successor.get());

  // Active windows are kept per thread, so a fresh thread sees none.
  std::thread([] { EXPECT_EQ(container::ContainerWindow::ActiveWindow(), nullptr); }).join();
}

TEST(ContainerWindowTest, NoActiveWindowMeansNothingToAddress) {
  // On a thread with no active window, a null window gets empty text, and sets and calls change
  // nothing.
  std::thread([] {
    EXPECT_EQ(container::GetMember(nullptr, 3, "BackColor"), "");
    container::SetMember(nullptr, 3, "BackColor", container::SetValue::Long(1));
    container::CallMember(nullptr, 3, "Refresh");
  }).join();
}

// Whatever lets a control go while one of its members is being called, the
// control lives until that access is over, for gets, sets and calls alike.
TEST(ControlSlotAccessTest, AControlLetGoDuringItsOwnCallLivesUntilTheAccessEnds) {
  using Window = std::unique_ptr<container::ContainerWindow>;
  struct LetGo {
    const char* how;
    std::function<void(Window&)> letGo;
  };
  // A control can be let go from inside its own member in three ways: its slot is deactivated, a
  // new control is created in the slot, or the window is destroyed.
  const LetGo ways[] = {
      {"deactivated", [](Window& window) { container::CallMember(window.get(), kSlot, "31951"); }},
      {"replaced",
       [](Window& window) { container::SetMember(window.get(), kSlot, "31942", SetValue::Text("Test.Fresh")); }},
      {"window ended", [](Window& window) { window.reset(); }},
  };
  struct AccessKind {
    const char* name;
    std::function<void(Window&)> access;
  };
  // Each way is tried inside a get, a set and a call of the member Drop, nine runs in all.
  const AccessKind accesses[] = {
      {"get", [](Window& window) { container::GetMember(window.get(), kSlot, "Drop"); }},
      {"set", [](Window& window) { container::SetMember(window.get(), kSlot, "Drop", SetValue::Long(1)); }},
      {"call", [](Window& window) { container::CallMember(window.get(), kSlot, "Drop(1)"); }},
  };
  for (const LetGo& way : ways) {
    for (const AccessKind& kind : accesses) {
      SCOPED_TRACE(std::string(way.how) + " during a " + kind.name);
      Window window = std::make_unique<container::ContainerWindow>();
      window->AddSlot(kSlot);
      std::vector<bool> destroyed;
      // Each control this factory makes gets its own flag in destroyed, set when the control is
      // destroyed; its Drop member lets go of it and checks that it is still alive in the middle
      // of the call.
      ole::ClassRegistry::Instance().RegisterFactory("Test.Fresh", [&](const ole::IID& iid, void** object) {
        auto made = RecordingControl::Create();
        const std::size_t index = destroyed.size();
        destroyed.push_back(false);
        // Replacing the control makes a second one through this factory during Drop, so destroyed
        // grows. The lambdas keep an index rather than a reference to the element, because
        // push_back may move the vector's storage.
        made->OnDestroyed([&destroyed, index] { destroyed[index] = true; });
        made->AddMember("Drop").OnInvoke([&, index] {
          way.letGo(window);
          EXPECT_FALSE(destroyed[index]) << "the control is still being called";
        });
        return made->QueryInterface(iid, object);
      });
      container::SetMember(window.get(), kSlot, "31942", SetValue::Text("Test.Fresh"));
      ASSERT_EQ(destroyed.size(), 1u);
      kind.access(window);
      // Once the access returns, the first control must be gone.
      EXPECT_TRUE(destroyed[0]) << "the access gave the control back when it ended";
      window.reset();
      // Unregistering leaves the next run free to register its own factory, capturing that run's
      // vector and window.
      ole::ClassRegistry::Instance().UnregisterFactory("Test.Fresh");
    }
  }
}

TEST(ContainerWindowTest, ACreatedControlIsAnnouncedToItsWindowAndItsViewIsFoundThroughTheSlot) {
  // Overrides both notification hooks to record slot numbers. AddSlot with a number already used
  // returns the same slot.
  struct AnnouncingWindow : container::ContainerWindow {
    void ControlCreated(container::ControlSlot& slot) override { created.push_back(slot.ControlNumber()); }
    void ControlDeactivating(container::ControlSlot& slot) override {
      deactivating.push_back(slot.ControlNumber());
      // Records whether the slot still holds the control at the moment the window hears of the
      // deactivation.
      hadControl = slot.Control() != nullptr;
    }
    std::vector<std::int16_t> created, deactivating;
    bool hadControl = false;
  };
  const auto control = RecordingControl::Create();
  testsupport::ScopedControlFactory factory("Test.Announced", ole::ComPtr<ole::IUnknown>(control->Unknown()));
  AnnouncingWindow window;
  auto& slot = window.AddSlot(5);
  EXPECT_EQ(&window.AddSlot(5), &slot);
  EXPECT_EQ(slot.Create("Test.Announced"), ole::S_OK);
  EXPECT_FALSE(slot.View()) << "the recording control offers no view";
  slot.Deactivate();
  EXPECT_EQ(window.created, std::vector<std::int16_t>{5});
  EXPECT_EQ(window.deactivating, std::vector<std::int16_t>{5});
  EXPECT_TRUE(window.hadControl) << "the window sees the control before it goes";
}

} // namespace
} // namespace containertest
