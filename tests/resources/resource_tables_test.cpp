// Both resource sets against the dialog tables: every control's number, kind, text, style
// notes and position, the dialogs' titles, fonts, sizes and styles, the texts and the list.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "resources/normal_layout.h"
#include "resources/resource_set.h"
#include "resources_test_support.h"

namespace tavio {
namespace {

struct Rect {
    int x, y, cx, cy;
};
constexpr Rect kAbsent{-1, -1, -1, -1};

// One row of a dialog table: both layouts side by side. A null small text means "as normal";
// a null normal text means the text is the implementer's choice.
struct Row {
    int dialog;
    int id;
    int kind;
    const char* text;
    const char* smallText;
    Rect normal;
    Rect small;
    unsigned flags;
    unsigned smallFlags;
};

// clang-format off
const Row kRows[] = {
    {102, 1, TAVIO_PUSH_BUTTON, "終了(&X)", nullptr, {185, 5, 48, 14}, {265, 2, 48, 14}, 0, 0},
    {102, 1001, TAVIO_DEF_PUSH_BUTTON, "実行(&C)", nullptr, {171, 423, 65, 14}, {250, 324, 65, 14}, 0, 0},
    {102, 1061, TAVIO_PUSH_BUTTON, "オプション...", nullptr, {6, 423, 48, 14}, {5, 324, 48, 14}, 0, 0},
    {102, 1015, TAVIO_PUSH_BUTTON, "設定保存(&S)", nullptr, {56, 423, 48, 14}, {55, 324, 48, 14}, 0, 0},
    {102, 1022, TAVIO_PUSH_BUTTON, "中止", nullptr, {121, 423, 48, 14}, {200, 324, 48, 14}, 0, 0},
    {102, 1066, TAVIO_CHECK_BOX, "処理内容の事前確認", "処理内容事前確認", {100, 24, 80, 10}, {240, 20, 73, 10}, 0, 0},
    {102, 1019, TAVIO_CHECK_BOX, "実行後に終了", nullptr, {180, 24, 55, 10}, {240, 30, 55, 10}, 0, 0},
    {102, 1041, TAVIO_PUSH_BUTTON, "イジェクト", nullptr, {195, 82, 35, 15}, {275, 56, 35, 15}, 0, 0},
    {102, 1004, TAVIO_EDIT, "", nullptr, {20, 112, 150, 14}, {20, 84, 225, 15}, 0, 0},
    {102, 1051, TAVIO_PUSH_BUTTON, "クリア", nullptr, {172, 112, 30, 14}, {250, 86, 30, 14}, 0, 0},
    {102, 1047, TAVIO_PUSH_BUTTON, "追加...", nullptr, {202, 112, 30, 14}, {280, 86, 30, 14}, 0, 0},
    {102, 1003, TAVIO_EDIT, "", nullptr, {68, 154, 149, 14}, {88, 119, 197, 13}, 0, 0},
    {102, 1020, TAVIO_EDIT, "", nullptr, {68, 202, 163, 14}, {71, 149, 240, 13}, 0, 0},
    {102, 1010, TAVIO_EDIT, "", nullptr, {78, 256, 18, 12}, {122, 171, 18, 12}, 0, 0},
    {102, 1013, TAVIO_EDIT, "", nullptr, {107, 256, 18, 12}, {159, 171, 23, 11}, 0, 0},
    {102, 1094, TAVIO_DROP_DOWN_LIST, "", nullptr, {148, 255, 57, 104}, {216, 170, 69, 104}, 0, 0},
    {102, 1030, TAVIO_RADIO_BUTTON, "シリアルナンバを付加", nullptr, {15, 317, 80, 10}, {28, 227, 80, 10}, TAVIO_GROUP_START, TAVIO_GROUP_START},
    {102, 1031, TAVIO_RADIO_BUTTON, "コピーしない", nullptr, {100, 317, 50, 10}, {123, 227, 50, 10}, 0, 0},
    {102, 1039, TAVIO_RADIO_BUTTON, "上書き(非推奨)", nullptr, {165, 317, 60, 10}, {183, 227, 60, 10}, 0, 0},
    {102, 1008, TAVIO_CHECK_BOX, "元ファイルを削除", nullptr, {10, 129, 66, 10}, {10, 103, 66, 10}, 0, 0},
    {102, 1014, TAVIO_CHECK_BOX, "メモリカードをコピー後にイジェクト", nullptr, {80, 129, 130, 10}, {80, 103, 130, 10}, TAVIO_MULTI_LINE, TAVIO_MULTI_LINE},
    {102, 1005, TAVIO_EDIT, "", nullptr, {66, 272, 149, 13}, {78, 185, 207, 13}, 0, 0},
    {102, 1021, TAVIO_EDIT, "", nullptr, {66, 288, 149, 13}, {78, 199, 207, 13}, 0, 0},
    {102, 1012, TAVIO_CHECK_BOX, "オリエンテーション属性によるロスレス画像回転(JPEGのみ)", "オリエンテーション属性による画像回転", {12, 336, 212, 10}, {10, 242, 128, 10}, 0, 0},
    {102, 1011, TAVIO_CHECK_BOX, "自動コントラスト調整", nullptr, {162, 387, 76, 10}, {155, 239, 76, 10}, TAVIO_HIDDEN | TAVIO_DISABLED, TAVIO_HIDDEN | TAVIO_DISABLED},
    {102, -1, TAVIO_LEFT_TEXT, "メモリカードからJPEGファイルなどを\n改名しつつコピーします。", nullptr, {37, 3, 121, 17}, kAbsent, 0, 0},
    {102, 1000, TAVIO_PROGRESS_BAR, "", nullptr, {192, 371, 38, 13}, {257, 240, 36, 9}, TAVIO_HIDDEN, TAVIO_HIDDEN},
    {102, -1, TAVIO_LEFT_TEXT, "ディレクトリ命名法", "出力先ディレクトリ命名法", {10, 155, 49, 10}, {10, 122, 74, 8}, 0, 0},
    {102, -1, TAVIO_LEFT_TEXT, "出力先ディレクトリ\n命名法", nullptr, {15, 272, 50, 15}, {15, 185, 50, 15}, 0, 0},
    {102, 1006, TAVIO_LEFT_TEXT, "", nullptr, {48, 368, 189, 49}, {50, 269, 265, 49}, 0, 0},
    {102, 1009, TAVIO_CHECK_BOX, "サムネイルを作成", nullptr, {13, 258, 59, 10}, {15, 173, 68, 10}, 0, 0},
    {102, -1, TAVIO_LEFT_TEXT, "ピクセル", nullptr, {126, 259, 21, 8}, {186, 174, 21, 8}, 0, 0},
    {102, -1, TAVIO_GROUP_BOX, "ファイル入力元", nullptr, {5, 32, 230, 110}, {5, 48, 310, 68}, 0, 0},
    {102, -1, TAVIO_GROUP_BOX, "出力", nullptr, {5, 144, 231, 204}, kAbsent, 0, 0},
    {102, -1, TAVIO_ICON, "", nullptr, {4, 0, 20, 20}, kAbsent, 0, 0},
    {102, 1018, TAVIO_FRAME, "", nullptr, {240, 0, 87, 441}, {318, 0, 66, 343}, TAVIO_SENDS_CLICKS, TAVIO_SENDS_CLICKS},
    {102, -1, TAVIO_LEFT_TEXT, "ファイル命名法", nullptr, {23, 205, 43, 8}, {10, 150, 44, 8}, 0, 0},
    {102, -1, TAVIO_GROUP_BOX, "サムネイル出力", nullptr, {10, 247, 220, 57}, {10, 162, 301, 54}, 0, 0},
    {102, -1, TAVIO_LEFT_TEXT, "ファイル命名法", nullptr, {15, 291, 43, 8}, {15, 203, 46, 8}, 0, 0},
    {102, 1023, TAVIO_FRAME, "", nullptr, {5, 350, 233, 14}, {5, 254, 310, 14}, TAVIO_SUNKEN, TAVIO_SUNKEN},
    {102, -1, TAVIO_GROUP_BOX, "ファイル名重複時の処理", nullptr, {10, 307, 220, 25}, {10, 218, 301, 23}, 0, 0},
    {102, 1035, TAVIO_RADIO_BUTTON, "メモリカードディレクトリを自動認識させる", "メモリカードディレクトリ自動認識", {10, 42, 134, 10}, {10, 58, 101, 10}, TAVIO_GROUP_START, TAVIO_GROUP_START},
    {102, 1036, TAVIO_RADIO_BUTTON, "手動で設定する(配下ディレクトリから常に収集「,」区切りで複数記述可能)", nullptr, {10, 101, 220, 10}, {10, 73, 260, 10}, 0, 0},
    {102, 1037, TAVIO_EDIT, "", nullptr, {195, 52, 35, 28}, {179, 57, 91, 13}, TAVIO_MULTI_LINE | TAVIO_READ_ONLY, TAVIO_MULTI_LINE | TAVIO_READ_ONLY},
    {102, 1040, TAVIO_LEFT_TEXT, "", nullptr, {5, 397, 37, 21}, {5, 298, 37, 21}, 0, 0},
    {102, 1048, TAVIO_FRAME, "", nullptr, {10, 52, 183, 46}, {0, 0, 235, 46}, TAVIO_SENDS_CLICKS, TAVIO_SENDS_CLICKS},
    {102, 1049, TAVIO_PUSH_BUTTON, "...", nullptr, {220, 154, 12, 14}, {290, 119, 12, 14}, 0, 0},
    {102, 1050, TAVIO_PUSH_BUTTON, "...", nullptr, {216, 272, 12, 14}, {290, 185, 12, 14}, 0, 0},
    {102, 1043, TAVIO_PUSH_BUTTON, "?", nullptr, {170, 5, 10, 14}, {240, 2, 10, 14}, 0, 0},
    {102, -1, TAVIO_LEFT_TEXT, "命名法:撮影日時が2023年2月14日12:34:59の場合、%Y=2023,%y=15,%m=02,%d=14%H=12,%M=34,%S=59に置換。 EXIFヘッダがない場合はタイムスタンプを利用。ディレクトリ命名にも適用。%o=元名前", nullptr, {5, 216, 226, 29}, kAbsent, 0, 0},
    {102, 1075, TAVIO_FRAME, "", nullptr, {5, 366, 40, 28}, {5, 268, 40, 28}, TAVIO_SUNKEN, TAVIO_SUNKEN},
    {102, 1092, TAVIO_PUSH_BUTTON, "?", nullptr, {8, 202, 9, 14}, {56, 147, 9, 14}, 0, 0},
    {102, 1093, TAVIO_PUSH_BUTTON, "?", nullptr, {173, 371, 9, 14}, {68, 192, 9, 14}, TAVIO_HIDDEN, 0},
    {102, -1, TAVIO_LEFT_TEXT, "x", nullptr, {98, 257, 8, 8}, {144, 173, 8, 8}, 0, 0},
    {102, 1095, TAVIO_GREY_FRAME, "", nullptr, {206, 255, 20, 12}, {287, 171, 20, 12}, TAVIO_SENDS_CLICKS | TAVIO_BORDER, TAVIO_SENDS_CLICKS | TAVIO_BORDER},
    {102, 1097, TAVIO_CHECK_BOX, "自動実行", "認識したら実行", {190, 41, 40, 10}, {115, 58, 54, 10}, 0, 0},
    {102, 1073, TAVIO_EDIT, "", nullptr, {68, 170, 149, 14}, {88, 133, 196, 13}, 0, 0},
    {102, 1090, TAVIO_CHECK_BOX, "ビデオディレクトリ命名法", nullptr, {8, 169, 55, 16}, {9, 134, 79, 16}, TAVIO_MULTI_LINE, TAVIO_MULTI_LINE},
    {102, 1052, TAVIO_PUSH_BUTTON, "...", nullptr, {220, 169, 12, 15}, {291, 134, 12, 15}, TAVIO_HIDDEN, TAVIO_HIDDEN},
    {102, -1, TAVIO_LEFT_TEXT, "ディレクトリは「,」区切りで複数記述可能", nullptr, {70, 187, 144, 8}, kAbsent, 0, 0},
    {103, 1, TAVIO_DEF_PUSH_BUTTON, "OK", nullptr, {190, 395, 50, 14}, {193, 282, 50, 14}, 0, 0},
    {103, 2, TAVIO_PUSH_BUTTON, "キャンセル", nullptr, {245, 395, 50, 14}, {249, 282, 50, 14}, 0, 0},
    {103, 1052, TAVIO_SLIDER, "", nullptr, {105, 15, 142, 15}, {105, 15, 142, 15}, 0, 0},
    {103, 1056, TAVIO_SLIDER, "", nullptr, {105, 50, 142, 15}, {72, 54, 79, 15}, 0, 0},
    {103, 1057, TAVIO_SLIDER, "", nullptr, {105, 74, 142, 16}, {214, 55, 79, 16}, 0, 0},
    {103, 1058, TAVIO_CHECK_BOX, "進捗用サムネイル画像をバイリニア補間する(高負荷・高画質)", "進捗用サムネイル画像をバイリニア補間する", {13, 95, 200, 10}, {12, 76, 143, 10}, TAVIO_MULTI_LINE, TAVIO_MULTI_LINE},
    {103, 1074, TAVIO_CHECK_BOX, "フライングサムネイルとヒストグラムを表示する(高負荷)", "フライングサムネイルを表示する", {13, 105, 175, 10}, {159, 76, 104, 10}, 0, 0},
    {103, 1068, TAVIO_EDIT, "", nullptr, {70, 133, 124, 14}, {54, 100, 82, 12}, 0, 0},
    {103, 1059, TAVIO_SLIDER, "", nullptr, {105, 213, 142, 15}, {72, 153, 79, 15}, 0, 0},
    {103, 1060, TAVIO_SLIDER, "", nullptr, {105, 238, 142, 15}, {214, 152, 79, 15}, 0, 0},
    {103, 1072, TAVIO_EDIT, "", nullptr, {60, 273, 20, 12}, {60, 190, 20, 12}, 0, 0},
    {103, 1071, TAVIO_EDIT, "", nullptr, {105, 273, 25, 12}, {105, 190, 25, 12}, 0, 0},
    {103, 1070, TAVIO_SPIN, "", nullptr, {130, 273, 9, 12}, {130, 190, 9, 12}, TAVIO_ATTACH_TO_PREVIOUS, TAVIO_ATTACH_TO_PREVIOUS},
    {103, 1079, TAVIO_RADIO_BUTTON, "大文字に変換", nullptr, {15, 303, 57, 10}, {15, 219, 57, 10}, TAVIO_GROUP_START, TAVIO_GROUP_START},
    {103, 1080, TAVIO_RADIO_BUTTON, "小文字に変換", nullptr, {80, 303, 57, 10}, {80, 219, 57, 10}, 0, 0},
    {103, 1081, TAVIO_RADIO_BUTTON, "大小の変換はしない", nullptr, {145, 303, 75, 10}, {145, 219, 75, 10}, 0, 0},
    {103, -1, TAVIO_RIGHT_TEXT, "検出間隔", nullptr, {25, 20, 37, 9}, {25, 20, 37, 9}, 0, 0},
    {103, -1, TAVIO_RIGHT_TEXT, "3Dオブジェクト更新間隔", "3Dオブジェクト\n更新間隔", {10, 80, 82, 8}, {162, 57, 48, 17}, 0, 0},
    {103, -1, TAVIO_RIGHT_TEXT, "画像処理系機能による出力", nullptr, {15, 218, 81, 10}, {17, 155, 52, 16}, 0, 0},
    {103, -1, TAVIO_RIGHT_TEXT, "サムネイルJPEG出力", "サムネイル\nJPEG出力", {33, 238, 64, 8}, {171, 153, 39, 15}, 0, 0},
    {103, -1, TAVIO_LEFT_TEXT, "短い(1秒)", nullptr, {70, 20, 29, 8}, {70, 20, 29, 8}, 0, 0},
    {103, -1, TAVIO_LEFT_TEXT, "長い(5秒)", nullptr, {250, 20, 29, 8}, {250, 20, 29, 8}, 0, 0},
    {103, -1, TAVIO_LEFT_TEXT, "高", nullptr, {250, 228, 8, 8}, kAbsent, 0, 0},
    {103, -1, TAVIO_LEFT_TEXT, "低", nullptr, {100, 228, 8, 8}, kAbsent, 0, 0},
    {103, -1, TAVIO_RIGHT_TEXT, "サムネイル画像の更新間隔", nullptr, {10, 52, 81, 8}, {18, 55, 51, 18}, 0, 0},
    {103, -1, TAVIO_LEFT_TEXT, "短い(高負荷)", nullptr, {70, 65, 39, 8}, kAbsent, 0, 0},
    {103, -1, TAVIO_LEFT_TEXT, "長い(低負荷)", nullptr, {250, 65, 39, 8}, kAbsent, 0, 0},
    {103, -1, TAVIO_GROUP_BOX, "「シリアルナンバを付加」設定時の書式とオプション", nullptr, {10, 263, 285, 25}, {10, 180, 285, 25}, 0, 0},
    {103, -1, TAVIO_LEFT_TEXT, "区切り文字列", nullptr, {15, 273, 41, 8}, {15, 190, 41, 8}, 0, 0},
    {103, -1, TAVIO_LEFT_TEXT, "桁数", nullptr, {85, 273, 15, 8}, {85, 190, 15, 8}, 0, 0},
    {103, -1, TAVIO_GROUP_BOX, "入力(拡張子は「,」で区切って記述)", nullptr, {5, 123, 295, 64}, {5, 90, 295, 39}, 0, 0},
    {103, -1, TAVIO_GROUP_BOX, "JPEG生成時の品質設定", nullptr, {10, 203, 285, 55}, {10, 142, 285, 34}, 0, 0},
    {103, -1, TAVIO_GROUP_BOX, "コピー処理進捗", nullptr, {5, 40, 295, 80}, {5, 38, 295, 51}, 0, 0},
    {103, -1, TAVIO_GROUP_BOX, "出力", nullptr, {5, 190, 295, 170}, {5, 131, 295, 119}, 0, 0},
    {103, -1, TAVIO_GROUP_BOX, "メモリカード自動検出", nullptr, {5, 7, 295, 28}, {5, 7, 295, 28}, 0, 0},
    {103, -1, TAVIO_GROUP_BOX, "拡張子の大文字・小文字変換設定", nullptr, {10, 293, 285, 30}, {10, 209, 285, 23}, 0, 0},
    {103, 1083, TAVIO_CHECK_BOX, "スマートコピー(推奨)\n - 重複時上書き設定でファイル内容同一ならコピーをスキップ\n - 重複時シリアルナンバ付加設定でファイル内容同一のものを発見したらコピーをスキップ", "スマートコピー(推奨 : 重複時ファイル内容同一ならコピーをスキップ)", {10, 328, 275, 25}, {11, 236, 207, 9}, TAVIO_MULTI_LINE, TAVIO_MULTI_LINE},
    {103, 1085, TAVIO_CHECK_BOX, "Lumex と連携する", nullptr, {10, 367, 59, 10}, {11, 261, 64, 10}, 0, 0},
    {103, -1, TAVIO_LEFT_TEXT, "Lumex.exe の\n場所", "Lumex.exe の\n所在場所", {72, 365, 35, 15}, {75, 257, 35, 15}, 0, 0},
    {103, 1086, TAVIO_EDIT, "", nullptr, {107, 368, 163, 15}, {113, 258, 155, 15}, TAVIO_READ_ONLY, TAVIO_READ_ONLY},
    {103, 1087, TAVIO_PUSH_BUTTON, "...", nullptr, {273, 368, 15, 14}, {271, 259, 15, 14}, 0, 0},
    {103, 1089, TAVIO_CHECK_BOX, "非重複でもシリアルナンバ1を付加する", nullptr, {155, 273, 127, 10}, {155, 190, 127, 10}, 0, 0},
    {103, 1096, TAVIO_CHECK_BOX, "メモリカードの\\DCIMフォルダ以外からもコピーする", nullptr, {12, 172, 268, 12}, {12, 116, 150, 10}, TAVIO_MULTI_LINE, 0},
    {103, -1, TAVIO_LEFT_TEXT, "ビデオファイル拡張子", nullptr, {10, 151, 57, 8}, {146, 101, 57, 8}, 0, 0},
    {103, 1069, TAVIO_EDIT, "", nullptr, {70, 149, 124, 13}, {207, 99, 87, 13}, 0, 0},
    {103, -1, TAVIO_LEFT_TEXT, "ファイル拡張子", nullptr, {11, 136, 58, 9}, {11, 102, 50, 8}, 0, 0},
    {103, -1, TAVIO_LEFT_TEXT, "ビデオディレクトリ使用時に有効", nullptr, {197, 152, 95, 11}, kAbsent, 0, 0},
    {103, -1, TAVIO_GROUP_BOX, "Lumex との連携", nullptr, kAbsent, {5, 251, 295, 26}, 0, 0},
    {104, 1, TAVIO_DEF_PUSH_BUTTON, "続行", nullptr, {365, 430, 50, 14}, {369, 238, 50, 14}, 0, 0},
    {104, 2, TAVIO_PUSH_BUTTON, "中止", nullptr, {420, 430, 50, 14}, {424, 238, 50, 14}, 0, 0},
    {104, -1, TAVIO_LEFT_TEXT, "続行すると以下のようにファイルを処理します。よろしいですか?", nullptr, {7, 7, 229, 13}, {7, 7, 229, 13}, 0, 0},
    {104, 1064, TAVIO_FRAME, "", nullptr, {422, 5, 57, 12}, {422, 5, 57, 12}, TAVIO_HIDDEN, TAVIO_HIDDEN},
    {104, 1067, TAVIO_LIST_VIEW, "", nullptr, {5, 25, 470, 380}, {5, 25, 470, 187}, TAVIO_REPORT_VIEW | TAVIO_NO_SORT_HEADER, TAVIO_REPORT_VIEW | TAVIO_NO_SORT_HEADER},
    {104, -1, TAVIO_LEFT_TEXT, "- このウィンドウを次回から出現させないためには「処理内容の確認」チェックボックスをオフにします", nullptr, {5, 415, 322, 10}, {9, 223, 322, 10}, 0, 0},
    {104, -1, TAVIO_LEFT_TEXT, "- ファイル名重複チェックはコピー実行時に行います", nullptr, {5, 430, 204, 10}, {9, 238, 204, 10}, 0, 0},
    {100, -1, TAVIO_ICON, "", nullptr, {11, 10, 20, 20}, {11, 10, 20, 20}, 0, 0},
    {100, -1, TAVIO_LEFT_TEXT, nullptr, nullptr, {40, 34, 160, 8}, {40, 34, 180, 8}, 0, 0},
    {100, 1, TAVIO_DEF_PUSH_BUTTON, "OK", nullptr, {209, 32, 50, 14}, {225, 35, 50, 14}, 0, 0},
    {100, 1088, TAVIO_EDIT, "", nullptr, {50, 9, 178, 12}, {43, 10, 185, 12}, TAVIO_READ_ONLY, TAVIO_READ_ONLY},
    {153, 1, TAVIO_DEF_PUSH_BUTTON, "OK", nullptr, {130, 7, 50, 14}, {130, 7, 50, 14}, 0, 0},
    {153, 2, TAVIO_PUSH_BUTTON, "キャンセル", nullptr, {130, 24, 50, 14}, {130, 24, 50, 14}, 0, 0},
    {153, 1090, TAVIO_CHECK_BOX, "ウィンドウを小さくする", nullptr, {12, 9, 78, 10}, {12, 9, 78, 10}, 0, 0},
    {153, -1, TAVIO_LEFT_TEXT, "- Tavio 再起動から有効です", nullptr, {11, 25, 87, 8}, {11, 25, 87, 8}, 0, 0},
    {154, 1, TAVIO_DEF_PUSH_BUTTON, "OK", nullptr, {141, 77, 16, 6}, {141, 77, 16, 6}, TAVIO_HIDDEN, TAVIO_HIDDEN},
    {154, 2, TAVIO_PUSH_BUTTON, "ｷｬﾝｾﾙ", nullptr, {147, 85, 14, 8}, {147, 85, 14, 8}, TAVIO_HIDDEN, TAVIO_HIDDEN},
    {154, 1091, TAVIO_EDIT, "", nullptr, {0, 0, 187, 163}, {0, 0, 186, 99}, TAVIO_MULTI_LINE | TAVIO_READ_ONLY | TAVIO_VSCROLL, TAVIO_MULTI_LINE | TAVIO_READ_ONLY | TAVIO_VSCROLL},
};
// clang-format on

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

void ExpectLayoutMatchesTables(const ResourceSet& set, bool small) {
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

        // Controls in table order; rows absent from this layout are skipped.
        std::vector<const Row*> expected;
        for (const Row& r : kRows)
            if (r.dialog == d.id && (small ? r.small.x : r.normal.x) >= 0) expected.push_back(&r);
        ASSERT_EQ(dialog->control_count, int(expected.size()));
        for (size_t i = 0; i < expected.size(); ++i) {
            const Row& r = *expected[i];
            const TavioControl& c = dialog->controls[i];
            SCOPED_TRACE("control " + std::to_string(r.id) + " at " + std::to_string(i));
            const Rect want = small ? r.small : r.normal;
            EXPECT_EQ(c.id, r.id);
            EXPECT_EQ(c.kind, r.kind);
            EXPECT_EQ(c.flags, small ? r.smallFlags : r.flags);
            EXPECT_EQ(c.x, want.x);
            EXPECT_EQ(c.y, want.y);
            EXPECT_EQ(c.cx, want.cx);
            EXPECT_EQ(c.cy, want.cy);
            const char* text = small && r.smallText ? r.smallText : r.text;
            if (text) {
                EXPECT_STREQ(c.text, text);
            } else {
                EXPECT_STRNE(c.text, "");
            }
        }
    }
}

TEST(ResourceTables, NormalLayoutHoldsEveryDialogAndControl) {
    ResourceSet set(NormalLayoutResources());
    std::string error;
    ASSERT_TRUE(ValidateResourceTable(&set.Table(), &error)) << error;
    ExpectLayoutMatchesTables(set, false);
}

TEST(ResourceTables, SmallLayoutHoldsEveryDialogAndControl) {
    SmallLibrary lib;
    ASSERT_TRUE(lib.Open()) << lib.error;
    ExpectLayoutMatchesTables(lib.Set(), true);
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
