// tavio-cli end to end: one run per case on a card made in a temporary folder, and the
// resulting tree, output and exit status compared with what is expected.

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <thread>

#include "cli_driver.h"
#include "imaging/jpeg_structure.h"
#include "imaging/picture.h"

namespace tavio::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class CliTest : public ::testing::Test {
protected:
    void SetUp() override {
        card = world.Path("card");
        if (!MakeSampleCard(card)) GTEST_SKIP() << "sample-card tool not built";
        dcim = card / "DCIM" / "100TAVIO";
    }
    // Manual mode on the card into out/%Y%m/, plus the given options.
    std::vector<std::string> Args(std::vector<std::string> more = {}) const {
        std::vector<std::string> args = {"-autodetect", "off",
                                         "-indir",      world.Folder("card/DCIM"),
                                         "-outdir",     world.Folder("out") + "%Y%m/"};
        args.insert(args.end(), more.begin(), more.end());
        return args;
    }
    fs::path Out(const std::string& name) const { return world.Path("out/202302") / name; }
    // Waits (up to a minute, for a loaded machine) until a started job has printed `text`.
    bool WaitForOutput(const std::string& text) const {
        for (int i = 0; i < 6000; ++i) {
            if (ReadTextFile(world.Path("started-out.txt")).find(text) != std::string::npos)
                return true;
            std::this_thread::sleep_for(10ms);
        }
        return false;
    }

    CliWorld world;
    fs::path card, dcim;
};

TEST_F(CliTest, CopiesTheCardAndPrintsTheSummary) {
    const auto r = world.Run(Args({"-ow_addsn"}));
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.code, 0) << r.out << r.err;
    EXPECT_EQ(FilesBelow(world.Path("out")),
              (std::vector<std::string>{"202302/230214_123456.JPG", "202302/230214_123503.JPG",
                                        "202302/230214_123503_01.JPG", "202302/230214_123510.JPG",
                                        "202302/230214_123517.JPG", "202302/230214_123524.JPG",
                                        "202302/230214_133456.MOV"}));
    // The video goes beside the photos: its own folder is not switched on.
    EXPECT_FALSE(fs::exists(world.Path("home/Videos")));
    EXPECT_EQ(ReadTextFile(Out("230214_123503_01.JPG")), ReadTextFile(dcim / "IMG_0003.JPG"));
    EXPECT_NE(r.out.find("準備しています..."), std::string::npos);
    EXPECT_NE(r.out.find("終了しました\n正常7個 元ファイル削除0個 サムネイル0個 回転0個 エラー0個"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("同名のためシリアル番号付加1個"), std::string::npos);
    EXPECT_NE(r.out.find("[7/7] " + (dcim / "MVI_0001.MOV").string() + " -> "), std::string::npos);
    EXPECT_NE(r.out.find("終了しました("), std::string::npos);
    // Only the four counters went into the settings file.
    const std::string ini = ReadTextFile(world.SettingsFile());
    EXPECT_EQ(ini.find("[ProgramData]\nm_counter_byday=2\nm_counter_odd=7\nm_counter_exec=1\n"
                       "m_last_exec="),
              0u)
        << ini;
    EXPECT_EQ(ini.find("outdir"), std::string::npos);
}

TEST_F(CliTest, NamesRealCameraFilesByTheirShootingTimeAndModel) {
    const fs::path fixtures = fs::path(TAVIO_FIXTURES_DIR) / "cameras";
    if (!fs::exists(fixtures)) FAIL() << "camera fixtures absent: " << fixtures;
    const std::pair<const char*, const char*> cases[] = {
        {"Canon_PowerShot_G2_3.jpg", "20030109_191203_Canon PowerShot G2.jpg"},
        {"Casio_QV-3000EX.jpg", "20010314_084651_QV-3000EX.jpg"},
        {"Nikon_E775.jpg", "20040629_152933_E775.jpg"},
        {"Minolta_DiMAGE_X.jpg", "20020907_113311_DiMAGE X.jpg"},
        {"npm-exif__test1.jpg", "20130206_160003_iPhone 4S.jpg"},
        {"Sony_D700.jpg", "19981201_142236_DSC-D700.jpg"},
    };
    const fs::path real = world.Path("real/DCIM/100CAMS");
    fs::create_directories(real);
    for (const auto& c : cases)
        fs::copy_file(fixtures / c.first, real / c.first);
    const auto r = world.Run({"-autodetect", "off", "-indir", world.Folder("real/DCIM"), "-outdir",
                              world.Folder("named"), "-outfile", "%Y%m%d_%H%M%S_%l"});
    EXPECT_EQ(r.code, 0) << r.out << r.err;
    for (const auto& c : cases) {
        EXPECT_EQ(ReadTextFile(world.Path("named") / c.second), ReadTextFile(fixtures / c.first))
            << c.second;
    }
}

// A RAW shooter whose picture list holds JPG alone learns that the RAW files stayed behind.
TEST_F(CliTest, SummaryCountsTheFilesNoListCollects) {
    auto r = world.Run(Args());
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out.find("未収集"), std::string::npos) << r.out;
    for (const char* name : {"IMG_0001.CR2", "IMG_0002.CR2", "DSC_0003.NEF"})
        ASSERT_TRUE(WriteTextFile(dcim / name, "raw"));
    r = world.Run(Args({"-outdir", world.Folder("again")}));
    EXPECT_EQ(r.code, 0);
    EXPECT_NE(r.out.find("スキップ1個\n未収集: CR2 2個, NEF 1個"), std::string::npos) << r.out;
}

