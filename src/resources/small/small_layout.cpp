// The small layout. Built into the resource library tavio_jp_small.so, which holds this data
// only: one exported table, no functions, nothing of Tavio linked in. Everything here must be
// constant-initialised so the library needs no start-up code.

#include "resources/art_data.h"
#include "resources/resource_data.h"

namespace {

constexpr uint32_t kMainStyle = TAVIO_DS_POPUP | TAVIO_DS_VISIBLE | TAVIO_DS_CAPTION |
                                TAVIO_DS_SYSMENU | TAVIO_DS_MINIMIZE_BOX | TAVIO_DS_3D_LOOK |
                                TAVIO_DS_APP_WINDOW | TAVIO_DS_ACCEPT_FILES;
constexpr uint32_t kBoxStyle =
    TAVIO_DS_POPUP | TAVIO_DS_CAPTION | TAVIO_DS_SYSMENU | TAVIO_DS_MODAL_FRAME;
constexpr uint32_t kConfirmStyle = TAVIO_DS_POPUP | TAVIO_DS_CAPTION | TAVIO_DS_MODAL_FRAME |
                                   TAVIO_DS_CENTER | TAVIO_DS_SET_FOREGROUND;
constexpr uint32_t kToolStyle = kBoxStyle | TAVIO_DS_TOOL_WINDOW;

#define TAVIO_COUNT(a) int32_t(sizeof(a) / sizeof((a)[0]))

constexpr TavioControl kDialog102Controls[] = {
    {1, TAVIO_PUSH_BUTTON, "終了(&X)", 265, 2, 48, 14, 0},
    {1001, TAVIO_DEF_PUSH_BUTTON, "実行(&C)", 250, 324, 65, 14, 0},
    {1061, TAVIO_PUSH_BUTTON, "オプション...", 5, 324, 48, 14, 0},
    {1015, TAVIO_PUSH_BUTTON, "設定保存(&S)", 55, 324, 48, 14, 0},
    {1022, TAVIO_PUSH_BUTTON, "中止", 200, 324, 48, 14, 0},
    {1066, TAVIO_CHECK_BOX, "処理内容事前確認", 240, 20, 73, 10, 0},
    {1019, TAVIO_CHECK_BOX, "実行後に終了", 240, 30, 55, 10, 0},
    {1041, TAVIO_PUSH_BUTTON, "イジェクト", 275, 56, 35, 15, 0},
    {1004, TAVIO_EDIT, "", 20, 84, 225, 15, 0},
    {1051, TAVIO_PUSH_BUTTON, "クリア", 250, 86, 30, 14, 0},
    {1047, TAVIO_PUSH_BUTTON, "追加...", 280, 86, 30, 14, 0},
    {1003, TAVIO_EDIT, "", 88, 119, 197, 13, 0},
    {1020, TAVIO_EDIT, "", 71, 149, 240, 13, 0},
    {1010, TAVIO_EDIT, "", 122, 171, 18, 12, 0},
    {1013, TAVIO_EDIT, "", 159, 171, 23, 11, 0},
    {1094, TAVIO_DROP_DOWN_LIST, "", 216, 170, 69, 104, 0},
    {1030, TAVIO_RADIO_BUTTON, "シリアルナンバを付加", 28, 227, 80, 10, TAVIO_GROUP_START},
    {1031, TAVIO_RADIO_BUTTON, "コピーしない", 123, 227, 50, 10, 0},
    {1039, TAVIO_RADIO_BUTTON, "上書き(非推奨)", 183, 227, 60, 10, 0},
    {1008, TAVIO_CHECK_BOX, "元ファイルを削除", 10, 103, 66, 10, 0},
    {1014, TAVIO_CHECK_BOX, "メモリカードをコピー後にイジェクト", 80, 103, 130, 10,
     TAVIO_MULTI_LINE},
    {1005, TAVIO_EDIT, "", 78, 185, 207, 13, 0},
    {1021, TAVIO_EDIT, "", 78, 199, 207, 13, 0},
    {1012, TAVIO_CHECK_BOX, "オリエンテーション属性による画像回転", 10, 242, 128, 10, 0},
    {1011, TAVIO_CHECK_BOX, "自動コントラスト調整", 155, 239, 76, 10,
     TAVIO_HIDDEN | TAVIO_DISABLED},
    {1000, TAVIO_PROGRESS_BAR, "", 257, 240, 36, 9, TAVIO_HIDDEN},
    {TAVIO_ID_STATIC, TAVIO_LEFT_TEXT, "出力先ディレクトリ命名法", 10, 122, 74, 8, 0},
    {TAVIO_ID_STATIC, TAVIO_LEFT_TEXT, "出力先ディレクトリ\n命名法", 15, 185, 50, 15, 0},
    {1006, TAVIO_LEFT_TEXT, "", 50, 269, 265, 49, 0},
    {1009, TAVIO_CHECK_BOX, "サムネイルを作成", 15, 173, 68, 10, 0},
    {TAVIO_ID_STATIC, TAVIO_LEFT_TEXT, "ピクセル", 186, 174, 21, 8, 0},
    {TAVIO_ID_STATIC, TAVIO_GROUP_BOX, "ファイル入力元", 5, 48, 310, 68, 0},
    {1018, TAVIO_FRAME, "", 318, 0, 66, 343, TAVIO_SENDS_CLICKS},
    {TAVIO_ID_STATIC, TAVIO_LEFT_TEXT, "ファイル命名法", 10, 150, 44, 8, 0},
    {TAVIO_ID_STATIC, TAVIO_GROUP_BOX, "サムネイル出力", 10, 162, 301, 54, 0},
    {TAVIO_ID_STATIC, TAVIO_LEFT_TEXT, "ファイル命名法", 15, 203, 46, 8, 0},
    {1023, TAVIO_FRAME, "", 5, 254, 310, 14, TAVIO_SUNKEN},
    {TAVIO_ID_STATIC, TAVIO_GROUP_BOX, "ファイル名重複時の処理", 10, 218, 301, 23, 0},
    {1035, TAVIO_RADIO_BUTTON, "メモリカードディレクトリ自動認識", 10, 58, 101, 10,
     TAVIO_GROUP_START},
    {1036, TAVIO_RADIO_BUTTON,
     "手動で設定する(配下ディレクトリから常に収集「,」区切りで複数記述可能)", 10, 73, 260, 10, 0},
    {1037, TAVIO_EDIT, "", 179, 57, 91, 13, TAVIO_MULTI_LINE | TAVIO_READ_ONLY},
    {1040, TAVIO_LEFT_TEXT, "", 5, 298, 37, 21, 0},
    {1048, TAVIO_FRAME, "", 0, 0, 235, 46, TAVIO_SENDS_CLICKS},
    {1049, TAVIO_PUSH_BUTTON, "...", 290, 119, 12, 14, 0},
    {1050, TAVIO_PUSH_BUTTON, "...", 290, 185, 12, 14, 0},
    {1043, TAVIO_PUSH_BUTTON, "?", 240, 2, 10, 14, 0},
    {1075, TAVIO_FRAME, "", 5, 268, 40, 28, TAVIO_SUNKEN},
    {1092, TAVIO_PUSH_BUTTON, "?", 56, 147, 9, 14, 0},
    {1093, TAVIO_PUSH_BUTTON, "?", 68, 192, 9, 14, 0},
    {TAVIO_ID_STATIC, TAVIO_LEFT_TEXT, "x", 144, 173, 8, 8, 0},
    {1095, TAVIO_GREY_FRAME, "", 287, 171, 20, 12, TAVIO_SENDS_CLICKS | TAVIO_BORDER},
    {1097, TAVIO_CHECK_BOX, "認識したら実行", 115, 58, 54, 10, 0},
    {1073, TAVIO_EDIT, "", 88, 133, 196, 13, 0},
    {1090, TAVIO_CHECK_BOX, "ビデオディレクトリ命名法", 9, 134, 79, 16, TAVIO_MULTI_LINE},
    {1052, TAVIO_PUSH_BUTTON, "...", 291, 134, 12, 15, TAVIO_HIDDEN},
};

constexpr TavioControl kDialog103Controls[] = {
    {1, TAVIO_DEF_PUSH_BUTTON, "OK", 193, 282, 50, 14, 0},
    {2, TAVIO_PUSH_BUTTON, "キャンセル", 249, 282, 50, 14, 0},
    {1052, TAVIO_SLIDER, "", 105, 15, 142, 15, 0},
    {1056, TAVIO_SLIDER, "", 72, 54, 79, 15, 0},
    {1057, TAVIO_SLIDER, "", 214, 55, 79, 16, 0},
    {1058, TAVIO_CHECK_BOX, "進捗用サムネイル画像をバイリニア補間する", 12, 76, 143, 10,
     TAVIO_MULTI_LINE},
    {1074, TAVIO_CHECK_BOX, "フライングサムネイルを表示する", 159, 76, 104, 10, 0},
    {1068, TAVIO_EDIT, "", 54, 100, 82, 12, 0},
    {1059, TAVIO_SLIDER, "", 72, 153, 79, 15, 0},
    {1060, TAVIO_SLIDER, "", 214, 152, 79, 15, 0},
    {1072, TAVIO_EDIT, "", 60, 190, 20, 12, 0},
    {1071, TAVIO_EDIT, "", 105, 190, 25, 12, 0},
    {1070, TAVIO_SPIN, "", 130, 190, 9, 12, TAVIO_ATTACH_TO_PREVIOUS},
    {1079, TAVIO_RADIO_BUTTON, "大文字に変換", 15, 219, 57, 10, TAVIO_GROUP_START},
    {1080, TAVIO_RADIO_BUTTON, "小文字に変換", 80, 219, 57, 10, 0},
    {1081, TAVIO_RADIO_BUTTON, "大小の変換はしない", 145, 219, 75, 10, 0},
    {TAVIO_ID_STATIC, TAVIO_RIGHT_TEXT, "検出間隔", 25, 20, 37, 9, 0},
    {TAVIO_ID_STATIC, TAVIO_RIGHT_TEXT, "3Dオブジェクト\n更新間隔", 162, 57, 48, 17, 0},
    {TAVIO_ID_STATIC, TAVIO_RIGHT_TEXT, "画像処理系機能による出力", 17, 155, 52, 16, 0},
    {TAVIO_ID_STATIC, TAVIO_RIGHT_TEXT, "サムネイル\nJPEG出力", 171, 153, 39, 15, 0},
    {TAVIO_ID_STATIC, TAVIO_LEFT_TEXT, "短い(1秒)", 70, 20, 29, 8, 0},
    {TAVIO_ID_STATIC, TAVIO_LEFT_TEXT, "長い(5秒)", 250, 20, 29, 8, 0},
    {TAVIO_ID_STATIC, TAVIO_RIGHT_TEXT, "サムネイル画像の更新間隔", 18, 55, 51, 18, 0},
    {TAVIO_ID_STATIC, TAVIO_GROUP_BOX, "「シリアルナンバを付加」設定時の書式とオプション", 10, 180,
     285, 25, 0},
    {TAVIO_ID_STATIC, TAVIO_LEFT_TEXT, "区切り文字列", 15, 190, 41, 8, 0},
    {TAVIO_ID_STATIC, TAVIO_LEFT_TEXT, "桁数", 85, 190, 15, 8, 0},
    {TAVIO_ID_STATIC, TAVIO_GROUP_BOX, "入力(拡張子は「,」で区切って記述)", 5, 90, 295, 39, 0},
    {TAVIO_ID_STATIC, TAVIO_GROUP_BOX, "JPEG生成時の品質設定", 10, 142, 285, 34, 0},
    {TAVIO_ID_STATIC, TAVIO_GROUP_BOX, "コピー処理進捗", 5, 38, 295, 51, 0},
    {TAVIO_ID_STATIC, TAVIO_GROUP_BOX, "出力", 5, 131, 295, 119, 0},
    {TAVIO_ID_STATIC, TAVIO_GROUP_BOX, "メモリカード自動検出", 5, 7, 295, 28, 0},
    {TAVIO_ID_STATIC, TAVIO_GROUP_BOX, "拡張子の大文字・小文字変換設定", 10, 209, 285, 23, 0},
    {1083, TAVIO_CHECK_BOX, "スマートコピー(推奨 : 重複時ファイル内容同一ならコピーをスキップ)", 11,
     236, 207, 9, TAVIO_MULTI_LINE},
    {1085, TAVIO_CHECK_BOX, "Lumex と連携する", 11, 261, 64, 10, 0},
    {TAVIO_ID_STATIC, TAVIO_LEFT_TEXT, "Lumex.exe の\n所在場所", 75, 257, 35, 15, 0},
    {1086, TAVIO_EDIT, "", 113, 258, 155, 15, TAVIO_READ_ONLY},
    {1087, TAVIO_PUSH_BUTTON, "...", 271, 259, 15, 14, 0},
    {1089, TAVIO_CHECK_BOX, "非重複でもシリアルナンバ1を付加する", 155, 190, 127, 10, 0},
    {1096, TAVIO_CHECK_BOX, "メモリカードの\\DCIMフォルダ以外からもコピーする", 12, 116, 150, 10,
     0},
    {TAVIO_ID_STATIC, TAVIO_LEFT_TEXT, "ビデオファイル拡張子", 146, 101, 57, 8, 0},
    {1069, TAVIO_EDIT, "", 207, 99, 87, 13, 0},
    {TAVIO_ID_STATIC, TAVIO_LEFT_TEXT, "ファイル拡張子", 11, 102, 50, 8, 0},
    {TAVIO_ID_STATIC, TAVIO_GROUP_BOX, "Lumex との連携", 5, 251, 295, 26, 0},
};

constexpr TavioControl kDialog104Controls[] = {
    {1, TAVIO_DEF_PUSH_BUTTON, "続行", 369, 238, 50, 14, 0},
    {2, TAVIO_PUSH_BUTTON, "中止", 424, 238, 50, 14, 0},
    {TAVIO_ID_STATIC, TAVIO_LEFT_TEXT,
     "続行すると以下のようにファイルを処理します。よろしいですか?", 7, 7, 229, 13, 0},
    {1064, TAVIO_FRAME, "", 422, 5, 57, 12, TAVIO_HIDDEN},
    {1067, TAVIO_LIST_VIEW, "", 5, 25, 470, 187, TAVIO_REPORT_VIEW | TAVIO_NO_SORT_HEADER},
    {TAVIO_ID_STATIC, TAVIO_LEFT_TEXT,
     "- "
     "このウィンドウを次回から出現させないためには「処理内容の確認」チェックボックスをオフにします",
     9, 223, 322, 10, 0},
    {TAVIO_ID_STATIC, TAVIO_LEFT_TEXT, "- ファイル名重複チェックはコピー実行時に行います", 9, 238,
     204, 10, 0},
};

constexpr TavioControl kDialog100Controls[] = {
    {TAVIO_ID_STATIC, TAVIO_ICON, "", 11, 10, 20, 20, 0},
    {TAVIO_ID_STATIC, TAVIO_LEFT_TEXT, "Copyright (C) The Tavio Project", 40, 34, 180, 8, 0},
    {1, TAVIO_DEF_PUSH_BUTTON, "OK", 225, 35, 50, 14, 0},
    {1088, TAVIO_EDIT, "", 43, 10, 185, 12, TAVIO_READ_ONLY},
};

constexpr TavioControl kDialog153Controls[] = {
    {1, TAVIO_DEF_PUSH_BUTTON, "OK", 130, 7, 50, 14, 0},
    {2, TAVIO_PUSH_BUTTON, "キャンセル", 130, 24, 50, 14, 0},
    {1090, TAVIO_CHECK_BOX, "ウィンドウを小さくする", 12, 9, 78, 10, 0},
    {TAVIO_ID_STATIC, TAVIO_LEFT_TEXT, "- Tavio 再起動から有効です", 11, 25, 87, 8, 0},
};

constexpr TavioControl kDialog154Controls[] = {
    {1, TAVIO_DEF_PUSH_BUTTON, "OK", 141, 77, 16, 6, TAVIO_HIDDEN},
    {2, TAVIO_PUSH_BUTTON, "ｷｬﾝｾﾙ", 147, 85, 14, 8, TAVIO_HIDDEN},
    {1091, TAVIO_EDIT, "", 0, 0, 186, 99, TAVIO_MULTI_LINE | TAVIO_READ_ONLY | TAVIO_VSCROLL},
};

constexpr TavioDialog kDialogs[] = {
    {100, "Tavio について", "Tahoma", 9, 279, 55, kBoxStyle, kDialog100Controls,
     TAVIO_COUNT(kDialog100Controls)},
    {102, "Tavio", "MS UI Gothic", 9, 383, 343, kMainStyle, kDialog102Controls,
     TAVIO_COUNT(kDialog102Controls)},
    {103, "オプション", "MS UI Gothic", 9, 303, 304, kBoxStyle, kDialog103Controls,
     TAVIO_COUNT(kDialog103Controls)},
    {104, "処理内容の確認", "ＭＳ Ｐゴシック", 9, 482, 259, kConfirmStyle, kDialog104Controls,
     TAVIO_COUNT(kDialog104Controls)},
    {153, "ウィンドウサイズの切替", "MS UI Gothic", 9, 187, 44, kBoxStyle, kDialog153Controls,
     TAVIO_COUNT(kDialog153Controls)},
    {154, "命名規則とは", "ＭＳ ゴシック", 9, 187, 99, kToolStyle, kDialog154Controls,
     TAVIO_COUNT(kDialog154Controls)},
};

constexpr TavioString kStrings[] = {
    {101, "Tavio について(&A)..."},
    {102, "すでに Tavio は起動しております"},
    {103, "オプション..."},
    {104, "設定保存(&S)"},
    {105, "中止"},
    {106, "実行(&C)"},
    {107, "JPGファイルやフォルダのウィンドウへの\nドラッグアンドドロップも受け付けます"},
    {108,
     "%c ドライブをイジェクトできませんでした\n現在他のプログラムで %c "
     "ドライブを参照してはいないでしょうか"},
    {109, "ファイル存在情報を収集中...\n "},
    {110, "撮影情報を収集中...\n "},
    {111, "準備しています..."},
    {112, "EXIFヘッダから撮影情報を収集中... "},
    {113, "確認待ちしています..."},
    {114, "スキップ:\n%s -> %s"},
    {115, "%s ->\n%s\nコピー済み %3.1lf / %3.1lf Mbytes\n経過時間 %d:%02d:%02d"},
    {116, " 予想終了時刻まであと %d:%02d:%02d"},
    {117,
     "終了しました\n正常%d個 元ファイル削除%d個 サムネイル%d個 回転%d個 エラー%d個\nコピー終了 "
     "%3.1lf Mbytes\n時間 %d:%02d:%02d"},
    {118, "\n同名のためシリアル番号付加%d個 サムネイルにシリアル番号付加%d個"},
    {119, "\nスキップ%d個"},
    {120, "終了しました(%3.1lf Mbytes / %d:%02d:%02d)\n"},
    {121, "\nメモリカードはイジェクトされましたので、安全に抜くことができます"},
    {122, "何もコピーしませんでした\n"},
    {123, "%d個の同名ファイル処理をスキップしました\n"},
    {124, "\nメモリカードはイジェクトされましたので、安全に抜くことができます"},
    {125, "中止します..."},
    {126, "中止しました"},
    {127,
     "メモリカードが一枚もマウントされていません\nイジェクト済みの場合は挿入し直してください\n"},
    {128, "コピー中はドラッグアンドドロップできません\n"},
    {129, "設定とオプションを保存しました"},
    {130, "コピー中は終了できません\n今すぐ終了したい場合は中止ボタンでコピーを中止してください"},
    {131, "メモリカードがありません"},
    {132, "入力元ディレクトリの追加"},
    {133, "出力ディレクトリの指定"},
    {134, "サムネイル出力ディレクトリの指定"},
    {135, "サムネイル命名規則プレビュー:\n"},
    {136, "命名規則プレビュー:\n"},
    {137, "撮影日時が%4d年%02d月%02d日%02d:%02d:%02dの場合\n"},
    {138, "出力ディレクトリ: [%s]\n"},
    {139, "出力ファイル名: [%s]\n"},
    {140,
     "上書き設定は非推奨です。最悪でファイル消失の危険があります。\n\nなぜなら、同時刻 EXIF "
     "情報をもった写真や、EXIF "
     "なしで同時刻タイムスタンプをもった写真を\n一括コピーする場合に、同一ファイル名になってしまっ"
     "たファイル群が、\n上書きで最後のコピーだけが生き残る場合があるからです。\n\nこのとき、もしも"
     "「元ファイルを削除」にチェックをいれていた場合、ファイルを失うことになります。よってチェック"
     "をオフにします。\n"},
    {141, "入力元ディレクトリの追加"},
    {142, "元ディレクトリ"},
    {143, "元ファイル名"},
    {144, "コピー先ディレクトリ"},
    {145, "新ファイル名"},
    {146, "ウィンドウサイズ変更..."},
    {147,
     "%Y 4桁の年号\r\n%y 2桁の年号\r\n%m 月\r\n%d 日\r\n%H 時\r\n%M 分\r\n%S 秒\r\n%w "
     "週(英語)\r\n%W 週(日本語)\r\n%g 元号\r\n%k カメラメーカー\r\n%l カメラモデル名\r\n\r\n例: "
     "%y%m%d_%H%M%S → 050315_221202  (2005.3.15 22:12:02)\r\n\r\n- "
     "例えば、撮影日時が2005年2月14日12:34:59の場合、%Y=2005,%y=05,%m=02,%d=14,%H=12,%M=34,%S="
     "59に置換されます。\r\n- EXIFヘッダがない場合や JPEG "
     "ファイル以外ではタイムスタンプを利用します。\r\n- 出力先ディレクトリにも撮影情報からの % "
     "指定は有効です。Tavio は指定したディレクトリが存在しないときは確認なしに作成します。\r\n- %% "
     "は % 文字自体を示します。\r\n- ファイル命名法に拡張子は記述できません。\r\n- %o "
     "は元ファイル名・ディレクトリ名に置換されます。\r\n- "
     "ファイル名が重複する場合の処理は、シリアルナンバを付加するか、コピーしないか、上書きするかを"
     "あらかじめ選択します。\r\n\r\n"},
    {148, "命名法とは?"},
// Tavio's own texts: the failure list's steps and reasons (resources/own_texts.h), the
// same in both layouts of this language.
#include "resources/own_texts_ja.inc"
};

constexpr const char* kThumbMethods[] = {"幅を統一", "高さを統一", "幅x高さを統一して埋色"};
constexpr TavioDialogInit kDialogInits[] = {{102, 1094, kThumbMethods, TAVIO_COUNT(kThumbMethods)}};

constexpr TavioImage kImages[] = {
    {128, kIconWidth, kIconHeight, kIconPalette, 256, kIconPixels},
    {151, kDigitsWidth, kDigitsHeight, kDigitsPalette, 256, kDigitsPixels},
};

constexpr TavioAccelerator kAccelerators[] = {{TAVIO_KEY_F1, 0, 1043}};

}  // namespace

extern "C" __attribute__((
    visibility("default"))) constinit const TavioResourceTable tavio_resource_table = {
    TAVIO_RESOURCE_MAGIC,
    TAVIO_RESOURCE_VERSION,
    sizeof(TavioResourceTable),
    "small",
    kDialogs,
    TAVIO_COUNT(kDialogs),
    kStrings,
    TAVIO_COUNT(kStrings),
    kDialogInits,
    TAVIO_COUNT(kDialogInits),
    kImages,
    TAVIO_COUNT(kImages),
    kAccelerators,
    TAVIO_COUNT(kAccelerators),
    nullptr,
    0,
    nullptr,
    0,
};
