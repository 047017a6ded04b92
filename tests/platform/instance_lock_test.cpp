// One instance per user: the lock file in the private runtime folder.
#include "platform/instance_lock.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "runtime_dir.h"

extern char** environ;

namespace plat {
namespace {

using Result = InstanceLock::Result;

class InstanceLockTest : public plat_test::RuntimeDirTest {
 protected:
  // What a fresh process gets for the name.
  static Result InOtherProcess(const std::string& name) {
    // The child leaves through _exit, so no test reporting or fixture clean-up runs in it. Its
    // Result travels back as the exit status, which carries only eight bits.
    const pid_t child = fork();
    if (child == 0) {
      InstanceLock lock;
      _exit(static_cast<int>(lock.Acquire(name)));
    }
    int status = 0;
    waitpid(child, &status, 0);
    return static_cast<Result>(WEXITSTATUS(status));
  }
};

TEST_F(InstanceLockTest, OneHolderAtATime) {
  InstanceLock first;
  ASSERT_EQ(first.Acquire("Orvane6"), Result::Acquired);
  EXPECT_TRUE(std::filesystem::exists(dir_ + "/orvane/Orvane6.lock"));
  EXPECT_EQ(InOtherProcess("Orvane6"), Result::Held);
  EXPECT_EQ(InOtherProcess("Orvane6 Update"), Result::Acquired);  // names are separate
  // A second object in the same process is refused as well, so the lock belongs to the object and
  // not to the process.
  InstanceLock second;
  EXPECT_EQ(second.Acquire("Orvane6"), Result::Held);
  EXPECT_FALSE(second.held());
  first.Release();
  EXPECT_EQ(second.Acquire("Orvane6"), Result::Acquired);
}

TEST_F(InstanceLockTest, AnEndedHolderLeavesNoStaleLock) {
  const pid_t child = fork();
  if (child == 0) {
    // _exit runs no destructors, so the process ends while the lock is still held.
    static InstanceLock lock;
    _exit(lock.Acquire("Orvane6") == Result::Acquired ? 0 : 1);  // ends without releasing
  }
  int status = 0;
  waitpid(child, &status, 0);
  // Status 0 proves the child really had the lock; without that the Acquire below would show
  // nothing.
  ASSERT_EQ(WEXITSTATUS(status), 0);
  InstanceLock lock;
  EXPECT_EQ(lock.Acquire("Orvane6"), Result::Acquired);
}

TEST_F(InstanceLockTest, AStartedProgramDoesNotKeepTheLock) {
  InstanceLock lock;
  ASSERT_EQ(lock.Acquire("Orvane6"), Result::Acquired);
  pid_t sleeper = 0;
  char arg0[] = "sleep", arg1[] = "30";
  char* argv[] = {arg0, arg1, nullptr};
  // The sleeper starts while the lock is held and outlives Release, so a lock passed on to it
  // would still block the Acquire below.
  ASSERT_EQ(posix_spawnp(&sleeper, "sleep", nullptr, nullptr, argv, environ), 0);
  lock.Release();
  InstanceLock again;
  EXPECT_EQ(again.Acquire("Orvane6"), Result::Acquired);
  kill(sleeper, SIGKILL);
  waitpid(sleeper, nullptr, 0);
}

TEST_F(InstanceLockTest, NamesThatAreNoPlainFileNameFail) {
  // Failed is distinct from Held, so a caller can tell a bad name from a running instance.
  for (const char* name : {"", ".", "..", "a/b"}) {
    InstanceLock lock;
    EXPECT_EQ(lock.Acquire(name), Result::Failed) << name;
  }
}

}  // namespace
}  // namespace plat
