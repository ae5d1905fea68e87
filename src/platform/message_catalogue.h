#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace tavio {

// The translations of one GNU message catalogue (a .mo file, as gettext reads them).
class MessageCatalogue {
public:
    // The catalogue in `bytes`, in either byte order; nullopt when they are not one (a bad
    // magic number, or a table or text that lies outside the bytes).
    static std::optional<MessageCatalogue> Parse(std::string_view bytes);

    // The translation of `original`, or nullopt when the catalogue has none.
    std::optional<std::string> Translate(std::string_view original) const;
    std::size_t Size() const { return m_translations.size(); }

private:
    std::unordered_map<std::string, std::string> m_translations;
};

// Where the system keeps its message catalogues.
inline constexpr const char* kSystemLocaleFolder = "/usr/share/locale";

// The C library's catalogue of `language` ("ja"): LOCALE_FOLDER/LANGUAGE/LC_MESSAGES/libc.mo,
// which needs no installed locale; nullopt when it is missing or unreadable.
std::optional<MessageCatalogue> LoadSystemCatalogue(
    const std::string& language, const std::string& localeFolder = kSystemLocaleFolder);

// The C library's own (English) text for an error number, whatever the process's locale.
std::string UntranslatedSystemErrorText(int error);

}  // namespace tavio