// A card that holds each photo twice (a folder copied on the card): four copies are four, the
// repeats are skips of their own kind, and no thumbnail fails for a photo of the job.
TEST_F(CliTest, ACardHoldingEachPhotoTwiceCountsEachCopyOnce) {
    const fs::path twice = world.Path("twice");
    ASSERT_TRUE(MakeSampleCard(twice, 4, 0));
    fs::copy(twice / "DCIM/100TAVIO", twice / "DCIM/101A");
    const auto r = world.Run({"-autodetect", "off", "-indir", world.Folder("twice/DCIM"), "-outdir",
                              world.Folder("twice-out"), "-rotatebyexif", "on", "-makethumbnails",
                              "on", "-thumbnailoutdir", world.Folder("twice-thumbs"), "-smartcopy",
                              "on", "-ow_addsn"});
    EXPECT_EQ(r.code, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("終了しました\n正常4個 元ファイル削除0個 サムネイル4個 回転1個 エラー0個"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("\nスキップ4個\nスキップのうち重複4個"), std::string::npos) << r.out;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(FilesBelow(world.Path("twice-out")).size(), 4u);
    EXPECT_EQ(FilesBelow(world.Path("twice-thumbs")).size(), 4u);
}

TEST_F(CliTest, EachClashModeAndSmartCopy) {
    // Do not copy (the default): the second shot of the same second is skipped.
    auto r = world.Run(Args());
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(ReadTextFile(Out("230214_123503.JPG")), ReadTextFile(dcim / "IMG_0002.JPG"));
    EXPECT_FALSE(fs::exists(Out("230214_123503_01.JPG")));
    EXPECT_NE(r.out.find("スキップ1個"), std::string::npos) << r.out;

    // Overwrite (chosen in Tavio.ini: no option selects it): the later shot replaces it.
    world.WriteSettings({{"b_add_serial", "0"}, {"b_nocopy", "0"}, {"b_overwrite", "1"}});
    r = world.Run(Args());
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(ReadTextFile(Out("230214_123503.JPG")), ReadTextFile(dcim / "IMG_0003.JPG"));

    // Serial numbers with smart copy: only the file that differs gets a new name.
    r = world.Run(Args({"-ow_addsn", "-smartcopy", "on"}));
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(ReadTextFile(Out("230214_123503_01.JPG")), ReadTextFile(dcim / "IMG_0002.JPG"));
    EXPECT_EQ(FilesBelow(world.Path("out")).size(), 7u);  // the video among them

    // A rerun finds everything there: nothing copied, every file skipped as imported already.
    r = world.Run(Args({"-ow_addsn", "-smartcopy", "on"}));
    EXPECT_EQ(r.code, 0);
    EXPECT_NE(r.out.find("何もコピーしませんでした 7個の取り込み済みファイルをスキップしました"),
              std::string::npos)
        << r.out;
    EXPECT_EQ(FilesBelow(world.Path("out")).size(), 7u);  // the video among them
}

TEST_F(CliTest, SeveralOutputFoldersVideoFoldersAndDeletion) {
    world.WriteSettings({{"video_dir", world.Folder("clips") + "%Y/," + world.Folder("clips2")},
                         {"b_video_dir", "1"}});
    const auto r = world.Run({"-autodetect", "off", "-indir", world.Folder("card/DCIM"), "-outdir",
                              world.Folder("a") + "%Y%m/," + world.Folder("b"), "-ow_addsn",
                              "-deleteorg", "on"});
    EXPECT_EQ(r.code, 0) << r.out << r.err;
    EXPECT_EQ(FilesBelow(world.Path("a")).size(), 6u);
    EXPECT_EQ(FilesBelow(world.Path("b")).size(), 6u);
    EXPECT_TRUE(fs::exists(world.Path("b/230214_123503_01.JPG")));
    EXPECT_TRUE(fs::exists(world.Path("clips/2023/230214_133456.MOV")));
    EXPECT_TRUE(fs::exists(world.Path("clips2/230214_133456.MOV")));
    EXPECT_TRUE(FilesBelow(card).empty());
    EXPECT_NE(r.out.find("元ファイル削除7個"), std::string::npos);
}

TEST_F(CliTest, ThumbnailsRotationAndTheExportFile) {
    world.WriteSettings(
        {{"m_CHECK_LUMEX_SUPPORT", "1"}, {"m_EDIT_LUMEX_DIR", world.root().string()}});
    const auto r =
        world.Run(Args({"-ow_addsn", "-makethumbnails", "on", "-thumbnailoutdir",
                        world.Folder("thumbs"), "-thumbnailwidth", "64", "-rotatebyexif", "on"}));
    EXPECT_EQ(r.code, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("サムネイル6個 回転1個"), std::string::npos) << r.out;
    Picture thumb;
    ASSERT_TRUE(thumb.Load(world.Path("thumbs/230214_123456.JPG").string()));
    EXPECT_EQ(thumb.GetWidth(), 64);
    EXPECT_EQ(thumb.GetHeight(), 48);
    // Photo 4 (orientation 6) is turned upright: 192 x 256 instead of 256 x 192.
    Picture turned;
    ASSERT_TRUE(turned.Load(Out("230214_123510.JPG").string()));
    EXPECT_EQ(turned.GetWidth(), 192);
    EXPECT_EQ(turned.GetHeight(), 256);
    const std::string exported = ReadTextFile(world.Path("lumex_exp_tavio.dat"));
    EXPECT_EQ(exported.rfind("LUMEXEXPORT_001\r\n" + Out("230214_123456.JPG").string() + "\r\n", 0),
              0u)
        << exported;
    EXPECT_NE(exported.find("230214_133456.MOV\r\n"), std::string::npos);
}

// --plan takes the clash decision the job takes, against the output as it stands and the plan's
// earlier files: the names with their serial numbers, the skips and why, each further folder.
TEST_F(CliTest, PlanShowsWhatTheJobWillDoAndCopiesNothing) {
    const std::string dir = dcim.string() + "/";
    const std::string out = world.Folder("out") + "202302/";
    const std::string second = world.Folder("second");
    fs::create_directories(Out(""));
    fs::copy_file(dcim / "IMG_0001.JPG", Out("230214_123456.JPG"));  // imported before
    std::ofstream(Out("230214_123510.JPG")) << "another photo";
    const auto line = [&](const char* source, const char* name, const std::string& what) {
        return dir + "\t" + source + "\t" + out + "\t" + name + "\t" + what + "\t" + second + "\n";
    };
    const std::string imported = "skip: imported already (the same content is there)";
    struct Case {
        const char* what;
        std::map<std::string, std::string> settings;
        std::vector<std::string> args;
        std::string third, fourth;    // the lines of IMG_0003 and IMG_0004
        std::string second = "copy";  // what IMG_0002 comes to
    } cases[] = {
        {"do not copy",
         {},
         {"-ow_nocopy"},
         line("IMG_0003.JPG", "230214_123503.JPG",
              "skip: an earlier file of this plan takes the name"),
         line("IMG_0004.JPG", "230214_123510.JPG", "skip: a file of that name is there")},
        {"serial",
         {},
         {"-ow_addsn"},
         line("IMG_0003.JPG", "230214_123503_01.JPG", "copy with a serial number"),
         line("IMG_0004.JPG", "230214_123510_01.JPG", "copy with a serial number")},
        {"overwrite",
         {{"b_add_serial", "0"}, {"b_nocopy", "0"}, {"b_overwrite", "1"}},
         {},
         line("IMG_0003.JPG", "230214_123503.JPG", "replace the file there"),
         line("IMG_0004.JPG", "230214_123510.JPG", "replace the file there"),
         // Replaced by the next file of the plan, as the job tells it.
         "copy, then replaced by a later file of this plan with the same name (" + dir +
             "IMG_0003.JPG); the original stays"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        world.WriteSettings(c.settings);
        std::vector<std::string> args = {"-autodetect", "off",
                                         "-indir",      world.Folder("card/DCIM"),
                                         "-outdir",     world.Folder("out") + "%Y%m/," + second,
                                         "--plan"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const auto r = world.Run(args);
        EXPECT_EQ(r.code, 0) << r.err;
        const std::string expected = line("IMG_0001.JPG", "230214_123456.JPG", imported) +
                                     line("IMG_0002.JPG", "230214_123503.JPG", c.second) + c.third +
                                     c.fourth;
        EXPECT_EQ(r.out.substr(0, expected.size()), expected);
        EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 7);
        EXPECT_EQ(FilesBelow(world.Path("out")).size(), 2u);  // nothing copied
        EXPECT_FALSE(fs::exists(second));
    }

    // The job then does what the plan said: each copy under the name planned for it.
    const auto plan = world.Run(Args({"-ow_addsn", "--plan"}));
    ASSERT_EQ(world.Run(Args({"-ow_addsn"})).code, 0);
    for (size_t at = 0, end; (end = plan.out.find('\n', at)) != std::string::npos; at = end + 1) {
        std::vector<std::string> fields;
        std::stringstream row(plan.out.substr(at, end - at));
        for (std::string field; std::getline(row, field, '\t');)
            fields.push_back(field);
        ASSERT_GE(fields.size(), 5u);
        EXPECT_EQ(ReadTextFile(fs::path(fields[2]) / fields[3]),
                  ReadTextFile(fs::path(fields[0]) / fields[1]))
            << fields[3];
    }
    // With -skipimported the plan asks the import history as the job does: all seven are known.
    const auto known = world.Run(Args({"-ow_addsn", "-skipimported", "on", "--plan"}));
    EXPECT_EQ(known.code, 0) << known.err;
    std::size_t skipped = 0;
    for (size_t at = known.out.find("\tskip: imported before ("); at != std::string::npos;
         at = known.out.find("\tskip: imported before (", at + 1))
        ++skipped;
    EXPECT_EQ(skipped, 7u) << known.out;
}

// A name longer than the target's file system holds: the plan says the copy will fail and why,
// and the job fails it with the same words, before it writes anything.
TEST_F(CliTest, PlanSaysANameTooLongForTheFileSystemFails) {
    const std::string pattern = "%y%m%d_%H%M%S_" + std::string(250, 'x');
    const auto args = [&](std::vector<std::string> more) {
        std::vector<std::string> all = Args({"-outfile", pattern, "-ow_addsn"});
        all.insert(all.end(), more.begin(), more.end());
        return all;
    };
    const auto plan = world.Run(args({"--plan"}));
    EXPECT_EQ(plan.code, 0) << plan.err;
    const std::string why =
        "its name is 268 bytes long; the file system there holds names of at most 255 bytes";
    EXPECT_NE(plan.out.find("IMG_0001.JPG\t" + Out("").string() + "\t230214_123456_" +
                            std::string(250, 'x') + ".JPG\tfail: " + why + "\n"),
              std::string::npos)
        << plan.out;
    EXPECT_EQ(std::count(plan.out.begin(), plan.out.end(), '\n'), 7) << plan.out;
    EXPECT_EQ(plan.out.find("\tcopy"), std::string::npos) << plan.out;

    const auto job = world.Run(args({}));
    EXPECT_EQ(job.code, 1);
    EXPECT_NE(job.err.find("copy failed: " + (dcim / "IMG_0001.JPG").string() + " -> "),
              std::string::npos)
        << job.err;
    EXPECT_NE(job.err.find(": " + why + "\n"), std::string::npos) << job.err;
    EXPECT_NE(job.out.find("正常0個 元ファイル削除0個 サムネイル0個 回転0個 エラー7個"),
              std::string::npos)
        << job.out;
    EXPECT_TRUE(FilesBelow(world.Path("out")).empty());
}

TEST_F(CliTest, BadOptionsShowTheirTextAndExitWithTwo) {
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"-confirm", "yes"}, "Illegal Option Error:\n-confirm\nyes\n"},
        {{"-AUTOQUIT"}, "Illegal Option Error:\n-autoquit\n\n"},
        {{"-deleteorg", "maybe"}, "Illegal Option Error:\n-deleteorg\nmaybe\n"},
        {{"-outdir"}, "Illegal Option Error:\n-outdir\n\n"},
        {{"-indir", ""}, "Illegal Option Error:\n-indir\n\n"},
        {{"-thumbnailwidth"}, "Illegal Option Error:\n-thumbnailwidth\n\n"},
        {{"-ow_snchar"}, "Illegal Option Error:\n-ow_snchar\n\n"},
        {{"-bogus"}, "Unknown option : -bogus"},
        {{"F:\\DCIM"}, "Unknown option : f:\\dcim"},
        // --help and --version count only as the first argument; before them, options are
        // checked in order.
        {{"-confirm", "yes", "--help"}, "Illegal Option Error:\n-confirm\nyes\n"},
        {{"-ow_addsn", "--version"}, "Unknown option : --version"},
    };
    for (const auto& [args, text] : cases) {
        const auto r = world.Run(args);
        EXPECT_EQ(r.code, 2) << text;
        EXPECT_EQ(r.out.find("Usage:"), std::string::npos) << text;
        EXPECT_NE(r.err.find(text), std::string::npos) << r.err;
    }
    EXPECT_FALSE(fs::exists(world.Path("out")));
}

