// Both resource sets: the dialogs' titles, fonts, sizes and styles, the numbered controls both
// layouts share, the texts and the list.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "resources/normal_layout.h"
#include "resources/own_texts.h"
#include "resources/resource_set.h"
#include "resources_test_support.h"

namespace tavio {
namespace {

struct DialogRow {
    int id;
    const char* title;
    const char* smallTitle;
    const char* font;
    const char* smallFont;
    int cx, cy, smallCx, smallCy;
    unsigned style;
};

constexpr unsigned kBox =
    TAVIO_DS_POPUP | TAVIO_DS_CAPTION | TAVIO_DS_SYSMENU | TAVIO_DS_MODAL_FRAME;
const DialogRow kDialogRows[] = {
    {100, "Tavio について", "Tavio について", "MS UI Gothic", "Tahoma", 263, 55, 279, 55, kBox},
    {102, "Tavio", "Tavio", "MS UI Gothic", "MS UI Gothic", 327, 442, 383, 343,
     TAVIO_DS_POPUP | TAVIO_DS_VISIBLE | TAVIO_DS_CAPTION | TAVIO_DS_SYSMENU |
         TAVIO_DS_MINIMIZE_BOX | TAVIO_DS_3D_LOOK | TAVIO_DS_APP_WINDOW | TAVIO_DS_ACCEPT_FILES},
    {103, "オプション", "オプション", "MS UI Gothic", "MS UI Gothic", 303, 417, 303, 304, kBox},
    {104, "処理内容の確認", "処理内容の確認", "ＭＳ Ｐゴシック", "ＭＳ Ｐゴシック", 481, 450, 482,
     259,
     TAVIO_DS_POPUP | TAVIO_DS_CAPTION | TAVIO_DS_MODAL_FRAME | TAVIO_DS_CENTER |
         TAVIO_DS_SET_FOREGROUND},
    {153, "ウィンドウサイズの切替", "ウィンドウサイズの切替", "MS UI Gothic", "MS UI Gothic", 187,
     44, 187, 44, kBox},
    {154, "命名規則とは?", "命名規則とは", "ＭＳ ゴシック", "ＭＳ ゴシック", 188, 163, 187, 99,
     kBox | TAVIO_DS_TOOL_WINDOW},
};

void ExpectDialogsMatchTable(const ResourceSet& set, bool small) {
    ASSERT_EQ(set.Table().dialog_count, 6);
    for (const DialogRow& d : kDialogRows) {
        SCOPED_TRACE("dialog " + std::to_string(d.id));
        const TavioDialog* dialog = set.FindDialog(d.id);
        ASSERT_NE(dialog, nullptr);
        EXPECT_STREQ(dialog->title, small ? d.smallTitle : d.title);
        EXPECT_STREQ(dialog->font_family, small ? d.smallFont : d.font);
        EXPECT_EQ(dialog->font_point_size, 9);
        EXPECT_EQ(dialog->cx, small ? d.smallCx : d.cx);
        EXPECT_EQ(dialog->cy, small ? d.smallCy : d.cy);
        EXPECT_EQ(dialog->style, d.style);
    }
}

// The numbered controls of a dialog, in template order: what the program finds by number.
std::vector<const TavioControl*> NumberedControls(const TavioDialog& dialog) {
    std::vector<const TavioControl*> controls;
    for (int k = 0; k < dialog.control_count; ++k)
        if (dialog.controls[k].id != TAVIO_ID_STATIC) controls.push_back(&dialog.controls[k]);
    return controls;
}

TEST(ResourceTables, NormalLayoutHoldsEveryDialog) {
    ResourceSet set(NormalLayoutResources());
    std::string error;
    ASSERT_TRUE(ValidateResourceTable(&set.Table(), &error)) << error;
    ExpectDialogsMatchTable(set, false);
}

TEST(ResourceTables, SmallLayoutHoldsEveryDialog) {
    SmallLibrary lib;
    ASSERT_TRUE(lib.Open()) << lib.error;
    std::string error;
    ASSERT_TRUE(ValidateResourceTable(lib.table, &error)) << error;
    ExpectDialogsMatchTable(lib.Set(), true);
}

// The layouts themselves are data of their own (normal_layout.cpp, small_layout.cpp); the code
// finds controls by number and kind, so both layouts must agree on those, control by control.
TEST(ResourceTables, BothLayoutsHoldTheSameNumberedControlsInTheSameOrder) {
    SmallLibrary lib;
    ASSERT_TRUE(lib.Open()) << lib.error;
    const ResourceSet normal(NormalLayoutResources());
    const ResourceSet small = lib.Set();
    for (const DialogRow& d : kDialogRows) {
        SCOPED_TRACE("dialog " + std::to_string(d.id));
        const auto n = NumberedControls(*normal.FindDialog(d.id));
        const auto s = NumberedControls(*small.FindDialog(d.id));
        ASSERT_EQ(n.size(), s.size());
        for (size_t i = 0; i < n.size(); ++i) {
            SCOPED_TRACE("control " + std::to_string(n[i]->id));
            EXPECT_EQ(s[i]->id, n[i]->id);
            EXPECT_EQ(s[i]->kind, n[i]->kind);
            EXPECT_GT(n[i]->cx, 0);
            EXPECT_GT(n[i]->cy, 0);
            EXPECT_GT(s[i]->cx, 0);
            EXPECT_GT(s[i]->cy, 0);
        }
    }
}

TEST(ResourceTables, ControlNumbersAreUniqueWithinEachDialog) {
    SmallLibrary lib;
    ASSERT_TRUE(lib.Open()) << lib.error;
    for (const ResourceSet& set : {ResourceSet(NormalLayoutResources()), lib.Set()}) {
        for (int i = 0; i < set.Table().dialog_count; ++i) {
            const TavioDialog& d = set.Table().dialogs[i];
            std::set<int> seen;
            for (int k = 0; k < d.control_count; ++k) {
                if (d.controls[k].id == TAVIO_ID_STATIC) continue;
                EXPECT_TRUE(seen.insert(d.controls[k].id).second)
                    << set.LayoutName() << " dialog " << d.id << " repeats " << d.controls[k].id;
            }
        }
    }
}

TEST(ResourceTables, StringsDifferOnlyIn102And147) {
    SmallLibrary lib;
    ASSERT_TRUE(lib.Open()) << lib.error;
    ResourceSet normal(NormalLayoutResources());
    ResourceSet small = lib.Set();
    for (int id = 101; id <= 148; ++id) {
        SCOPED_TRACE(id);
        ASSERT_NE(normal.FindString(id), nullptr);
        ASSERT_NE(small.FindString(id), nullptr);
        if (id != 102 && id != 147) {
            EXPECT_EQ(normal.String(id), small.String(id));
        }
    }
    EXPECT_EQ(normal.FindString(100), nullptr);
    EXPECT_EQ(normal.FindString(149), nullptr);
    EXPECT_EQ(small.FindString(149), nullptr);

    EXPECT_EQ(normal.String(102), "すでに Tavio は起動しています");
    EXPECT_EQ(small.String(102), "すでに Tavio は起動しております");

    const std::string lines = "%p マイピクチャ\r\n%e 拡張子\r\n";
    const std::string n147 = normal.String(147);
    const size_t at = n147.find(lines);
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(small.String(147), n147.substr(0, at) + n147.substr(at + lines.size()));
    EXPECT_EQ(small.String(147).find("%p"), std::string::npos);
    EXPECT_EQ(small.String(147).find("%e"), std::string::npos);
}

// The conversions of a message text in order ("%s", "%d" ...), "%%" aside.
std::vector<std::string> Conversions(const std::string& text) {
    std::vector<std::string> found;
    for (std::size_t at = text.find('%'); at != std::string::npos && at + 1 < text.size();
         at = text.find('%', at + 2))
        if (text[at + 1] != '%') found.push_back(text.substr(at, 2));
    return found;
}

// Tavio's own texts (the failure list's steps and reasons) are in both layouts' tables, in the
// same words, with the conversions of their English, and no set holds an own number that the
// program does not know.
TEST(ResourceTables, BothLayoutsHoldEveryOwnTextWithItsConversions) {
    SmallLibrary lib;
    ASSERT_TRUE(lib.Open()) << lib.error;
    const ResourceSet normal(NormalLayoutResources());
    const ResourceSet small = lib.Set();
    int known = 0;
    for (int id = kOwnTextFirst; id <= kOwnTextLast; ++id) {
        SCOPED_TRACE(id);
        const std::string english = EnglishOwnText(id);
        if (english.empty()) {
            EXPECT_EQ(normal.FindString(id), nullptr);
            EXPECT_EQ(small.FindString(id), nullptr);
            continue;
        }
        ++known;
        ASSERT_NE(normal.FindString(id), nullptr);
        EXPECT_EQ(small.String(id), normal.String(id));
        EXPECT_EQ(Conversions(normal.String(id)), Conversions(english)) << normal.String(id);
        // In the layout's language: not the English words.
        if (english != "%s: %s") {
            EXPECT_NE(normal.String(id), english);
        }
    }
    EXPECT_GT(known, 0);
    EXPECT_EQ(normal.String(kTextCopyNotPicture), "コピーを画像として読み込めません");
    EXPECT_EQ(normal.String(kTextCopyingData), "データのコピー");
}

TEST(ResourceTables, StringsKeepTheirSpacesAndLineBreaks) {
    ResourceSet set(NormalLayoutResources());
    EXPECT_EQ(set.String(109), "ファイル存在情報を収集中...\n ");
    EXPECT_EQ(set.String(110), "撮影情報を収集中...\n ");
    EXPECT_EQ(set.String(112), "EXIFヘッダから撮影情報を収集中... ");
    EXPECT_EQ(set.String(116), " 予想終了時刻まであと %d:%02d:%02d");
    EXPECT_EQ(set.String(115),
              "%s ->\n%s\nコピー済み %3.1lf / %3.1lf Mbytes\n経過時間 %d:%02d:%02d");
    EXPECT_EQ(set.String(101), "Tavio について(&A)...");
    EXPECT_EQ(set.String(148), "命名法とは?");
    EXPECT_EQ(set.String(147).rfind("上書きするかをあらかじめ選択します。\r\n\r\n"),
              set.String(147).size() -
                  std::string("上書きするかをあらかじめ選択します。\r\n\r\n").size());
}

TEST(ResourceTables, ThumbnailMethodListDiffersInItsThirdItem) {
    SmallLibrary lib;
    ASSERT_TRUE(lib.Open()) << lib.error;
    EXPECT_EQ(ResourceSet(NormalLayoutResources()).ListItems(102, 1094),
              (std::vector<std::string>{"幅を統一", "高さを統一", "幅x高さを統一"}));
    EXPECT_EQ(lib.Set().ListItems(102, 1094),
              (std::vector<std::string>{"幅を統一", "高さを統一", "幅x高さを統一して埋色"}));
}

TEST(ResourceTables, AcceleratorVersionAndMenu) {
    const TavioResourceTable& t = NormalLayoutResources();
    ASSERT_EQ(t.accelerator_count, 1);
    EXPECT_EQ(t.accelerators[0].key, TAVIO_KEY_F1);
    EXPECT_EQ(t.accelerators[0].modifiers, 0u);
    EXPECT_EQ(t.accelerators[0].command, 1043);

    auto version = [&](const std::string& key) -> std::string {
        for (int i = 0; i < t.version_info_count; ++i)
            if (key == t.version_info[i].key) return t.version_info[i].value;
        return "<missing>";
    };
    EXPECT_EQ(version("FileVersion"), "1.6.0.0");
    EXPECT_EQ(version("ProductVersion"), "1.6.0.0");
    EXPECT_EQ(version("ProductName"), "Tavio");
    EXPECT_EQ(version("OriginalFilename"), "Tavio.exe");
    EXPECT_NE(version("CompanyName"), "<missing>");

    ASSERT_EQ(t.menu_count, 2);
    EXPECT_STREQ(t.menu[0].text, "Menu");
    EXPECT_EQ(t.menu[1].text, nullptr);  // the separator

    SmallLibrary lib;
    ASSERT_TRUE(lib.Open()) << lib.error;
    EXPECT_EQ(lib.Set().Table().version_info_count, 0);
    EXPECT_EQ(lib.Set().Table().menu_count, 0);
    EXPECT_EQ(lib.Set().Table().accelerator_count, 1);
}

// The counter panel copies 20 x 32 glyphs: digit d at x = 20 d, the blank at x = 200.
int LitPixels(const TavioImage& im, int x0, int y0, int w, int h) {
    int lit = 0;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) {
            const uint32_t c = im.palette[im.pixels[y * im.width + x]];
            const int r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF;
            if (r > 160 && g < 100) ++lit;
        }
    return lit;
}

TEST(ResourceTables, PicturesHaveTheirSizesAndGlyphGrid) {
    SmallLibrary lib;
    ASSERT_TRUE(lib.Open()) << lib.error;
    for (const ResourceSet& set : {ResourceSet(NormalLayoutResources()), lib.Set()}) {
        SCOPED_TRACE(std::string(set.LayoutName()));
        const TavioImage* icon = set.FindImage(128);
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(icon->width, 48);
        EXPECT_EQ(icon->height, 48);
        EXPECT_EQ(icon->palette_size, 256);

        const TavioImage* digits = set.FindImage(151);
        ASSERT_NE(digits, nullptr);
        ASSERT_EQ(digits->width, 256);
        ASSERT_EQ(digits->height, 128);
        EXPECT_EQ(digits->palette[digits->pixels[0]] & 0xFFFFFFu, 0u);  // on black

        EXPECT_EQ(LitPixels(*digits, 200, 0, 20, 32), 0);  // the blank lights nothing
        int previous = -1;
        for (int d : {1, 7, 4, 0, 8}) {  // more segments, more lit pixels
            const int lit = LitPixels(*digits, 20 * d, 0, 20, 32);
            EXPECT_GT(lit, previous) << "digit " << d;
            previous = lit;
        }
        // Each glyph keeps to its 20-pixel cell: its outer columns stay dark.
        for (int d = 0; d < 11; ++d) {
            EXPECT_EQ(LitPixels(*digits, 20 * d, 0, 1, 32), 0) << d;
            EXPECT_EQ(LitPixels(*digits, 20 * d + 19, 0, 1, 32), 0) << d;
        }
    }
}

}  // namespace
}  // namespace tavio
