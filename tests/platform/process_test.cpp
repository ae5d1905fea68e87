#include "platform/process.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/imaging_samples.h"

namespace tavio {
namespace {

std::string ReadText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

TEST(Process, ArgumentsArriveVerbatimInTheGivenFolder) {
    testing::ImagingTempDir dir;
    // Each argument on a line of its own, then the working folder.
    ProcessResult r = RunProcess(
        "/bin/sh",
        {"-c", "for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done > out.txt; pwd >> out.txt", "sh",
         "two words", "\"quoted\" 'single'", "-leading dash", "$HOME;`id`|*"},
        dir.path().string());
    ASSERT_TRUE(r.Succeeded()) << r.error;
    std::string real = std::filesystem::canonical(dir.path()).string();
    EXPECT_EQ(
        ReadText(dir / "out.txt"),
        "[two words]\n[\"quoted\" 'single']\n[-leading dash]\n[$HOME;`id`|*]\n" + real + "\n");
}

TEST(Process, ReportsExitStatusSignalsAndStartFailures) {
    ProcessResult three = RunProcess("/bin/sh", {"-c", "exit 3"}, "");
    EXPECT_TRUE(three.started);
    EXPECT_TRUE(three.exited);
    EXPECT_EQ(three.exit_code, 3);
    EXPECT_FALSE(three.Succeeded());

    ProcessResult killed = RunProcess("/bin/sh", {"-c", "kill -9 $$"}, "");
    EXPECT_TRUE(killed.started);
    EXPECT_FALSE(killed.exited);
    EXPECT_EQ(killed.signal, 9);

    testing::ImagingTempDir dir;
    ProcessResult missing = RunProcess(dir / "no-such-program", {"90", "x"}, "");
    EXPECT_FALSE(missing.started);
    EXPECT_FALSE(missing.error.empty());

    ProcessResult bad_folder = RunProcess("/bin/sh", {"-c", "exit 0"}, dir / "no-such-folder");
    EXPECT_FALSE(bad_folder.Succeeded());
}

TEST(Process, DestructorReapsAChildThatWasNotWaitedFor) {
    testing::ImagingTempDir dir;
    {
        ChildProcess child;
        std::string error;
        ASSERT_TRUE(child.Start("/bin/sh", {"-c", "sleep 0.2; echo done > late.txt"},
                                dir.path().string(), &error));
        EXPECT_TRUE(child.Running());
    }
    // The destructor waited, so the child has finished its work.
    EXPECT_EQ(ReadText(dir / "late.txt"), "done\n");
}

}  // namespace
}  // namespace tavio