TEST_F(CliTest, RefusedStartsHelpAndVersion) {
    // Automatic mode without any card: text 127.
    auto r = world.Run({"-autodetect", "on"});
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("メモリカードが一枚もマウントされていません"), std::string::npos) << r.err;
    // Asking for confirmation without a terminal.
    r = world.Run(Args({"-confirm", "on"}));
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("terminal"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(world.Path("out")));
    r = world.Run({"--help"});
    EXPECT_EQ(r.code, 0);
    EXPECT_NE(r.out.find("Usage: tavio-cli"), std::string::npos);
    r = world.Run({"--version"});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out.rfind("tavio-cli ", 0), 0u);
}

TEST_F(CliTest, OnlyOneInstanceRuns) {
    // A slow job holds the lock while a second start is refused.
    SpawnedProcess first;
    ASSERT_TRUE(
        world.StartHooked(first, Args({"-ow_addsn"}), {{"TAVIO_TEST_FILE_DELAY_MS", "1000"}}));
    // The first prints its first line only once it holds the lock.
    ASSERT_TRUE(WaitForOutput("準備しています..."));
    const auto second = world.Run(Args());
    EXPECT_EQ(second.code, 2);
    EXPECT_NE(second.err.find("すでに Tavio は起動しています"), std::string::npos) << second.err;
    first.Kill();
    first.WaitFor(10s);
}

