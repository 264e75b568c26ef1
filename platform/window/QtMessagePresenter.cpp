/*
 * Turns a container message request into a QMessageBox with one OK button, parented to the owner's
 * top-level widget when that owner is a Window.
 */
#include "platform/window/QtMessagePresenter.h"

#include "platform/window/Window.h"

#include <QMessageBox>
#include <QString>

namespace window {

namespace {

// None falls through to NoIcon, as does any value outside the listed cases.
QMessageBox::Icon QtIcon(container::MessageIcon icon) {
  switch (icon) {
  case container::MessageIcon::Information:
    return QMessageBox::Information;
  case container::MessageIcon::Warning:
    return QMessageBox::Warning;
  case container::MessageIcon::Error:
    return QMessageBox::Critical;
  case container::MessageIcon::Question:
    return QMessageBox::Question;
  case container::MessageIcon::None:
    break;
  }
  return QMessageBox::NoIcon;
}

} // namespace

void QtMessagePresenter::Present(const container::MessageRequest& request) {
  // An owner that is null or is not a Window leaves the box with no parent window.
  const auto* owner = dynamic_cast<const Window*>(request.owner);
  QMessageBox box(QtIcon(request.icon), QString::fromStdString(request.caption), QString::fromStdString(request.text),
                  QMessageBox::Ok, owner == nullptr ? nullptr : owner->Widget());
  // exec runs a nested event loop and returns only once the box is closed.
  box.exec();
}

} // namespace window
