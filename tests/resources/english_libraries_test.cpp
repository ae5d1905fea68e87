// The English resource libraries beside the Japanese sets: the same dialogs, controls, texts and
// conversions, in English; and the choice of a set by the user's language.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "platform/environment.h"
#include "resources/normal_layout.h"
#include "resources/own_texts.h"
#include "resources/resource_library.h"
#include "resources_test_support.h"
#include "support/temp_folder.h"

namespace tavio {
namespace {

namespace fs = std::filesystem;

// Each English library beside the Japanese set of its layout.
struct Pair {
    const char* english;
    bool small;
};
const Pair kPairs[] = {{TAVIO_EN_LIBRARY, false}, {TAVIO_EN_SMALL_LIBRARY, true}};

struct Opened {
    ResourceModule english, japanese;
};

::testing::AssertionResult Open(const Pair& pair, Opened& out) {
    std::string error;
    if (!out.english.LoadLibrary(pair.english, &error))
        return ::testing::AssertionFailure() << error;
    if (pair.small && !out.japanese.LoadLibrary(TAVIO_SMALL_LIBRARY, &error))
        return ::testing::AssertionFailure() << error;
    return ::testing::AssertionSuccess();
}

TEST(EnglishLibraries, ExportOneTableAndNoCode) {
    for (const Pair& pair : kPairs) {
        SCOPED_TRACE(pair.english);
        DynamicSymbols symbols;
        std::string error;
        ASSERT_TRUE(ReadDynamicSymbols(pair.english, &symbols, &error)) << error;
        EXPECT_EQ(symbols.definedObjects, std::vector<std::string>{TAVIO_RESOURCE_SYMBOL});
        EXPECT_TRUE(symbols.definedFunctions.empty()) << symbols.definedFunctions.front();
        EXPECT_TRUE(symbols.undefined.empty()) << symbols.undefined.front();
        EXPECT_EQ(symbols.neededLibraries, 0);
        EXPECT_FALSE(symbols.initOrFini);
    }
}

// The code finds controls by number and kind: each English dialog holds the numbered controls of
// the Japanese one of its layout, in the same order, with the same styles and dialog style.
TEST(EnglishLibraries, HoldEveryDialogWithTheJapaneseControls) {
    for (const Pair& pair : kPairs) {
        SCOPED_TRACE(pair.english);
        Opened sets;
        ASSERT_TRUE(Open(pair, sets));
        const ResourceSet en = sets.english.Set(), ja = sets.japanese.Set();
        std::string error;
        ASSERT_TRUE(ValidateResourceTable(&en.Table(), &error)) << error;
        ASSERT_EQ(en.Table().dialog_count, ja.Table().dialog_count);
        for (int i = 0; i < ja.Table().dialog_count; ++i) {
            const TavioDialog& j = ja.Table().dialogs[i];
            const TavioDialog* e = en.FindDialog(j.id);
            ASSERT_NE(e, nullptr) << "dialog " << j.id;
            EXPECT_EQ(e->style, j.style) << "dialog " << j.id;
            EXPECT_EQ(e->font_point_size, j.font_point_size);
            std::vector<const TavioControl*> jc, ec;
            for (int k = 0; k < j.control_count; ++k)
                if (j.controls[k].id != TAVIO_ID_STATIC) jc.push_back(&j.controls[k]);
            for (int k = 0; k < e->control_count; ++k)
                if (e->controls[k].id != TAVIO_ID_STATIC) ec.push_back(&e->controls[k]);
            ASSERT_EQ(ec.size(), jc.size()) << "dialog " << j.id;
            for (size_t k = 0; k < jc.size(); ++k) {
                SCOPED_TRACE("dialog " + std::to_string(j.id) + " control " +
                             std::to_string(jc[k]->id));
                EXPECT_EQ(ec[k]->id, jc[k]->id);
                EXPECT_EQ(ec[k]->kind, jc[k]->kind);
                EXPECT_EQ(ec[k]->flags, jc[k]->flags);
                // A caption the code sets itself stays empty; one the template gives is there.
                EXPECT_EQ(*ec[k]->text == 0, *jc[k]->text == 0);
            }
        }
        EXPECT_EQ(en.ListItems(102, 1094).size(), ja.ListItems(102, 1094).size());
        EXPECT_NE(en.FindImage(128), nullptr);
        EXPECT_NE(en.FindImage(151), nullptr);
        ASSERT_EQ(en.Table().accelerator_count, 1);
        EXPECT_EQ(en.Table().accelerators[0].command, 1043);
    }
}

// The printf conversions of a text, in order: what the code passes must match them.
std::vector<std::string> Conversions(const std::string& text) {
    static const std::regex conversion("%(%|[-0-9.]*l?[dscf])");
    std::vector<std::string> found;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), conversion);
         it != std::sregex_iterator(); ++it)
        found.push_back(it->str());
    return found;
}

