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

const QStringList kBoxMove = {"--channel", "xfwm4", "--property", "/general/box_move"};

// A session bus that listens in the folder given, allows everything to
// whoever runs it, and finds services where a desktop's session bus finds
// them, or nowhere.
QString BusConfiguration(const QString& folder, PrivateSessionBus::Services services) {
  const QString serviceFolders =
      services == PrivateSessionBus::Services::Installed ? "  <standard_session_servicedirs/>\n" : "";
  return "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
         " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
         "<busconfig>\n"
         "  <type>session</type>\n"
         "  <listen>unix:dir=" +
         folder +
         "</listen>\n"
         "  <auth>EXTERNAL</auth>\n" +
         serviceFolders +
         "  <policy context=\"default\">\n"
         "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
         "    <allow eavesdrop=\"true\"/>\n"
         "    <allow own=\"*\"/>\n"
         "  </policy>\n"
         "</busconfig>\n";
}

// Takes every call and answers none.
class SilentObject : public QDBusVirtualObject {
public:
  QString introspect(const QString&) const override { return {}; }
  bool handleMessage(const QDBusMessage&, const QDBusConnection&) override { return true; }
};

QString SilentOwnerConnection(const QString& address) { return "silent owner on " + address; }

} // namespace

PrivateSessionBus::PrivateSessionBus(Services services) {
  const QDir folder(folder_.path());
  for (const char* name : {"config", "config-dirs", "data", "cache"}) {
    folder.mkdir(name);
  }
  QFile configuration(folder.filePath("session.conf"));
  if (!configuration.open(QIODevice::WriteOnly)) {
    return;
  }
  configuration.write(BusConfiguration(folder_.path(), services).toUtf8());
  configuration.close();

  // What the bus's services see of the user's folders.
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.remove("DBUS_SESSION_BUS_ADDRESS");
  environment.insert("XDG_CONFIG_HOME", folder.filePath("config"));
  environment.insert("XDG_CONFIG_DIRS", folder.filePath("config-dirs"));
  environment.insert("XDG_DATA_HOME", folder.filePath("data"));
  environment.insert("XDG_CACHE_HOME", folder.filePath("cache"));
  daemon_.setProcessEnvironment(environment);
  daemon_.setStandardErrorFile(QProcess::nullDevice());
  daemon_.start("dbus-daemon",
                {"--nofork", "--nopidfile", "--print-address=1", "--config-file=" + configuration.fileName()});
  const QDeadlineTimer deadline(kTimeoutMs);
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

QProcessEnvironment PrivateSessionBus::Environment(QProcessEnvironment environment) const {
  environment.insert("DBUS_SESSION_BUS_ADDRESS", address_);
  return environment;
}

PrivateSessionBus::Query PrivateSessionBus::XfconfQuery(const QStringList& arguments) const {
  QProcess query;
  query.setProcessEnvironment(Environment());
  query.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  query.start("xfconf-query", arguments);
  if (!query.waitForFinished(kTimeoutMs) || query.exitStatus() != QProcess::NormalExit) {
    return {};
  }
  return {query.exitCode(), QString::fromUtf8(query.readAllStandardOutput()).trimmed()};
}

QString PrivateSessionBus::BoxMove() const {
  const Query query = XfconfQuery(kBoxMove);
  return query.exitCode == 0 ? query.output : QString();
}

void PrivateSessionBus::SetBoxMove(bool boxMove) const {
  const Query query =
      XfconfQuery(kBoxMove + QStringList{"--create", "--type", "bool", "--set", boxMove ? "true" : "false"});
  ASSERT_EQ(query.exitCode, 0) << query.output.toStdString();
}

void PrivateSessionBus::ResetBoxMove() const {
  const Query query = XfconfQuery(kBoxMove + QStringList{"--reset"});
  ASSERT_EQ(query.exitCode, 0) << query.output.toStdString();
}

void PrivateSessionBus::OwnNameWithoutAnswering(const QString& name) {
  QDBusConnection owner = QDBusConnection::connectToBus(address_, SilentOwnerConnection(address_));
  ASSERT_TRUE(owner.isConnected()) << owner.lastError().message().toStdString();
  silentOwner_ = std::make_unique<SilentObject>();
  ASSERT_TRUE(owner.registerVirtualObject("/", silentOwner_.get(), QDBusConnection::SubPath));
  ASSERT_TRUE(owner.registerService(name));
}

} // namespace testsupport
