// The normal layout in English. Built into the resource library tavio_en.so, which holds this
// data only: one exported table, no functions, nothing of Tavio linked in. Everything here must
// be constant-initialised so the library needs no start-up code.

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
    {1, TAVIO_PUSH_BUTTON, "E&xit", 185, 5, 48, 14, 0},
    {1001, TAVIO_DEF_PUSH_BUTTON, "&Copy", 171, 423, 65, 14, 0},
    {1061, TAVIO_PUSH_BUTTON, "Options...", 6, 423, 48, 14, 0},
    {1015, TAVIO_PUSH_BUTTON, "&Save", 56, 423, 48, 14, 0},
    {1022, TAVIO_PUSH_BUTTON, "Stop", 121, 423, 48, 14, 0},
    {1066, TAVIO_CHECK_BOX, "Confirm first", 104, 24, 62, 10, 0},
    {1019, TAVIO_CHECK_BOX, "Quit when done", 170, 24, 65, 10, 0},
    {1041, TAVIO_PUSH_BUTTON, "Eject", 195, 82, 35, 15, 0},
    {1004, TAVIO_EDIT, "", 20, 112, 150, 14, 0},
    {1051, TAVIO_PUSH_BUTTON, "Clear", 172, 112, 30, 14, 0},
    {1047, TAVIO_PUSH_BUTTON, "Add...", 202, 112, 30, 14, 0},
    {1003, TAVIO_EDIT, "", 68, 154, 149, 14, 0},
    {1020, TAVIO_EDIT, "", 68, 202, 163, 14, 0},
    {1010, TAVIO_EDIT, "", 79, 256, 18, 12, 0},
    {1013, TAVIO_EDIT, "", 107, 256, 18, 12, 0},
    {1094, TAVIO_DROP_DOWN_LIST, "", 140, 255, 65, 104, 0},
    {1030, TAVIO_RADIO_BUTTON, "Add serial number", 15, 317, 78, 10, TAVIO_GROUP_START},
    {1031, TAVIO_RADIO_BUTTON, "Don't copy", 96, 317, 50, 10, 0},
    {1039, TAVIO_RADIO_BUTTON, "Overwrite (risky)", 150, 317, 78, 10, 0},
    {1008, TAVIO_CHECK_BOX, "Delete originals", 10, 129, 66, 10, 0},
    {1014, TAVIO_CHECK_BOX, "Eject the card after copying", 80, 129, 130, 10, TAVIO_MULTI_LINE},
    {1005, TAVIO_EDIT, "", 66, 272, 149, 13, 0},
    {1021, TAVIO_EDIT, "", 66, 288, 149, 13, 0},
    {1012, TAVIO_CHECK_BOX, "Rotate by orientation tag, lossless (JPEG only)", 12, 336, 212, 10, 0},
    {1011, TAVIO_CHECK_BOX, "Auto contrast", 162, 387, 76, 10, TAVIO_HIDDEN | TAVIO_DISABLED},
    {TAVIO_ID_STATIC, TAVIO_LEFT_TEXT,
     "Copies JPEG and other files from\nmemory cards, renaming them.", 37, 3, 121, 17, 0},
    {1000, TAVIO_PROGRESS_BAR, "", 192, 371, 38, 13, TAVIO_HIDDEN},
    {TAVIO_ID_STATIC, TAVIO_LEFT_TEXT, "Folder naming", 10, 155, 49, 10, 0},
    {TAVIO_ID_STATIC, TAVIO_LEFT_TEXT, "Folder naming", 15, 275, 50, 8, 0},
    {1006, TAVIO_LEFT_TEXT, "", 48, 368, 189, 49, 0},
    {1009, TAVIO_CHECK_BOX, "Make thumbnails", 12, 258, 66, 10, 0},
    {TAVIO_ID_STATIC, TAVIO_LEFT_TEXT, "px", 127, 259, 12, 8, 0},
    {TAVIO_ID_STATIC, TAVIO_GROUP_BOX, "Source", 5, 32, 230, 110, 0},
    {TAVIO_ID_STATIC, TAVIO_GROUP_BOX, "Output", 5, 144, 231, 204, 0},
    {TAVIO_ID_STATIC, TAVIO_ICON, "", 4, 0, 20, 20, 0},
    {1018, TAVIO_FRAME, "", 240, 0, 87, 441, TAVIO_SENDS_CLICKS},
    {TAVIO_ID_STATIC, TAVIO_LEFT_TEXT, "File naming", 23, 205, 43, 8, 0},
    {TAVIO_ID_STATIC, TAVIO_GROUP_BOX, "Thumbnails", 10, 247, 220, 57, 0},
    {TAVIO_ID_STATIC, TAVIO_LEFT_TEXT, "File naming", 15, 291, 43, 8, 0},
    {1023, TAVIO_FRAME, "", 5, 350, 233, 14, TAVIO_SUNKEN},
    {TAVIO_ID_STATIC, TAVIO_GROUP_BOX, "When the name is taken", 10, 307, 220, 25, 0},
    {1035, TAVIO_RADIO_BUTTON, "Find memory cards automatically", 10, 42, 134, 10,
     TAVIO_GROUP_START},
    {1036, TAVIO_RADIO_BUTTON, "Folders set by hand (subfolders too; separate with \",\")", 10, 101,
     220, 10, 0},
    {1037, TAVIO_EDIT, "", 195, 52, 35, 28, TAVIO_MULTI_LINE | TAVIO_READ_ONLY},
    {1040, TAVIO_LEFT_TEXT, "", 5, 397, 37, 21, 0},
    {1048, TAVIO_FRAME, "", 10, 52, 183, 46, TAVIO_SENDS_CLICKS},
    {1049, TAVIO_PUSH_BUTTON, "...", 220, 154, 12, 14, 0},
    {1050, TAVIO_PUSH_BUTTON, "...", 216, 272, 12, 14, 0},
    {1043, TAVIO_PUSH_BUTTON, "?", 170, 5, 10, 14, 0},
    {TAVIO_ID_STATIC, TAVIO_LEFT_TEXT,
     "Naming: a photo taken 2023-02-14 12:34:59 gives %Y=2023, %y=23, %m=02, %d=14, %H=12, %M=34, "
     "%S=59. Without EXIF the file time is used. Folders too. %o=original name",
     5, 216, 226, 29, 0},
    {1075, TAVIO_FRAME, "", 5, 366, 40, 28, TAVIO_SUNKEN},
    {1092, TAVIO_PUSH_BUTTON, "?", 8, 202, 9, 14, 0},
    {1093, TAVIO_PUSH_BUTTON, "?", 173, 371, 9, 14, TAVIO_HIDDEN},
    {TAVIO_ID_STATIC, TAVIO_LEFT_TEXT, "x", 98, 257, 8, 8, 0},
    {1095, TAVIO_GREY_FRAME, "", 206, 255, 20, 12, TAVIO_SENDS_CLICKS | TAVIO_BORDER},
    {1097, TAVIO_CHECK_BOX, "Auto copy", 186, 41, 47, 10, 0},
    {1073, TAVIO_EDIT, "", 68, 170, 149, 14, 0},
    {1090, TAVIO_CHECK_BOX, "Video folder naming", 8, 169, 55, 16, TAVIO_MULTI_LINE},
    {1052, TAVIO_PUSH_BUTTON, "...", 220, 169, 12, 15, TAVIO_HIDDEN},
    {TAVIO_ID_STATIC, TAVIO_LEFT_TEXT, "Separate several folders with \",\"", 70, 187, 144, 8, 0},
};

