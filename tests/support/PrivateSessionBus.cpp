/*
 * Starts a private dbus-daemon from a configuration written into a temporary folder, reads the
 * address the daemon prints, and lets tests run xfconf-query or hold a service name at that
 * address. When the configuration cannot be written or no address is read, the address stays
 * empty. Environment() is how the address reaches child processes, so XfconfQuery and any program
 * put on the bus depend on it. The destructor drops the silent owner's connection before the
 * daemon ends.
 */
#include "tests/support/PrivateSessionBus.h"

#include <QDBusConnection>
#include <QDBusError>
#include <QDBusVirtualObject>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace testsupport {

namespace {

constexpr int kTimeoutMs = 30000;

// Names xfwm4's box_move property; SetBoxMove appends the change to these arguments.
const QStringList kBoxMove = {"--channel", "xfwm4", "--property", "/general/box_move"};

// A session bus that listens in the folder %1 and allows everything to
// whoever runs it; %2 names the folders it finds services in.
constexpr char kBusConfiguration[] = R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=%1</listen>
  <auth>EXTERNAL</auth>
  %2
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)";

// Takes every call and answers none.
class SilentObject : public QDBusVirtualObject {
public:
  QString introspect(const QString&) const override { return {}; }
  // Returning true marks each message as handled, so no error reply goes back and a caller waits
  // until its own timeout.
  bool handleMessage(const QDBusMessage&, const QDBusConnection&) override { return true; }
};

// Derived from the address so the destructor can drop the same connection by name without storing
// it.
QString SilentOwnerConnection(const QString& address) { return "silent owner on " + address; }

} // namespace

PrivateSessionBus::PrivateSessionBus(Services services) {
  const QDir folder(folder_.path());
  for (const char* name : {"config", "config-dirs", "data", "cache"}) {
    folder.mkdir(name);
  }
  QFile configuration(folder.filePath("session.conf"));
  // Without a configuration no daemon starts and address_ stays empty.
  if (!configuration.open(QIODevice::WriteOnly)) {
    return;
  }
  // Where a desktop's session bus finds its services, or nowhere.
  const QString serviceFolders = services == Services::Installed ? "<standard_session_servicedirs/>" : "";
  // The daemon's socket goes into the temporary folder, so it is removed with the folder.
  configuration.write(QString(kBusConfiguration).arg(folder_.path(), serviceFolders).toUtf8());
  configuration.close();

  // What the bus's services see of the user's folders.
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  // The daemon's services must not reach the person's own bus through an inherited address.
  environment.remove("DBUS_SESSION_BUS_ADDRESS");
  environment.insert("XDG_CONFIG_HOME", folder.filePath("config"));
  environment.insert("XDG_CONFIG_DIRS", folder.filePath("config-dirs"));
  environment.insert("XDG_DATA_HOME", folder.filePath("data"));
  environment.insert("XDG_CACHE_HOME", folder.filePath("cache"));
  daemon_.setProcessEnvironment(environment);
  daemon_.setStandardErrorFile(QProcess::nullDevice());
  // --print-address=1 writes the listening address as one line to standard output, read below.
  daemon_.start("dbus-daemon",
                {"--nofork", "--nopidfile", "--print-address=1", "--config-file=" + configuration.fileName()});
  const QDeadlineTimer deadline(kTimeoutMs);
  // Waits until a whole line is buffered; if the daemon exits or the deadline passes, readLine
  // gives an empty address.
  while (!daemon_.canReadLine() && daemon_.waitForReadyRead(static_cast<int>(deadline.remainingTime()))) {
  }
  address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
}

PrivateSessionBus::~PrivateSessionBus() {
  if (silentOwner_) {
    QDBusConnection::disconnectFromBus(SilentOwnerConnection(address_));
  }
  daemon_.terminate();
  daemon_.waitForFinished(kTimeoutMs);
}

bool PrivateSessionBus::HasXfconf() {
  return !QStandardPaths::findExecutable("dbus-daemon").isEmpty() &&
         !QStandardPaths::findExecutable("xfconf-query").isEmpty() &&
         !QStandardPaths::locate(QStandardPaths::GenericDataLocation, "dbus-1/services/org.xfce.Xfconf.service")
              .isEmpty();
}

// The address overrides any inherited one; the caller's environment is left unchanged.
QProcessEnvironment PrivateSessionBus::Environment(QProcessEnvironment environment) const {
  environment.insert("DBUS_SESSION_BUS_ADDRESS", address_);
  return environment;
}

PrivateSessionBus::Query PrivateSessionBus::XfconfQuery(const QStringList& arguments) const {
  QProcess query;
  query.setProcessEnvironment(Environment());
  query.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  query.start("xfconf-query", arguments);
  // A timeout or crash gives the default Query, exit code -1, which callers treat as failure.
  if (!query.waitForFinished(kTimeoutMs) || query.exitStatus() != QProcess::NormalExit) {
    return {};
  }
  return {query.exitCode(), QString::fromUtf8(query.readAllStandardOutput()).trimmed()};
}

QString PrivateSessionBus::BoxMove() const {
  const Query query = XfconfQuery(kBoxMove);
  // Any failed read shows as empty, the same as an unset property.
  return query.exitCode == 0 ? query.output : QString();
}

void PrivateSessionBus::SetBoxMove(std::optional<bool> boxMove) const {
  // --create lets the set succeed while the property does not exist yet.
  const QStringList change = boxMove ? QStringList{"--create", "--type", "bool", "--set", *boxMove ? "true" : "false"}
                                     : QStringList{"--reset"};
  const Query query = XfconfQuery(kBoxMove + change);
  // ASSERT only returns from this method; callers stop on it only through ASSERT_NO_FATAL_FAILURE.
  ASSERT_EQ(query.exitCode, 0) << query.output.toStdString();
}

void PrivateSessionBus::OwnNameWithoutAnswering(const QString& name) {
  // A connection of its own, so the name is not owned by the test's default connection.
  QDBusConnection owner = QDBusConnection::connectToBus(address_, SilentOwnerConnection(address_));
  ASSERT_TRUE(owner.isConnected()) << owner.lastError().message().toStdString();
  // Kept until the destructor has disconnected, so the object outlives its registration.
  silentOwner_ = std::make_unique<SilentObject>();
  // SubPath covers every path under the root, so a call to any object reaches the silent owner.
  ASSERT_TRUE(owner.registerVirtualObject("/", silentOwner_.get(), QDBusConnection::SubPath));
  ASSERT_TRUE(owner.registerService(name));
}

} // namespace testsupport
