#include "app/settings.h"

#include <algorithm>
#include <utility>
#include <variant>
#include <vector>

#include "app/ini_file.h"
#include "platform/folders.h"
#include "platform/local_time.h"
#include "platform/user_dirs.h"

namespace tavio {

namespace {

using TextField = std::string JobSettings::*;
using IntField = int JobSettings::*;
using TimeField = std::int64_t JobSettings::*;

struct KeyField {
    std::string_view key;
    std::variant<TextField, IntField, TimeField> field;
};

// Keys in the order of a first Save.
const KeyField kFields[kSettingsKeyCount] = {
    {"indir", &JobSettings::indir},
    {"outdir", &JobSettings::outdir},
    {"thumbdir", &JobSettings::thumbdir},
    {"naming", &JobSettings::naming},
    {"thumbnaming", &JobSettings::thumbnaming},
    {"video_dir", &JobSettings::video_dir},
    {"thumbwidth", &JobSettings::thumbwidth},
    {"thumbheight", &JobSettings::thumbheight},
    {"thumbpad", &JobSettings::thumbpad},
    {"thumb_method", &JobSettings::thumb_method},
    {"b_thumb", &JobSettings::b_thumb},
    {"b_deleteok", &JobSettings::b_deleteok},
    {"b_orientation", &JobSettings::b_orientation},
    {"b_eject", &JobSettings::b_eject},
    {"b_autoquit", &JobSettings::b_autoquit},
    {"b_auto_detect", &JobSettings::b_auto_detect},
    {"b_manual_detect", &JobSettings::b_manual_detect},
    {"b_add_serial", &JobSettings::b_add_serial},
    {"b_nocopy", &JobSettings::b_nocopy},
    {"b_overwrite", &JobSettings::b_overwrite},
    {"b_confirm", &JobSettings::b_confirm},
    {"b_video_dir", &JobSettings::b_video_dir},
    {"m_detect_time", &JobSettings::m_detect_time},
    {"m_gl_time", &JobSettings::m_gl_time},
    {"m_picbar_time", &JobSettings::m_picbar_time},
    {"m_thumb_jpeg_q", &JobSettings::m_thumb_jpeg_q},
    {"m_jpeg_q", &JobSettings::m_jpeg_q},
    {"m_bilinear", &JobSettings::m_bilinear},
    {"m_serialChar", &JobSettings::m_serialChar},
    {"m_serialColumn", &JobSettings::m_serialColumn},
    {"m_glPicture", &JobSettings::m_glPicture},
    {"m_extensions", &JobSettings::m_extensions},
    {"m_extensions_video", &JobSettings::m_extensions_video},
    {"m_ex_upper", &JobSettings::m_ex_upper},
    {"m_SMARTREPLACE", &JobSettings::m_SMARTREPLACE},
    {"m_CHECK_LUMEX_SUPPORT", &JobSettings::m_CHECK_LUMEX_SUPPORT},
    {"m_EDIT_LUMEX_DIR", &JobSettings::m_EDIT_LUMEX_DIR},
    {"m_ALWAYSSN", &JobSettings::m_ALWAYSSN},
    {"m_CHECK_OTHERTHANDCIM", &JobSettings::m_CHECK_OTHERTHANDCIM},
    {"m_counter_byday", &JobSettings::m_counter_byday},
    {"m_counter_odd", &JobSettings::m_counter_odd},
    {"m_counter_exec", &JobSettings::m_counter_exec},
    {"m_last_exec", &JobSettings::m_last_exec},
    {"b_auto_start", &JobSettings::b_auto_start},
};

const KeyField& FieldOf(std::string_view key) {
    return *std::find_if(std::begin(kFields), std::end(kFields),
                         [&](const KeyField& f) { return f.key == key; });
}

std::string ValueText(const JobSettings& s, const KeyField& f) {
    struct {
        const JobSettings& s;
        std::string operator()(TextField m) const { return s.*m; }
        std::string operator()(IntField m) const { return FormatIniInt(s.*m); }
        // The file keeps the low 32 bits of a time, written as a signed number.
        std::string operator()(TimeField m) const {
            return FormatIniInt(static_cast<std::int32_t>(static_cast<std::uint32_t>(s.*m)));
        }
    } visit{s};
    return std::visit(visit, f.field);
}

void TakeValue(JobSettings& s, const KeyField& f, const std::string& text) {
    struct {
        JobSettings& s;
        const std::string& text;
        void operator()(TextField m) const { s.*m = text; }
        void operator()(IntField m) const { s.*m = ParseIniInt(text); }
        void operator()(TimeField m) const { s.*m = ParseIniUInt32(text); }
    } visit{s, text};
    std::visit(visit, f.field);
}

std::vector<std::pair<std::string, std::string>> ValuesOf(
    const JobSettings& s, std::initializer_list<std::string_view> keys) {
    std::vector<std::pair<std::string, std::string>> values;
    for (std::string_view key : keys) {
        const KeyField& f = FieldOf(key);
        values.emplace_back(std::string(f.key), ValueText(s, f));
    }
    return values;
}

struct Date {
    int year = 0, month = 0, day = 0;
    bool operator==(const Date&) const = default;
};

Date LocalDateOf(std::int64_t seconds) {
    auto local = ToLocalTime(seconds);
    if (!local) return {};
    return {local->year, local->month, local->day};
}

// Counters wrap around at 32 bits, as they did in the file, instead of overflowing.
int WrappingAdd(int a, int b) {
    return static_cast<int>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

}  // namespace

const std::string_view kSaveOrder[kSettingsKeyCount] = {
    "indir",
    "outdir",
    "thumbdir",
    "naming",
    "thumbnaming",
    "video_dir",
    "thumbwidth",
    "thumbheight",
    "thumbpad",
    "thumb_method",
    "b_thumb",
    "b_deleteok",
    "b_orientation",
    "b_eject",
    "b_autoquit",
    "b_auto_detect",
    "b_manual_detect",
    "b_add_serial",
    "b_nocopy",
    "b_overwrite",
    "b_confirm",
    "b_video_dir",
    "m_detect_time",
    "m_gl_time",
    "m_picbar_time",
    "m_thumb_jpeg_q",
    "m_jpeg_q",
    "m_bilinear",
    "m_serialChar",
    "m_serialColumn",
    "m_glPicture",
    "m_extensions",
    "m_extensions_video",
    "m_ex_upper",
    "m_SMARTREPLACE",
    "m_CHECK_LUMEX_SUPPORT",
    "m_EDIT_LUMEX_DIR",
    "m_ALWAYSSN",
    "m_CHECK_OTHERTHANDCIM",
    "m_counter_byday",
    "m_counter_odd",
    "m_counter_exec",
    "m_last_exec",
    "b_auto_start",
};

const std::string_view kLoadOrder[kSettingsKeyCount] = {
    "indir",
    "outdir",
    "thumbdir",
    "naming",
    "thumbnaming",
    "video_dir",
    "thumbwidth",
    "thumbheight",
    "thumbpad",
    "thumb_method",
    "b_thumb",
    "b_deleteok",
    "b_orientation",
    "b_eject",
    "b_autoquit",
    "b_confirm",
    "b_auto_detect",
    "b_manual_detect",
    "b_add_serial",
    "b_nocopy",
    "b_overwrite",
    "b_video_dir",
    "m_detect_time",
    "m_bilinear",
    "m_gl_time",
    "m_jpeg_q",
    "m_picbar_time",
    "m_thumb_jpeg_q",
    "m_extensions",
    "m_extensions_video",
    "m_serialChar",
    "m_serialColumn",
    "m_glPicture",
    "m_ex_upper",
    "m_SMARTREPLACE",
    "m_CHECK_LUMEX_SUPPORT",
    "m_EDIT_LUMEX_DIR",
    "m_ALWAYSSN",
    "m_counter_byday",
    "m_counter_odd",
    "m_counter_exec",
    "b_auto_start",
    "m_last_exec",
    "m_CHECK_OTHERTHANDCIM",
};

MachineFolders ReadMachineFolders() {
    MachineFolders folders;
    folders.current = CurrentFolder();
    folders.personal = PersonalFolder();
    folders.pictures = PicturesFolder();
    folders.videos = VideosFolder();
    return folders;
}

JobSettings DefaultJobSettings(const MachineFolders& folders) {
    JobSettings s;
    if (folders.current) {
        s.indir = (*folders.current == "/" ? std::string() : *folders.current) + "/in/";
    } else {
        s.indir = folders.personal + "/pic/in/";
    }
    s.outdir = folders.pictures + "/%Y%m/";
    s.thumbdir = s.outdir + "thumb_out/%Y%m/";
    s.video_dir = folders.videos + "/%Y%m/";
    return s;
}

std::string SettingsFilePath(const std::string& local_app_data, const std::string& file_name) {
    return local_app_data + "/zuv/Tavio/" + file_name;
}

std::string PrepareSettingsFile(const std::string& file_name) {
    const std::string folder = SettingsFilePath(LocalAppDataFolder(), "");
    CreateFolderChain(folder);
    return folder + file_name;
}

JobSettings LoadSettings(const std::string& path, const JobSettings& defaults) {
    auto text = ReadIniText(path);
    return text ? LoadSettingsFromText(*text, defaults) : defaults;
}

JobSettings LoadSettingsFromText(std::string_view ini_text, const JobSettings& defaults) {
    JobSettings s = defaults;
    const IniDocument doc = IniDocument::Parse(ini_text);
    for (std::string_view key : kLoadOrder) {
        if (auto value = doc.Get(kSettingsSection, key)) TakeValue(s, FieldOf(key), *value);
    }
    return s;
}

bool SaveSettings(const std::string& path, const JobSettings& settings) {
    std::vector<std::pair<std::string, std::string>> values;
    for (std::string_view key : kSaveOrder) {
        values.emplace_back(std::string(key), ValueText(settings, FieldOf(key)));
    }
    return WriteIniValues(path, kSettingsSection, values);
}

bool SaveCounters(const std::string& path, const JobSettings& settings) {
    return WriteIniValues(
        path, kSettingsSection,
        ValuesOf(settings, {"m_counter_byday", "m_counter_odd", "m_counter_exec", "m_last_exec"}));
}

int LoadWindowSize(const std::string& path) {
    auto text = ReadIniText(path);
    if (!text) return 0;
    auto value = IniDocument::Parse(*text).Get(kWindowSection, kWindowSizeKey);
    return value ? ParseIniInt(*value) : 0;
}

bool SaveWindowSize(const std::string& path, int mini_size) {
    return WriteIniValues(path, kWindowSection,
                          {{std::string(kWindowSizeKey), FormatIniInt(mini_size)}});
}

void CountProgramStart(JobSettings& settings, std::int64_t now) {
    settings.m_counter_exec = WrappingAdd(settings.m_counter_exec, 1);
    if (!(LocalDateOf(settings.m_last_exec) == LocalDateOf(now))) settings.m_counter_byday = 1;
    settings.m_last_exec = now;
}

void CountFinishedJob(JobSettings& settings, int files_copied) {
    settings.m_counter_odd = WrappingAdd(settings.m_counter_odd, files_copied);
    if (files_copied != 0) settings.m_counter_byday = WrappingAdd(settings.m_counter_byday, 1);
}

}  // namespace tavio
