/*
 * Checks ProcessIdentity, which names one run of a process by its id, its start time in clock
 * ticks since boot, its boot id and its pid namespace, and tells through IsAlive whether that run
 * still exists. Identities come from Current for this process and from OfRunning for forked
 * WaitingChild processes. The tests compare these identities with what /proc shows, and kill and
 * reap the children to see when IsAlive turns false. A start time must lie between the parent's
 * start time and the present tick count.
 */
#include "platform/system/ProcessIdentity.h"

#include "WaitingChild.h"
#include "tests/support/Eventually.h"

#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace sys {
namespace {

using testsupport::WaitingChild;

// The clock ticks since the system started, in which start times count.
std::uint64_t TicksSinceBoot() {
  // The first field of /proc/uptime is the number of seconds since boot, written as a decimal. It
  // is converted to clock ticks with the tick rate from sysconf.
  QFile file("/proc/uptime");
  EXPECT_TRUE(file.open(QIODevice::ReadOnly));
  const double seconds = file.readAll().split(' ').front().toDouble();
  // The cast truncates, so the +1 keeps the current partial tick in range. For example, 12.345 s
  // at 100 ticks per second gives 1234 after the cast, and 1235 is returned.
  return static_cast<std::uint64_t>(seconds * static_cast<double>(sysconf(_SC_CLK_TCK))) + 1;
}

// A start time the process can have: not before its parent's, not in the
// future.
void ExpectPlausibleStartOfAChild(const ProcessIdentity& child) {
  // The child is forked by this process, so its start tick cannot be earlier than this process's
  // start tick.
  EXPECT_GE(child.startTime, ProcessIdentity::Current()->startTime) << "the child started after its parent";
  EXPECT_LE(child.startTime, TicksSinceBoot());
}

// The kernel's command name ends in a newline, which trimmed removes. The result is empty when the
// file cannot be opened.
QByteArray CommandNameOf(pid_t id) {
  QFile file(QString("/proc/%1/comm").arg(id));
  return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed() : QByteArray();
}

TEST(ProcessIdentityTest, NamesThisRunByIdStartTimeAndBoot) {
  const std::optional<ProcessIdentity> self = ProcessIdentity::Current();
  ASSERT_TRUE(self);
  EXPECT_EQ(self->processId, getpid());
  EXPECT_GT(self->startTime, 0U);
  // 36 characters is the length of a UUID in its hyphenated text form.
  EXPECT_EQ(self->bootId.size(), 36U) << self->bootId;
  struct stat pidNamespace {};
  // The pid namespace is compared by the inode number of /proc/self/ns/pid.
  ASSERT_EQ(stat("/proc/self/ns/pid", &pidNamespace), 0);
  EXPECT_EQ(self->pidNamespace, pidNamespace.st_ino);
  EXPECT_TRUE(self->IsAlive());
  EXPECT_EQ(ProcessIdentity::Current(), self) << "the same run gives the same identity every time";

  const struct {
    const char* what;
    ProcessIdentity other;
  } others[] = {
      {"started at another time", {self->processId, self->startTime + 1, self->bootId}},
      {"started in another boot", {self->processId, self->startTime, "00000000-0000-0000-0000-000000000000"}},
      {"no such process", {0, self->startTime, self->bootId}},
  };
  // Each identity differs from the live one in exactly one field, so IsAlive has to check every
  // field and not just the id.
  for (const auto& [what, other] : others) {
    EXPECT_FALSE(other.IsAlive()) << what;
  }
}

TEST(ProcessIdentityTest, ARunInAnotherPidNamespaceCannotBeLookedUpAndCountsAsAlive) {
  WaitingChild child;
  const ProcessIdentity here = *ProcessIdentity::OfRunning(child.Id());
  EXPECT_EQ(here.pidNamespace, ProcessIdentity::Current()->pidNamespace) << "its id counts in ours";
  ProcessIdentity elsewhere = here;
  // An inode that is not ours stands for a namespace in which this process cannot look the id up.
  elsewhere.pidNamespace = *here.pidNamespace + 1;
  ProcessIdentity unnamed = here;
  unnamed.pidNamespace.reset();
  // The child is killed and reaped first, so the identity called here no longer names any run.
  child.Kill();
  child.Reap();

  EXPECT_FALSE(here.IsAlive());
  EXPECT_TRUE(elsewhere.IsAlive()) << "the same id elsewhere names another process";
  EXPECT_FALSE(unnamed.IsAlive()) << "an identity without a namespace is looked up in ours";
}

TEST(ProcessIdentityTest, AnotherProcessIsAliveUntilItHasEnded) {
  WaitingChild child;
  const std::optional<ProcessIdentity> running = ProcessIdentity::OfRunning(child.Id());
  ASSERT_TRUE(running);
  ExpectPlausibleStartOfAChild(*running);
  EXPECT_TRUE(running->IsAlive());

  child.Kill();
  // Kill waits with WNOWAIT, so the child remains as an unreaped process that has ended. IsAlive
  // must already count that state as ended.
  EXPECT_FALSE(running->IsAlive()) << "ended, though not yet reaped";
  EXPECT_FALSE(ProcessIdentity::OfRunning(child.Id()));
  child.Reap();
  EXPECT_FALSE(running->IsAlive());
}

TEST(ProcessIdentityTest, ReadsTheStartTimeBehindAnyCommandName) {
  // The command name stands in parentheses among the fields and may hold
  // blanks and parentheses of its own.
  const char* name = ") 1 2 (3";
  // In the stat line this name appears as "pid () 1 2 (3) S ...". A reader that stops at the first
  // ')' would take "1" and "2" as later fields, so the start time has to be counted from the last
  // ')'.
  WaitingChild child(name);
  // The child sets its name after fork returns in the parent, so the test waits until the name
  // shows up.
  EXPECT_EVENTUALLY_EQ(CommandNameOf(child.Id()), QByteArray(name));
  const std::optional<ProcessIdentity> running = ProcessIdentity::OfRunning(child.Id());
  ASSERT_TRUE(running);
  ExpectPlausibleStartOfAChild(*running);
  EXPECT_TRUE(running->IsAlive());
}

} // namespace
} // namespace sys
