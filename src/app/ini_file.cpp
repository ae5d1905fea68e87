#include "app/ini_file.h"

#include <cerrno>

#include "naming/lists.h"
#include "platform/file_status.h"
#include "platform/input_file.h"
#include "platform/replace_file.h"
#include "platform/text_encoding.h"

namespace tavio {

namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";

void AppendLower(std::string& out, std::string_view text) {
    const std::size_t from = out.size();
    out += text;
    for (std::size_t i = from; i < out.size(); ++i)
        if (out[i] >= 'A' && out[i] <= 'Z') out[i] = static_cast<char>(out[i] - 'A' + 'a');
}

std::string Lower(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    AppendLower(out, text);
    return out;
}

// The index's name of a key in a section. Neither name can hold a line break.
std::string KeyName(std::string_view lower_section, std::string_view key) {
    std::string name;
    name.reserve(lower_section.size() + 1 + key.size());
    name += lower_section;
    name += '\n';
    AppendLower(name, key);
    return name;
}

// The section name of a "[name]" line, or nothing for any other line.
std::optional<std::string_view> SectionOf(std::string_view line) {
    line = Trim(line);
    if (line.empty() || line.front() != '[') return std::nullopt;
    size_t close = line.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    return Trim(line.substr(1, close - 1));
}

// Splits a "key=value" line; nothing for a line without "=".
std::optional<std::pair<std::string_view, std::string_view>> KeyValueOf(std::string_view line) {
    size_t equals = line.find('=');
    if (equals == std::string_view::npos) return std::nullopt;
    return std::make_pair(Trim(line.substr(0, equals)), Trim(line.substr(equals + 1)));
}

}  // namespace

IniDocument IniDocument::Parse(std::string_view text) {
    IniDocument doc;
    if (text.substr(0, kBom.size()) == kBom) {
        doc.m_bom = kBom;
        text.remove_prefix(kBom.size());
    }
    if (text.empty()) return doc;
    doc.m_final_newline = text.back() == '\n';
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        doc.m_lines.emplace_back(text.substr(pos, end - pos));
        pos = end + 1;
    }
    doc.m_crlf = !doc.m_lines.front().empty() && doc.m_lines.front().back() == '\r';
    doc.Index();
    return doc;
}

void IniDocument::Index() {
    m_keys.clear();
    m_sections.clear();
    std::optional<std::string> section;  // the section being read, unless it came before
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        if (const auto name = SectionOf(m_lines[i])) {
            std::string lower = Lower(*name);
            const bool first = m_sections.emplace(lower, i).second;
            section = first ? std::optional<std::string>(std::move(lower)) : std::nullopt;
            continue;
        }
        if (!section) continue;
        if (const auto kv = KeyValueOf(m_lines[i])) m_keys.emplace(KeyName(*section, kv->first), i);
    }
}

void IniDocument::InsertLine(std::size_t at, std::string line) {
    m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(at), std::move(line));
    for (auto* index : {&m_keys, &m_sections})
        for (auto& [name, line_index] : *index)
            if (line_index >= at) ++line_index;
}

std::optional<std::string> IniDocument::Get(std::string_view section, std::string_view key) const {
    const auto found = m_keys.find(KeyName(Lower(section), key));
    if (found == m_keys.end()) return std::nullopt;
    return std::string(KeyValueOf(m_lines[found->second])->second);
}

void IniDocument::Set(std::string_view section, std::string_view key, std::string_view value) {
    const std::string end_of_line = m_crlf ? "\r" : "";
    std::string line(key);
    line += '=';
    for (char c : value) {
        if (c != '\n' && c != '\r') line += c;
    }
    line += end_of_line;

    m_final_newline = true;
    const std::string lower_section = Lower(section);
    if (const auto found = m_keys.find(KeyName(lower_section, key)); found != m_keys.end()) {
        m_lines[found->second] = line;  // names the same key: the index holds
        return;
    }
    const auto header = m_sections.find(lower_section);
    if (header == m_sections.end()) {
        m_sections.emplace(lower_section, m_lines.size());
        m_lines.push_back("[" + std::string(section) + "]" + end_of_line);
        m_lines.push_back(line);
        IndexKey(lower_section, m_lines.size() - 1);
        return;
    }
    std::size_t last = header->second;
    for (std::size_t i = header->second + 1; i < m_lines.size() && !SectionOf(m_lines[i]); ++i) {
        if (!Trim(m_lines[i]).empty()) last = i;
    }
    InsertLine(last + 1, line);
    IndexKey(lower_section, last + 1);
}

void IniDocument::IndexKey(const std::string& lower_section, std::size_t at) {
    // Named as Index names it, from the line as written: an earlier line of the same name
    // keeps the key, a later one gives it up.
    const auto [found, added] =
        m_keys.emplace(KeyName(lower_section, KeyValueOf(m_lines[at])->first), at);
    if (!added && found->second > at) found->second = at;
}

std::string IniDocument::Text() const {
    std::string text = m_bom;
    for (size_t i = 0; i < m_lines.size(); ++i) {
        text += m_lines[i];
        if (i + 1 < m_lines.size() || m_final_newline) text += '\n';
    }
    return text;
}

std::optional<std::string> ReadIniText(const std::string& path) {
    auto bytes = ReadWholeFile(path);
    if (!bytes) return std::nullopt;
    return ToUtf8FromUtf8OrCp932(*bytes);
}

bool WriteIniValues(const std::string& path, const std::vector<IniValue>& values) {
    IniDocument doc;
    FileStatus status = ReadFileStatus(path);
    if (status.exists) {
        // Never replace a file whose content we could not read: it would be lost.
        auto text = status.is_regular ? ReadIniText(path) : std::nullopt;
        if (!text) return false;
        doc = IniDocument::Parse(*text);
    } else if (status.error != ENOENT) {
        return false;
    }
    for (const IniValue& v : values)
        doc.Set(v.section, v.key, v.value);
    return ReplaceFileContents(path, doc.Text());
}

bool WriteIniValues(const std::string& path, std::string_view section,
                    const std::vector<std::pair<std::string, std::string>>& values) {
    std::vector<IniValue> lines;
    for (const auto& [key, value] : values)
        lines.push_back({std::string(section), key, value});
    return WriteIniValues(path, lines);
}

std::uint32_t ParseIniUInt32(std::string_view text) {
    text = Trim(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    std::uint32_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') break;
        value = value * 10u + static_cast<std::uint32_t>(c - '0');
    }
    return negative ? 0u - value : value;
}

std::string FormatIniInt(std::int32_t value) {
    return std::to_string(value);
}

}  // namespace tavio