constexpr TavioControl kDialog103Controls[] = {
    {1, TAVIO_DEF_PUSH_BUTTON, "OK", 190, 395, 50, 14, 0},
    {2, TAVIO_PUSH_BUTTON, "Cancel", 245, 395, 50, 14, 0},
    {1052, TAVIO_SLIDER, "", 105, 15, 142, 15, 0},
    {1056, TAVIO_SLIDER, "", 105, 50, 142, 15, 0},
    {1057, TAVIO_SLIDER, "", 105, 74, 142, 16, 0},
    {1058, TAVIO_CHECK_BOX, "Smooth the progress thumbnails (bilinear; slower, finer)", 13, 95, 200,
     10, TAVIO_MULTI_LINE},
    {1074, TAVIO_CHECK_BOX, "Show flying thumbnails and histograms (slower)", 13, 105, 175, 10, 0},
    {1068, TAVIO_EDIT, "", 70, 133, 124, 14, 0},
    {1059, TAVIO_SLIDER, "", 105, 213, 142, 15, 0},
    {1060, TAVIO_SLIDER, "", 105, 238, 142, 15, 0},
    {1072, TAVIO_EDIT, "", 58, 273, 20, 12, 0},
    {1071, TAVIO_EDIT, "", 105, 273, 25, 12, 0},
    {1070, TAVIO_SPIN, "", 130, 273, 9, 12, TAVIO_ATTACH_TO_PREVIOUS},
    {1079, TAVIO_RADIO_BUTTON, "Upper case", 15, 303, 57, 10, TAVIO_GROUP_START},
    {1080, TAVIO_RADIO_BUTTON, "Lower case", 80, 303, 57, 10, 0},
    {1081, TAVIO_RADIO_BUTTON, "Leave as is", 145, 303, 75, 10, 0},
    {TAVIO_ID_STATIC, TAVIO_RIGHT_TEXT, "Interval", 25, 20, 37, 9, 0},
    {TAVIO_ID_STATIC, TAVIO_RIGHT_TEXT, "3D scene update interval", 10, 80, 82, 8, 0},
    {TAVIO_ID_STATIC, TAVIO_RIGHT_TEXT, "Re-encoded pictures", 15, 218, 81, 10, 0},
    {TAVIO_ID_STATIC, TAVIO_RIGHT_TEXT, "Thumbnail JPEGs", 33, 238, 64, 8, 0},
    {TAVIO_ID_STATIC, TAVIO_LEFT_TEXT, "Short (1 s)", 66, 20, 38, 8, 0},
    {TAVIO_ID_STATIC, TAVIO_LEFT_TEXT, "Long (5 s)", 250, 20, 36, 8, 0},
    {TAVIO_ID_STATIC, TAVIO_LEFT_TEXT, "High", 250, 228, 16, 8, 0},
    {TAVIO_ID_STATIC, TAVIO_LEFT_TEXT, "Low", 100, 228, 14, 8, 0},
    {TAVIO_ID_STATIC, TAVIO_RIGHT_TEXT, "Thumbnail update interval", 8, 52, 95, 8, 0},
    {TAVIO_ID_STATIC, TAVIO_LEFT_TEXT, "Short (more load)", 70, 65, 60, 8, 0},
    {TAVIO_ID_STATIC, TAVIO_LEFT_TEXT, "Long (less load)", 232, 65, 58, 8, 0},
    {TAVIO_ID_STATIC, TAVIO_GROUP_BOX, "Serial number format and options", 10, 263, 285, 25, 0},
    {TAVIO_ID_STATIC, TAVIO_LEFT_TEXT, "Separator", 15, 273, 41, 8, 0},
    {TAVIO_ID_STATIC, TAVIO_LEFT_TEXT, "Digits", 81, 273, 22, 8, 0},
    {TAVIO_ID_STATIC, TAVIO_GROUP_BOX, "Input (separate extensions with \",\")", 5, 123, 295, 64,
     0},
    {TAVIO_ID_STATIC, TAVIO_GROUP_BOX, "JPEG quality", 10, 203, 285, 55, 0},
    {TAVIO_ID_STATIC, TAVIO_GROUP_BOX, "Copy progress", 5, 40, 295, 80, 0},
    {TAVIO_ID_STATIC, TAVIO_GROUP_BOX, "Output", 5, 190, 295, 170, 0},
    {TAVIO_ID_STATIC, TAVIO_GROUP_BOX, "Memory card detection", 5, 7, 295, 28, 0},
    {TAVIO_ID_STATIC, TAVIO_GROUP_BOX, "Case of extensions", 10, 293, 285, 30, 0},
    {1083, TAVIO_CHECK_BOX,
     "Smart copy (recommended)\n - Overwrite: skip the copy when the file there has the same "
     "content\n - Serial number: skip the copy when a numbered file has the same content",
     10, 328, 275, 25, TAVIO_MULTI_LINE},
    {1085, TAVIO_CHECK_BOX, "Work with Lumex", 10, 367, 70, 10, 0},
    {TAVIO_ID_STATIC, TAVIO_LEFT_TEXT, "Folder", 82, 368, 24, 8, 0},
    {1086, TAVIO_EDIT, "", 107, 368, 163, 15, TAVIO_READ_ONLY},
    {1087, TAVIO_PUSH_BUTTON, "...", 273, 368, 15, 14, 0},
    {1089, TAVIO_CHECK_BOX, "Number even without a clash", 155, 273, 127, 10, 0},
    {1096, TAVIO_CHECK_BOX, "Copy from outside the card's \\DCIM folder too", 12, 172, 268, 12,
     TAVIO_MULTI_LINE},
    {TAVIO_ID_STATIC, TAVIO_LEFT_TEXT, "Video extensions", 10, 151, 57, 8, 0},
    {1069, TAVIO_EDIT, "", 70, 149, 124, 13, 0},
    {TAVIO_ID_STATIC, TAVIO_LEFT_TEXT, "Extensions", 11, 136, 58, 9, 0},
    {TAVIO_ID_STATIC, TAVIO_LEFT_TEXT, "Used with a video folder", 197, 152, 95, 11, 0},
};

