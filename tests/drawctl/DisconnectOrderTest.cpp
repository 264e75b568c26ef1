// The order of Disconnect's steps, seen from the control, the container
// and the run time.
#include "drawctl/DrawingControlClass.h"

#include "platform/container/ContainerWindow.h"
#include "platform/container/MessagePresenter.h"
#include "platform/container/OleContainer.h"
#include "platform/ole/ComObject.h"
#include "platform/ole/ComRuntime.h"
#include "tests/support/controls/MemberlessControl.h"
#include "tests/support/controls/ScopedControlFactory.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr std::int16_t kSlot = 3;

// A control that tells whenever a reference to it is taken or given back:
// releasing and deactivating touch a control in no other way.
class WatchedControl final : public testsupport::MemberlessControl<WatchedControl> {
  using Base = testsupport::MemberlessControl<WatchedControl>;

public:
  static ole::ComPtr<WatchedControl> Create() { return ole::ComPtr<WatchedControl>::Adopt(new WatchedControl); }

  std::function<void()> onTouched;

  std::uint32_t AddRef() override {
    Touched();
    return Base::AddRef();
  }
  std::uint32_t Release() override {
    Touched();
    return Base::Release();
  }

private:
  friend ole::ComObject<WatchedControl, ole::IDispatch>;
  WatchedControl() = default;
  ~WatchedControl() override = default;

  void Touched() {
    if (onTouched) {
      onTouched();
    }
  }
};

// A window that tells when the control of one of its slots is about to go.
class WatchedWindow final : public container::ContainerWindow {
public:
  std::function<void()> onDeactivating;

  void ControlDeactivating(container::ControlSlot&) override {
    if (onDeactivating) {
      onDeactivating();
    }
  }
};

TEST(DisconnectOrder, GivesBackTheRunTimeThenReleasesTheObjectReferenceThenDeactivatesTheSlot) {
  container::RecordingMessagePresenter boxes;
  container::ScopedMessagePresenter presenter{boxes};
  std::vector<std::string> steps;
  WatchedWindow window;
  window.AddSlot(kSlot);
  const ole::ComPtr<WatchedControl> control = WatchedControl::Create();
  DrawingControlClass wrapper;
  const int initialisedBefore = ole::CoInitializeCount();
  {
    testsupport::ScopedControlFactory factory(DrawingControlClass::kProgId, ole::ComPtr<ole::IUnknown>(control.get()));
    wrapper.Connect(&window, kSlot);
  }
  const std::string reference = container::GetMember(&window, kSlot, "31989");
  ASSERT_NE(container::ObjectFromReference(reference), nullptr);

  // Each step with the initialisations of the run time that the thread
  // holds beyond those it held before Connect. The control is watched for
  // its first touch only: the container's table may take and give back
  // references while it is locked.
  const auto note = [&](std::string step) {
    steps.push_back(step + " holding " + std::to_string(ole::CoInitializeCount() - initialisedBefore));
  };
  bool touched = false;
  control->onTouched = [&] {
    if (!std::exchange(touched, true)) {
      note("control first touched");
    }
  };
  window.onDeactivating = [&] {
    const bool released = container::ObjectFromReference(reference) == nullptr;
    note(std::string("slot deactivated, the Object reference ") + (released ? "released," : "still held,"));
  };

  wrapper.Disconnect();
  control->onTouched = nullptr;

  // Connect's initialisation goes first; the one left is the slot's own,
  // which it holds while its control exists.
  EXPECT_EQ(steps, (std::vector<std::string>{"control first touched holding 1",
                                             "slot deactivated, the Object reference released, holding 1"}));
  EXPECT_EQ(ole::CoInitializeCount(), initialisedBefore);
  EXPECT_EQ(window.Slot(kSlot)->Control(), nullptr);
  EXPECT_TRUE(boxes.shown.empty());
}

} // namespace
