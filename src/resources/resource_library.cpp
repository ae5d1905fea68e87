#include "resources/resource_library.h"

#include <system_error>

#include "platform/environment.h"
#include "resources/normal_layout.h"

namespace tavio {

ResourceModule::ResourceModule() : m_table(&NormalLayoutResources()) {}

bool ResourceModule::LoadLibrary(const std::filesystem::path& path, std::string* error) {
    DynamicLibrary lib = DynamicLibrary::Open(path, error);
    if (!lib.IsOpen()) return false;
    // The library's only export is its table; anything else is not one of ours.
    const auto* table = static_cast<const TavioResourceTable*>(lib.Symbol(TAVIO_RESOURCE_SYMBOL));
    if (!table) {
        if (error) *error = path.string() + ": no resource table";
        return false;
    }
    if (!ValidateResourceTable(table, error)) return false;
    m_library = std::move(lib);
    m_table = table;
    m_libraryPath = path;
    return true;
}

void TextTable::Load(const ResourceSet& set) {
    for (int id = kFirst; id <= kLast; ++id)
        m_texts[id - kFirst] = set.String(id);
    for (int id = kOwnTextFirst; id <= kOwnTextLast; ++id)
        m_texts[kDesigned + id - kOwnTextFirst] = set.String(id);
}

const std::string& TextTable::Get(int id) const {
    static const std::string kEmpty;
    if (id >= kFirst && id <= kLast) return m_texts[id - kFirst];
    if (id >= kOwnTextFirst && id <= kOwnTextLast) return m_texts[kDesigned + id - kOwnTextFirst];
    return kEmpty;
}

AppResourceState& AppResources() {
    static AppResourceState* state = [] {
        // Never destroyed: windows and the worker may read texts while the process ends.
        auto* s = new AppResourceState;
        LoadResourceStrings(*s);
        return s;
    }();
    return *state;
}

bool LoadResourceLibrary(AppResourceState& app, const std::filesystem::path& programFolder,
                         std::string_view fileName) {
    const std::filesystem::path path = programFolder / fileName;
    std::error_code ec;
    const bool exists = std::filesystem::is_regular_file(path, ec);
    // A library that is there but cannot be used leaves the current module as it was.
    if (exists) app.module.LoadLibrary(path);
    LoadResourceStrings(app);
    return exists;
}

void LoadResourceStrings(AppResourceState& app) {
    app.texts.Load(app.module.Set());
}

TextLanguage LanguageOfLocale(std::string_view locale) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    auto startsWith = [&](std::string_view word) {
        if (locale.size() < word.size()) return false;
        for (size_t i = 0; i < word.size(); ++i)
            if (lower(locale[i]) != word[i]) return false;
        // The language part ends at the territory, the code set or the modifier.
        return locale.size() == word.size() || locale[word.size()] == '_' ||
               locale[word.size()] == '.' || locale[word.size()] == '@';
    };
    return startsWith("ja") || startsWith("japanese") ? TextLanguage::kJapanese
                                                      : TextLanguage::kEnglish;
}

TextLanguage UserTextLanguage() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const std::optional<std::string> value = GetEnvironment(name);
        if (value && !value->empty()) return LanguageOfLocale(*value);
    }
    return TextLanguage::kEnglish;
}

void SelectResourceLayout(AppResourceState& app, const std::filesystem::path& programFolder,
                          bool miniSize, TextLanguage language) {
    if (language == TextLanguage::kEnglish) {
        LoadResourceLibrary(app, programFolder,
                            miniSize ? kSmallLayoutLibraryEn : kNormalLayoutLibraryEn);
        if (app.module.FromLibrary()) return;
    }
    if (miniSize)
        LoadResourceLibrary(app, programFolder, kSmallLayoutLibrary);
    else
        LoadResourceStrings(app);
}

const std::string& ResourceString(int id) {
    return AppResources().texts.Get(id);
}

}  // namespace tavio
