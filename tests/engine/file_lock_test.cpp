// The lock that keeps a second game off a profile: one holder at a time, across processes and
// within one, let go when its holder ends however it ends.
#include "engine/file_lock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "tests/support/store_files.h"

using engine::FileLock;
using store_files::TempDir;

TEST(FileLock, OneHolderAtATime) {
  TempDir dir;
  const std::string path = dir / "store.lock";
  FileLock first, second;
  std::string error;
  EXPECT_EQ(first.TryTake(path, &error), FileLock::Result::Taken);
  EXPECT_TRUE(first.held());
  // Both locks live in this process, so a lock that only kept other processes out would wrongly
  // succeed here.
  EXPECT_EQ(second.TryTake(path, &error), FileLock::Result::HeldElsewhere);
  EXPECT_FALSE(second.held());
  first.Release();
  EXPECT_EQ(second.TryTake(path, &error), FileLock::Result::Taken);
  FileLock moved = std::move(second);
  EXPECT_TRUE(moved.held());
  // The move carried the lock along, so moved now keeps first out.
  EXPECT_EQ(first.TryTake(path, &error), FileLock::Result::HeldElsewhere);
}

TEST(FileLock, AProcessKilledWhileHoldingItLetsGoAtOnce) {
  TempDir dir;
  const std::string path = dir / "store.lock";
  // The pipe orders the two processes: the parent's read blocks until the child has reported its
  // result, so the parent does not try the path before the child has.
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    FileLock lock;
    std::string error;
    const char taken = lock.TryTake(path, &error) == FileLock::Result::Taken ? 'y' : 'n';
    if (::write(ready[1], &taken, 1) != 1) ::_exit(1);
    // The child never leaves this loop, so no destructor or Release runs and only its death can
    // free the lock.
    for (;;) ::pause();
  }
  char taken = 0;
  ASSERT_EQ(::read(ready[0], &taken, 1), 1);
  ASSERT_EQ(taken, 'y');
  FileLock mine;
  std::string error;
  EXPECT_EQ(mine.TryTake(path, &error), FileLock::Result::HeldElsewhere);
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  ::close(ready[0]);
  ::close(ready[1]);
  // waitpid has already reaped the child, so this attempt does not race with its death.
  EXPECT_EQ(mine.TryTake(path, &error), FileLock::Result::Taken);
}

TEST(FileLock, ALockFileThatCannotBeMadeIsAFailure) {
  TempDir dir;
  FileLock lock;
  std::string error;
  // The parent folders do not exist and are not made on demand. This gives Failed with a message,
  // distinct from HeldElsewhere.
  EXPECT_EQ(lock.TryTake(dir / "missing/folder/store.lock", &error), FileLock::Result::Failed);
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(lock.held());
}