// Ctrl-C, SIGTERM and a closed terminal (SIGHUP) all cancel like the Cancel button.
TEST_F(CliTest, SignalsCancelLikeTheCancelButton) {
    world.WriteSettings(
        {{"m_CHECK_LUMEX_SUPPORT", "1"}, {"m_EDIT_LUMEX_DIR", world.root().string()}});
    for (const int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal_number);
        fs::remove_all(world.Path("out"));
        fs::remove(world.Path("lumex_exp_tavio.dat"));
        SpawnedProcess job;
        ASSERT_TRUE(
            world.StartHooked(job, Args({"-ow_addsn"}), {{"TAVIO_TEST_FILE_DELAY_MS", "200"}}));
        // Wait until the second file is under way, then send the signal.
        const fs::path out = world.Path("started-out.txt");
        ASSERT_TRUE(WaitForOutput("[2/7]"));
        ASSERT_TRUE(job.SignalGroup(signal_number));
        const auto exit = job.WaitFor(30s);
        ASSERT_TRUE(exit);
        EXPECT_TRUE(exit->exited);
        EXPECT_EQ(exit->code, 130);
        const std::string text = ReadTextFile(out);
        EXPECT_NE(text.find("中止します..."), std::string::npos) << text;
        EXPECT_NE(text.find("中止しました"), std::string::npos);
        // What was done up to the cancel; the file in progress was finished, not abandoned.
        EXPECT_NE(text.find("終了しました\n正常", text.find("中止しました")), std::string::npos)
            << text;
        EXPECT_NE(text.find("エラー0個", text.find("中止しました")), std::string::npos) << text;
        const auto copied = FilesBelow(world.Path("out"));
        EXPECT_GE(copied.size(), 1u);
        EXPECT_LT(copied.size(), 6u);
        // Whatever was copied is complete and exported.
        const std::string exported = ReadTextFile(world.Path("lumex_exp_tavio.dat"));
        for (const std::string& name : copied) {
            EXPECT_EQ(name.find(".tavio-tmp"), std::string::npos);
            EXPECT_NE(exported.find(name.substr(name.find('/') + 1)), std::string::npos) << name;
        }
    }
}

