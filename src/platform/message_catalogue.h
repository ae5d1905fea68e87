#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace tavio {

// The translations of one GNU message catalogue (a .mo file, as gettext reads them). It holds
// one copy of the file and looks texts up where they lie, as gettext does: by a binary search
// of the originals, which msgfmt writes sorted. Any number of entries may point at the same
// long text (a hostile file's every text the whole file), and the memory stays the file's.
class MessageCatalogue {
public:
    // The catalogue in `bytes`, in either byte order; nullopt when they are not one (a bad
    // magic number, or a table or text that lies outside the bytes).
    static std::optional<MessageCatalogue> Parse(std::string_view bytes);

    // The translation of `original` (its first form when it has plural forms), or nullopt when
    // the catalogue has none.
    std::optional<std::string> Translate(std::string_view original) const;
    std::size_t Size() const { return m_count; }

private:
    std::string_view Text(std::uint32_t table, std::uint32_t index) const;

    std::shared_ptr<const std::string> m_bytes;
    bool m_swapped = false;
    std::uint32_t m_count = 0;
    std::uint32_t m_originals = 0;
    std::uint32_t m_translations = 0;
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
