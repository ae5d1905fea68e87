/*
 * Checks the two steps that prepare settings for a job: StartUp, which loads the file, counts the
 * start and applies the command line, and ReadControlValues, which tidies folders, name patterns
 * and sizes in place. The fixture points home and configuration into a temporary tree, so the
 * settings file is the test's own.
 */
#include "app/startup.h"

#include <gtest/gtest.h>

#include <fstream>

#include "support/scoped_environment.h"
#include "support/temp_folder.h"

namespace tavio {
namespace {

class StartUpTest : public ::testing::Test {
protected:
    std::string SettingsFile() const { return m_root / "cfg/zuv/Tavio/Tavio.ini"; }

    test::TempFolder m_root;
    test::ScopedEnvironment m_home{"HOME", m_root / "home"};
    test::ScopedEnvironment m_config{"XDG_CONFIG_HOME", m_root / "cfg"};
    test::ScopedEnvironment m_tz{"TZ", "Asia/Tokyo"};
};

// Settings first, then the start counted on them, then the command line over both.
TEST_F(StartUpTest, LoadsCountsThenAppliesTheCommandLine) {
    // Without the folder the stream below would fail to open and the test would run on defaults.
    StartUp({}, 0, nullptr);  // makes the settings folder
    {
        std::ofstream ini(SettingsFile());
        ini << "[ProgramData]\noutdir=/from/file/\nm_counter_exec=5\nb_deleteok=1\n";
    }
    std::vector<std::string> shown;
    const StartupState state = StartUp({"-outdir", "/from/line/", "-autoexec"}, 1'700'000'000,
                                       [&](const std::string& t) { shown.push_back(t); });
    EXPECT_EQ(state.settings_file, SettingsFile());
    EXPECT_TRUE(state.command_line_ok);
    EXPECT_TRUE(state.request.auto_exec);
    EXPECT_EQ(state.settings.outdir, "/from/line/");
    EXPECT_EQ(state.settings.b_deleteok, 1);
    EXPECT_EQ(state.settings.m_counter_exec, 6);
    EXPECT_EQ(state.settings.m_last_exec, 1'700'000'000);
    EXPECT_TRUE(shown.empty());

    const StartupState bad = StartUp({"-confirm", "maybe"}, 1'700'000'000,
                                     [&](const std::string& t) { shown.push_back(t); });
    EXPECT_FALSE(bad.command_line_ok);
    ASSERT_EQ(shown.size(), 1u);
    // Still 6, not 7: the first StartUp did not write its count to the file, so this one starts
    // from 5 again.
    EXPECT_EQ(bad.settings.m_counter_exec, 6);  // counted all the same
}

TEST(ReadControlValues, CleansFoldersAndPatternsAndClampsSizes) {
    JobSettings s;
    s.indir = " /a , /b/,";
    s.outdir = "/out/%Y%m";
    s.video_dir = "";
    s.thumbdir = "  ";
    s.naming = " %y:%m.JPG ";
    s.thumbnaming = "";
    s.thumbwidth = 3;
    s.thumbheight = 99999;
    ReadControlValues(s);
    // Entries are trimmed and closed with a slash, but the empty one after the last comma stays
    // empty.
    EXPECT_EQ(s.indir, "/a/,/b/,");
    EXPECT_EQ(s.outdir, "/out/%Y%m/");
    EXPECT_EQ(s.video_dir, "");
    EXPECT_EQ(s.thumbdir, "");
    EXPECT_EQ(s.naming, "%y_%m");  // as the window cleans a typed pattern
    EXPECT_EQ(s.thumbnaming, "%y%m%d_%H%M%S");
    // Sizes are limited to 16 to 3200.
    EXPECT_EQ(s.thumbwidth, 16);
    EXPECT_EQ(s.thumbheight, 3200);
}

}  // namespace
}  // namespace tavio