// `tavio-cli ... | head -n 1`: the reader goes away at once, the job goes on to its end.
TEST_F(CliTest, ABrokenOutputPipeDoesNotStopTheJob) {
    std::string command = std::string("'") + TAVIO_CLI + "'";
    for (const std::string& arg : Args({"-ow_addsn"}))
        command += " '" + arg + "'";
    command += " | head -n 1";
    SpawnOptions options = world.Options("piped");
    const auto exit = RunToEnd("/bin/sh", {"-c", command}, options, 120s);
    ASSERT_TRUE(exit);
    EXPECT_EQ(FilesBelow(world.Path("out")).size(), 7u);
}

TEST_F(CliTest, AFullTargetFailsTheBigFilesAndKeepsTheirOriginals) {
    // Every copy's writes fail with ENOSPC after 200 kB: the photos fit, the video does not.
    SpawnedProcess job;
    ASSERT_TRUE(world.StartHooked(job, Args({"-ow_addsn", "-deleteorg", "on"}),
                                  {{"TAVIO_TEST_WRITE_FAULT", "200000:28"}}));
    const auto exit = job.WaitFor(60s);
    ASSERT_TRUE(exit);
    EXPECT_EQ(exit->code, 1);
    const std::string text = ReadTextFile(world.Path("started-out.txt"));
    EXPECT_NE(text.find("正常6個 元ファイル削除6個 サムネイル0個 回転0個 エラー1個"),
              std::string::npos)
        << text;
    EXPECT_EQ(FilesBelow(card), (std::vector<std::string>{"DCIM/100TAVIO/MVI_0001.MOV"}));
    EXPECT_EQ(FilesBelow(world.Path("out")).size(), 6u);  // no partial file anywhere
    // The failure is named on the error stream, with the system's reason, and counted.
    const std::string err = ReadTextFile(world.Path("started-err.txt"));
    EXPECT_NE(err.find("tavio-cli: copy failed: " + (dcim / "MVI_0001.MOV").string() + " -> " +
                       world.Folder("out") +
                       "202302/230214_133456.MOV: copying the data: No space left on device\n"),
              std::string::npos)
        << err;
    EXPECT_NE(err.find("tavio-cli: 1 failure (listed above)\n"), std::string::npos) << err;
}

TEST_F(CliTest, AThumbnailNeverReplacesACopyOrAnOriginal) {
    std::multiset<std::string> originals;
    for (const auto& name : FilesBelow(dcim))
        originals.insert(ReadTextFile(dcim / name));
    // Thumbnails planned under the very names of the copies, originals deleted.
    const auto r = world.Run({"-autodetect", "off", "-indir", world.Folder("card/DCIM"), "-outdir",
                              world.Folder("out"), "-thumbnailoutdir", world.Folder("out"),
                              "-makethumbnails", "on", "-deleteorg", "on"});
    EXPECT_EQ(r.code, 1) << r.out << r.err;
    EXPECT_NE(r.out.find("サムネイル0個"), std::string::npos) << r.out;
    // Every photo is whole on the card or at its target.
    std::multiset<std::string> present;
    for (const fs::path& folder : {card, world.Path("out")})
        for (const auto& name : FilesBelow(folder))
            present.insert(ReadTextFile(folder / name));
    EXPECT_EQ(present, originals);
    const std::string skipped = "tavio-cli: thumbnail not written: " + dcim.string();
    size_t lines = 0;
    for (size_t at = r.err.find(skipped); at != std::string::npos; at = r.err.find(skipped, at + 1))
        ++lines;
    EXPECT_EQ(lines, 5u) << r.err;  // the five photos copied (one clashed and was skipped)
}

