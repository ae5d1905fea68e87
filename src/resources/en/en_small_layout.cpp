// The small layout in English. Built into the resource library tavio_en_small.so, which holds
// this data only: one exported table, no functions, nothing of Tavio linked in. Everything here
// must be constant-initialised so the library needs no start-up code.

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
    {1, TAVIO_PUSH_BUTTON, "E&xit", 265, 2, 48, 14, 0},
    {1001, TAVIO_DEF_PUSH_BUTTON, "&Copy", 250, 324, 65, 14, 0},
    {1061, TAVIO_PUSH_BUTTON, "Options...", 5, 324, 48, 14, 0},
    {1015, TAVIO_PUSH_BUTTON, "&Save", 55, 324, 48, 14, 0},
    {1022, TAVIO_PUSH_BUTTON, "Stop", 200, 324, 48, 14, 0},
    {1066, TAVIO_CHECK_BOX, "Confirm first", 240, 20, 73, 10, 0},
    {1019, TAVIO_CHECK_BOX, "Quit when done", 240, 30, 70, 10, 0},
    {1041, TAVIO_PUSH_BUTTON, "Eject", 275, 56, 35, 15, 0},
    {1004, TAVIO_EDIT, "", 20, 84, 225, 15, 0},
    {1051, TAVIO_PUSH_BUTTON, "Clear", 250, 86, 30, 14, 0},
    {1047, TAVIO_PUSH_BUTTON, "Add...", 280, 86, 30, 14, 0},
    {1003, TAVIO_EDIT, "", 88, 119, 197, 13, 0},
    {1020, TAVIO_EDIT, "", 71, 149, 240, 13, 0},
    {1010, TAVIO_EDIT, "", 122, 171, 18, 12, 0},
    {1013, TAVIO_EDIT, "", 159, 171, 23, 11, 0},
    {1094, TAVIO_DROP_DOWN_LIST, "", 216, 170, 69, 104, 0},
    {1030, TAVIO_RADIO_BUTTON, "Add serial number", 28, 227, 85, 10, TAVIO_GROUP_START},
    {1031, TAVIO_RADIO_BUTTON, "Don't copy", 120, 227, 55, 10, 0},
    {1039, TAVIO_RADIO_BUTTON, "Overwrite (risky)", 183, 227, 80, 10, 0},
    {1008, TAVIO_CHECK_BOX, "Delete originals", 10, 103, 66, 10, 0},
    {1014, TAVIO_CHECK_BOX, "Eject the card after copying", 80, 103, 130, 10, TAVIO_MULTI_LINE},
    {1005, TAVIO_EDIT, "", 78, 185, 207, 13, 0},
    {1021, TAVIO_EDIT, "", 78, 199, 207, 13, 0},
    {1012, TAVIO_CHECK_BOX, "Rotate by orientation tag", 10, 242, 128, 10, 0},
    {1011, TAVIO_CHECK_BOX, "Auto contrast", 155, 239, 76, 10, TAVIO_HIDDEN | TAVIO_DISABLED},
    {1000, TAVIO_PROGRESS_BAR, "", 257, 240, 36, 9, TAVIO_HIDDEN},
    {TAVIO_ID_STATIC, TAVIO_LEFT_TEXT, "Folder naming", 10, 122, 74, 8, 0},
    {TAVIO_ID_STATIC, TAVIO_LEFT_TEXT, "Folder naming", 15, 187, 50, 8, 0},
    {1006, TAVIO_LEFT_TEXT, "", 50, 269, 265, 49, 0},
    {1009, TAVIO_CHECK_BOX, "Make thumbnails", 15, 173, 68, 10, 0},
    {TAVIO_ID_STATIC, TAVIO_LEFT_TEXT, "pixels", 186, 174, 21, 8, 0},
    {TAVIO_ID_STATIC, TAVIO_GROUP_BOX, "Source", 5, 48, 310, 68, 0},
    {1018, TAVIO_FRAME, "", 318, 0, 66, 343, TAVIO_SENDS_CLICKS},
    {TAVIO_ID_STATIC, TAVIO_LEFT_TEXT, "File naming", 10, 150, 44, 8, 0},
    {TAVIO_ID_STATIC, TAVIO_GROUP_BOX, "Thumbnails", 10, 162, 301, 54, 0},
    {TAVIO_ID_STATIC, TAVIO_LEFT_TEXT, "File naming", 15, 203, 46, 8, 0},
    {1023, TAVIO_FRAME, "", 5, 254, 310, 14, TAVIO_SUNKEN},
    {TAVIO_ID_STATIC, TAVIO_GROUP_BOX, "When the name is taken", 10, 218, 301, 23, 0},
    {1035, TAVIO_RADIO_BUTTON, "Find cards automatically", 10, 58, 101, 10, TAVIO_GROUP_START},
    {1036, TAVIO_RADIO_BUTTON, "Folders set by hand (subfolders too; separate with \",\")", 10, 73,
     260, 10, 0},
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
    {1097, TAVIO_CHECK_BOX, "Auto copy", 112, 58, 66, 10, 0},
    {1073, TAVIO_EDIT, "", 88, 133, 196, 13, 0},
    {1090, TAVIO_CHECK_BOX, "Video folder naming", 9, 134, 79, 16, TAVIO_MULTI_LINE},
    {1052, TAVIO_PUSH_BUTTON, "...", 291, 134, 12, 15, TAVIO_HIDDEN},
};

