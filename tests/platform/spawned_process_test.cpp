#include "support/spawned_process.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/files.h"
#include "support/temp_folder.h"

namespace tavio {
namespace {

namespace fs = std::filesystem;

TEST(SpawnedProcess, RunsWithoutAShellAndCapturesOutputAndEnvironment) {
    test::TempFolder temp;
    const fs::path out = temp.path() / "out.txt";
    SpawnOptions options;
    options.environment = {{"TAVIO_SPAWN_TEST", "a b"}};
    options.output_path = out.string();
    const auto exit = RunToEnd("/bin/sh", {"-c", "echo \"$TAVIO_SPAWN_TEST\" '$HOME'; exit 3"},
                               options, std::chrono::seconds(10));
    ASSERT_TRUE(exit);
    EXPECT_TRUE(exit->exited);
    EXPECT_EQ(exit->code, 3);
    EXPECT_EQ(test::ReadTextFile(out), "a b $HOME\n");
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
