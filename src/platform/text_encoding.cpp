/*
 * Checks and converts text held in memory. ToUtf8FromUtf8OrCp932 validates first and calls iconv
 * only for bytes that are not well-formed UTF-8, so valid UTF-8 is never decoded a second time.
 * Each conversion opens its own descriptor, and no state is shared between calls.
 */
#include "platform/text_encoding.h"

#include <iconv.h>

#include <cerrno>
#include <cstdint>

namespace tavio {

namespace {

// Owns one iconv conversion descriptor.
class Converter {
public:
    Converter(const char* to, const char* from) : m_cd(iconv_open(to, from)) {}
    ~Converter() {
        if (valid()) iconv_close(m_cd);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // iconv_open reports failure as (iconv_t)-1, not null, so the destructor must test for that
    // before closing.
    bool valid() const { return m_cd != reinterpret_cast<iconv_t>(-1); }
    iconv_t get() const { return m_cd; }

private:
    iconv_t m_cd;
};

}  // namespace

bool IsValidUtf8(std::string_view text) {
    size_t i = 0;
    const size_t n = text.size();
    while (i < n) {
        auto byte = [&](size_t k) { return static_cast<std::uint8_t>(text[k]); };
        std::uint8_t c = byte(i);
        if (c < 0x80) {
            ++i;
            continue;
        }
        size_t length;
        std::uint32_t value;
        // 0xC0 and 0xC1 could only start overlong two-byte forms, which is why the range begins at
        // 0xC2 and the check below skips length 2.
        if (c >= 0xC2 && c <= 0xDF) {
            length = 2;
            value = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            value = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            value = c & 0x07;
        } else {
            return false;
        }
        // i < n holds here, so the subtraction cannot wrap; a sequence cut off by the end of the
        // text is refused.
        if (n - i < length) return false;
        for (size_t k = 1; k < length; ++k) {
            std::uint8_t next = byte(i + k);
            if ((next & 0xC0) != 0x80) return false;
            value = (value << 6) | (next & 0x3F);
        }
        // E0 80 80 decodes to 0, below 0x800, and is refused as overlong; ED A0 80 gives 0xD800, a
        // surrogate.
        if ((length == 3 && value < 0x800) || (length == 4 && value < 0x10000) ||
            value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
            return false;
        }
        i += length;
    }
    return true;
}

std::optional<std::string> Cp932ToUtf8(std::string_view text) {
    Converter converter("UTF-8", "CP932");
    if (!converter.valid()) return std::nullopt;
    std::string out;
    out.resize(text.size() * 3 + 16);  // a CP932 character never takes more than 3 UTF-8 bytes
    char* in_ptr = const_cast<char*>(text.data());
    size_t in_left = text.size();
    char* out_ptr = out.data();
    size_t out_left = out.size();
    if (iconv(converter.get(), &in_ptr, &in_left, &out_ptr, &out_left) == static_cast<size_t>(-1))
        return std::nullopt;
    // A null input makes iconv write out anything it still holds back.
    if (iconv(converter.get(), nullptr, nullptr, &out_ptr, &out_left) == static_cast<size_t>(-1))
        return std::nullopt;
    out.resize(out.size() - out_left);
    return out;
}

std::string ToUtf8FromUtf8OrCp932(std::string_view text) {
    if (IsValidUtf8(text)) return std::string(text);
    if (auto decoded = Cp932ToUtf8(text)) return *decoded;
    return std::string(text);
}

}  // namespace tavio