constexpr TavioControl kDialog103Controls[] = {
    {1, TAVIO_DEF_PUSH_BUTTON, "OK", 193, 282, 50, 14, 0},
    {2, TAVIO_PUSH_BUTTON, "Cancel", 249, 282, 50, 14, 0},
    {1052, TAVIO_SLIDER, "", 105, 15, 142, 15, 0},
    {1056, TAVIO_SLIDER, "", 72, 54, 79, 15, 0},
    {1057, TAVIO_SLIDER, "", 214, 55, 79, 16, 0},
    {1058, TAVIO_CHECK_BOX, "Smooth the progress thumbnails", 12, 76, 143, 10, TAVIO_MULTI_LINE},
    {1074, TAVIO_CHECK_BOX, "Show flying thumbnails", 159, 76, 104, 10, 0},
    {1068, TAVIO_EDIT, "", 54, 100, 82, 12, 0},
    {1059, TAVIO_SLIDER, "", 72, 153, 79, 15, 0},
    {1060, TAVIO_SLIDER, "", 214, 152, 79, 15, 0},
    {1072, TAVIO_EDIT, "", 58, 190, 20, 12, 0},
    {1071, TAVIO_EDIT, "", 105, 190, 25, 12, 0},
    {1070, TAVIO_SPIN, "", 130, 190, 9, 12, TAVIO_ATTACH_TO_PREVIOUS},
    {1079, TAVIO_RADIO_BUTTON, "Upper case", 15, 219, 57, 10, TAVIO_GROUP_START},
    {1080, TAVIO_RADIO_BUTTON, "Lower case", 80, 219, 57, 10, 0},
    {1081, TAVIO_RADIO_BUTTON, "Leave as is", 145, 219, 75, 10, 0},
    {TAVIO_ID_STATIC, TAVIO_RIGHT_TEXT, "Interval", 25, 20, 37, 9, 0},
    {TAVIO_ID_STATIC, TAVIO_RIGHT_TEXT, "3D scene\nupdates", 162, 57, 48, 17, 0},
    {TAVIO_ID_STATIC, TAVIO_RIGHT_TEXT, "Re-encoded pictures", 17, 155, 52, 16, 0},
    {TAVIO_ID_STATIC, TAVIO_RIGHT_TEXT, "Thumbnails", 171, 156, 39, 8, 0},
    {TAVIO_ID_STATIC, TAVIO_LEFT_TEXT, "Short (1 s)", 66, 20, 38, 8, 0},
    {TAVIO_ID_STATIC, TAVIO_LEFT_TEXT, "Long (5 s)", 250, 20, 36, 8, 0},
    {TAVIO_ID_STATIC, TAVIO_RIGHT_TEXT, "Thumbnail update interval", 18, 55, 51, 18, 0},
    {TAVIO_ID_STATIC, TAVIO_GROUP_BOX, "Serial number format and options", 10, 180, 285, 25, 0},
    {TAVIO_ID_STATIC, TAVIO_LEFT_TEXT, "Separator", 15, 190, 41, 8, 0},
    {TAVIO_ID_STATIC, TAVIO_LEFT_TEXT, "Digits", 81, 190, 22, 8, 0},
    {TAVIO_ID_STATIC, TAVIO_GROUP_BOX, "Input (separate extensions with \",\")", 5, 90, 295, 39, 0},
    {TAVIO_ID_STATIC, TAVIO_GROUP_BOX, "JPEG quality", 10, 142, 285, 34, 0},
    {TAVIO_ID_STATIC, TAVIO_GROUP_BOX, "Copy progress", 5, 38, 295, 51, 0},
    {TAVIO_ID_STATIC, TAVIO_GROUP_BOX, "Output", 5, 131, 295, 119, 0},
    {TAVIO_ID_STATIC, TAVIO_GROUP_BOX, "Memory card detection", 5, 7, 295, 28, 0},
    {TAVIO_ID_STATIC, TAVIO_GROUP_BOX, "Case of extensions", 10, 209, 285, 23, 0},
    {1083, TAVIO_CHECK_BOX, "Smart copy (recommended: skip files already there)", 11, 236, 207, 9,
     TAVIO_MULTI_LINE},
    {1085, TAVIO_CHECK_BOX, "Work with Lumex", 11, 261, 70, 10, 0},
    {TAVIO_ID_STATIC, TAVIO_LEFT_TEXT, "Folder", 83, 262, 28, 8, 0},
    {1086, TAVIO_EDIT, "", 113, 258, 155, 15, TAVIO_READ_ONLY},
    {1087, TAVIO_PUSH_BUTTON, "...", 271, 259, 15, 14, 0},
    {1089, TAVIO_CHECK_BOX, "Number even without a clash", 155, 190, 127, 10, 0},
    {1096, TAVIO_CHECK_BOX, "Also copy from outside \\DCIM", 12, 116, 150, 10, 0},
    {TAVIO_ID_STATIC, TAVIO_LEFT_TEXT, "Video extensions", 146, 101, 57, 8, 0},
    {1069, TAVIO_EDIT, "", 207, 99, 87, 13, 0},
    {TAVIO_ID_STATIC, TAVIO_LEFT_TEXT, "Extensions", 11, 102, 50, 8, 0},
    {TAVIO_ID_STATIC, TAVIO_GROUP_BOX, "Lumex", 5, 251, 295, 26, 0},
};

