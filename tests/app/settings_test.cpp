#include "app/settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/path_text_rules.h"
#include "support/files.h"
#include "support/scoped_environment.h"
#include "support/temp_folder.h"

namespace tavio {
namespace {

namespace fs = std::filesystem;

MachineFolders Folders(std::optional<std::string> current) {
    return {std::move(current), "/home/u", "/home/u/Pictures", "/home/u/Videos"};
}

TEST(Settings, MachineDependentDefaults) {
    struct Case {
        std::optional<std::string> current;
        std::string indir;
    };
    const Case cases[] = {
        {"/home/u/shots", "/home/u/shots/in/"},
        {"/", "/in/"},
        {std::nullopt, "/home/u/pic/in/"},
    };
    for (const auto& c : cases) {
        JobSettings s = DefaultJobSettings(Folders(c.current));
        EXPECT_EQ(s.indir, c.indir);
        EXPECT_EQ(s.outdir, "/home/u/Pictures/%Y%m/");
        EXPECT_EQ(s.thumbdir, "/home/u/Pictures/%Y%m/thumb_out/%Y%m/");
        EXPECT_EQ(s.video_dir, "/home/u/Videos/%Y%m/");
    }
}

// A machine of our own: home, configuration folder and current folder in a temporary tree.
class SettingsMachine : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(m_root / "home/work");
        m_before = fs::current_path();
        fs::current_path(m_root / "home/work");
    }
    void TearDown() override {
        if (!m_before.empty()) fs::current_path(m_before);
    }

    std::string home() const { return m_root / "home"; }

    test::TempFolder m_root;
    test::ScopedEnvironment m_home{"HOME", m_root / "home"};
    test::ScopedEnvironment m_config{"XDG_CONFIG_HOME", std::nullopt};
    test::ScopedEnvironment m_tz{"TZ", "Asia/Tokyo"};
    fs::path m_before;
};

TEST_F(SettingsMachine, FirstStartCreatesTheFolderAndLoadsTheDefaults) {
    const std::string path = PrepareSettingsFile();
    EXPECT_EQ(path, home() + "/.config/zuv/Tavio/Tavio.ini");
    EXPECT_TRUE(fs::is_directory(home() + "/.config/zuv/Tavio"));
    EXPECT_FALSE(fs::exists(path));

    const JobSettings s = LoadSettings(path, DefaultJobSettings(ReadMachineFolders()));
    EXPECT_EQ(s.b_auto_detect, 1);
    EXPECT_EQ(s.b_manual_detect, 0);
    EXPECT_EQ(s.b_nocopy, 1);
    EXPECT_EQ(s.b_add_serial, 0);
    EXPECT_EQ(s.b_eject, 1);
    EXPECT_EQ(s.thumbwidth, 128);
    EXPECT_EQ(s.thumbheight, 128);
    EXPECT_EQ(s.naming, "%y%m%d_%H%M%S");
    EXPECT_EQ(s.thumbnaming, "%y%m%d_%H%M%S");
    EXPECT_EQ(s.indir, fs::canonical(home() + "/work").string() + "/in/");
    EXPECT_EQ(s.outdir, home() + "/Pictures/%Y%m/");
    EXPECT_EQ(s.thumbdir, home() + "/Pictures/%Y%m/thumb_out/%Y%m/");
    EXPECT_EQ(s.video_dir, home() + "/Videos/%Y%m/");
    EXPECT_EQ(s.m_extensions, "JPG");
    EXPECT_EQ(s.m_extensions_video, "AVI,MOV,MPG,MP4,3GP,MTS");
    EXPECT_EQ(s.m_EDIT_LUMEX_DIR, "/opt/Lumex");
    EXPECT_EQ(s.m_detect_time, 1500);
    EXPECT_EQ(LoadWindowSize(path), 0);

    // Nothing saved: the first exit writes the four counters only.
    ASSERT_TRUE(SaveCounters(path, s));
    EXPECT_EQ(test::ReadTextFile(path),
              "[ProgramData]\nm_counter_byday=0\nm_counter_odd=0\nm_counter_exec=0\n"
              "m_last_exec=0\n");
}

