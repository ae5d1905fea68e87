/*
 * Starts a real program detached and checks that its argument arrives unchanged, then that a
 * program which cannot be started is reported with its name and the system's reason.
 */
#include "platform/detached_process.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "support/temp_folder.h"

namespace tavio {
namespace {

TEST(StartDetached, StartsWithoutAShellAndReportsAProgramThatCannotStart) {
    test::TempFolder folder;
    // Blanks, quotes and a dollar reach the program as one argument, untouched.
    const std::string odd = folder / "a b 'c' $HOME.txt";
    std::string error;
    ASSERT_TRUE(StartDetached("touch", {odd}, &error)) << error;
    // Success only means that touch was started, so the file is polled for, up to 200 times 10 ms.
    for (int i = 0; i < 200 && !std::filesystem::exists(odd); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(std::filesystem::exists(odd));

    EXPECT_FALSE(StartDetached(folder / "no-such-program", {}, &error));
    EXPECT_NE(error.find("no-such-program"), std::string::npos);
    EXPECT_NE(error.find("No such file"), std::string::npos) << error;
}

}  // namespace
}  // namespace tavio