constexpr TavioControl kDialog104Controls[] = {
    {1, TAVIO_DEF_PUSH_BUTTON, "Continue", 369, 238, 50, 14, 0},
    {2, TAVIO_PUSH_BUTTON, "Cancel", 424, 238, 50, 14, 0},
    {TAVIO_ID_STATIC, TAVIO_LEFT_TEXT, "Tavio will handle the files as listed below. Continue?", 7,
     7, 229, 13, 0},
    {1064, TAVIO_FRAME, "", 422, 5, 57, 12, TAVIO_HIDDEN},
    {1067, TAVIO_LIST_VIEW, "", 5, 25, 470, 187, TAVIO_REPORT_VIEW | TAVIO_NO_SORT_HEADER},
    {TAVIO_ID_STATIC, TAVIO_LEFT_TEXT,
     "- To skip this window next time, clear the \"Confirm first\" check box", 9, 223, 322, 10, 0},
    {TAVIO_ID_STATIC, TAVIO_LEFT_TEXT, "- Name clashes are checked while copying", 9, 238, 204, 10,
     0},
};

constexpr TavioControl kDialog100Controls[] = {
    {TAVIO_ID_STATIC, TAVIO_ICON, "", 11, 10, 20, 20, 0},
    {TAVIO_ID_STATIC, TAVIO_LEFT_TEXT, "Copyright (C) The Tavio Project", 40, 34, 180, 8, 0},
    {1, TAVIO_DEF_PUSH_BUTTON, "OK", 225, 35, 50, 14, 0},
    {1088, TAVIO_EDIT, "", 43, 10, 185, 12, TAVIO_READ_ONLY},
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
    {1091, TAVIO_EDIT, "", 0, 0, 186, 99, TAVIO_MULTI_LINE | TAVIO_READ_ONLY | TAVIO_VSCROLL},
};

constexpr TavioDialog kDialogs[] = {
    {100, "About Tavio", "Tahoma", 9, 279, 55, kBoxStyle, kDialog100Controls,
     TAVIO_COUNT(kDialog100Controls)},
    {102, "Tavio", "Tahoma", 9, 383, 343, kMainStyle, kDialog102Controls,
     TAVIO_COUNT(kDialog102Controls)},
    {103, "Options", "Tahoma", 9, 303, 304, kBoxStyle, kDialog103Controls,
     TAVIO_COUNT(kDialog103Controls)},
    {104, "Confirm", "Tahoma", 9, 482, 259, kConfirmStyle, kDialog104Controls,
     TAVIO_COUNT(kDialog104Controls)},
    {153, "Window size", "Tahoma", 9, 187, 44, kBoxStyle, kDialog153Controls,
     TAVIO_COUNT(kDialog153Controls)},
    {154, "Naming rules", "Courier New", 9, 187, 99, kToolStyle, kDialog154Controls,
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
     "maker\r\n%l camera model\r\n\r\nExample: %y%m%d_%H%M%S → 050315_221202  (2005.3.15 "
     "22:12:02)\r\n\r\n- For a photo taken on 14 February 2005 at 12:34:59, %Y=2005, %y=05, %m=02, "
     "%d=14, %H=12, %M=34, %S=59.\r\n- Without an EXIF header, and for files other than JPEG, the "
     "file time is used.\r\n- The % codes of the shooting information work in output folders too. "
     "Tavio creates a folder that does not exist without asking.\r\n- %% stands for the % "
     "character itself.\r\n- File naming cannot include the extension.\r\n- %o is replaced by the "
     "original file or folder name.\r\n- What happens when a name is taken (add a serial number, "
     "don't copy, or overwrite) is chosen beforehand.\r\n\r\n"},
    {148, "What are naming rules?"},
// Tavio's own texts: the failure list's steps and reasons (resources/own_texts.h), the
// same in both layouts of this language.
#include "resources/en/own_texts_en.inc"
};

constexpr const char* kThumbMethods[] = {"Width", "Height", "Padded to box"};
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
    kVersionInfo,
    TAVIO_COUNT(kVersionInfo),
};
