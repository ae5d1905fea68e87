// tavio-cli end to end with a hostile card: EXIF texts and file names that try to leave the
// output tree or to drive the terminal.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "cli_driver.h"
#include "support/files.h"

namespace tavio::test {
namespace {

namespace fs = std::filesystem;

// Overwrites the first zero-terminated `text` in the file with `replacement`, padded with zero
// bytes: the EXIF entry keeps its count, and its text now ends earlier.
bool PatchText(const fs::path& file, const std::string& text, const std::string& replacement) {
    std::string bytes = ReadTextFile(file);
    const std::string needle = text + '\0';
    const std::size_t at = bytes.find(needle);
    if (at == std::string::npos || replacement.size() > text.size()) return false;
    std::string padded = replacement;
    padded.resize(text.size(), '\0');
    bytes.replace(at, padded.size(), padded);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    return true;
}

class HostileNamesTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!MakeSampleCard(world.Path("card"), 2, 0)) GTEST_SKIP() << "sample-card tool not built";
        dcim = world.Path("card/DCIM/100TAVIO");
    }
    CliWorld world;
    fs::path dcim;
};

TEST_F(HostileNamesTest, AMakeOrModelOfDotDotStaysInsideTheOutputTree) {
    // Photo 1 says it was made by ".." with the model "..".
    ASSERT_TRUE(PatchText(dcim / "IMG_0001.JPG", "Canon", ".."));
    ASSERT_TRUE(PatchText(dcim / "IMG_0001.JPG", "Canon EOS 80D", ".."));
    const auto r = world.Run({"-autodetect", "off", "-indir", world.Folder("card/DCIM"), "-outdir",
                              world.Folder("a/b/out") + "%k/%l/", "-deleteorg", "on"});
    EXPECT_EQ(r.code, 0) << r.out << r.err;
    EXPECT_EQ(FilesBelow(world.Path("a")),
              (std::vector<std::string>{"b/out/NIKON/NIKON D750/230214_123503.JPG",
                                        "b/out/_/_/230214_123456.JPG"}));
    EXPECT_TRUE(FilesBelow(world.Path("card")).empty());  // both copied, so both deleted
}

TEST_F(HostileNamesTest, NamesWithControlCharactersAreShownEscaped) {
    const std::string hostile = "IMG\x1b[31m\t2\n\\.JPG";
    fs::rename(dcim / "IMG_0002.JPG", dcim / hostile);
    const std::vector<std::string> args = {
        "-autodetect",       "off",      "-indir", world.Folder("card/DCIM"), "-outdir",
        world.Folder("out"), "-outfile", "%o"};
    const std::string dir = dcim.string() + "/";
    const std::string out = world.Folder("out");

    // The plan: one line a file, tab-separated fields, the name escaped.
    std::vector<std::string> plan_args = args;
    plan_args.push_back("--plan");
    const auto plan = world.Run(plan_args);
    EXPECT_EQ(plan.code, 0) << plan.err;
    // Both files may carry the same time, so their order is not part of what is checked.
    std::vector<std::string> lines;
    for (size_t at = 0, end; (end = plan.out.find('\n', at)) != std::string::npos; at = end + 1)
        lines.push_back(plan.out.substr(at, end - at));
    std::sort(lines.begin(), lines.end());
    EXPECT_EQ(lines,
              (std::vector<std::string>{
                  dir + "\tIMG\\x1b[31m\\t2\\n\\\\.JPG\t" + out + "\tIMG_[31m_2_\\\\.JPG\tcopy",
                  dir + "\tIMG_0001.JPG\t" + out + "\tIMG_0001.JPG\tcopy"}));
    EXPECT_TRUE(!plan.out.empty() && plan.out.back() == '\n');

    // The job: the copy's name holds no control character, and none reaches the terminal.
    const auto r = world.Run(args);
    EXPECT_EQ(r.code, 0) << r.out << r.err;
    EXPECT_EQ(FilesBelow(world.Path("out")),
              (std::vector<std::string>{"IMG_0001.JPG", "IMG_[31m_2_\\.JPG"}));
    EXPECT_NE(r.out.find(dir + "IMG\\x1b[31m\\t2\\n\\.JPG -> " + out + "IMG_[31m_2_\\.JPG\n"),
              std::string::npos)
        << r.out;
    for (const std::string& text : {r.out, r.err}) {
        EXPECT_EQ(
            std::count_if(text.begin(), text.end(),
                          [](unsigned char c) { return c != '\n' && (c < 0x20 || c == 0x7F); }),
            0)
            << text;
    }
}

TEST_F(HostileNamesTest, ATargetWithALineBreakIsLeftOutOfTheExportAndReported) {
    world.WriteSettings(
        {{"m_CHECK_LUMEX_SUPPORT", "1"}, {"m_EDIT_LUMEX_DIR", world.root().string()}});
    const auto r = world.Run({"-autodetect", "off", "-indir", world.Folder("card/DCIM"), "-outdir",
                              world.Folder("out") + "a\nb/"});
    EXPECT_EQ(r.code, 1) << r.out << r.err;  // copied, but the export is incomplete
    EXPECT_EQ(FilesBelow(world.Path("out")),
              (std::vector<std::string>{"a\nb/230214_123456.JPG", "a\nb/230214_123503.JPG"}));
    // Each such line would have read back as two paths of files that do not exist.
    EXPECT_EQ(ReadTextFile(world.Path("lumex_exp_tavio.dat")), "LUMEXEXPORT_001\r\n");
    EXPECT_NE(r.err.find(" -> " + world.Folder("out") +
                         "a\\nb/230214_123456.JPG: a name with a line break cannot be exported\n"),
              std::string::npos)
        << r.err;
}

}  // namespace
}  // namespace tavio::test
