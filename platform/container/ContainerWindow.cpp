#include "platform/container/ContainerWindow.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <mutex>
#include <thread>
#include <vector>

namespace container {

namespace {

// The windows that exist, each under an identifier that no later window
// takes, and which thread activated which of them, in the order of
// activation. A window reference is looked up here before use, so that a
// window that has gone is never touched.
class WindowRegistry {
public:
  static WindowRegistry& Instance() {
    static WindowRegistry registry;
    return registry;
  }

  std::uint64_t Add(ContainerWindow* window) {
    std::lock_guard lock(mutex_);
    const std::uint64_t identifier = ++lastIdentifier_;
    live_.push_back({identifier, window});
    return identifier;
  }

  void Remove(ContainerWindow* window) {
    std::lock_guard lock(mutex_);
    removals_.fetch_add(1, std::memory_order_release);
    std::erase_if(live_, [window](const LiveWindow& live) { return live.window == window; });
    std::erase_if(activations_, [window](const Activation& a) { return a.window == window; });
  }

  void Activate(ContainerWindow* window) {
    std::lock_guard lock(mutex_);
    const auto thread = std::this_thread::get_id();
    std::erase_if(activations_, [&](const Activation& a) { return a.window == window && a.thread == thread; });
    activations_.push_back({thread, window});
  }

  ContainerWindow* Active() {
    std::lock_guard lock(mutex_);
    return ActiveLocked();
  }

  // The live window with that identifier; the active window for 0.
  ContainerWindow* Find(std::uint64_t identifier) {
    // Every access resolves its window. The thread remembers the last window
    // it found alive, which stays so until any window goes.
    thread_local std::uint64_t lastIdentifier = 0;
    thread_local ContainerWindow* lastFound = nullptr;
    thread_local std::uint64_t lastFoundAt = 0;
    if (identifier != 0 && identifier == lastIdentifier && removals_.load(std::memory_order_acquire) == lastFoundAt) {
      return lastFound;
    }
    std::lock_guard lock(mutex_);
    if (identifier == 0) {
      return ActiveLocked();
    }
    const auto found = std::find_if(live_.begin(), live_.end(),
                                    [identifier](const LiveWindow& live) { return live.identifier == identifier; });
    if (found == live_.end()) {
      return nullptr;
    }
    lastIdentifier = identifier;
    lastFound = found->window;
    lastFoundAt = removals_.load(std::memory_order_relaxed);
    return lastFound;
  }

private:
  struct LiveWindow {
    std::uint64_t identifier;
    ContainerWindow* window;
  };
  struct Activation {
    std::thread::id thread;
    ContainerWindow* window;
  };

  ContainerWindow* ActiveLocked() const {
    const auto thread = std::this_thread::get_id();
    const auto found = std::find_if(activations_.rbegin(), activations_.rend(),
                                    [thread](const Activation& a) { return a.thread == thread; });
    return found == activations_.rend() ? nullptr : found->window;
  }

  std::mutex mutex_;
  // Counts the windows gone, so that a remembered window is known alive.
  std::atomic<std::uint64_t> removals_{0};
  std::uint64_t lastIdentifier_ = 0;
  std::vector<LiveWindow> live_;
  std::vector<Activation> activations_;
};

} // namespace

ContainerWindow::ContainerWindow() : reference_(WindowRegistry::Instance().Add(this)) {}

ContainerWindow::~ContainerWindow() { WindowRegistry::Instance().Remove(this); }

ControlSlot& ContainerWindow::AddSlot(std::int16_t controlNumber) {
  assert(controlNumber >= 1 && "control number 0 addresses the window itself");
  auto& slot = slots_[controlNumber];
  if (!slot) {
    slot = std::make_unique<ControlSlot>(*this, controlNumber);
  }
  return *slot;
}

ControlSlot* ContainerWindow::Slot(std::int16_t controlNumber) {
  const auto found = slots_.find(controlNumber);
  return found == slots_.end() ? nullptr : found->second.get();
}

void ContainerWindow::Activate() { WindowRegistry::Instance().Activate(this); }

ContainerWindow* ContainerWindow::ActiveWindow() { return WindowRegistry::Instance().Active(); }

ContainerWindow* ContainerWindow::Resolve(WindowReference window) {
  return WindowRegistry::Instance().Find(window.identifier_);
}

} // namespace container
