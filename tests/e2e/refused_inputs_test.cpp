// tavio-cli refuses folders and patterns that would put copies where the user did not mean
// (above the output folder, below the current one), before it touches a file; and it leaves
// settings longer than any path at their defaults.

#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "cli_driver.h"

namespace tavio::test {
namespace {

namespace fs = std::filesystem;

class RefusedInputsCli : public ::testing::Test {
protected:
    void SetUp() override {
        card = world.Path("card");
        if (!MakeSampleCard(card)) GTEST_SKIP() << "sample-card tool not built";
        originals = FilesBelow(card);
    }
    // The entries of the world that a job could have written: all but the settings folder, the
    // card, the runtime folder and tavio-cli's captured output.
    std::vector<std::string> Written() const {
        std::vector<std::string> written;
        for (const std::string& name : FilesBelow(world.root()))
            if (!name.starts_with("config/") && !name.starts_with("card/") &&
                !name.starts_with("run-") && !name.starts_with("run/"))
                written.push_back(name);
        return written;
    }

    CliWorld world;
    fs::path card;
    std::vector<std::string> originals;
};

TEST_F(RefusedInputsCli, FoldersAndPatternsThatLeaveTheirFolderAreBadOptions) {
    const std::string out = world.Folder("out/a/b");
    struct Case {
        std::vector<std::string> options;
        std::string message;
    };
    const Case cases[] = {
        {{"-outdir", out, "-outfile", "../../escape_%o"},
         "Illegal Option Error:\n-outfile\n../../escape_%o\na file name pattern cannot hold "
         "\"/\"\n"},
        {{"-outdir", out + "../../"},
         "Illegal Option Error:\n-outdir\n" + out +
             "../../\nno folder of the path may be \".\" "
             "or \"..\"\n"},
        {{"-outdir", out, "-videooutdir", out + "./v/"},
         "Illegal Option Error:\n-videooutdir\n" + out +
             "./v/\nno folder of the path may be "
             "\".\" or \"..\"\n"},
        // A folder is quoted as it was typed, without the "/" its cleaning adds.
        {{"-outdir", "C:\\Photos\\%Y%m\\"},
         "tavio-cli: 出力ディレクトリは / で始まる絶対パスで指定してください: "
         "[C:\\Photos\\%Y%m\\]\n"},
        {{"-outdir", out, "-makethumbnails", "on", "-thumbnailoutdir", "thumbs"},
         "tavio-cli: サムネイル出力ディレクトリは / で始まる絶対パスで指定してください: "
         "[thumbs]\n"},
        {{"-indir", "C:\\Photos\\", "-outdir", out},
         "tavio-cli: 入力元ディレクトリは / で始まる絶対パスで指定してください: "
         "[C:\\Photos\\]\n"},
        {{"-outdir", out + "," + " C:\\Photos\\"},
         "tavio-cli: 出力ディレクトリは / で始まる絶対パスで指定してください: "
         "[C:\\Photos\\]\n"},
        // Option values that mean nothing a job can do.
        {{"-outdir", out, "-accept", "JPG/.."},
         "Illegal Option Error:\n-accept\nJPG/..\nan extension is letters and digits, without "
         "a dot (JPG,TIF)\n"},
        {{"-outdir", out, "-sidecars", std::string(5000, 'X')},
         "Illegal Option Error:\n-sidecars\n" + std::string(64, 'X') +
             "...\nlonger than 4096 bytes (5000)\n"},
        {{"-outdir", out, "-ow_sndigits", "two"},
         "Illegal Option Error:\n-ow_sndigits\ntwo\na whole number from 1 to 9\n"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {
            "-autodetect", "off", "-indir",   world.Folder("card/DCIM"),
            "-deleteorg",  "on",  "-ow_addsn"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const auto r = world.Run(args);
        ASSERT_TRUE(r.finished);
        EXPECT_EQ(r.code, 2) << c.message << r.out << r.err;
        EXPECT_EQ(r.err, c.message);
        EXPECT_EQ(Written(), std::vector<std::string>{}) << c.message;
        EXPECT_EQ(FilesBelow(card), originals) << c.message;
    }
}

// Tavio.ini's folders are refused with a part "." or "..", as their options are: a thumbnail
// folder so made would write above the tree it names.
TEST_F(RefusedInputsCli, FoldersOfTavioIniThatClimbOutAreRefused) {
    const std::string out = world.Folder("out/a/b");
    struct Case {
        std::map<std::string, std::string> keys;
        std::string message;
    };
    const Case cases[] = {
        {{{"b_thumb", "1"}, {"thumbdir", out + "../../thumbs/"}},
         "tavio-cli: サムネイル出力ディレクトリに \".\" や \"..\" は使えません: [" + out +
             "../../thumbs/]\n"},
        {{{"outdir", out + "../o2/"}},
         "tavio-cli: 出力ディレクトリに \".\" や \"..\" は使えません: [" + out + "../o2/]\n"},
    };
    for (const Case& c : cases) {
        world.WriteSettings(c.keys);
        std::vector<std::string> args = {"-autodetect", "off", "-indir", world.Folder("card/DCIM"),
                                         "-deleteorg",  "on"};
        if (!c.keys.contains("outdir")) args.insert(args.end(), {"-outdir", out});
        const auto r = world.Run(args);
        ASSERT_TRUE(r.finished);
        EXPECT_EQ(r.code, 2) << c.message << r.out << r.err;
        EXPECT_EQ(r.err, c.message);
        EXPECT_EQ(Written(), std::vector<std::string>{}) << c.message;
        EXPECT_EQ(FilesBelow(card), originals) << c.message;
    }
}

// An empty sidecar list is what --help says it is, none: the job runs, leaves the XMP beside its
// photo on the card and counts it as uncollected; a list of sidecars collects it.
TEST_F(RefusedInputsCli, AnEmptySidecarListCollectsNone) {
    const fs::path photo = card / originals.front();
    const fs::path xmp = fs::path(photo).replace_extension(".XMP");
    std::ofstream(xmp) << "<x:xmpmeta/>";
    for (const bool none : {true, false}) {
        SCOPED_TRACE(none ? "none" : "XMP");
        const std::string out = world.Folder(none ? "out-none" : "out-xmp");
        const auto r = world.Run({"-autodetect", "off", "-indir", world.Folder("card/DCIM"),
                                  "-outdir", out, "-ow_addsn", "-sidecars", none ? "" : "xmp"});
        ASSERT_TRUE(r.finished);
        EXPECT_EQ(r.code, 0) << r.out << r.err;
        EXPECT_EQ(r.err, "");
        std::size_t sidecars = 0;
        for (const std::string& name : FilesBelow(out))
            if (name.ends_with(".XMP")) ++sidecars;
        EXPECT_EQ(sidecars, none ? 0u : 1u);
        EXPECT_EQ(r.out.find("未収集: XMP 1個") != std::string::npos, none) << r.out;
    }
    EXPECT_TRUE(fs::exists(xmp));
}

// A symbolic link on the card, to a file outside it, is no photo of the card: it is neither
// copied nor deleted, and counts as uncollected.
TEST_F(RefusedInputsCli, ALinkOnTheCardToAFileOutsideIsLeftAndCounted) {
    const fs::path secret = world.Path("secret.txt");
    std::ofstream(secret) << "root:x:0:0\n";
    fs::create_symlink(secret, card / "DCIM/100TAVIO/PASSWD.JPG");
    const auto r = world.Run({"-autodetect", "off", "-indir", world.Folder("card/DCIM"), "-outdir",
                              world.Folder("out"), "-ow_addsn", "-deleteorg", "on"});
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.code, 0) << r.out << r.err;
    EXPECT_EQ(FilesBelow(world.Path("out")).size(), originals.size());
    for (const std::string& name : originals)  // the card's own photos were moved
        EXPECT_FALSE(fs::exists(card / name)) << name;
    EXPECT_TRUE(fs::is_symlink(card / "DCIM/100TAVIO/PASSWD.JPG"));
    EXPECT_EQ(ReadTextFile(secret), "root:x:0:0\n");
    EXPECT_NE(r.out.find("未収集: JPG 1個"), std::string::npos) << r.out;
}

TEST_F(RefusedInputsCli, RelativeFoldersOfTavioIniAreRefusedAndTooLongOnesKeepTheirDefaults) {
    world.WriteSettings({{"outdir", "Photos/%Y%m/"}});
    auto r = world.Run({"-autodetect", "off", "-indir", world.Folder("card/DCIM")});
    EXPECT_EQ(r.code, 2) << r.out << r.err;
    EXPECT_EQ(r.err,
              "tavio-cli: 出力ディレクトリは / で始まる絶対パスで指定してください: "
              "[Photos/%Y%m/]\n");
    EXPECT_EQ(Written(), std::vector<std::string>{});

    // A pattern longer than a path is not taken: the default names the copies.
    world.WriteSettings(
        {{"naming", std::string(5000, 'n')}, {"b_nocopy", "0"}, {"b_add_serial", "1"}});
    r = world.Run({"-autodetect", "off", "-indir", world.Folder("card/DCIM"), "-outdir",
                   world.Folder("out")});
    EXPECT_EQ(r.code, 0) << r.out << r.err;
    EXPECT_EQ(r.err,
              "tavio-cli: warning: Tavio.ini: naming is longer than 4096 bytes (5000); its "
              "default is used\n");
    EXPECT_TRUE(fs::exists(world.Path("out/230214_123456.JPG")));
    EXPECT_EQ(FilesBelow(world.Path("out")).size(), 7u);
}

}  // namespace
}  // namespace tavio::test