constexpr TavioControl kDialog104Controls[] = {
    {1, TAVIO_DEF_PUSH_BUTTON, "Continue", 365, 430, 50, 14, 0},
    {2, TAVIO_PUSH_BUTTON, "Cancel", 420, 430, 50, 14, 0},
    {TAVIO_ID_STATIC, TAVIO_LEFT_TEXT, "Tavio will handle the files as listed below. Continue?", 7,
     7, 229, 13, 0},
    {1064, TAVIO_FRAME, "", 422, 5, 57, 12, TAVIO_HIDDEN},
    {1067, TAVIO_LIST_VIEW, "", 5, 25, 470, 380, TAVIO_REPORT_VIEW | TAVIO_NO_SORT_HEADER},
    {TAVIO_ID_STATIC, TAVIO_LEFT_TEXT,
     "- To skip this window next time, clear the \"Confirm first\" check box", 5, 415, 322, 10, 0},
    {TAVIO_ID_STATIC, TAVIO_LEFT_TEXT, "- Name clashes are checked while copying", 5, 430, 204, 10,
     0},
};

constexpr TavioControl kDialog100Controls[] = {
    {TAVIO_ID_STATIC, TAVIO_ICON, "", 11, 10, 20, 20, 0},
    {TAVIO_ID_STATIC, TAVIO_LEFT_TEXT, "Copyright (C) The Tavio Project", 40, 34, 160, 8, 0},
    {1, TAVIO_DEF_PUSH_BUTTON, "OK", 209, 32, 50, 14, 0},
    {1088, TAVIO_EDIT, "", 50, 9, 178, 12, TAVIO_READ_ONLY},
};

