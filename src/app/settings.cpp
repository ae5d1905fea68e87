#include "app/settings.h"

#include <utility>
#include <variant>
#include <vector>

#include "app/ini_file.h"
#include "app/path_text_rules.h"
#include "platform/folders.h"
#include "platform/local_time.h"
#include "platform/user_dirs.h"

namespace tavio {

namespace {

using TextField = std::string JobSettings::*;
using IntField = int JobSettings::*;
using TimeField = std::int64_t JobSettings::*;

std::string IndirDefault(const MachineFolders& f) {
    if (!f.current) return f.personal + "/pic/in/";
    return (*f.current == "/" ? std::string() : *f.current) + "/in/";
}
std::string OutdirDefault(const MachineFolders& f) {
    return f.pictures + "/%Y%m/";
}
std::string ThumbdirDefault(const MachineFolders& f) {
    return OutdirDefault(f) + "thumb_out/%Y%m/";
}
std::string VideoDirDefault(const MachineFolders& f) {
    return f.videos + "/%Y%m/";
}

constexpr std::string_view kData = kSettingsSection;
constexpr bool kCounter = true;
constexpr bool kPathText = true;

// The keys in the order of a first Save.
constexpr SettingsKey kKeys[] = {
    {kData, "indir", &JobSettings::indir, "", IndirDefault, false, kPathText},
    {kData, "outdir", &JobSettings::outdir, "", OutdirDefault, false, kPathText},
    {kData, "thumbdir", &JobSettings::thumbdir, "", ThumbdirDefault, false, kPathText},
    {kData, "naming", &JobSettings::naming, "%y%m%d_%H%M%S", nullptr, false, kPathText},
    {kData, "thumbnaming", &JobSettings::thumbnaming, "%y%m%d_%H%M%S", nullptr, false, kPathText},
    {kData, "video_dir", &JobSettings::video_dir, "", VideoDirDefault, false, kPathText},
    {kData, "thumbwidth", &JobSettings::thumbwidth, "128"},
    {kData, "thumbheight", &JobSettings::thumbheight, "128"},
    {kData, "thumbpad", &JobSettings::thumbpad, "0"},
    {kData, "thumb_method", &JobSettings::thumb_method, "0"},
    {kData, "b_thumb", &JobSettings::b_thumb, "0"},
    {kData, "b_deleteok", &JobSettings::b_deleteok, "0"},
    {kData, "b_orientation", &JobSettings::b_orientation, "0"},
    {kData, "b_eject", &JobSettings::b_eject, "1"},
    {kData, "b_autoquit", &JobSettings::b_autoquit, "0"},
    {kData, "b_auto_detect", &JobSettings::b_auto_detect, "1"},
    {kData, "b_manual_detect", &JobSettings::b_manual_detect, "0"},
    {kData, "b_add_serial", &JobSettings::b_add_serial, "0"},
    {kData, "b_nocopy", &JobSettings::b_nocopy, "1"},
    {kData, "b_overwrite", &JobSettings::b_overwrite, "0"},
    {kData, "b_confirm", &JobSettings::b_confirm, "0"},
    {kData, "b_video_dir", &JobSettings::b_video_dir, "0"},
    {kData, "m_detect_time", &JobSettings::m_detect_time, "1500"},
    {kData, "m_gl_time", &JobSettings::m_gl_time, "16"},
    {kData, "m_picbar_time", &JobSettings::m_picbar_time, "45"},
    {kData, "m_thumb_jpeg_q", &JobSettings::m_thumb_jpeg_q, "90"},
    {kData, "m_jpeg_q", &JobSettings::m_jpeg_q, "90"},
    {kData, "m_bilinear", &JobSettings::m_bilinear, "1"},
    {kData, "m_serialChar", &JobSettings::m_serialChar, "_"},
    {kData, "m_serialColumn", &JobSettings::m_serialColumn, "2"},
    {kData, "m_glPicture", &JobSettings::m_glPicture, "1"},
    {kData, "m_extensions", &JobSettings::m_extensions, "JPG"},
    {kData, "m_extensions_video", &JobSettings::m_extensions_video, "AVI,MOV,MPG,MP4,3GP,MTS"},
    {kData, "m_ex_upper", &JobSettings::m_ex_upper, "2"},
    {kData, "m_SMARTREPLACE", &JobSettings::m_SMARTREPLACE, "0"},
    {kData, "m_CHECK_LUMEX_SUPPORT", &JobSettings::m_CHECK_LUMEX_SUPPORT, "0"},
    {kData, "m_EDIT_LUMEX_DIR", &JobSettings::m_EDIT_LUMEX_DIR, "/opt/Lumex", nullptr, false,
     kPathText},
    {kData, "m_ALWAYSSN", &JobSettings::m_ALWAYSSN, "0"},
    {kData, "m_CHECK_OTHERTHANDCIM", &JobSettings::m_CHECK_OTHERTHANDCIM, "0"},
    {kData, "m_counter_byday", &JobSettings::m_counter_byday, "0", nullptr, kCounter},
    {kData, "m_counter_odd", &JobSettings::m_counter_odd, "0", nullptr, kCounter},
    {kData, "m_counter_exec", &JobSettings::m_counter_exec, "0", nullptr, kCounter},
    {kData, "m_last_exec", &JobSettings::m_last_exec, "0", nullptr, kCounter},
    {kData, "b_auto_start", &JobSettings::b_auto_start, "0"},
    // Beyond the designed keys, last, so that older files load unchanged.
    {kData, "m_SKIP_IMPORTED", &JobSettings::m_SKIP_IMPORTED, "0"},
    {kData, "m_extensions_sidecar", &JobSettings::m_extensions_sidecar, "XMP,THM,WAV"},
};

std::string ValueText(const JobSettings& s, const SettingsKey& f) {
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

void TakeValue(JobSettings& s, const SettingsKey& f, std::string_view text) {
    struct {
        JobSettings& s;
        std::string_view text;
        void operator()(TextField m) const { s.*m = std::string(text); }
        void operator()(IntField m) const { s.*m = ParseIniInt(text); }
        void operator()(TimeField m) const { s.*m = ParseIniUInt32(text); }
    } visit{s, text};
    std::visit(visit, f.field);
}

// The (section, key, value) lines of the keys that pass `wanted`, in table order.
template <typename Wanted>
std::vector<IniValue> ValuesOf(const JobSettings& s, Wanted wanted) {
    std::vector<IniValue> values;
    for (const SettingsKey& k : kKeys) {
        if (wanted(k))
            values.push_back({std::string(k.section), std::string(k.key), ValueText(s, k)});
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

std::span<const SettingsKey> SettingsKeys() {
    return kKeys;
}

JobSettings::JobSettings() {
    for (const SettingsKey& k : kKeys)
        TakeValue(*this, k, k.default_text);
}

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
    for (const SettingsKey& k : kKeys) {
        if (k.machine_default) TakeValue(s, k, k.machine_default(folders));
    }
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

JobSettings LoadSettings(const std::string& path, const JobSettings& defaults,
                         std::vector<std::string>* warnings) {
    auto text = ReadIniText(path);
    return text ? LoadSettingsFromText(*text, defaults, warnings) : defaults;
}

JobSettings LoadSettingsFromText(std::string_view ini_text, const JobSettings& defaults,
                                 std::vector<std::string>* warnings) {
    JobSettings s = defaults;
    const IniDocument doc = IniDocument::Parse(ini_text);
    for (const SettingsKey& k : kKeys) {
        auto value = doc.Get(k.section, k.key);
        if (!value) continue;
        if (k.path_text && value->size() > kMaxPathTextBytes) {
            if (warnings)
                warnings->push_back("Tavio.ini: " + std::string(k.key) + " is longer than " +
                                    std::to_string(kMaxPathTextBytes) + " bytes (" +
                                    std::to_string(value->size()) + "); its default is used");
            continue;
        }
        TakeValue(s, k, *value);
    }
    return s;
}

bool SaveSettings(const std::string& path, const JobSettings& settings) {
    return WriteIniValues(path, ValuesOf(settings, [](const SettingsKey&) { return true; }));
}

bool SaveCounters(const std::string& path, const JobSettings& settings) {
    return WriteIniValues(path,
                          ValuesOf(settings, [](const SettingsKey& k) { return k.usage_counter; }));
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
