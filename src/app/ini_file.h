#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace tavio {

// A Windows-style INI text held line by line, so that writing a key changes only its own
// line and everything else (comments, unknown keys, other sections, line endings) is kept.
// Section and key names compare ignoring ASCII case; the first occurrence of a section or
// key is the one read and written. Values are read with surrounding blanks trimmed. The text is
// parsed once: a key is looked up in an index of the first occurrences, not by a walk of the
// lines.
class IniDocument {
public:
    IniDocument() = default;
    // Takes UTF-8 text (a leading byte order mark is kept, and skipped when reading).
    static IniDocument Parse(std::string_view text);

    std::optional<std::string> Get(std::string_view section, std::string_view key) const;

    // Replaces the key's line in place when the key exists, else appends the line after the
    // last non-blank line of its section, else appends the section at the end. Line breaks
    // in the value would start a new line of the file, so they are dropped.
    void Set(std::string_view section, std::string_view key, std::string_view value);

    std::string Text() const;

private:
    void Index();
    // Inserts a line, moving the index's later lines down.
    void InsertLine(std::size_t at, std::string line);
    // Adds the key of line `at` of a section to the index.
    void IndexKey(const std::string& lower_section, std::size_t at);

    std::vector<std::string> m_lines;  // without their "\n"; a "\r" before it stays
    // The line of each key's first occurrence in its section's first occurrence, by the section
    // and key names in lower case; and the header line of each section's first occurrence.
    std::unordered_map<std::string, std::size_t> m_keys;
    std::unordered_map<std::string, std::size_t> m_sections;
    std::string m_bom;
    bool m_crlf = false;          // new lines end like the file's first line
    bool m_final_newline = true;  // whether the text ended with a line break
};

// Reads a settings file: its text as UTF-8 (a file that is not valid UTF-8 is decoded from
// code page 932). Nothing when the file is absent or unreadable.
std::optional<std::string> ReadIniText(const std::string& path);

// One line to write: a key and its value in a section.
struct IniValue {
    std::string section;
    std::string key;
    std::string value;
};

// Applies every value to the file and writes it back in one atomic replacement, creating the
// file when absent. False, with the file untouched, when an existing file cannot be read or
// the new content cannot be written.
bool WriteIniValues(const std::string& path, const std::vector<IniValue>& values);

// The same for (key, value) pairs of one section.
bool WriteIniValues(const std::string& path, std::string_view section,
                    const std::vector<std::pair<std::string, std::string>>& values);

// An integer as the Windows profile functions read it: an optional sign, then the leading
// decimal digits, accumulated modulo 2^32 (no digits give 0). Text written by
// FormatIniInt therefore reads back as the same 32 bits, signed or not.
std::uint32_t ParseIniUInt32(std::string_view text);
inline std::int32_t ParseIniInt(std::string_view text) {
    return static_cast<std::int32_t>(ParseIniUInt32(text));
}
std::string FormatIniInt(std::int32_t value);

}  // namespace tavio
