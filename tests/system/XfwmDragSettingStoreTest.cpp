#include "platform/system/XfwmDragSettingStore.h"

#include "TemporarySettingsFolder.h"
#include "WaitingChild.h"
#include "platform/system/DragSettingRecord.h"
#include "platform/system/SystemParameters.h"
#include "tests/support/PrivateSessionBus.h"

#include <QDBusConnection>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

namespace sys {
namespace {

using testsupport::PrivateSessionBus;
using testsupport::WaitingChild;

// Long enough for any bus to answer, or to start xfconf's service, on a
// busy machine.
constexpr std::chrono::seconds kPatient{30};

// This process's session bus is a bus of its own with xfconf's service on
// it, as on an Xfce desktop, taken before anything in the process reaches
// a bus, so that the store of this session is xfwm4's setting on it.
class XfceSession : public testing::Environment {
public:
  void SetUp() override {
    if (PrivateSessionBus::HasXfconf()) {
      bus_ = std::make_unique<PrivateSessionBus>();
      qputenv("DBUS_SESSION_BUS_ADDRESS", bus_->Address().toUtf8());
    }
  }
  void TearDown() override { bus_.reset(); }

  static const PrivateSessionBus& Bus() { return *bus_; }

private:
  static inline std::unique_ptr<PrivateSessionBus> bus_;
};

[[maybe_unused]] const testing::Environment* const kXfceSession = testing::AddGlobalTestEnvironment(new XfceSession);

// Skips where xfconf is missing. The settings folder holds the note of a
// run that switched the setting off, on every desktop.
class XfwmDragSettingTest : public TemporarySettingsFolder {
protected:
  void SetUp() override {
    if (!PrivateSessionBus::HasXfconf()) {
      GTEST_SKIP() << "xfconf's service, xfconf-query or dbus-daemon is not installed (scripts/setup.sh installs them)";
    }
    ASSERT_FALSE(Bus().Address().isEmpty()) << "the private session bus did not start";
    TemporarySettingsFolder::SetUp();
  }

