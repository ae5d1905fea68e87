/*
 * Takes the instance lock twice to check that one holder shuts out the next until it releases, and
 * looks at where the lock file goes with and without a usable XDG_RUNTIME_DIR.
 */
#include "platform/instance_lock.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/scoped_environment.h"
#include "support/temp_folder.h"

namespace tavio {
namespace {

namespace fs = std::filesystem;

// Points XDG_RUNTIME_DIR at a fresh folder for the test and restores it afterwards.
class RuntimeDir : public test::TempFolder {
    // The base class is built first, so path() is ready here.
    test::ScopedEnvironment m_variable{"XDG_RUNTIME_DIR", path().string()};
};

TEST(InstanceLock, SecondHolderIsRefusedUntilTheFirstReleases) {
    RuntimeDir dir;
    EXPECT_EQ(InstanceFolder(), dir.Folder());
    InstanceLock first;
    ASSERT_EQ(first.Acquire(), InstanceLock::Result::kAcquired);
    EXPECT_TRUE(fs::exists(dir / "tavio_tavio.lock"));

    InstanceLock second;
    // Both holders live in one process, so a lock owned by the process, like a classic POSIX
    // record lock, would let the second in.
    EXPECT_EQ(second.Acquire(), InstanceLock::Result::kHeldElsewhere);
    EXPECT_FALSE(second.Held());

    first.Release();
    EXPECT_EQ(second.Acquire(), InstanceLock::Result::kAcquired);
    InstanceLock moved = std::move(second);
    EXPECT_TRUE(moved.Held());
    EXPECT_FALSE(second.Held());
}

TEST(InstanceLock, FallsBackToAPrivateTmpFolderWithoutRuntimeDir) {
    test::ScopedEnvironment unusable("XDG_RUNTIME_DIR", "relative/not/usable");
    const std::string folder = InstanceFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.rfind("/tmp/tavio-", 0), 0u);
    // Owner-only access, mode 0700, because /tmp is shared between users.
    EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, fs::perms::owner_all);
}

}  // namespace
}  // namespace tavio
