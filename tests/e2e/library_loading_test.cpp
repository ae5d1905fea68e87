// libexiv2 is loaded only by a run that meets a file needing it: its module costs every process
// that loads it, and a card of JPEGs and videos never needs it.

#include <gtest/gtest.h>

#include "cli_driver.h"

namespace tavio::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// What the dynamic loader reports opening during a planning run over the card.
std::string LoaderReport(const CliWorld& world, const std::string& tag) {
    world.WriteSettings({{"m_extensions", "JPG,NEF"}});
    const SpawnOptions options = world.Options(tag, {{"LD_DEBUG", "files"}});
    const auto exit = RunToEnd(TAVIO_CLI,
                               {"-autodetect", "off", "-indir", world.Folder("card/DCIM"),
                                "-outdir", world.Folder("out"), "--plan"},
                               options, 60s);
    EXPECT_TRUE(exit && exit->exited) << ReadTextFile(options.error_path);
    return ReadTextFile(options.error_path);
}

TEST(LibraryLoading, LibexivIsLoadedOnlyForAFileThatNeedsIt) {
    CliWorld world;
    if (!MakeSampleCard(world.Path("card"))) GTEST_SKIP() << "sample-card tool not built";
    const std::string jpegs = LoaderReport(world, "jpegs");
    ASSERT_NE(jpegs.find("libjpeg"), std::string::npos) << "the loader reported nothing";
    EXPECT_EQ(jpegs.find("tavio_exiv2"), std::string::npos);
    EXPECT_EQ(jpegs.find("libexiv2"), std::string::npos);

    // A RAW file without a date of its own walk is handed to libexiv2.
    const fs::path raw = world.Path("card/DCIM/100TAVIO/IMG_0099.NEF");
    ASSERT_TRUE(WriteTextFile(raw, std::string("II*\0\x08\0\0\0\0\0", 10)));
    const std::string with_raw = LoaderReport(world, "raw");
    EXPECT_NE(with_raw.find("tavio_exiv2.so"), std::string::npos);
    EXPECT_NE(with_raw.find("libexiv2"), std::string::npos);
}

}  // namespace
}  // namespace tavio::test