TEST_F(SettingsMachine, SettingsFolderFollowsConfigHome) {
    test::ScopedEnvironment config("XDG_CONFIG_HOME", m_root / "cfg");
    EXPECT_EQ(PrepareSettingsFile("Other.ini"), m_root / "cfg/zuv/Tavio/Other.ini");
    EXPECT_TRUE(fs::is_directory(m_root / "cfg/zuv/Tavio"));
}

// The file a first Save of the defaults writes: every key in the designed order, with its
// default.
TEST(Settings, FirstSaveOfTheDefaultsWritesEveryKeyInTheDesignedOrder) {
    test::TempFolder tmp;
    const std::string path = tmp / "Tavio.ini";
    ASSERT_TRUE(SaveSettings(path, DefaultJobSettings(Folders("/home/u/shots"))));
    EXPECT_EQ(test::ReadTextFile(path),
              "[ProgramData]\n"
              "indir=/home/u/shots/in/\n"
              "outdir=/home/u/Pictures/%Y%m/\n"
              "thumbdir=/home/u/Pictures/%Y%m/thumb_out/%Y%m/\n"
              "naming=%y%m%d_%H%M%S\n"
              "thumbnaming=%y%m%d_%H%M%S\n"
              "video_dir=/home/u/Videos/%Y%m/\n"
              "thumbwidth=128\n"
              "thumbheight=128\n"
              "thumbpad=0\n"
              "thumb_method=0\n"
              "b_thumb=0\n"
              "b_deleteok=0\n"
              "b_orientation=0\n"
              "b_eject=1\n"
              "b_autoquit=0\n"
              "b_auto_detect=1\n"
              "b_manual_detect=0\n"
              "b_add_serial=0\n"
              "b_nocopy=1\n"
              "b_overwrite=0\n"
              "b_confirm=0\n"
              "b_video_dir=0\n"
              "m_detect_time=1500\n"
              "m_gl_time=16\n"
              "m_picbar_time=45\n"
              "m_thumb_jpeg_q=90\n"
              "m_jpeg_q=90\n"
              "m_bilinear=1\n"
              "m_serialChar=_\n"
              "m_serialColumn=2\n"
              "m_glPicture=1\n"
              "m_extensions=JPG\n"
              "m_extensions_video=AVI,MOV,MPG,MP4,3GP,MTS\n"
              "m_ex_upper=2\n"
              "m_SMARTREPLACE=0\n"
              "m_CHECK_LUMEX_SUPPORT=0\n"
              "m_EDIT_LUMEX_DIR=/opt/Lumex\n"
              "m_ALWAYSSN=0\n"
              "m_CHECK_OTHERTHANDCIM=0\n"
              "m_counter_byday=0\n"
              "m_counter_odd=0\n"
              "m_counter_exec=0\n"
              "m_last_exec=0\n"
              "b_auto_start=0\n"
              "m_SKIP_IMPORTED=0\n"
              "m_extensions_sidecar=XMP,THM,WAV\n");
    // A record made without the machine has the same constant defaults.
    JobSettings constant = DefaultJobSettings(Folders("/home/u/shots"));
    constant.indir = constant.outdir = constant.thumbdir = constant.video_dir = "";
    EXPECT_EQ(JobSettings(), constant);
}

// A record whose key differs from its default in a way the file must carry (times beyond
// 2^31 are read back unsigned).
JobSettings WithKeyChanged(const SettingsKey& key, int index) {
    JobSettings s = DefaultJobSettings(Folders("/w"));
    struct {
        JobSettings& s;
        int index;
        std::string_view key;
        void operator()(std::string JobSettings::*m) const {
            s.*m = "/変更/" + std::string(key) + "/";
        }
        void operator()(int JobSettings::*m) const { s.*m = -1000 - index; }
        void operator()(std::int64_t JobSettings::*m) const { s.*m = 3000000000 + index; }
    } change{s, index, key.key};
    std::visit(change, key.field);
    return s;
}

TEST(Settings, EveryKeyIsSavedAndLoadedBack) {
    test::TempFolder tmp;
    const JobSettings defaults = DefaultJobSettings(Folders("/w"));
    int index = 0;
    for (const SettingsKey& key : SettingsKeys()) {
        const std::string path = tmp / (std::string(key.key) + ".ini");
        const JobSettings changed = WithKeyChanged(key, index++);
        ASSERT_NE(changed, defaults) << key.key;
        ASSERT_TRUE(SaveSettings(path, changed));
        EXPECT_EQ(LoadSettings(path, defaults), changed) << key.key;
    }
}