TEST_F(CliTest, AFurtherOutputFolderNeverReplacesADifferentPhoto) {
    fs::create_directories(world.Path("b"));
    std::ofstream(world.Path("b/230214_123456.JPG")) << "another photo, taken elsewhere";
    fs::copy_file(dcim / "IMG_0002.JPG", world.Path("b/230214_123503.JPG"));
    const auto r =
        world.Run({"-autodetect", "off", "-indir", world.Folder("card/DCIM"), "-outdir",
                   world.Folder("a") + "," + world.Folder("b"), "-ow_addsn", "-deleteorg", "on"});
    EXPECT_EQ(r.code, 1) << r.out << r.err;
    EXPECT_EQ(ReadTextFile(world.Path("b/230214_123456.JPG")), "another photo, taken elsewhere");
    EXPECT_NE(r.err.find("tavio-cli: further copy failed: " + (dcim / "IMG_0001.JPG").string() +
                         " -> " + world.Folder("b") +
                         "230214_123456.JPG: another file of different content is there; it "
                         "was kept\n"),
              std::string::npos)
        << r.err;
    // That photo failed and stays on the card; the one already there alike counts as done.
    EXPECT_EQ(FilesBelow(card), std::vector<std::string>{"DCIM/100TAVIO/IMG_0001.JPG"});
    EXPECT_NE(r.out.find("正常6個 元ファイル削除6個 サムネイル0個 回転0個 エラー1個"),
              std::string::npos)
        << r.out;
}

// A job deleting originals, killed at random moments: every photo stays on the card or lies
// complete at its target, and a rerun with smart copy finishes without duplicates.
TEST_F(CliTest, SurvivesBeingKilledAtAnyMoment) {
    std::map<std::string, std::string> originals;  // content -> name
    for (const auto& name : FilesBelow(dcim))
        originals[ReadTextFile(dcim / name)] = name;
    const auto args = Args({"-ow_addsn", "-smartcopy", "on", "-deleteorg", "on"});
    std::mt19937 random(20261215);
    for (int round = 0; round < 8; ++round) {
        SpawnedProcess job;
        ASSERT_TRUE(world.StartHooked(job, args, {{"TAVIO_TEST_FILE_DELAY_MS", "20"}}));
        std::this_thread::sleep_for(std::chrono::milliseconds(random() % 160));
        job.Kill();
        job.WaitFor(10s);
        // Every photo is somewhere whole.
        std::multiset<std::string> present;
        for (const auto& name : FilesBelow(card))
            present.insert(ReadTextFile(card / name));
        for (const fs::path& folder : {world.Path("out"), world.Path("home/Videos")})
            for (const auto& name : FilesBelow(folder))
                if (name.find(".tavio-tmp") == std::string::npos)
                    present.insert(ReadTextFile(folder / name));
        for (const auto& [content, name] : originals)
            EXPECT_GE(present.count(content), 1u) << name << " lost in round " << round;
    }
    const auto r = world.Run(args);
    EXPECT_EQ(r.code, 0) << r.out << r.err;
    std::multiset<std::string> imported;
    for (const fs::path& folder : {world.Path("out"), world.Path("home/Videos")})
        for (const auto& name : FilesBelow(folder))
            if (name.find(".tavio-tmp") == std::string::npos)
                imported.insert(ReadTextFile(folder / name));
    for (const auto& [content, name] : originals)
        EXPECT_EQ(imported.count(content), 1u) << name;
    EXPECT_EQ(imported.size(), originals.size());
    // The rerun removed what the killed jobs left in the folders it wrote to.
    for (const fs::path& folder : {world.Path("out"), world.Path("home/Videos")})
        for (const auto& name : FilesBelow(folder))
            EXPECT_EQ(name.find(".tavio-tmp"), std::string::npos) << name;
}

// Settings that look like a slip are named on stderr; the job does what they say all the same.
TEST_F(CliTest, WarnsAboutSettingsThatLookLikeASlip) {
    std::string seventeen;
    for (int k = 1; k <= 17; ++k)
        seventeen += (k > 1 ? "," : "") + world.Folder("out" + std::to_string(k));
    const std::string overwrite_warning =
        "tavio-cli: warning: 上書き設定は非推奨です。最悪でファイル消失の危険があります。\n";
    struct Case {
        const char* what;
        std::map<std::string, std::string> settings;
        std::vector<std::string> args;
        std::string warning;  // empty: no warning at all
    } cases[] = {
        {"seventeen output folders",
         {},
         {"-outdir", seventeen, "--plan"},
         "tavio-cli: warning: only the first 16 output folders are used; ignored: " +
             world.Folder("out17") + "\n"},
        {"overwrite with deletion",
         {{"b_add_serial", "0"}, {"b_nocopy", "0"}, {"b_overwrite", "1"}},
         {"-deleteorg", "on", "--plan"},
         overwrite_warning},
        {"a serial number with deletion", {}, {"-ow_addsn", "-deleteorg", "on", "--plan"}, ""},
        {"overwrite without deletion",
         {{"b_add_serial", "0"}, {"b_nocopy", "0"}, {"b_overwrite", "1"}},
         {"--plan"},
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        world.WriteSettings(c.settings);
        const auto r = world.Run(Args(c.args));
        EXPECT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 7) << r.out;  // the plan as ever
        if (c.warning.empty())
            EXPECT_EQ(r.err.find("warning"), std::string::npos) << r.err;
        else
            EXPECT_NE(r.err.find(c.warning), std::string::npos) << r.err;
    }
    // Overwriting and deleting as asked: the originals go.
    const auto r = world.Run(Args({"-deleteorg", "on"}));
    EXPECT_NE(r.err.find(overwrite_warning), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("tavio-cli: -deleteorg stays on for this run.\n"), std::string::npos);
    EXPECT_LE(FilesBelow(card).size(), 1u);
    // A source folder that does not exist is the job's own failure, named once.
    const auto missing = world.Run(
        {"-autodetect", "off", "-indir", world.Folder("nowhere"), "-outdir", world.Folder("out")});
    EXPECT_EQ(missing.code, 1);
    const std::string line = "tavio-cli: source folder missing: " + world.Folder("nowhere");
    EXPECT_NE(missing.err.find(line), std::string::npos) << missing.err;
    EXPECT_EQ(missing.err.find(line), missing.err.rfind(line)) << missing.err;
}