bool HasJapanese(const std::string& text) {
    // Lead bytes of UTF-8 kana, kanji and full-width forms (U+3000 to U+FFEF).
    for (size_t i = 0; i + 2 < text.size(); ++i) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (b == 0xE3 || (b >= 0xE4 && b <= 0xE9) ||
            (b == 0xEF && (unsigned char)text[i + 1] >= 0xBC))
            return true;
    }
    return false;
}

// Every text of the Japanese set has its English one, with the same conversions in the same
// order and the same line breaks at both ends, and no Japanese left in it. The designed texts
// keep their spaces at both ends too (109, 110, 112 and 116 are followed or preceded by text);
// Tavio's own ones put theirs where English wants them (after a colon, where Japanese has none).
TEST(EnglishLibraries, TranslateEveryTextWithTheSameConversions) {
    for (const Pair& pair : kPairs) {
        SCOPED_TRACE(pair.english);
        Opened sets;
        ASSERT_TRUE(Open(pair, sets));
        const ResourceSet en = sets.english.Set(), ja = sets.japanese.Set();
        EXPECT_EQ(en.Table().string_count, ja.Table().string_count);
        for (int i = 0; i < ja.Table().string_count; ++i) {
            const int id = ja.Table().strings[i].id;
            SCOPED_TRACE("string " + std::to_string(id));
            const char* text = en.FindString(id);
            ASSERT_NE(text, nullptr);
            const std::string e = text, j = ja.Table().strings[i].text;
            EXPECT_FALSE(e.empty());
            // The naming codes of 147 are listed, not formatted.
            if (id != 147) {
                EXPECT_EQ(Conversions(e), Conversions(j));
            }
            const bool designed = id < kOwnTextFirst;
            auto edge = [designed](const std::string& s, bool front) {
                auto blank = [](char c) { return c == ' ' || c == '\n' || c == '\r'; };
                std::string out;
                if (front) {
                    for (char c : s) {
                        if (!blank(c)) break;
                        out += c;
                    }
                } else {
                    for (auto it = s.rbegin(); it != s.rend(); ++it) {
                        if (!blank(*it)) break;
                        out += *it;
                    }
                }
                if (!designed) std::erase(out, ' ');
                return out;
            };
            EXPECT_EQ(edge(e, true), edge(j, true));
            EXPECT_EQ(edge(e, false), edge(j, false));
            EXPECT_FALSE(HasJapanese(e)) << e;
        }
        // The small layout's naming help leaves out %p and %e, as the Japanese one does.
        EXPECT_EQ(en.String(147).find("%p") == std::string::npos, pair.small);
        EXPECT_EQ(en.String(147).find("%e") == std::string::npos, pair.small);
        for (const std::string& item : en.ListItems(102, 1094))
            EXPECT_FALSE(HasJapanese(item)) << item;
        for (int i = 0; i < en.Table().dialog_count; ++i) {
            const TavioDialog& d = en.Table().dialogs[i];
            EXPECT_FALSE(HasJapanese(d.title)) << d.id;
            for (int k = 0; k < d.control_count; ++k)
                EXPECT_FALSE(HasJapanese(d.controls[k].text)) << d.id << ": " << d.controls[k].text;
        }
        EXPECT_FALSE(en.TextsAreJapanese());
        EXPECT_TRUE(ja.TextsAreJapanese());
    }
}

TEST(TextLanguage, LocaleNamesJapaneseOrNot) {
    const struct {
        const char* locale;
        TextLanguage language;
    } cases[] = {
        {"ja_JP.UTF-8", TextLanguage::kJapanese}, {"ja", TextLanguage::kJapanese},
        {"ja_JP", TextLanguage::kJapanese},       {"ja_JP.eucJP", TextLanguage::kJapanese},
        {"ja@cjk", TextLanguage::kJapanese},      {"JA_JP.utf8", TextLanguage::kJapanese},
        {"japanese", TextLanguage::kJapanese},    {"en_US.UTF-8", TextLanguage::kEnglish},
        {"en_GB", TextLanguage::kEnglish},        {"C", TextLanguage::kEnglish},
        {"C.UTF-8", TextLanguage::kEnglish},      {"POSIX", TextLanguage::kEnglish},
        {"de_DE.UTF-8", TextLanguage::kEnglish},  {"jv_ID", TextLanguage::kEnglish},
        {"jam", TextLanguage::kEnglish},          {"", TextLanguage::kEnglish},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LanguageOfLocale(c.locale), c.language) << c.locale;
}