// A file written before a key existed (or edited by hand) lacks it: that key takes its default
// and every other value loads as it stands.
TEST(Settings, AFileWithoutAKeyLoadsTheOthersUnchanged) {
    test::TempFolder tmp;
    const std::string path = tmp / "Tavio.ini";
    const JobSettings defaults = DefaultJobSettings(Folders("/w"));
    JobSettings stored = defaults;
    int index = 0;
    for (const SettingsKey& key : SettingsKeys()) {
        const JobSettings changed = WithKeyChanged(key, index++);
        std::visit([&](auto m) { stored.*m = changed.*m; }, key.field);
    }
    ASSERT_TRUE(SaveSettings(path, stored));
    const std::string full = test::ReadTextFile(path);
    for (const SettingsKey& key : SettingsKeys()) {
        const std::string line_start = "\n" + std::string(key.key) + "=";
        const size_t from = full.find(line_start);
        ASSERT_NE(from, std::string::npos) << key.key;
        std::string older = full;
        older.erase(from + 1, full.find('\n', from + 1) - from);
        test::WriteTextFile(path, older);

        JobSettings expected = stored;
        std::visit([&](auto m) { expected.*m = defaults.*m; }, key.field);
        EXPECT_EQ(LoadSettings(path, defaults), expected) << "without " << key.key;
    }
}

JobSettings Unusual() {
    JobSettings s = DefaultJobSettings(Folders("/home/u"));
    s.indir = "/media/u/CARD/DCIM/,/home/u/写真/";
    s.naming = "%Y%m%d-%c";
    s.thumbpad = 0x00FF8040;
    s.thumb_method = 2;
    s.b_thumb = 1;
    s.b_confirm = 1;
    s.b_auto_detect = 0;
    s.b_manual_detect = 1;
    s.m_serialChar = "-";
    s.m_serialColumn = 4;
    s.m_counter_byday = 3;
    s.m_counter_odd = 1234;
    s.m_counter_exec = 56;
    s.m_last_exec = 2200000000;  // after 2038: its low 32 bits are written negative
    s.b_auto_start = 1;
    s.m_SKIP_IMPORTED = 1;
    s.m_extensions_sidecar = "";
    s.m_CHECK_OTHERTHANDCIM = 1;
    s.thumbwidth = -5;
    return s;
}

TEST(Settings, UnusualValuesLoadBackAsSaved) {
    test::TempFolder tmp;
    const std::string path = tmp / "Tavio.ini";
    const JobSettings s = Unusual();
    ASSERT_TRUE(SaveSettings(path, s));
    const std::string text = test::ReadTextFile(path);
    EXPECT_NE(text.find("\nm_last_exec=-2094967296\n"), std::string::npos);
    EXPECT_NE(text.find("\nthumbpad=16744512\n"), std::string::npos);
    EXPECT_NE(text.find("\nindir=/media/u/CARD/DCIM/,/home/u/写真/\n"), std::string::npos);
    EXPECT_EQ(LoadSettings(path, JobSettings{}), s);
}

TEST(Settings, LastExecKeepsItsLow32Bits) {
    test::TempFolder tmp;
    struct Case {
        std::int64_t stored;
        std::int64_t loaded;
    };
    const Case cases[] = {
        {0, 0},
        {1700000000, 1700000000},
        {4294967295, 4294967295},
        {(std::int64_t{1} << 32) + 5, 5},
    };
    for (const auto& c : cases) {
        JobSettings s;
        s.m_last_exec = c.stored;
        ASSERT_TRUE(SaveCounters(tmp / "Tavio.ini", s));
        EXPECT_EQ(LoadSettings(tmp / "Tavio.ini", JobSettings{}).m_last_exec, c.loaded);
    }
}

