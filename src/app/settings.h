#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace tavio {

// Every setting of a copy job, the main window and its timers. Each field is named by its key
// in Tavio.ini. Flags are 0 or 1 as ints, so that whatever the file holds is kept as it stands
// until the window's controls normalise it. Construction gives the constant defaults of the key
// table (SettingsKeys); the folders that depend on the machine come from DefaultJobSettings.
struct JobSettings {
    JobSettings();

    std::string indir;      // comma-separated source folders (manual sources)
    std::string outdir;     // output folder pattern(s) for pictures
    std::string thumbdir;   // one folder pattern for thumbnails
    std::string video_dir;  // output folder pattern(s) for videos
    std::string naming;
    std::string thumbnaming;
    int thumbwidth{};
    int thumbheight{};
    int thumbpad{};      // colour 0x00BBGGRR of the padding
    int thumb_method{};  // 0 fit width, 1 fit height, 2 fit width x height (padded)
    int b_thumb{};
    int b_deleteok{};
    int b_orientation{};
    int b_eject{};
    int b_autoquit{};
    int b_confirm{};
    int b_auto_detect{};
    int b_manual_detect{};
    int b_add_serial{};
    int b_nocopy{};
    int b_overwrite{};
    int b_video_dir{};
    int b_auto_start{};
    int m_detect_time{};  // ms
    int m_bilinear{};
    int m_gl_time{};  // ms
    int m_jpeg_q{};
    int m_picbar_time{};  // ms
    int m_thumb_jpeg_q{};
    std::string m_extensions;
    std::string m_extensions_video;
    std::string m_serialChar;
    int m_serialColumn{};
    int m_glPicture{};
    int m_ex_upper{};  // 0 upper, 1 lower, 2 unchanged
    int m_SMARTREPLACE{};
    int m_CHECK_LUMEX_SUPPORT{};
    std::string m_EDIT_LUMEX_DIR;
    int m_ALWAYSSN{};
    int m_CHECK_OTHERTHANDCIM{};
    int m_counter_byday{};
    int m_counter_odd{};
    int m_counter_exec{};
    std::int64_t m_last_exec{};  // seconds since 1970 (UTC)
    int m_SKIP_IMPORTED{};       // files whose content the import history knows are skipped
    // Files that travel with a photo or video of their name (comma-separated extensions).
    std::string m_extensions_sidecar;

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
// or unreadable file) keeps its value of defaults. Values are taken as they stand, but for a
// folder text or pattern longer than a path can be (kMaxPathTextBytes): that keeps its default,
// and a line in `warnings` says so.
JobSettings LoadSettings(const std::string& path, const JobSettings& defaults,
                         std::vector<std::string>* warnings = nullptr);

// The same, from an INI text already read (UTF-8).
JobSettings LoadSettingsFromText(std::string_view ini_text, const JobSettings& defaults,
                                 std::vector<std::string>* warnings = nullptr);

// Writes every key of SettingsKeys in its order. True on success;
// a failed write leaves the file as it was.
bool SaveSettings(const std::string& path, const JobSettings& settings);

// Writes the usage counters (m_counter_byday, m_counter_odd, m_counter_exec, m_last_exec),
// nothing else.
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

// One key of Tavio.ini. An integer is written as a signed decimal number; a time as its low
// 32 bits, read back unsigned. The default is the text the file would hold; keys whose default
// depends on the machine have none and name the function that makes it instead.
struct SettingsKey {
    using Field =
        std::variant<std::string JobSettings::*, int JobSettings::*, std::int64_t JobSettings::*>;
    std::string_view section;
    std::string_view key;
    Field field;
    std::string_view default_text;
    std::string (*machine_default)(const MachineFolders&) = nullptr;
    bool usage_counter = false;  // written also by SaveCounters
    bool path_text = false;      // a folder text or pattern: no longer than a path when read
};

// Every key of the Job settings, in the order of a first Save. Loading takes each key wherever
// it stands in the file (the first line of a key counts), so no load order is kept.
std::span<const SettingsKey> SettingsKeys();

}  // namespace tavio
