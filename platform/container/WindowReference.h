#pragma once

#include <cstdint>

namespace container {

class ContainerWindow;

// How the container's operations and their callers name a window, without
// owning it. A reference stays safe to keep, copy and compare after its
// window has gone: it holds the window's identifier, which no later window
// takes, so it never finds a window that happens to live where the gone
// one lived. The null reference stands for the calling thread's active
// window. ContainerWindow::Resolve turns a reference into its window.
class WindowReference {
public:
  WindowReference() = default;
  // Implicit, so that a window, or nullptr for the active window, can be
  // passed wherever a reference is taken. The window must exist here.
  WindowReference(const ContainerWindow* window);

  bool operator==(const WindowReference&) const = default;

private:
  friend class ContainerWindow;
  explicit WindowReference(std::uint64_t identifier) : identifier_(identifier) {}

  std::uint64_t identifier_ = 0;
};

} // namespace container
