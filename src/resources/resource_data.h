#pragma once

// Plain data of one resource set (a window layout with its texts and pictures).
//
// The layout is C-compatible on purpose: the small layout lives in a shared library that holds
// only this data and exports one table of it, so the library and the program must agree on the
// layout without sharing code. Bump kTavioResourceVersion on any change to these structs.

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define TAVIO_RESOURCE_MAGIC 0x52535654u /* "TVSR" */
#define TAVIO_RESOURCE_VERSION 1u
#define TAVIO_RESOURCE_SYMBOL "tavio_resource_table"

/* Control number of labels, group boxes and icons the code never addresses. */
#define TAVIO_ID_STATIC (-1)

/* What kind of control a template entry creates. */
enum TavioControlKind {
    TAVIO_PUSH_BUTTON = 1,
    TAVIO_DEF_PUSH_BUTTON,
    TAVIO_CHECK_BOX,
    TAVIO_RADIO_BUTTON,
    TAVIO_EDIT,
    TAVIO_DROP_DOWN_LIST,
    TAVIO_LEFT_TEXT,
    TAVIO_RIGHT_TEXT,
    TAVIO_GROUP_BOX,
    TAVIO_ICON,
    TAVIO_FRAME,      /* black frame */
    TAVIO_GREY_FRAME, /* grey frame */
    TAVIO_PROGRESS_BAR,
    TAVIO_SLIDER,
    TAVIO_SPIN,
    TAVIO_LIST_VIEW
};

/* Style notes of a control; any combination. */
enum TavioControlFlag {
    TAVIO_HIDDEN = 1u << 0,
    TAVIO_DISABLED = 1u << 1,
    TAVIO_GROUP_START = 1u << 2,
    TAVIO_MULTI_LINE = 1u << 3,
    TAVIO_READ_ONLY = 1u << 4,
    TAVIO_SUNKEN = 1u << 5,
    TAVIO_SENDS_CLICKS = 1u << 6,
    TAVIO_BORDER = 1u << 7,
    TAVIO_VSCROLL = 1u << 8,
    TAVIO_REPORT_VIEW = 1u << 9,        /* list view: details with column headers */
    TAVIO_NO_SORT_HEADER = 1u << 10,    /* list view: headers do not sort */
    TAVIO_ATTACH_TO_PREVIOUS = 1u << 11 /* spin: bound to the edit created just before it */
};

/* Window styles of a dialog; any combination. */
enum TavioDialogStyle {
    TAVIO_DS_POPUP = 1u << 0,
    TAVIO_DS_VISIBLE = 1u << 1,
    TAVIO_DS_CAPTION = 1u << 2,
    TAVIO_DS_SYSMENU = 1u << 3,
    TAVIO_DS_MINIMIZE_BOX = 1u << 4,
    TAVIO_DS_3D_LOOK = 1u << 5,
    TAVIO_DS_APP_WINDOW = 1u << 6, /* shown in the task bar */
    TAVIO_DS_ACCEPT_FILES = 1u << 7,
    TAVIO_DS_MODAL_FRAME = 1u << 8,
    TAVIO_DS_CENTER = 1u << 9,
    TAVIO_DS_SET_FOREGROUND = 1u << 10,
    TAVIO_DS_TOOL_WINDOW = 1u << 11
};

/* One control of a dialog template; position and size in dialog units. */
struct TavioControl {
    int32_t id;
    int32_t kind;     /* TavioControlKind */
    const char* text; /* UTF-8, never null */
    int16_t x, y, cx, cy;
    uint32_t flags; /* TavioControlFlag */
};

struct TavioDialog {
    int32_t id;
    const char* title;
    const char* font_family;
    int32_t font_point_size;
    int16_t cx, cy; /* client size in dialog units */
    uint32_t style; /* TavioDialogStyle */
    const struct TavioControl* controls;
    int32_t control_count;
};

struct TavioString {
    int32_t id;
    const char* text;
};

/* Items that a dialog puts into one of its list controls when it opens. */
struct TavioDialogInit {
    int32_t dialog_id;
    int32_t control_id;
    const char* const* items;
    int32_t item_count;
};

/* A palette picture: 8 bits per pixel, rows top to bottom, palette as 0xAARRGGBB. */
struct TavioImage {
    int32_t id;
    int32_t width, height;
    const uint32_t* palette;
    int32_t palette_size;
    const uint8_t* pixels; /* width * height indices */
};

struct TavioAccelerator {
    int32_t key; /* TAVIO_KEY_* */
    uint32_t modifiers;
    int32_t command;
};
#define TAVIO_KEY_F1 0x70

struct TavioMenuItem {
    const char* text; /* null for a separator */
    int32_t command;
    int32_t depth; /* 0 = popup title, 1 = entry in that popup */
};

struct TavioVersionEntry {
    const char* key;
    const char* value;
};

/* One complete resource set. Optional parts have a count of 0. */
struct TavioResourceTable {
    uint32_t magic;      /* TAVIO_RESOURCE_MAGIC */
    uint32_t version;    /* TAVIO_RESOURCE_VERSION */
    uint32_t table_size; /* sizeof(struct TavioResourceTable) of the builder */
    const char* layout_name;
    const struct TavioDialog* dialogs;
    int32_t dialog_count;
    const struct TavioString* strings;
    int32_t string_count;
    const struct TavioDialogInit* dialog_inits;
    int32_t dialog_init_count;
    const struct TavioImage* images; /* icon 128 and bitmap 151 */
    int32_t image_count;
    const struct TavioAccelerator* accelerators; /* table 152 */
    int32_t accelerator_count;
    const struct TavioMenuItem* menu;
    int32_t menu_count;
    const struct TavioVersionEntry* version_info;
    int32_t version_info_count;
};

#ifdef __cplusplus
}
#endif
