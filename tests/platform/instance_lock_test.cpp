#include "platform/instance_lock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace tavio {
namespace {

namespace fs = std::filesystem;

// Points XDG_RUNTIME_DIR at a fresh folder for the test and restores it afterwards.
class RuntimeDir {
public:
    RuntimeDir() {
        const char* old = std::getenv("XDG_RUNTIME_DIR");
        if (old) old_ = old, had_ = true;
        std::string templ = (fs::temp_directory_path() / "tavio-lock-XXXXXX").string();
        path_ = mkdtemp(templ.data());
        setenv("XDG_RUNTIME_DIR", path_.c_str(), 1);
    }
    ~RuntimeDir() {
        if (had_)
            setenv("XDG_RUNTIME_DIR", old_.c_str(), 1);
        else
            unsetenv("XDG_RUNTIME_DIR");
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const std::string& path() const { return path_; }

private:
    std::string path_, old_;
    bool had_ = false;
};

TEST(InstanceLock, SecondHolderIsRefusedUntilTheFirstReleases) {
    RuntimeDir dir;
    EXPECT_EQ(InstanceFolder(), dir.path() + "/");
    InstanceLock first;
    ASSERT_EQ(first.Acquire(), InstanceLock::Result::kAcquired);
    EXPECT_TRUE(fs::exists(dir.path() + "/tavio_tavio.lock"));

    InstanceLock second;
    EXPECT_EQ(second.Acquire(), InstanceLock::Result::kHeldElsewhere);
    EXPECT_FALSE(second.Held());

    first.Release();
    EXPECT_EQ(second.Acquire(), InstanceLock::Result::kAcquired);
    InstanceLock moved = std::move(second);
    EXPECT_TRUE(moved.Held());
    EXPECT_FALSE(second.Held());
}

TEST(InstanceLock, FallsBackToAPrivateTmpFolderWithoutRuntimeDir) {
    RuntimeDir dir;
    setenv("XDG_RUNTIME_DIR", "relative/not/usable", 1);
    const std::string folder = InstanceFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.rfind("/tmp/tavio-", 0), 0u);
    EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, fs::perms::owner_all);
}

}  // namespace
}  // namespace tavio