TEST(Settings, LoadTakesValuesAsTheyStandAndDefaultsTheRest) {
    test::TempFolder tmp;
    const std::string path = tmp / "Tavio.ini";
    const JobSettings defaults = DefaultJobSettings(Folders("/w"));

    test::WriteTextFile(path, "[ProgramData]\nthumbwidth=5000\n");
    JobSettings expected = defaults;
    expected.thumbwidth = 5000;
    EXPECT_EQ(LoadSettings(path, defaults), expected);

    test::WriteTextFile(path, "[ProgramData]\nb_thumb=7\nm_jpeg_q=abc\nm_gl_time=-3\nnaming=\n");
    expected = defaults;
    expected.b_thumb = 7;
    expected.m_jpeg_q = 0;
    expected.m_gl_time = -3;
    expected.naming = "";
    EXPECT_EQ(LoadSettings(path, defaults), expected);

    // Keys of the other section are not ours.
    test::WriteTextFile(path, "[ProgramData2]\nthumbwidth=5000\n");
    EXPECT_EQ(LoadSettings(path, defaults), defaults);
    EXPECT_EQ(LoadSettings(tmp / "missing.ini", defaults), defaults);
}

// A folder text or pattern longer than any path keeps its default, said once; every other
// value, and those of the longest path, are taken.
TEST(Settings, FolderTextsAndPatternsLongerThanAPathKeepTheirDefaults) {
    const JobSettings defaults = DefaultJobSettings(Folders("/w"));
    const std::string longest = "/" + std::string(kMaxPathTextBytes - 1, 'p');
    const std::string too_long = longest + "q";
    std::string ini = "[ProgramData]\nm_serialChar=" + too_long + "\noutdir=" + longest + "\n";
    std::vector<std::string> expected_warnings;
    for (const char* key :
         {"indir", "thumbdir", "naming", "thumbnaming", "video_dir", "m_EDIT_LUMEX_DIR"}) {
        ini += std::string(key) + "=" + too_long + "\n";
        expected_warnings.push_back("Tavio.ini: " + std::string(key) +
                                    " is longer than 4096 bytes (4097); its default is used");
    }
    std::vector<std::string> warnings;
    const JobSettings s = LoadSettingsFromText(ini, defaults, &warnings);
    JobSettings expected = defaults;
    expected.outdir = longest;
    expected.m_serialChar = too_long;  // no path
    EXPECT_EQ(s, expected);
    EXPECT_EQ(warnings, expected_warnings);
}

TEST(Settings, WindowFileFromWindowsInCodePage932IsRead) {
    test::TempFolder tmp;
    const std::string path = tmp / "Tavio.ini";
    // "写真" and "ソ" (whose second byte is a backslash) in code page 932, CRLF line ends.
    test::WriteTextFile(path,
                        "[ProgramData]\r\noutdir=D:\\\x8E\xCA\x90\x5E\\%Y%m\\\r\n"
                        "m_serialChar=\x83\x5C\r\n[ProgramData2]\r\nbMiniSize=1\r\n");
    const JobSettings s = LoadSettings(path, JobSettings{});
    EXPECT_EQ(s.outdir, "D:\\写真\\%Y%m\\");
    EXPECT_EQ(s.m_serialChar, "ソ");
    EXPECT_EQ(LoadWindowSize(path), 1);
}

TEST(Settings, SaveReplacesKeysInPlaceAndKeepsTheRest) {
    test::TempFolder tmp;
    const std::string path = tmp / "Tavio.ini";
    test::WriteTextFile(path,
                        "; my notes\n[ProgramData]\nnaming=old\nunknown_key=kept\nthumbwidth=64\n\n"
                        "[ProgramData2]\nbMiniSize=1\n");
    JobSettings s;
    s.naming = "new";
    s.thumbwidth = 200;
    ASSERT_TRUE(SaveSettings(path, s));

    const std::string text = test::ReadTextFile(path);
    EXPECT_EQ(text.rfind("; my notes\n[ProgramData]\nnaming=new\nunknown_key=kept\nthumbwidth=200\n"
                         "indir=\n",
                         0),
              0u)
        << text;
    EXPECT_NE(text.find("\nb_auto_start=0\nm_SKIP_IMPORTED=0\nm_extensions_sidecar=XMP,THM,WAV\n\n["
                        "ProgramData2]\nbMiniSize=1\n"),
              std::string::npos)
        << text;
    EXPECT_EQ(LoadWindowSize(path), 1);
    EXPECT_EQ(LoadSettings(path, JobSettings{}), s);
}

