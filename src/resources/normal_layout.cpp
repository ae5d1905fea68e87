// The normal layout: every dialog, text and picture built into the program.

#include "resources/normal_layout.h"

#include "resources/art_data.h"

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
    {1, TAVIO_PUSH_BUTTON, "終了(&X)", 185, 5, 48, 14, 0},
    {1001, TAVIO_DEF_PUSH_BUTTON, "実行(&C)", 171, 423, 65, 14, 0},
    {1061, TAVIO_PUSH_BUTTON, "オプション...", 6, 423, 48, 14, 0},
    {1015, TAVIO_PUSH_BUTTON, "設定保存(&S)", 56, 423, 48, 14, 0},
    {1022, TAVIO_PUSH_BUTTON, "中止", 121, 423, 48, 14, 0},
    {1066, TAVIO_CHECK_BOX, "処理内容の事前確認", 100, 24, 80, 10, 0},
    {1019, TAVIO_CHECK_BOX, "実行後に終了", 180, 24, 55, 10, 0},
    {1041, TAVIO_PUSH_BUTTON, "イジェクト", 195, 82, 35, 15, 0},
    {1004, TAVIO_EDIT, "", 20, 112, 150, 14, 0},
    {1051, TAVIO_PUSH_BUTTON, "クリア", 172, 112, 30, 14, 0},
    {1047, TAVIO_PUSH_BUTTON, "追加...", 202, 112, 30, 14, 0},
    {1003, TAVIO_EDIT, "", 68, 154, 149, 14, 0},
    {1020, TAVIO_EDIT, "", 68, 202, 163, 14, 0},
    {1010, TAVIO_EDIT, "", 78, 256, 18, 12, 0},
    {1013, TAVIO_EDIT, "", 107, 256, 18, 12, 0},
    {1094, TAVIO_DROP_DOWN_LIST, "", 148, 255, 57, 104, 0},
    {1030, TAVIO_RADIO_BUTTON, "シリアルナンバを付加", 15, 317, 80, 10, TAVIO_GROUP_START},
    {1031, TAVIO_RADIO_BUTTON, "コピーしない", 100, 317, 50, 10, 0},
    {1039, TAVIO_RADIO_BUTTON, "上書き(非推奨)", 165, 317, 60, 10, 0},
    {1008, TAVIO_CHECK_BOX, "元ファイルを削除", 10, 129, 66, 10, 0},
    {1014, TAVIO_CHECK_BOX, "メモリカードをコピー後にイジェクト", 80, 129, 130, 10,
     TAVIO_MULTI_LINE},
    {1005, TAVIO_EDIT, "", 66, 272, 149, 13, 0},
    {1021, TAVIO_EDIT, "", 66, 288, 149, 13, 0},
    {1012, TAVIO_CHECK_BOX, "オリエンテーション属性によるロスレス画像回転(JPEGのみ)", 12, 336, 212,
     10, 0},
    {1011, TAVIO_CHECK_BOX, "自動コントラスト調整", 162, 387, 76, 10,
     TAVIO_HIDDEN | TAVIO_DISABLED},
    {TAVIO_ID_STATIC, TAVIO_LEFT_TEXT,
     "メモリカードからJPEGファイルなどを\n改名しつつコピーします。", 37, 3, 121, 17, 0},
    {1000, TAVIO_PROGRESS_BAR, "", 192, 371, 38, 13, TAVIO_HIDDEN},
    {TAVIO_ID_STATIC, TAVIO_LEFT_TEXT, "ディレクトリ命名法", 10, 155, 49, 10, 0},
    {TAVIO_ID_STATIC, TAVIO_LEFT_TEXT, "出力先ディレクトリ\n命名法", 15, 272, 50, 15, 0},
    {1006, TAVIO_LEFT_TEXT, "", 48, 368, 189, 49, 0},
    {1009, TAVIO_CHECK_BOX, "サムネイルを作成", 13, 258, 59, 10, 0},
    {TAVIO_ID_STATIC, TAVIO_LEFT_TEXT, "ピクセル", 126, 259, 21, 8, 0},
    {TAVIO_ID_STATIC, TAVIO_GROUP_BOX, "ファイル入力元", 5, 32, 230, 110, 0},
    {TAVIO_ID_STATIC, TAVIO_GROUP_BOX, "出力", 5, 144, 231, 204, 0},
    {TAVIO_ID_STATIC, TAVIO_ICON, "", 4, 0, 20, 20, 0},
    {1018, TAVIO_FRAME, "", 240, 0, 87, 441, TAVIO_SENDS_CLICKS},
    {TAVIO_ID_STATIC, TAVIO_LEFT_TEXT, "ファイル命名法", 23, 205, 43, 8, 0},
    {TAVIO_ID_STATIC, TAVIO_GROUP_BOX, "サムネイル出力", 10, 247, 220, 57, 0},
    {TAVIO_ID_STATIC, TAVIO_LEFT_TEXT, "ファイル命名法", 15, 291, 43, 8, 0},
    {1023, TAVIO_FRAME, "", 5, 350, 233, 14, TAVIO_SUNKEN},
    {TAVIO_ID_STATIC, TAVIO_GROUP_BOX, "ファイル名重複時の処理", 10, 307, 220, 25, 0},
    {1035, TAVIO_RADIO_BUTTON, "メモリカードディレクトリを自動認識させる", 10, 42, 134, 10,
     TAVIO_GROUP_START},
    {1036, TAVIO_RADIO_BUTTON,
     "手動で設定する(配下ディレクトリから常に収集「,」区切りで複数記述可能)", 10, 101, 220, 10, 0},
    {1037, TAVIO_EDIT, "", 195, 52, 35, 28, TAVIO_MULTI_LINE | TAVIO_READ_ONLY},
    {1040, TAVIO_LEFT_TEXT, "", 5, 397, 37, 21, 0},
    {1048, TAVIO_FRAME, "", 10, 52, 183, 46, TAVIO_SENDS_CLICKS},
    {1049, TAVIO_PUSH_BUTTON, "...", 220, 154, 12, 14, 0},
    {1050, TAVIO_PUSH_BUTTON, "...", 216, 272, 12, 14, 0},
    {1043, TAVIO_PUSH_BUTTON, "?", 170, 5, 10, 14, 0},
    {TAVIO_ID_STATIC, TAVIO_LEFT_TEXT,
     "命名法:撮影日時が2023年2月14日12:34:59の場合、%Y=2023,%y=15,%m=02,%d=14%H=12,%M=34,%S="
     "59に置換。 EXIFヘッダがない場合はタイムスタンプを利用。ディレクトリ命名にも適用。%o=元名前",
     5, 216, 226, 29, 0},
    {1075, TAVIO_FRAME, "", 5, 366, 40, 28, TAVIO_SUNKEN},
    {1092, TAVIO_PUSH_BUTTON, "?", 8, 202, 9, 14, 0},
    {1093, TAVIO_PUSH_BUTTON, "?", 173, 371, 9, 14, TAVIO_HIDDEN},
    {TAVIO_ID_STATIC, TAVIO_LEFT_TEXT, "x", 98, 257, 8, 8, 0},
    {1095, TAVIO_GREY_FRAME, "", 206, 255, 20, 12, TAVIO_SENDS_CLICKS | TAVIO_BORDER},
    {1097, TAVIO_CHECK_BOX, "自動実行", 190, 41, 40, 10, 0},
    {1073, TAVIO_EDIT, "", 68, 170, 149, 14, 0},
    {1090, TAVIO_CHECK_BOX, "ビデオディレクトリ命名法", 8, 169, 55, 16, TAVIO_MULTI_LINE},
    {1052, TAVIO_PUSH_BUTTON, "...", 220, 169, 12, 15, TAVIO_HIDDEN},
    {TAVIO_ID_STATIC, TAVIO_LEFT_TEXT, "ディレクトリは「,」区切りで複数記述可能", 70, 187, 144, 8,
     0},
};

