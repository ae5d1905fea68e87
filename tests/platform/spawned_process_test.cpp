#include "platform/spawned_process.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace tavio {
namespace {

namespace fs = std::filesystem;

TEST(SpawnedProcess, RunsWithoutAShellAndCapturesOutputAndEnvironment) {
    const fs::path out = fs::temp_directory_path() / "tavio-spawn-out.txt";
    SpawnOptions options;
    options.environment = {{"TAVIO_SPAWN_TEST", "a b"}};
    options.output_path = out.string();
    const auto exit = RunToEnd("/bin/sh", {"-c", "echo \"$TAVIO_SPAWN_TEST\" '$HOME'; exit 3"},
                               options, std::chrono::seconds(10));
    ASSERT_TRUE(exit);
    EXPECT_TRUE(exit->exited);
    EXPECT_EQ(exit->code, 3);
    std::ifstream file(out);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), "a b $HOME\n");
    fs::remove(out);
}

TEST(SpawnedProcess, InterruptKillAndMissingPrograms) {
    SpawnedProcess sleeper;
    ASSERT_TRUE(sleeper.Start("/bin/sleep", {"30"}, {}));
    EXPECT_FALSE(sleeper.WaitFor(std::chrono::milliseconds(20)));
    EXPECT_TRUE(sleeper.Interrupt());
    const auto exit = sleeper.WaitFor(std::chrono::seconds(10));
    ASSERT_TRUE(exit);
    EXPECT_FALSE(exit->exited);
    EXPECT_EQ(exit->signal, 2);

    SpawnedProcess missing;
    std::string error;
    EXPECT_FALSE(missing.Start("/nonexistent/program", {}, {}, &error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace tavio
