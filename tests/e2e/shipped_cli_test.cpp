// The shipped tavio-cli takes no test or benchmark switch from its environment: a variable left
// in a shell profile or copied from a benchmark script cannot skip the read-back that protects
// the originals, kill the job or fail its copies.

#include <gtest/gtest.h>

#include "cli_driver.h"

namespace tavio::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A deleting job on a disk that turns a byte of the first photo's copy as it is synced, with every
// switch the test and benchmark builds obey set: the turned byte is found on reading the copy back
// and that original stays; the other six are deleted; nothing kills, slows or fails the job.
TEST(ShippedCliTest, ReadsEveryCopyBackWhateverItsEnvironmentSays) {
    CliWorld world;
    const fs::path card = world.Path("card");
    if (!MakeSampleCard(card)) GTEST_SKIP() << "sample-card tool not built";
    const std::map<std::string, std::string> environment = {
        {"LD_PRELOAD", SYNC_FLIP_LIBRARY},
        {"SYNC_FLIP_NAME", "/230214_123456.JPG"},
        {"ASAN_OPTIONS", "verify_asan_link_order=0"},  // the preload comes before the runtime
        {"TAVIO_BENCH_NO_READBACK", "1"},
        {"TAVIO_BENCH_STRIP_PICTURES", "1"},
        {"TAVIO_TEST_KILL_AT_SYNC", "230214_133456.MOV"},
        {"TAVIO_TEST_KILL_AFTER_DELETE", "IMG_0002.JPG"},
        {"TAVIO_TEST_WRITE_FAULT", "1000:28"},
        {"TAVIO_TEST_SLOW_COPY", "4096:1000"},  // obeyed, the video alone would take minutes
        {"TAVIO_TEST_FILE_DELAY_MS", "100000"},
    };
    const SpawnOptions options = world.Options("shipped", environment);
    const auto exit = RunToEnd(TAVIO_CLI,
                               {"-autodetect", "off", "-indir", world.Folder("card/DCIM"),
                                "-outdir", world.Folder("out"), "-ow_addsn", "-deleteorg", "on"},
                               options, 60s);
    const std::string out = ReadTextFile(options.output_path);
    const std::string err = ReadTextFile(options.error_path);
    ASSERT_TRUE(exit) << "still running after a minute\n" << out << err;
    ASSERT_TRUE(exit->exited) << "killed by signal " << exit->signal << "\n" << out << err;
    EXPECT_EQ(exit->code, 1) << out << err;
    EXPECT_EQ(FilesBelow(card), std::vector<std::string>{"DCIM/100TAVIO/IMG_0001.JPG"}) << err;
    // The copy that failed its read-back is removed: a rerun copies that photo again.
    EXPECT_EQ(FilesBelow(world.Path("out")).size(), 6u);
    EXPECT_NE(err.find("230214_123456.JPG differs from its original"), std::string::npos) << err;
}

}  // namespace
}  // namespace tavio::test