constexpr TavioControl kDialog103Controls[] = {
    {1, TAVIO_DEF_PUSH_BUTTON, "OK", 190, 395, 50, 14, 0},
    {2, TAVIO_PUSH_BUTTON, "キャンセル", 245, 395, 50, 14, 0},
    {1052, TAVIO_SLIDER, "", 105, 15, 142, 15, 0},
    {1056, TAVIO_SLIDER, "", 105, 50, 142, 15, 0},
    {1057, TAVIO_SLIDER, "", 105, 74, 142, 16, 0},
    {1058, TAVIO_CHECK_BOX, "進捗用サムネイル画像をバイリニア補間する(高負荷・高画質)", 13, 95, 200,
     10, TAVIO_MULTI_LINE},
    {1074, TAVIO_CHECK_BOX, "フライングサムネイルとヒストグラムを表示する(高負荷)", 13, 105, 175,
     10, 0},
    {1068, TAVIO_EDIT, "", 70, 133, 124, 14, 0},
    {1059, TAVIO_SLIDER, "", 105, 213, 142, 15, 0},
    {1060, TAVIO_SLIDER, "", 105, 238, 142, 15, 0},
    {1072, TAVIO_EDIT, "", 60, 273, 20, 12, 0},
    {1071, TAVIO_EDIT, "", 105, 273, 25, 12, 0},
    {1070, TAVIO_SPIN, "", 130, 273, 9, 12, TAVIO_ATTACH_TO_PREVIOUS},
    {1079, TAVIO_RADIO_BUTTON, "大文字に変換", 15, 303, 57, 10, TAVIO_GROUP_START},
    {1080, TAVIO_RADIO_BUTTON, "小文字に変換", 80, 303, 57, 10, 0},
    {1081, TAVIO_RADIO_BUTTON, "大小の変換はしない", 145, 303, 75, 10, 0},
    {TAVIO_ID_STATIC, TAVIO_RIGHT_TEXT, "検出間隔", 25, 20, 37, 9, 0},
    {TAVIO_ID_STATIC, TAVIO_RIGHT_TEXT, "3Dオブジェクト更新間隔", 10, 80, 82, 8, 0},
    {TAVIO_ID_STATIC, TAVIO_RIGHT_TEXT, "画像処理系機能による出力", 15, 218, 81, 10, 0},
    {TAVIO_ID_STATIC, TAVIO_RIGHT_TEXT, "サムネイルJPEG出力", 33, 238, 64, 8, 0},
    {TAVIO_ID_STATIC, TAVIO_LEFT_TEXT, "短い(1秒)", 70, 20, 29, 8, 0},
    {TAVIO_ID_STATIC, TAVIO_LEFT_TEXT, "長い(5秒)", 250, 20, 29, 8, 0},
    {TAVIO_ID_STATIC, TAVIO_LEFT_TEXT, "高", 250, 228, 8, 8, 0},
    {TAVIO_ID_STATIC, TAVIO_LEFT_TEXT, "低", 100, 228, 8, 8, 0},
    {TAVIO_ID_STATIC, TAVIO_RIGHT_TEXT, "サムネイル画像の更新間隔", 10, 52, 81, 8, 0},
    {TAVIO_ID_STATIC, TAVIO_LEFT_TEXT, "短い(高負荷)", 70, 65, 39, 8, 0},
    {TAVIO_ID_STATIC, TAVIO_LEFT_TEXT, "長い(低負荷)", 250, 65, 39, 8, 0},
    {TAVIO_ID_STATIC, TAVIO_GROUP_BOX, "「シリアルナンバを付加」設定時の書式とオプション", 10, 263,
     285, 25, 0},
    {TAVIO_ID_STATIC, TAVIO_LEFT_TEXT, "区切り文字列", 15, 273, 41, 8, 0},
    {TAVIO_ID_STATIC, TAVIO_LEFT_TEXT, "桁数", 85, 273, 15, 8, 0},
    {TAVIO_ID_STATIC, TAVIO_GROUP_BOX, "入力(拡張子は「,」で区切って記述)", 5, 123, 295, 64, 0},
    {TAVIO_ID_STATIC, TAVIO_GROUP_BOX, "JPEG生成時の品質設定", 10, 203, 285, 55, 0},
    {TAVIO_ID_STATIC, TAVIO_GROUP_BOX, "コピー処理進捗", 5, 40, 295, 80, 0},
    {TAVIO_ID_STATIC, TAVIO_GROUP_BOX, "出力", 5, 190, 295, 170, 0},
    {TAVIO_ID_STATIC, TAVIO_GROUP_BOX, "メモリカード自動検出", 5, 7, 295, 28, 0},
    {TAVIO_ID_STATIC, TAVIO_GROUP_BOX, "拡張子の大文字・小文字変換設定", 10, 293, 285, 30, 0},
    {1083, TAVIO_CHECK_BOX,
     "スマートコピー(推奨)\n - 重複時上書き設定でファイル内容同一ならコピーをスキップ\n - "
     "重複時シリアルナンバ付加設定でファイル内容同一のものを発見したらコピーをスキップ",
     10, 328, 275, 25, TAVIO_MULTI_LINE},
    {1085, TAVIO_CHECK_BOX, "Lumex と連携する", 10, 367, 59, 10, 0},
    {TAVIO_ID_STATIC, TAVIO_LEFT_TEXT, "Lumex.exe の\n場所", 72, 365, 35, 15, 0},
    {1086, TAVIO_EDIT, "", 107, 368, 163, 15, TAVIO_READ_ONLY},
    {1087, TAVIO_PUSH_BUTTON, "...", 273, 368, 15, 14, 0},
    {1089, TAVIO_CHECK_BOX, "非重複でもシリアルナンバ1を付加する", 155, 273, 127, 10, 0},
    {1096, TAVIO_CHECK_BOX, "メモリカードの\\DCIMフォルダ以外からもコピーする", 12, 172, 268, 12,
     TAVIO_MULTI_LINE},
    {TAVIO_ID_STATIC, TAVIO_LEFT_TEXT, "ビデオファイル拡張子", 10, 151, 57, 8, 0},
    {1069, TAVIO_EDIT, "", 70, 149, 124, 13, 0},
    {TAVIO_ID_STATIC, TAVIO_LEFT_TEXT, "ファイル拡張子", 11, 136, 58, 9, 0},
    {TAVIO_ID_STATIC, TAVIO_LEFT_TEXT, "ビデオディレクトリ使用時に有効", 197, 152, 95, 11, 0},
};