TEST(Settings, CountersAndWindowSizeTouchNothingElse) {
    test::TempFolder tmp;
    const std::string path = tmp / "Tavio.ini";
    JobSettings saved = Unusual();
    ASSERT_TRUE(SaveSettings(path, saved));

    // Changed in memory by the command line or the controls, then only counters written.
    JobSettings changed = saved;
    changed.naming = "changed";
    changed.b_deleteok = 1;
    changed.m_counter_byday = 9;
    changed.m_counter_odd = 99;
    changed.m_counter_exec = 999;
    changed.m_last_exec = 1700000000;
    ASSERT_TRUE(SaveCounters(path, changed));
    JobSettings expected = saved;
    expected.m_counter_byday = 9;
    expected.m_counter_odd = 99;
    expected.m_counter_exec = 999;
    expected.m_last_exec = 1700000000;
    EXPECT_EQ(LoadSettings(path, JobSettings{}), expected);

    const std::string before = test::ReadTextFile(path);
    ASSERT_TRUE(SaveWindowSize(path, 1));
    EXPECT_EQ(test::ReadTextFile(path), before + "[ProgramData2]\nbMiniSize=1\n");
    EXPECT_EQ(LoadWindowSize(path), 1);
    ASSERT_TRUE(SaveWindowSize(path, 0));
    EXPECT_EQ(test::ReadTextFile(path), before + "[ProgramData2]\nbMiniSize=0\n");
    ASSERT_TRUE(SaveSettings(path, saved));
    EXPECT_EQ(LoadWindowSize(path), 0);
    ASSERT_TRUE(SaveWindowSize(path, 1));
    ASSERT_TRUE(SaveSettings(path, saved));
    EXPECT_EQ(LoadWindowSize(path), 1);
}

TEST(Settings, StartCountsResetTheDailyCounterOnANewLocalDay) {
    test::ScopedEnvironment tz("TZ", "Asia/Tokyo");
    struct Case {
        const char* name;
        std::int64_t last_exec;
        std::int64_t now;
        int byday_after;
    };
    const Case cases[] = {
        {"very first start", 0, 1700000000, 1},
        {"same day", 1700000000, 1700060399, 5},  // 07:13:20 and 23:59:59 JST
        {"next day by a second", 1700060399, 1700060400, 1},
        {"same local day, different UTC day", 1700002800, 1700056800, 5},
        {"same UTC day, next local day", 1700056800, 1700062200, 1},
        {"same day a year earlier", 1668464000, 1700000000, 1},
        {"stored time not convertible", -5, 1700000000, 1},
    };
    for (const auto& c : cases) {
        JobSettings s;
        s.m_counter_byday = 5;
        s.m_counter_exec = 41;
        s.m_last_exec = c.last_exec;
        CountProgramStart(s, c.now);
        EXPECT_EQ(s.m_counter_byday, c.byday_after) << c.name;
        EXPECT_EQ(s.m_counter_exec, 42) << c.name;
        EXPECT_EQ(s.m_last_exec, c.now) << c.name;
    }
}

TEST_F(SettingsMachine, CountersAcrossStartsJobsAndDays) {
    const std::string path = PrepareSettingsFile();
    const std::int64_t morning = 1700000000;  // 2023-11-15 07:13:20 JST
    const std::int64_t evening = morning + 12 * 3600;
    const std::int64_t next_day = morning + 24 * 3600;

    auto start = [&](std::int64_t now) {
        JobSettings s = LoadSettings(path, DefaultJobSettings(ReadMachineFolders()));
        CountProgramStart(s, now);
        return s;
    };
    JobSettings s = start(morning);
    EXPECT_EQ(s.m_counter_byday, 1);
    CountFinishedJob(s, 10);
    CountFinishedJob(s, 0);  // a job that copied nothing leaves the daily counter alone
    CountFinishedJob(s, 2);
    EXPECT_EQ(s.m_counter_byday, 3);
    EXPECT_EQ(s.m_counter_odd, 12);
    ASSERT_TRUE(SaveCounters(path, s));

    s = start(evening);
    EXPECT_EQ(s.m_counter_byday, 3);
    EXPECT_EQ(s.m_counter_exec, 2);
    ASSERT_TRUE(SaveCounters(path, s));

    s = start(next_day);
    EXPECT_EQ(s.m_counter_byday, 1);
    EXPECT_EQ(s.m_counter_odd, 12);
    EXPECT_EQ(s.m_counter_exec, 3);
    EXPECT_EQ(s.m_last_exec, next_day);
}

}  // namespace
}  // namespace tavio