// LC_ALL, then LC_MESSAGES, then LANG: the first that is set and not empty decides.
TEST(TextLanguage, TheFirstLocaleVariableSetDecides) {
    const char* names[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    std::optional<std::string> saved[3];
    for (int i = 0; i < 3; ++i)
        saved[i] = GetEnvironment(names[i]);
    const struct {
        const char* all;
        const char* messages;
        const char* lang;
        TextLanguage language;
    } cases[] = {
        {"ja_JP.UTF-8", "en_US.UTF-8", "en_US.UTF-8", TextLanguage::kJapanese},
        {"en_US.UTF-8", "ja_JP.UTF-8", "ja_JP.UTF-8", TextLanguage::kEnglish},
        {nullptr, "ja_JP.UTF-8", "en_US.UTF-8", TextLanguage::kJapanese},
        {"", "ja_JP.UTF-8", "en_US.UTF-8", TextLanguage::kJapanese},
        {nullptr, nullptr, "ja_JP.UTF-8", TextLanguage::kJapanese},
        {nullptr, "", "ja_JP.UTF-8", TextLanguage::kJapanese},
        {nullptr, nullptr, "en_GB.UTF-8", TextLanguage::kEnglish},
        {nullptr, nullptr, nullptr, TextLanguage::kEnglish},
    };
    for (const auto& c : cases) {
        const char* values[] = {c.all, c.messages, c.lang};
        for (int i = 0; i < 3; ++i) {
            if (values[i])
                SetEnvironment(names[i], values[i]);
            else
                UnsetEnvironment(names[i]);
        }
        EXPECT_EQ(UserTextLanguage(), c.language)
            << (c.all ? c.all : "-") << " " << (c.messages ? c.messages : "-") << " "
            << (c.lang ? c.lang : "-");
    }
    for (int i = 0; i < 3; ++i) {
        if (saved[i])
            SetEnvironment(names[i], *saved[i]);
        else
            UnsetEnvironment(names[i]);
    }
}

// Which library start-up loads, by language, layout and the files in the program folder.
TEST(TextLanguage, StartUpTakesTheEnglishLibraryOfItsLayoutElseTheJapaneseSet) {
    const std::string jp(kSmallLayoutLibrary), en(kNormalLayoutLibraryEn),
        enSmall(kSmallLayoutLibraryEn);
    const struct {
        TextLanguage language;
        bool mini;
        std::vector<std::string> files;
        std::string broken;  // a file of that name that is no library
        std::string loaded;  // empty: the program's own set
    } cases[] = {
        {TextLanguage::kJapanese, true, {jp, en, enSmall}, "", jp},
        {TextLanguage::kJapanese, false, {jp, en, enSmall}, "", ""},
        {TextLanguage::kJapanese, true, {en, enSmall}, "", ""},
        {TextLanguage::kEnglish, true, {jp, en, enSmall}, "", enSmall},
        {TextLanguage::kEnglish, false, {jp, en, enSmall}, "", en},
        {TextLanguage::kEnglish, true, {jp, en}, "", jp},
        {TextLanguage::kEnglish, false, {jp, enSmall}, "", ""},
        {TextLanguage::kEnglish, true, {}, "", ""},
        {TextLanguage::kEnglish, true, {jp}, enSmall, jp},
        {TextLanguage::kEnglish, false, {jp}, en, ""},
    };
    for (const auto& c : cases) {
        test::TempFolder folder;
        std::string trace = std::string(c.language == TextLanguage::kJapanese ? "ja" : "en") +
                            (c.mini ? " small:" : " normal:");
        // Each name holds the library it stands for, so the one loaded shows by its texts.
        for (const std::string& name : c.files) {
            const char* from = name == jp   ? TAVIO_SMALL_LIBRARY
                               : name == en ? TAVIO_EN_LIBRARY
                                            : TAVIO_EN_SMALL_LIBRARY;
            fs::copy_file(from, folder.path() / name);
            trace += " " + name;
        }
        if (!c.broken.empty()) {
            std::ofstream(folder.path() / c.broken) << "not a library";
            trace += " broken " + c.broken;
        }
        SCOPED_TRACE(trace);
        AppResourceState app;
        SelectResourceLayout(app, folder.path(), c.mini, c.language);
        EXPECT_EQ(app.module.FromLibrary(), !c.loaded.empty());
        if (!c.loaded.empty()) {
            EXPECT_EQ(app.module.LibraryPath(), folder.path() / c.loaded);
        }
        const bool english = c.loaded == en || c.loaded == enSmall;
        EXPECT_EQ(app.module.Set().TextsAreJapanese(), !english);
        EXPECT_EQ(app.texts.Get(126), english ? "Stopped" : "中止しました");
    }
}

}  // namespace
}  // namespace tavio