constexpr TavioControl kDialog104Controls[] = {
    {1, TAVIO_DEF_PUSH_BUTTON, "続行", 365, 430, 50, 14, 0},
    {2, TAVIO_PUSH_BUTTON, "中止", 420, 430, 50, 14, 0},
    {TAVIO_ID_STATIC, TAVIO_LEFT_TEXT,
     "続行すると以下のようにファイルを処理します。よろしいですか?", 7, 7, 229, 13, 0},
    {1064, TAVIO_FRAME, "", 422, 5, 57, 12, TAVIO_HIDDEN},
    {1067, TAVIO_LIST_VIEW, "", 5, 25, 470, 380, TAVIO_REPORT_VIEW | TAVIO_NO_SORT_HEADER},
    {TAVIO_ID_STATIC, TAVIO_LEFT_TEXT,
     "- "
     "このウィンドウを次回から出現させないためには「処理内容の確認」チェックボックスをオフにします",
     5, 415, 322, 10, 0},
    {TAVIO_ID_STATIC, TAVIO_LEFT_TEXT, "- ファイル名重複チェックはコピー実行時に行います", 5, 430,
     204, 10, 0},
};

constexpr TavioControl kDialog100Controls[] = {
    {TAVIO_ID_STATIC, TAVIO_ICON, "", 11, 10, 20, 20, 0},
    {TAVIO_ID_STATIC, TAVIO_LEFT_TEXT, "Copyright (C) The Tavio Project", 40, 34, 160, 8, 0},
    {1, TAVIO_DEF_PUSH_BUTTON, "OK", 209, 32, 50, 14, 0},
    {1088, TAVIO_EDIT, "", 50, 9, 178, 12, TAVIO_READ_ONLY},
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
    {1091, TAVIO_EDIT, "", 0, 0, 187, 163, TAVIO_MULTI_LINE | TAVIO_READ_ONLY | TAVIO_VSCROLL},
};

