#include "platform/message_catalogue.h"

#include <locale.h>

#include <cstdint>
#include <cstring>

#include "platform/input_file.h"

namespace tavio {

namespace {

constexpr std::uint32_t kMagic = 0x950412de;
constexpr std::uint32_t kSwappedMagic = 0xde120495;

// Reads 32-bit numbers of a catalogue in its byte order, every read checked against the end.
class Cursor {
public:
    Cursor(std::string_view bytes, bool swapped) : m_bytes(bytes), m_swapped(swapped) {}

    std::optional<std::uint32_t> Word(std::size_t offset) const {
        if (offset > m_bytes.size() || m_bytes.size() - offset < 4) return std::nullopt;
        const auto* p = reinterpret_cast<const unsigned char*>(m_bytes.data() + offset);
        std::uint32_t v = m_swapped ? (std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 |
                                       std::uint32_t(p[2]) << 8 | p[3])
                                    : (std::uint32_t(p[3]) << 24 | std::uint32_t(p[2]) << 16 |
                                       std::uint32_t(p[1]) << 8 | p[0]);
        return v;
    }

    // The text of table entry `index` of the table at `table` (length, then offset).
    std::optional<std::string_view> Text(std::uint32_t table, std::uint32_t index) const {
        const std::uint64_t entry = std::uint64_t(table) + std::uint64_t(index) * 8;
        if (entry > m_bytes.size()) return std::nullopt;
        const auto length = Word(std::size_t(entry));
        const auto offset = Word(std::size_t(entry) + 4);
        if (!length || !offset) return std::nullopt;
        if (*offset > m_bytes.size() || m_bytes.size() - *offset < *length) return std::nullopt;
        return m_bytes.substr(*offset, *length);
    }

private:
    std::string_view m_bytes;
    bool m_swapped;
};

// A text of a table up to its first zero byte: plural forms follow the first one after it.
std::string_view FirstForm(std::string_view text) {
    return text.substr(0, text.find('\0'));
}

}  // namespace

std::optional<MessageCatalogue> MessageCatalogue::Parse(std::string_view bytes) {
    const auto magic = Cursor(bytes, false).Word(0);
    if (!magic || (*magic != kMagic && *magic != kSwappedMagic)) return std::nullopt;
    const Cursor in(bytes, *magic == kSwappedMagic);
    const auto count = in.Word(8);
    const auto originals = in.Word(12);
    const auto translations = in.Word(16);
    if (!count || !originals || !translations) return std::nullopt;
    // Each entry takes 8 bytes of each table: a count beyond the file is a broken one.
    if (*count > bytes.size() / 16) return std::nullopt;
    for (std::uint32_t i = 0; i < *count; ++i) {
        if (!in.Text(*originals, i) || !in.Text(*translations, i)) return std::nullopt;
    }
    MessageCatalogue catalogue;
    catalogue.m_bytes = std::make_shared<const std::string>(bytes);
    catalogue.m_swapped = *magic == kSwappedMagic;
    catalogue.m_count = *count;
    catalogue.m_originals = *originals;
    catalogue.m_translations = *translations;
    return catalogue;
}

std::string_view MessageCatalogue::Text(std::uint32_t table, std::uint32_t index) const {
    // Parse has checked every entry.
    return FirstForm(*Cursor(*m_bytes, m_swapped).Text(table, index));
}

std::optional<std::string> MessageCatalogue::Translate(std::string_view original) const {
    if (original.empty() || original.find('\0') != std::string_view::npos) return std::nullopt;
    std::uint32_t low = 0, high = m_count;
    while (low < high) {
        const std::uint32_t middle = low + (high - low) / 2;
        const int order = original.compare(Text(m_originals, middle));
        if (order == 0) {
            const std::string_view text = Text(m_translations, middle);
            if (text.empty()) return std::nullopt;
            return std::string(text);
        }
        if (order < 0) {
            high = middle;
        } else {
            low = middle + 1;
        }
    }
    return std::nullopt;
}

std::string UntranslatedSystemErrorText(int error) {
    static const locale_t c_locale = newlocale(LC_ALL_MASK, "C", locale_t(0));
    if (!c_locale) return std::strerror(error);
    return strerror_l(error, c_locale);
}

std::optional<MessageCatalogue> LoadSystemCatalogue(const std::string& language,
                                                    const std::string& localeFolder) {
    const auto bytes = ReadWholeFile(localeFolder + "/" + language + "/LC_MESSAGES/libc.mo");
    if (!bytes) return std::nullopt;
    return MessageCatalogue::Parse(*bytes);
}

}  // namespace tavio