// The forms in which each photo of the card may survive an interrupted job: as it was (on the
// card or at its target), and for the one the camera held turned (IMG_0004, orientation 6)
// also turned losslessly: jpgrotw's turn of a copy, tagged upright.
class InterruptedJobTest : public CliTest {
protected:
    void SetUp() override {
        CliTest::SetUp();
        if (IsSkipped()) return;
        for (const auto& name : FilesBelow(dcim))
            forms[name].insert(ReadTextFile(dcim / name));
        const fs::path reference = world.Path("reference.JPG");
        fs::copy_file(dcim / "IMG_0004.JPG", reference);
        const auto turned = RunToEnd(Tool(), {"90", reference.string()}, world.Options("reference"),
                                     std::chrono::seconds(60));
        ASSERT_TRUE(turned && turned->exited && turned->code == 0);
        ASSERT_TRUE(WriteFileExifOrientation(reference.string(), 1, nullptr));
        turned_photo = ReadTextFile(reference);
        fs::remove(reference);
        ASSERT_NE(turned_photo, *forms["IMG_0004.JPG"].begin());
        forms["IMG_0004.JPG"].insert(turned_photo);
    }
    static std::string Tool() { return (fs::path(TAVIO_CLI).parent_path() / "jpgrotw").string(); }
    std::vector<std::string> DeletingArgs() const {
        return Args({"-ow_addsn", "-deleteorg", "on", "-rotatebyexif", "on"});
    }
    // Contents of every file on the card and in the output tree; no temporary file anywhere.
    std::multiset<std::string> Present() const {
        std::multiset<std::string> present;
        for (const fs::path& folder : {card, world.Path("out")}) {
            for (const auto& name : FilesBelow(folder)) {
                EXPECT_EQ(name.find(".tavio-tmp"), std::string::npos) << name << " left behind";
                present.insert(ReadTextFile(folder / name));
            }
        }
        return present;
    }
    void ExpectEveryPhotoKept() const {
        const std::multiset<std::string> present = Present();
        for (const auto& [name, accepted] : forms) {
            size_t found = 0;
            for (const std::string& form : accepted)
                found += present.count(form);
            EXPECT_GE(found, 1u) << name << " is neither whole on the card nor at its target";
        }
    }
    // Waits until the started job says that it heard the first signal.
    bool WaitForCancelNotice() const {
        for (int i = 0; i < 6000; ++i) {
            if (ReadTextFile(world.Path("started-err.txt")).find("tavio-cli: cancelling") !=
                std::string::npos)
                return true;
            std::this_thread::sleep_for(10ms);
        }
        return false;
    }
    // Waits until a temporary file of `name` lies in the output folder.
    bool WaitForTemporaryOf(const std::string& name) const {
        for (int i = 0; i < 6000; ++i) {
            for (const auto& file : FilesBelow(world.Path("out")))
                if (file.find("/." + name + ".") != std::string::npos) return true;
            std::this_thread::sleep_for(10ms);
        }
        return false;
    }

    std::map<std::string, std::set<std::string>> forms;  // card name -> accepted contents
    std::string turned_photo;
};

