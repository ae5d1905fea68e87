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
        if (old) m_old = old, m_had = true;
        std::string templ = (fs::temp_directory_path() / "tavio-lock-XXXXXX").string();
        m_path = mkdtemp(templ.data());
        setenv("XDG_RUNTIME_DIR", m_path.c_str(), 1);
    }
    ~RuntimeDir() {
        if (m_had)
            setenv("XDG_RUNTIME_DIR", m_old.c_str(), 1);
        else
            unsetenv("XDG_RUNTIME_DIR");
        std::error_code ec;
        fs::remove_all(m_path, ec);
    }
    const std::string& path() const { return m_path; }

private:
    std::string m_path, m_old;
    bool m_had = false;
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
