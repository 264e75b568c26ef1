#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <optional>

class QDBusVirtualObject;

namespace testsupport {

// An address at which no bus listens: a process that is given it has no
// session bus.
inline constexpr char kNoSessionBus[] = "unix:path=/nonexistent/metadraw-tests/no-session-bus";

// A D-Bus session bus of the test's own. The services it starts have
// configuration, data and cache folders of their own, so that xfconf's
// service on it keeps its settings there and never sees the person's. The
// bus goes when this object goes, and its services end with it.
class PrivateSessionBus {
public:
  enum class Services {
    // The services installed on the system, which the bus starts when they
    // are first called.
    Installed,
    // None: a call to a name that no one on the bus owns is refused at
    // once.
    None,
  };

  explicit PrivateSessionBus(Services services = Services::Installed);
  ~PrivateSessionBus();
  PrivateSessionBus(const PrivateSessionBus&) = delete;
  PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;

  // Whether the system has what a bus with xfconf's service needs: the bus
  // daemon, xfconf's service and xfconf-query.
  static bool HasXfconf();

  // Empty when the bus did not start.
  QString Address() const { return address_; }
  // The environment of a process on this bus.
  QProcessEnvironment Environment(QProcessEnvironment environment = QProcessEnvironment::systemEnvironment()) const;

  // xfwm4's box_move on this bus as xfconf-query reads it: "true" or
  // "false", and empty while it is unset.
  QString BoxMove() const;
  // Sets box_move through xfconf-query, or unsets it with nothing; fails
  // the test when it cannot.
  void SetBoxMove(std::optional<bool> boxMove) const;

  // Takes the name on this bus for an owner that never answers a call, as
  // a service that hangs.
  void OwnNameWithoutAnswering(const QString& name);

private:
  struct Query {
    int exitCode = -1;
    QString output;
  };
  Query XfconfQuery(const QStringList& arguments) const;

  QTemporaryDir folder_;
  QProcess daemon_;
  QString address_;
  std::unique_ptr<QDBusVirtualObject> silentOwner_;
};

} // namespace testsupport
