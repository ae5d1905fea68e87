// The Help command and Tavio's own help page.

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>

#include "main_window_fixture.h"
#include "platform/folders.h"
#include "support/files.h"
#include "ui/help.h"

namespace tavio {
namespace {

namespace fs = std::filesystem;

// Runs the test in `folder` and goes back afterwards.
class ScopedCurrentFolder {
public:
    explicit ScopedCurrentFolder(const fs::path& folder) : m_old(fs::current_path()) {
        fs::current_path(folder);
    }
    ~ScopedCurrentFolder() { fs::current_path(m_old); }

private:
    fs::path m_old;
};

class HelpTest : public test::MainWindowFixture {
protected:
    void SetUp() override {
        m_previous = SetDesktopOpener([this](const std::string& path, std::string*) {
            m_opened.push_back(path);
            return true;
        });
    }
    void TearDown() override { SetDesktopOpener(m_previous); }

    DesktopOpener m_previous;
    std::vector<std::string> m_opened;
};

TEST_F(HelpTest, HelpOpensTheDesignedFileInTheCurrentFolderElseTheProgramsPage) {
    auto window = MakeWindow();
    window->OnInitDialog();
    const std::string page = GetProgramFolder() + kHelpPageName;
    ASSERT_TRUE(fs::exists(page)) << "the build puts the page beside the program";

    test::TempFolder folder;
    ScopedCurrentFolder here(folder.path());
    window->Controls().help->click();
    std::ofstream(folder / "Tavio.chm") << "x";
    window->RunCommand(1043);  // F1 runs the same command
    window->RunCommand(82);    // the menu's web page is always the program's own page
    fs::remove(folder / "Tavio.chm");
    fs::create_directory(folder / "Tavio.chm");  // a folder of that name is no help file
    window->RunCommand(1043);

    EXPECT_EQ(m_opened, (std::vector<std::string>{page, folder / "Tavio.chm", page, page}));
    EXPECT_TRUE(m_messages.empty());
}

TEST_F(HelpTest, AnOpenerThatFailsIsReportedAndTheWindowGoesOn) {
    SetDesktopOpener([](const std::string&, std::string* error) {
        *error = "xdg-open: No such file or directory";
        return false;
    });
    auto window = MakeWindow();
    window->OnInitDialog();
    window->Controls().help->click();
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_NE(m_messages[0].first.find("xdg-open: No such file or directory"), std::string::npos);
    EXPECT_EQ(m_messages[0].second, MessageIcon::kWarning);
    EXPECT_TRUE(window->Controls().execute->isEnabled());
}

// The English page beside the Japanese one serves English texts only, and only where it is.
TEST(HelpPage, FollowsTheLanguageOfTheTextsWhereTheEnglishPageIsThere) {
    test::TempFolder folder;
    const std::string programs = folder.path().string() + "/";
    std::ofstream(programs + kHelpPageName) << "ja";
    EXPECT_EQ(HelpPage(programs, false), programs + kHelpPageName);
    std::ofstream(programs + kEnglishHelpPageName) << "en";
    EXPECT_EQ(HelpPage(programs, false), programs + kEnglishHelpPageName);
    EXPECT_EQ(HelpPage(programs, true), programs + kHelpPageName);
    EXPECT_EQ(HelpTarget(folder.path().string(), programs, false), programs + kEnglishHelpPageName);
    std::ofstream(folder / "Tavio.chm") << "x";
    EXPECT_EQ(HelpTarget(folder.path().string(), programs, false), programs + "Tavio.chm");
}

TEST(HelpPage, ExplainsEveryNamingCodeOfTheNamingRulesAndEveryOptionOfTheCommandLine) {
    for (const char* file : {TAVIO_HELP_PAGE, TAVIO_EN_HELP_PAGE}) {
        SCOPED_TRACE(file);
        const std::string page = test::ReadTextFile(file);
        ASSERT_FALSE(page.empty());
        std::set<std::string> codes;
        const std::string rules = ResourceString(147);
        static const std::regex code(R"(%[A-Za-z%])");
        for (auto it = std::sregex_iterator(rules.begin(), rules.end(), code);
             it != std::sregex_iterator(); ++it)
            codes.insert(it->str());
        EXPECT_GE(codes.size(), 15u);
        for (const std::string& c : codes)
            EXPECT_NE(page.find("<code>" + c + "</code>"), std::string::npos) << c;
        for (const char* option :
             {"-confirm",        "-autoquit",     "-autodetect",      "-indir",
              "-outdir",         "-outfile",      "-accept",          "-deleteorg",
              "-makethumbnails", "-videooutdir",  "-thumbnailoutdir", "-thumbnailoutfile",
              "-thumbnailwidth", "-rotatebyexif", "-smartcopy",       "-addsn",
              "-ow_addsn",       "-ow_nocopy",    "-ow_snchar",       "-ow_sndigits",
              "-autoexec",       "--plan",        "tavio-cli"})
            EXPECT_NE(page.find(std::string("<code>") + option), std::string::npos) << option;
    }
}

}  // namespace
}  // namespace tavio