// A second Ctrl-C abandons the file in progress: its temporary file goes, its original stays,
// and the job ends on its cancel path, saying what was done until then.
TEST_F(InterruptedJobTest, ASecondInterruptAbandonsTheFileInProgress) {
    SpawnedProcess job;
    // The video (the last file, 1 MB) takes about 1.3 s on this slow card.
    ASSERT_TRUE(world.StartHooked(job, DeletingArgs(), {{"TAVIO_TEST_SLOW_COPY", "16384:20"}}));
    ASSERT_TRUE(WaitForTemporaryOf("230214_133456.MOV"));
    ASSERT_TRUE(job.Interrupt());
    // Two signals sent at once may arrive as one: the second goes once the first was heard.
    ASSERT_TRUE(WaitForCancelNotice());
    ASSERT_TRUE(job.Interrupt());
    const auto exit = job.WaitFor(30s);
    ASSERT_TRUE(exit);
    EXPECT_TRUE(exit->exited);
    EXPECT_EQ(exit->code, 130);
    EXPECT_FALSE(fs::exists(Out("230214_133456.MOV")));
    EXPECT_EQ(FilesBelow(card), std::vector<std::string>{"DCIM/100TAVIO/MVI_0001.MOV"});
    ExpectEveryPhotoKept();
    const std::string out = ReadTextFile(world.Path("started-out.txt"));
    EXPECT_NE(out.find("中止しました"), std::string::npos) << out;
    EXPECT_NE(out.find("正常6個 元ファイル削除6個 サムネイル0個 回転1個 エラー1個"),
              std::string::npos)
        << out;
    const std::string err = ReadTextFile(world.Path("started-err.txt"));
    EXPECT_NE(err.find("230214_133456.MOV: abandoned half-way"), std::string::npos) << err;
}

// A turn by jpgrotw under way when the signals come is finished before the job ends: the tool
// never receives the terminal's signals, and its original is already deleted.
TEST_F(InterruptedJobTest, ATurnUnderWayIsFinishedLosslesslyBeforeTheJobEnds) {
    // tavio-cli finds jpgrotw beside itself: here a slow one that says when it starts.
    const fs::path program = world.Path("program");
    fs::create_directories(program);
    fs::copy_file(TAVIO_CLI, program / "tavio-cli");
    const fs::path started = world.Path("tool-started");
    std::ofstream(program / "jpgrotw") << "#!/bin/sh\ntouch '" << started.string()
                                       << "'\nsleep 0.5\nexec '" << Tool() << "' \"$@\"\n";
    fs::permissions(program / "jpgrotw", fs::perms::owner_all);
    for (const int second : {SIGINT, SIGHUP}) {
        SCOPED_TRACE(second);
        fs::remove_all(world.Path("out"));
        fs::remove(started);
        fs::remove_all(card);
        ASSERT_TRUE(MakeSampleCard(card));
        SpawnedProcess job;
        ASSERT_TRUE(
            job.Start((program / "tavio-cli").string(), DeletingArgs(), world.Options("started")));
        for (int i = 0; i < 6000 && !fs::exists(started); ++i)
            std::this_thread::sleep_for(10ms);
        ASSERT_TRUE(fs::exists(started));
        ASSERT_TRUE(job.Interrupt());
        ASSERT_TRUE(WaitForCancelNotice());
        ASSERT_TRUE(job.SignalGroup(second));
        const auto exit = job.WaitFor(30s);
        ASSERT_TRUE(exit);
        EXPECT_EQ(exit->code, 130);
        EXPECT_TRUE(ReadTextFile(Out("230214_123510.JPG")) == turned_photo)
            << "photo 4 is not turned as jpgrotw turns it";
        EXPECT_FALSE(fs::exists(dcim / "IMG_0004.JPG"));
        ExpectEveryPhotoKept();
    }
}

// SIGHUP, SIGTERM and second interrupts at random moments of a job that deletes originals and
// turns a photo: every photo survives, whole or turned losslessly, and nothing is left behind.
// The seed is printed; TAVIO_TEST_SEED replays a run.
TEST_F(InterruptedJobTest, EveryPhotoSurvivesSignalsAtRandomMoments) {
    const char* given = std::getenv("TAVIO_TEST_SEED");
    const unsigned seed =
        given ? static_cast<unsigned>(std::strtoul(given, nullptr, 10)) : std::random_device{}();
    std::cout << "seed " << seed << " (TAVIO_TEST_SEED replays it)" << std::endl;
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    const std::vector<std::vector<int>> interruptions = {
        {SIGHUP}, {SIGINT, SIGINT}, {SIGTERM, SIGHUP}, {SIGHUP, SIGINT}};
    for (int round = 0; round < 6; ++round) {
        const auto& signals = interruptions[random() % interruptions.size()];
        const auto first = std::chrono::milliseconds(random() % 500);
        const auto gap = std::chrono::milliseconds(50 + random() % 300);
        SCOPED_TRACE("round " + std::to_string(round) + ": " + std::to_string(signals.size()) +
                     " signal(s), the first " + std::to_string(first.count()) +
                     " ms after the start");
        fs::remove_all(world.Path("out"));
        fs::remove_all(card);
        ASSERT_TRUE(MakeSampleCard(card));
        SpawnedProcess job;
        ASSERT_TRUE(world.StartHooked(job, DeletingArgs(), {{"TAVIO_TEST_SLOW_COPY", "16384:5"}}));
        ASSERT_TRUE(WaitForOutput("準備しています..."));
        std::this_thread::sleep_for(first);
        for (size_t k = 0; k < signals.size(); ++k) {
            if (k > 0) std::this_thread::sleep_for(gap);
            job.SignalGroup(signals[k]);
        }
        const auto exit = job.WaitFor(30s);
        ASSERT_TRUE(exit);
        EXPECT_TRUE(exit->exited);
        // 0 when the job was done before the first signal.
        EXPECT_TRUE(exit->code == 130 || exit->code == 0) << exit->code;
        ExpectEveryPhotoKept();
    }
}

}  // namespace
}  // namespace tavio::test
