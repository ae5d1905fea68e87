#include "engine/lumex_export.h"

#include <cstdint>
#include <optional>
#include <utility>

#include "platform/file_ops.h"
#include "platform/input_file.h"
#include "platform/replace_file.h"
#include "platform/text_encoding.h"

namespace tavio {

CLumexExport::CLumexExport(std::string folder, const std::string& tag)
    : m_path(std::move(folder) + "lumex_exp_" + tag + ".dat") {}

CLumexExport::~CLumexExport() = default;

bool CLumexExport::Load() {
    const std::optional<std::string> bytes = ReadWholeFile(Path());
    if (!bytes) return false;
    const std::string& raw = *bytes;

    const std::size_t first_end = raw.find('\n');
    if (first_end == std::string::npos) return false;
    std::string_view first(raw.data(), first_end);
    if (!first.empty() && first.back() == '\r') first.remove_suffix(1);
    if (first != kSignature) return false;

    const std::string text = ToUtf8FromUtf8OrCp932(std::string_view(raw).substr(first_end + 1));
    std::vector<std::string> paths;
    std::size_t begin = 0;
    while (begin < text.size()) {
        std::size_t end = text.find('\n', begin);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(begin, end - begin);
        if (const std::size_t cr = line.rfind('\r'); cr != std::string::npos) line.resize(cr);
        if (!line.empty()) paths.push_back(std::move(line));
        begin = end + 1;
    }
    m_paths = std::move(paths);
    return true;
}

bool CLumexExport::Delete() {
    return DeleteFile(Path());
}

bool CLumexExport::Add(const std::string& path) {
    if (path.find_first_of("\r\n") != std::string::npos) return false;
    m_paths.push_back(path);
    return true;
}

bool CLumexExport::Write() {
    std::string text = std::string(kSignature) + "\r\n";
    for (const std::string& path : m_paths)
        text += path + "\r\n";
    // The rename replaces the old file in one step: Lumex sees the old list or the new one.
    return ReplaceFileContents(Path(), reinterpret_cast<const std::uint8_t*>(text.data()),
                               text.size(), /*durable=*/true, nullptr);
}

}  // namespace tavio
