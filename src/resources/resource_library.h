#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/dynamic_library.h"
#include "resources/own_texts.h"
#include "resources/resource_set.h"

namespace tavio {

// File names of resource libraries, looked for in the program folder. The English ones ship in a
// package of their own.
inline constexpr std::string_view kSmallLayoutLibrary = "tavio_jp_small.so";
inline constexpr std::string_view kSmallLayoutLibraryEn = "tavio_en_small.so";
inline constexpr std::string_view kNormalLayoutLibraryEn = "tavio_en.so";

// The current resource module: the program's own set, or a resource library's table once one
// has been loaded. The library stays open as long as the module lives.
class ResourceModule {
public:
    ResourceModule();

    ResourceSet Set() const { return ResourceSet(*m_table); }
    bool FromLibrary() const { return m_library.IsOpen(); }
    const std::filesystem::path& LibraryPath() const { return m_libraryPath; }

    // Opens `path` as a resource library and, when it holds a usable table, makes it current.
    // On failure the module is unchanged and `error` says why.
    bool LoadLibrary(const std::filesystem::path& path, std::string* error = nullptr);

private:
    DynamicLibrary m_library;
    const TavioResourceTable* m_table;
    std::filesystem::path m_libraryPath;
};

// The text table: strings 102 to 149 of the current module and Tavio's own texts (200 to 349,
// resources/own_texts.h), copied so they outlive it. A string the module lacks (149 always)
// reads empty.
class TextTable {
public:
    static constexpr int kFirst = 102;
    static constexpr int kLast = 149;

    void Load(const ResourceSet& set);
    // Empty for numbers outside the table.
    const std::string& Get(int id) const;

private:
    static constexpr int kDesigned = kLast - kFirst + 1;
    std::array<std::string, kDesigned + (kOwnTextLast - kOwnTextFirst + 1)> m_texts;
};

struct AppResourceState {
    ResourceModule module;
    TextTable texts;
};

// The process's resource state. Starts as the program's own set with its texts loaded; start-up
// may switch it to a library before any window or job exists, and it stays fixed afterwards.
AppResourceState& AppResources();

// Looks for `fileName` in `programFolder`. When a file is there it is loaded and, if that
// works, becomes the current module. The text table is reloaded from the current module either
// way. Answers whether the file exists, even when loading it failed.
bool LoadResourceLibrary(AppResourceState& app, const std::filesystem::path& programFolder,
                         std::string_view fileName);

// Fills the text table from the current module.
void LoadResourceStrings(AppResourceState& app);

// The language the user asks texts in.
enum class TextLanguage { kJapanese, kEnglish };

// Japanese when the locale name is Japanese's ("ja", "ja_JP.UTF-8", "ja_JP@x", "japanese"),
// else English: Tavio speaks no third language, and English is what other users read.
TextLanguage LanguageOfLocale(std::string_view locale);

// The language of the process's locale for messages: the first of LC_ALL, LC_MESSAGES and LANG
// that is set and not empty, as the C library reads them.
TextLanguage UserTextLanguage();

// The start-up choice of the resource set. Japanese: the small layout's library when
// `miniSize`, else the program's own set. English: that layout's English library, and when it is
// absent or unusable the Japanese choice. Absent libraries leave the program's own set.
void SelectResourceLayout(AppResourceState& app, const std::filesystem::path& programFolder,
                          bool miniSize, TextLanguage language);

// String `id` of the process's text table (102..149, 200..299), UTF-8; empty when missing.
const std::string& ResourceString(int id);

}  // namespace tavio
