/*
 * Talks to xfconf's service over a named Qt D-Bus connection with blocking method calls, each
 * bounded by the store's timeout. Answering probes with one GetProperty of box_move and accepts
 * any reply the service itself produced, a missing property included. FullWindowDrag and
 * StoreFullWindowDrag then make the same kind of call each time and map box_move true to 0 and
 * anything else to 1.
 */
#include "platform/system/XfwmDragSettingStore.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>

namespace sys {

namespace {

const QString kService = QStringLiteral("org.xfce.Xfconf");
const QString kObjectPath = QStringLiteral("/org/xfce/Xfconf");
const QString kInterface = QStringLiteral("org.xfce.Xfconf");
const QString kChannel = QStringLiteral("xfwm4");
const QString kBoxMove = QStringLiteral("/general/box_move");
// Every error that xfconf's service itself gives bears a name under this.
const QString kXfconfErrors = QStringLiteral("org.xfce.Xfconf.Error.");
const QString kPropertyNotFound = QStringLiteral("org.xfce.Xfconf.Error.PropertyNotFound");

QDBusMessage CallXfconf(const QString& connectionName, std::chrono::milliseconds timeout, const QString& method,
                        const QVariantList& arguments) {
  QDBusMessage call = QDBusMessage::createMethodCall(kService, kObjectPath, kInterface, method);
  call.setArguments(arguments);
  // QDBus::Block waits for the reply without running the event loop, so no other event is handled
  // during the wait.
  return QDBusConnection(connectionName).call(call, QDBus::Block, static_cast<int>(timeout.count()));
}

// An answer of the service itself, as opposed to the bus's word that no
// one owns the name, that the owner does not know the call, or that no
// answer came in time.
bool FromXfconf(const QDBusMessage& reply) {
  // An error named under kXfconfErrors, such as PropertyNotFound for a box_move never set, still
  // proves the service is there.
  return reply.type() == QDBusMessage::ReplyMessage ||
         (reply.type() == QDBusMessage::ErrorMessage && reply.errorName().startsWith(kXfconfErrors));
}

} // namespace

XfwmDragSettingStore::XfwmDragSettingStore(const QString& connectionName, std::chrono::milliseconds timeout)
    : connectionName_(connectionName), timeout_(timeout) {}

std::unique_ptr<XfwmDragSettingStore> XfwmDragSettingStore::Answering(const QString& connectionName,
                                                                      std::chrono::milliseconds timeout) {
  // Without a connection no call could succeed, so the probe is skipped.
  if (!QDBusConnection(connectionName).isConnected()) {
    return nullptr;
  }
  if (!FromXfconf(CallXfconf(connectionName, timeout, QStringLiteral("GetProperty"), {kChannel, kBoxMove}))) {
    return nullptr;
  }
  return std::unique_ptr<XfwmDragSettingStore>(new XfwmDragSettingStore(connectionName, timeout));
}

std::optional<std::int32_t> XfwmDragSettingStore::FullWindowDrag() const {
  const QDBusMessage reply = CallXfconf(connectionName_, timeout_, QStringLiteral("GetProperty"), {kChannel, kBoxMove});
  if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()) {
    const QVariant boxMove = reply.arguments().constFirst().value<QDBusVariant>().variant();
    // Only a boolean true means a box follows the mouse; a value of any other type counts as
    // full-window dragging on.
    return boxMove.typeId() == QMetaType::Bool && boxMove.toBool() ? 0 : 1;
  }
  // An unset property counts as on; any other error or a timeout gives nothing.
  if (reply.type() == QDBusMessage::ErrorMessage && reply.errorName() == kPropertyNotFound) {
    return 1;
  }
  return std::nullopt;
}

bool XfwmDragSettingStore::StoreFullWindowDrag(std::int32_t value) {
  // box_move is the inverse of the setting: storing 0 (off) sets it true, and any other value sets
  // it false.
  const QVariant boxMove = QVariant::fromValue(QDBusVariant(QVariant(value == 0)));
  const QDBusMessage reply =
      CallXfconf(connectionName_, timeout_, QStringLiteral("SetProperty"), {kChannel, kBoxMove, boxMove});
  return reply.type() == QDBusMessage::ReplyMessage;
}

} // namespace sys