constexpr TavioControl kDialog153Controls[] = {
    {1, TAVIO_DEF_PUSH_BUTTON, "OK", 130, 7, 50, 14, 0},
    {2, TAVIO_PUSH_BUTTON, "Cancel", 130, 24, 50, 14, 0},
    {1090, TAVIO_CHECK_BOX, "Small window", 12, 9, 78, 10, 0},
    {TAVIO_ID_STATIC, TAVIO_LEFT_TEXT, "- Takes effect after a restart", 11, 25, 115, 8, 0},
};

constexpr TavioControl kDialog154Controls[] = {
    {1, TAVIO_DEF_PUSH_BUTTON, "OK", 141, 77, 16, 6, TAVIO_HIDDEN},
    {2, TAVIO_PUSH_BUTTON, "Cancel", 147, 85, 14, 8, TAVIO_HIDDEN},
    {1091, TAVIO_EDIT, "", 0, 0, 187, 163, TAVIO_MULTI_LINE | TAVIO_READ_ONLY | TAVIO_VSCROLL},
};

constexpr TavioDialog kDialogs[] = {
    {100, "About Tavio", "Tahoma", 9, 263, 55, kBoxStyle, kDialog100Controls,
     TAVIO_COUNT(kDialog100Controls)},
    {102, "Tavio", "Tahoma", 9, 327, 442, kMainStyle, kDialog102Controls,
     TAVIO_COUNT(kDialog102Controls)},
    {103, "Options", "Tahoma", 9, 303, 417, kBoxStyle, kDialog103Controls,
     TAVIO_COUNT(kDialog103Controls)},
    {104, "Confirm", "Tahoma", 9, 481, 450, kConfirmStyle, kDialog104Controls,
     TAVIO_COUNT(kDialog104Controls)},
    {153, "Window size", "Tahoma", 9, 187, 44, kBoxStyle, kDialog153Controls,
     TAVIO_COUNT(kDialog153Controls)},
    {154, "Naming rules", "Courier New", 9, 188, 163, kToolStyle, kDialog154Controls,
     TAVIO_COUNT(kDialog154Controls)},
};

