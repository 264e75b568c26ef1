#pragma once

#include <QAccessible>

#include <string>
#include <utility>
#include <vector>

namespace testsupport {

// Records the accessibility events that widgets send while it lives, each
// with the name of what it concerns. Qt delivers them only while assistive
// technology listens, so the recorder tells the platform that one does, as
// a screen reader that connects would.
class AccessibilityEvents {
public:
  AccessibilityEvents();
  ~AccessibilityEvents();
  AccessibilityEvents(const AccessibilityEvents&) = delete;
  AccessibilityEvents& operator=(const AccessibilityEvents&) = delete;

  std::vector<std::pair<QAccessible::Event, std::string>> events;

private:
  static void Record(QAccessibleEvent* event);
  static inline AccessibilityEvents* recorder_ = nullptr;
};

} // namespace testsupport
