// The small-layout library's shape, and choosing the resource set at start.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "resources/normal_layout.h"
#include "resources/resource_library.h"
#include "resources_test_support.h"
#include "support/temp_folder.h"

namespace tavio {
namespace {

namespace fs = std::filesystem;

TEST(ResourceLibrary, ExportsOneTableAndNoCode) {
    DynamicSymbols symbols;
    std::string error;
    ASSERT_TRUE(ReadDynamicSymbols(SmallLibrary::Path(), &symbols, &error)) << error;
    EXPECT_EQ(symbols.definedObjects, std::vector<std::string>{TAVIO_RESOURCE_SYMBOL});
    EXPECT_TRUE(symbols.definedFunctions.empty()) << symbols.definedFunctions.front();
    EXPECT_TRUE(symbols.undefined.empty()) << symbols.undefined.front();
    EXPECT_EQ(symbols.neededLibraries, 0);
    EXPECT_FALSE(symbols.initOrFini);
}

TEST(ResourceLibrary, SymbolReaderSeesFunctionsAndDependencies) {
    // The reader must be able to fail the test above: our own test program exports code
    // through libgtest and needs libraries.
    DynamicSymbols symbols;
    std::string error;
    ASSERT_TRUE(ReadDynamicSymbols(TAVIO_FOREIGN_LIBRARY, &symbols, &error)) << error;
    EXPECT_EQ(symbols.definedObjects, std::vector<std::string>{"tavio_unrelated_value"});
    ASSERT_TRUE(ReadDynamicSymbols("/proc/self/exe", &symbols, &error)) << error;
    EXPECT_GT(symbols.neededLibraries, 0);
    EXPECT_FALSE(symbols.undefined.empty());
}

class ProgramFolder : public ::testing::Test {
protected:
    void Put(std::string_view name) {
        fs::copy_file(SmallLibrary::Path(), m_folder.path() / name,
                      fs::copy_options::overwrite_existing);
    }
    void PutBroken(std::string_view name) {
        std::ofstream(m_folder.path() / name) << "not a shared library";
    }
    const fs::path& Path() const { return m_folder.path(); }
    static std::string Normal(int id) { return ResourceSet(NormalLayoutResources()).String(id); }

    test::TempFolder m_folder;
};

TEST_F(ProgramFolder, SmallLayoutComesFromTheLibrary) {
    ASSERT_FALSE(Path().empty());
    Put(kSmallLayoutLibrary);
    AppResourceState app;
    SelectResourceLayout(app, Path(), true, TextLanguage::kJapanese);
    ASSERT_TRUE(app.module.FromLibrary());
    EXPECT_EQ(app.module.LibraryPath(), Path() / kSmallLayoutLibrary);
    const TavioDialog* main = app.module.Set().FindDialog(102);
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->cx, 383);
    EXPECT_EQ(main->cy, 343);
    EXPECT_EQ(app.module.Set().ListItems(102, 1094).at(2), "幅x高さを統一して埋色");
    EXPECT_EQ(app.texts.Get(102), "すでに Tavio は起動しております");
    EXPECT_EQ(app.texts.Get(147).find("%p"), std::string::npos);
    EXPECT_EQ(app.texts.Get(117), Normal(117));
    EXPECT_EQ(app.texts.Get(149), "");
    EXPECT_EQ(app.texts.Get(101), "");  // not part of the text table
}

// Any library of the name serves; in Japanese the English name is not even tried.
TEST_F(ProgramFolder, EnglishSmallLibraryNameServesTheSmallLayoutInEnglishOnly) {
    Put(kSmallLayoutLibraryEn);
    AppResourceState app;
    SelectResourceLayout(app, Path(), true, TextLanguage::kEnglish);
    EXPECT_TRUE(app.module.FromLibrary());
    EXPECT_EQ(app.module.LibraryPath(), Path() / kSmallLayoutLibraryEn);

    AppResourceState japanese;
    SelectResourceLayout(japanese, Path(), true, TextLanguage::kJapanese);
    EXPECT_FALSE(japanese.module.FromLibrary());
}

TEST_F(ProgramFolder, NormalLayoutIgnoresTheSmallLibrary) {
    Put(kSmallLayoutLibrary);
    AppResourceState app;
    SelectResourceLayout(app, Path(), false, TextLanguage::kJapanese);
    EXPECT_FALSE(app.module.FromLibrary());
    EXPECT_EQ(app.module.Set().FindDialog(102)->cx, 327);
    EXPECT_EQ(app.texts.Get(102), Normal(102));
}

TEST_F(ProgramFolder, MissingLibraryLeavesTheProgramsOwnSet) {
    AppResourceState app;  // text table still empty
    EXPECT_FALSE(LoadResourceLibrary(app, Path(), kSmallLayoutLibrary));
    EXPECT_FALSE(app.module.FromLibrary());
    EXPECT_EQ(app.texts.Get(130), Normal(130));  // the texts were loaded all the same

    AppResourceState chosen;
    SelectResourceLayout(chosen, Path(), true, TextLanguage::kJapanese);
    EXPECT_FALSE(chosen.module.FromLibrary());
    EXPECT_EQ(chosen.module.Set().FindDialog(102)->cy, 442);
    EXPECT_EQ(chosen.module.Set().ListItems(102, 1094).at(2), "幅x高さを統一");
}

TEST_F(ProgramFolder, BrokenLibraryReloadsTheProgramsTexts) {
    for (bool foreign : {false, true}) {
        SCOPED_TRACE(foreign ? "library without a table" : "not a library");
        if (foreign) {
            fs::copy_file(TAVIO_FOREIGN_LIBRARY, Path() / kSmallLayoutLibrary,
                          fs::copy_options::overwrite_existing);
        } else {
            PutBroken(kSmallLayoutLibrary);
        }
        Put(kSmallLayoutLibraryEn);  // must not be tried: the first name exists
        AppResourceState app;
        EXPECT_TRUE(LoadResourceLibrary(app, Path(), kSmallLayoutLibrary));
        EXPECT_FALSE(app.module.FromLibrary());
        EXPECT_EQ(app.texts.Get(102), Normal(102));

        AppResourceState chosen;
        SelectResourceLayout(chosen, Path(), true, TextLanguage::kJapanese);
        EXPECT_FALSE(chosen.module.FromLibrary());
        EXPECT_EQ(chosen.module.Set().FindDialog(102)->cx, 327);
        EXPECT_EQ(chosen.texts.Get(147), Normal(147));
    }
}

TEST_F(ProgramFolder, FolderOfThatNameIsNoLibrary) {
    fs::create_directory(Path() / kSmallLayoutLibrary);
    AppResourceState app;
    EXPECT_FALSE(LoadResourceLibrary(app, Path(), kSmallLayoutLibrary));
    EXPECT_EQ(app.texts.Get(102), Normal(102));
}

TEST(ResourceStrings, ProcessTextTableStartsWithTheProgramsTexts) {
    EXPECT_EQ(ResourceString(117), ResourceSet(NormalLayoutResources()).String(117));
    EXPECT_EQ(ResourceString(126), "中止しました");
    EXPECT_EQ(ResourceString(149), "");
    EXPECT_EQ(ResourceString(50), "");
}

}  // namespace
}  // namespace tavio
