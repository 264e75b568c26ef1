/*
 * Installs a static update handler that appends each accessibility event to the living recorder,
 * and switches the platform's accessibility on for the recorder's lifetime. The handler reaches
 * the recorder only through the static pointer, which is set before the handler is installed and
 * cleared after it is removed, so only one recorder may live at a time.
 */
#include "tests/support/AccessibilityEvents.h"

#include <QAccessibleInterface>
#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

namespace testsupport {

namespace {

void SetListening(bool on) {
  if (QPlatformAccessibility* platform = QGuiApplicationPrivate::platformIntegration()->accessibility()) {
    platform->setActive(on);
  }
}

} // namespace

AccessibilityEvents::AccessibilityEvents() {
  recorder_ = this;
  QAccessible::installUpdateHandler(&Record);
  SetListening(true);
}

AccessibilityEvents::~AccessibilityEvents() {
  SetListening(false);
  QAccessible::installUpdateHandler(nullptr);
  recorder_ = nullptr;
}

void AccessibilityEvents::Record(QAccessibleEvent* event) {
  QAccessibleInterface* concerned = event->accessibleInterface();
  // An event with no interface is recorded with an empty name.
  recorder_->events.emplace_back(event->type(),
                                 concerned != nullptr ? concerned->text(QAccessible::Name).toStdString() : "");
}

} // namespace testsupport