constexpr TavioString kStrings[] = {
    {101, "&About Tavio..."},
    {102, "Tavio is already running"},
    {103, "Options..."},
    {104, "&Save settings"},
    {105, "Stop"},
    {106, "&Copy"},
    {107, "You can also drop JPEG files and folders\non this window"},
    {108, "Could not eject drive %c\nIs another program using drive %c?"},
    {109, "Looking for files...\n "},
    {110, "Reading shooting information...\n "},
    {111, "Preparing..."},
    {112, "Reading shooting times from the EXIF headers... "},
    {113, "Waiting for confirmation..."},
    {114, "Skipped:\n%s -> %s"},
    {115, "%s ->\n%s\nCopied %3.1lf / %3.1lf MB\nElapsed %d:%02d:%02d"},
    {116, " Time left %d:%02d:%02d"},
    {117,
     "Finished\nCopied %d, originals deleted %d, thumbnails %d, rotated %d, errors %d\n%3.1lf MB "
     "copied\nTime %d:%02d:%02d"},
    {118, "\nSerial numbers added: %d, to thumbnails %d"},
    {119, "\nSkipped %d"},
    {120, "Finished (%3.1lf MB / %d:%02d:%02d)\n"},
    {121, "\nThe memory card has been ejected and can be removed safely"},
    {122, "Nothing was copied\n"},
    {123, "Skipped because the name was taken: %d\n"},
    {124, "\nThe memory card has been ejected and can be removed safely"},
    {125, "Stopping..."},
    {126, "Stopped"},
    {127, "No memory card is mounted\nIf you ejected it, insert it again\n"},
    {128, "Files cannot be dropped while copying\n"},
    {129, "Settings and options saved"},
    {130, "Tavio cannot quit while copying\nTo quit now, stop the copy with the Stop button"},
    {131, "No memory card"},
    {132, "Add a source folder"},
    {133, "Choose the output folder"},
    {134, "Choose the thumbnail folder"},
    {135, "Thumbnail naming preview:\n"},
    {136, "Naming preview:\n"},
    {137, "For a photo taken %4d-%02d-%02d %02d:%02d:%02d\n"},
    {138, "Output folder: [%s]\n"},
    {139, "Output file name: [%s]\n"},
    {140,
     "Overwriting is not recommended: at worst, files are lost.\n\nWhen photos with the same EXIF "
     "time, or without EXIF and with the same file time,\nare copied together, they get the same "
     "file name,\nand overwriting may leave only the last copy.\n\nIf \"Delete originals\" were "
     "checked, those photos would be lost, so it is turned off.\n"},
    {141, "Choose the Lumex folder"},
    {142, "Source folder"},
    {143, "Source file"},
    {144, "Destination folder"},
    {145, "New file name"},
    {146, "Window size..."},
    {147,
     "%Y year, 4 digits\r\n%y year, 2 digits\r\n%m month\r\n%d day\r\n%H hour\r\n%M minute\r\n%S "
     "second\r\n%w weekday (English)\r\n%W weekday (Japanese)\r\n%g Japanese era\r\n%k camera "
     "maker\r\n%l camera model\r\n%p My Pictures\r\n%e extension\r\n\r\nExample: %y%m%d_%H%M%S → "
     "050315_221202  (2005.3.15 22:12:02)\r\n\r\n- For a photo taken on 14 February 2005 at "
     "12:34:59, %Y=2005, %y=05, %m=02, %d=14, %H=12, %M=34, %S=59.\r\n- Without an EXIF header, "
     "and for files other than JPEG, the file time is used.\r\n- The % codes of the shooting "
     "information work in output folders too. Tavio creates a folder that does not exist without "
     "asking.\r\n- %% stands for the % character itself.\r\n- File naming cannot include the "
     "extension.\r\n- %o is replaced by the original file or folder name.\r\n- What happens when a "
     "name is taken (add a serial number, don't copy, or overwrite) is chosen beforehand.\r\n\r\n"},
    {148, "What are naming rules?"},
// Tavio's own texts: the failure list's steps and reasons (resources/own_texts.h), the
// same in both layouts of this language.
#include "resources/en/own_texts_en.inc"
};

constexpr const char* kThumbMethods[] = {"Width", "Height", "Width x height"};
constexpr TavioDialogInit kDialogInits[] = {{102, 1094, kThumbMethods, TAVIO_COUNT(kThumbMethods)}};

constexpr TavioImage kImages[] = {
    {128, kIconWidth, kIconHeight, kIconPalette, 256, kIconPixels},
    {151, kDigitsWidth, kDigitsHeight, kDigitsPalette, 256, kDigitsPixels},
};

constexpr TavioAccelerator kAccelerators[] = {{TAVIO_KEY_F1, 0, 1043}};

// The language of the texts; a set without this entry is Japanese.
constexpr TavioVersionEntry kVersionInfo[] = {{"Language", "en"}};

}  // namespace

extern "C" __attribute__((
    visibility("default"))) constinit const TavioResourceTable tavio_resource_table = {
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
    nullptr,
    0,
    kVersionInfo,
    TAVIO_COUNT(kVersionInfo),
};
