#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tavio {

// Every setting of a copy job, the main window and its timers. Each field is named by its key
// in Tavio.ini. Flags are 0 or 1 as ints, so that whatever the file holds is kept as it stands
// until the window's controls normalise it. The initial values are the constant defaults; the
// folders that depend on the machine come from DefaultJobSettings.
struct JobSettings {
    std::string indir;      // comma-separated source folders (manual sources)
    std::string outdir;     // output folder pattern(s) for pictures
    std::string thumbdir;   // one folder pattern for thumbnails
    std::string video_dir;  // output folder pattern(s) for videos
    std::string naming = "%y%m%d_%H%M%S";
    std::string thumbnaming = "%y%m%d_%H%M%S";
    int thumbwidth = 128;
    int thumbheight = 128;
    int thumbpad = 0;      // colour 0x00BBGGRR of the padding
    int thumb_method = 0;  // 0 fit width, 1 fit height, 2 fit width x height (padded)
    int b_thumb = 0;
    int b_deleteok = 0;
    int b_orientation = 0;
    int b_eject = 1;
    int b_autoquit = 0;
    int b_confirm = 0;
    int b_auto_detect = 1;
    int b_manual_detect = 0;
    int b_add_serial = 0;
    int b_nocopy = 1;
    int b_overwrite = 0;
    int b_video_dir = 0;
    int b_auto_start = 0;
    int m_detect_time = 1500;  // ms
    int m_bilinear = 1;
    int m_gl_time = 16;  // ms
    int m_jpeg_q = 90;
    int m_picbar_time = 45;  // ms
    int m_thumb_jpeg_q = 90;
    std::string m_extensions = "JPG";
    std::string m_extensions_video = "AVI,MOV,MPG,MP4,3GP,MTS";
    std::string m_serialChar = "_";
    int m_serialColumn = 2;
    int m_glPicture = 1;
    int m_ex_upper = 2;  // 0 upper, 1 lower, 2 unchanged
    int m_SMARTREPLACE = 0;
    int m_CHECK_LUMEX_SUPPORT = 0;
    std::string m_EDIT_LUMEX_DIR = "/opt/Lumex";
    int m_ALWAYSSN = 0;
    int m_CHECK_OTHERTHANDCIM = 0;
    int m_counter_byday = 0;
    int m_counter_odd = 0;
    int m_counter_exec = 0;
    std::int64_t m_last_exec = 0;  // seconds since 1970 (UTC)

    bool operator==(const JobSettings&) const = default;
};

// The machine's folders that some defaults are made of; values without trailing "/".
struct MachineFolders {
    std::optional<std::string> current;  // nothing when it cannot be read
    std::string personal;
    std::string pictures;
    std::string videos;
};

// Asks the platform, now.
MachineFolders ReadMachineFolders();

// The defaults of every key: indir = current + "/in/" (the root gives "/in/"; without a
// current folder personal + "/pic/in/"), outdir = pictures + "/%Y%m/", thumbdir = outdir +
// "thumb_out/%Y%m/", video_dir = videos + "/%Y%m/", the rest constant.
JobSettings DefaultJobSettings(const MachineFolders& folders);

// Section names and the window-size key of Tavio.ini.
inline constexpr std::string_view kSettingsSection = "ProgramData";
inline constexpr std::string_view kWindowSection = "ProgramData2";
inline constexpr std::string_view kWindowSizeKey = "bMiniSize";

// local application-data folder + "/zuv/Tavio/" + file_name.
std::string SettingsFilePath(const std::string& local_app_data, const std::string& file_name);

// Fixes the settings file at start: forms the path below LocalAppDataFolder(), creates the
// missing folders along it (a failure is silent: reads then give the defaults and writes
// fail) and answers the path.
std::string PrepareSettingsFile(const std::string& file_name = "Tavio.ini");

// Fills a record from section ProgramData: every key absent from the file (or a missing
// or unreadable file) keeps its value of defaults. Values are taken as they stand.
JobSettings LoadSettings(const std::string& path, const JobSettings& defaults);

// The same, from an INI text already read (UTF-8).
JobSettings LoadSettingsFromText(std::string_view ini_text, const JobSettings& defaults);

// Writes all 44 keys of section ProgramData (in their first-save order). True on success;
// a failed write leaves the file as it was.
bool SaveSettings(const std::string& path, const JobSettings& settings);

// Writes m_counter_byday, m_counter_odd, m_counter_exec and m_last_exec, nothing else.
bool SaveCounters(const std::string& path, const JobSettings& settings);

// bMiniSize of section ProgramData2 (0 when absent), and its writing.
int LoadWindowSize(const std::string& path);
bool SaveWindowSize(const std::string& path, int mini_size);

// The usage-counter rules at a program start: m_counter_exec grows by 1; when the local date
// of m_last_exec differs from that of now (a date that cannot be converted counts as
// 0-0-0), m_counter_byday becomes 1; m_last_exec becomes now.
void CountProgramStart(JobSettings& settings, std::int64_t now);

// The rules at the end of a copy job: m_counter_odd grows by the files copied; when that
// is not 0, m_counter_byday grows by 1.
void CountFinishedJob(JobSettings& settings, int files_copied);

// The keys in the order of a first Save, and in the order of loading.
inline constexpr int kSettingsKeyCount = 44;
extern const std::string_view kSaveOrder[kSettingsKeyCount];
extern const std::string_view kLoadOrder[kSettingsKeyCount];

}  // namespace tavio