constexpr TavioDialog kDialogs[] = {
    {100, "Tavio について", "MS UI Gothic", 9, 263, 55, kBoxStyle, kDialog100Controls,
     TAVIO_COUNT(kDialog100Controls)},
    {102, "Tavio", "MS UI Gothic", 9, 327, 442, kMainStyle, kDialog102Controls,
     TAVIO_COUNT(kDialog102Controls)},
    {103, "オプション", "MS UI Gothic", 9, 303, 417, kBoxStyle, kDialog103Controls,
     TAVIO_COUNT(kDialog103Controls)},
    {104, "処理内容の確認", "ＭＳ Ｐゴシック", 9, 481, 450, kConfirmStyle, kDialog104Controls,
     TAVIO_COUNT(kDialog104Controls)},
    {153, "ウィンドウサイズの切替", "MS UI Gothic", 9, 187, 44, kBoxStyle, kDialog153Controls,
     TAVIO_COUNT(kDialog153Controls)},
    {154, "命名規則とは?", "ＭＳ ゴシック", 9, 188, 163, kToolStyle, kDialog154Controls,
     TAVIO_COUNT(kDialog154Controls)},
};

constexpr TavioString kStrings[] = {
    {101, "Tavio について(&A)..."},
    {102, "すでに Tavio は起動しています"},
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
     "週(英語)\r\n%W 週(日本語)\r\n%g 元号\r\n%k カメラメーカー\r\n%l カメラモデル名\r\n%p "
     "マイピクチャ\r\n%e 拡張子\r\n\r\n例: %y%m%d_%H%M%S → 050315_221202  (2005.3.15 "
     "22:12:02)\r\n\r\n- "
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

constexpr const char* kThumbMethods[] = {"幅を統一", "高さを統一", "幅x高さを統一"};
constexpr TavioDialogInit kDialogInits[] = {{102, 1094, kThumbMethods, TAVIO_COUNT(kThumbMethods)}};

constexpr TavioImage kImages[] = {
    {128, kIconWidth, kIconHeight, kIconPalette, 256, kIconPixels},
    {151, kDigitsWidth, kDigitsHeight, kDigitsPalette, 256, kDigitsPixels},
};

constexpr TavioAccelerator kAccelerators[] = {{TAVIO_KEY_F1, 0, 1043}};

// Kept for completeness of the set: one popup holding one separator, loaded by nothing.
constexpr TavioMenuItem kMenu[] = {{"Menu", 0, 0}, {nullptr, 0, 1}};

constexpr TavioVersionEntry kVersionInfo[] = {
    {"FileVersion", "1.6.0.0"},
    {"ProductVersion", "1.6.0.0"},
    {"FileDescription", "Tavio"},
    {"InternalName", "Tavio"},
    {"ProductName", "Tavio"},
    {"OriginalFilename", "Tavio.exe"},
    {"CompanyName", "The Tavio Project"},
    {"LegalCopyright", "Copyright (C) The Tavio Project"},
};

constexpr TavioResourceTable kTable = {
    TAVIO_RESOURCE_MAGIC,
    TAVIO_RESOURCE_VERSION,
    sizeof(TavioResourceTable),
    "normal",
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
    kMenu,
    TAVIO_COUNT(kMenu),
    kVersionInfo,
    TAVIO_COUNT(kVersionInfo),
};

}  // namespace

namespace tavio {

const TavioResourceTable& NormalLayoutResources() {
    return kTable;
}

}  // namespace tavio