  static const PrivateSessionBus& Bus() { return XfceSession::Bus(); }
};

TEST_F(XfwmDragSettingTest, FullWindowDragIsOnWhileXfwm4MovesMoreThanABox) {
  const struct {
    std::optional<bool> boxMove;
    const char* shown;
    std::int32_t dragFullWindows;
  } cases[] = {{std::nullopt, "", 1}, {true, "true", 0}, {false, "false", 1}};
  for (const auto& [boxMove, shown, dragFullWindows] : cases) {
    SCOPED_TRACE(shown);
    Bus().SetBoxMove(boxMove);
    EXPECT_EQ(DragFullWindows(), dragFullWindows);
    EXPECT_EQ(Bus().BoxMove(), shown) << "reading changes nothing";
  }
  EXPECT_EQ(StoredText(), std::nullopt) << "no settings file beside xfwm4's setting";
}

TEST_F(XfwmDragSettingTest, SwitchingOffAndOnIsStoredInXfwm4sSettingAndAnnounced) {
  std::vector<std::uint32_t> announced;
  SystemParameterListener listener([&](std::uint32_t action) { announced.push_back(action); });

  ASSERT_TRUE(SystemParametersInfo(SPI_SETDRAGFULLWINDOWS, 0, nullptr, SPIF_UPDATEINIFILE | SPIF_SENDCHANGE));
  EXPECT_EQ(Bus().BoxMove(), "true");
  EXPECT_EQ(DragFullWindows(), 0);

  ASSERT_TRUE(SystemParametersInfo(SPI_SETDRAGFULLWINDOWS, 1, nullptr, SPIF_UPDATEINIFILE | SPIF_SENDCHANGE));
  EXPECT_EQ(Bus().BoxMove(), "false");
  EXPECT_EQ(DragFullWindows(), 1);
  EXPECT_EQ(announced, (std::vector<std::uint32_t>{SPI_SETDRAGFULLWINDOWS, SPI_SETDRAGFULLWINDOWS}));

  ASSERT_TRUE(SystemParametersInfo(SPI_SETDRAGFULLWINDOWS, 0, nullptr, 0));
  EXPECT_EQ(DragFullWindows(), 0);
  EXPECT_EQ(Bus().BoxMove(), "false") << "a value for this process only stays in it";
  EXPECT_EQ(StoredText(), std::nullopt);
}

TEST_F(XfwmDragSettingTest, ARunThatHasGoneGetsXfwm4sSettingSwitchedOnAgain) {
  WaitingChild child;
  const ProcessIdentity run = *ProcessIdentity::OfRunning(child.Id());
  ASSERT_TRUE(SystemParametersInfo(SPI_SETDRAGFULLWINDOWS, 0, nullptr, SPIF_UPDATEINIFILE));
  Store(DragSettingRecord::Path(), RecordText(run));
  child.Kill();

  EXPECT_TRUE(DragSettingRecord::RestoreAfterEndedRun());
  EXPECT_EQ(Bus().BoxMove(), "false");
  EXPECT_FALSE(std::filesystem::exists(DragSettingRecord::Path()));
  EXPECT_EQ(StoredText(), std::nullopt);
}

// The store is xfwm4's only where xfconf's service answers on the bus.
class XfwmStoreChoiceTest : public XfwmDragSettingTest {
protected:
  // A connection of its own to the bus at the address; it goes with the
  // test.
  QString ConnectionTo(const QString& address) {
    names_.push_back(QString("choice %1").arg(names_.size()));
    QDBusConnection::connectToBus(address, names_.back());
    return names_.back();
  }
  void TearDown() override {
    for (const QString& name : names_) {
      QDBusConnection::disconnectFromBus(name);
    }
  }

private:
  std::vector<QString> names_;
};

TEST_F(XfwmStoreChoiceTest, IsTakenOnlyWhereXfconfsServiceAnswers) {
  PrivateSessionBus withoutServices(PrivateSessionBus::Services::None);
  PrivateSessionBus withXfconf;
  Bus().SetBoxMove(true);
  EXPECT_FALSE(XfwmDragSettingStore::Answering(ConnectionTo(testsupport::kNoSessionBus), kPatient)) << "no bus";
  EXPECT_FALSE(XfwmDragSettingStore::Answering(ConnectionTo(withoutServices.Address()), kPatient)) << "no service";

  const auto store = XfwmDragSettingStore::Answering(ConnectionTo(withXfconf.Address()), kPatient);
  ASSERT_TRUE(store) << "started by the bus at the first call";
  EXPECT_EQ(store->FullWindowDrag(), 1) << "its own bus's setting, unset there";
  ASSERT_TRUE(store->StoreFullWindowDrag(0));
  EXPECT_EQ(withXfconf.BoxMove(), "true");
  EXPECT_EQ(Bus().BoxMove(), "true") << "the session's own bus is another";
}

TEST_F(XfwmStoreChoiceTest, IsNotTakenWhenXfconfsServiceDoesNotAnswerInTime) {
  PrivateSessionBus hanging(PrivateSessionBus::Services::None);
  hanging.OwnNameWithoutAnswering("org.xfce.Xfconf");
  EXPECT_FALSE(XfwmDragSettingStore::Answering(ConnectionTo(hanging.Address()), std::chrono::milliseconds(200)));
}

TEST_F(XfwmStoreChoiceTest, ReadsNothingAndStoresNothingOnceTheServiceHasGone) {
  auto withXfconf = std::make_unique<PrivateSessionBus>();
  const auto store = XfwmDragSettingStore::Answering(ConnectionTo(withXfconf->Address()), kPatient);
  ASSERT_TRUE(store);
  withXfconf.reset();
  EXPECT_EQ(store->FullWindowDrag(), std::nullopt);
  EXPECT_FALSE(store->StoreFullWindowDrag(0));
}

} // namespace
} // namespace sys
