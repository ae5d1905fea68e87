/*
 * Reads the kernel's mount table and turns each usable line into a MountEntry. ReadMountInfo loads
 * the text with ReadSmallFile and passes it to ParseMountInfo, which cuts it into lines, splits
 * them at blanks and only then decodes the escapes. Decoding earlier would let a blank inside a
 * path split its field.
 */
#include "platform/mountinfo.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>

#include "platform/system_root.h"

namespace tavio {

namespace {

bool IsOctal(char c) {
    return c >= '0' && c <= '7';
}

// Splits at blanks; the kernel escapes blanks inside fields.
std::vector<std::string_view> Fields(std::string_view line) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && line[i] == ' ')
            ++i;
        if (i >= line.size()) break;
        size_t j = line.find(' ', i);
        if (j == std::string_view::npos) j = line.size();
        out.push_back(line.substr(i, j - i));
        i = j;
    }
    return out;
}

template <typename T>
bool ParseNumber(std::string_view text, T& value) {
    // The number must take up the whole field: "12" parses, while "12a" stops early and is
    // refused.
    if (text.empty()) return false;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && p == text.data() + text.size();
}

}  // namespace

std::string UnescapeMountField(std::string_view field) {
    std::string out;
    out.reserve(field.size());
    for (size_t i = 0; i < field.size(); ++i) {
        // Three octal digits must follow the backslash. For "\040" the sum is 0*64 + 4*8 + 0 = 32,
        // a blank. "\777" would give 511, which no byte holds, so it is copied as it stands.
        if (field[i] == '\\' && i + 3 < field.size() && IsOctal(field[i + 1]) &&
            IsOctal(field[i + 2]) && IsOctal(field[i + 3])) {
            int v = (field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 + (field[i + 3] - '0');
            if (v <= 0xFF) {
                out.push_back(static_cast<char>(v));
                // Skips the three digits; the loop's own step passes the backslash.
                i += 3;
                continue;
            }
        }
        out.push_back(field[i]);
    }
    return out;
}

std::vector<MountEntry> ParseMountInfo(std::string_view text) {
    std::vector<MountEntry> out;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;

        // id parent major:minor root mount-point options [optional...] - fstype source super
        auto f = Fields(line);
        // Ten is the smallest full line: six fixed fields, the dash and three after it.
        if (f.size() < 10) continue;
        // The search starts behind the fixed fields, as the number of optional fields before the
        // dash varies. Without optional fields the dash is at 6, the type at 7 and the source at
        // 8.
        size_t dash = 6;
        while (dash < f.size() && f[dash] != "-")
            ++dash;
        // Also catches a missing dash, where dash has reached f.size().
        if (dash + 2 >= f.size()) continue;

        MountEntry e;
        if (!ParseNumber(f[0], e.mount_id)) continue;
        auto colon = f[2].find(':');
        if (colon == std::string_view::npos || !ParseNumber(f[2].substr(0, colon), e.major) ||
            !ParseNumber(f[2].substr(colon + 1), e.minor))
            continue;
        e.root = UnescapeMountField(f[3]);
        e.mount_point = UnescapeMountField(f[4]);
        e.fs_type = UnescapeMountField(f[dash + 1]);
        e.source = UnescapeMountField(f[dash + 2]);
        out.push_back(std::move(e));
    }
    return out;
}

// Reads until read() returns 0 instead of asking for the size first, because procfs files report a
// size of 0. After a failed read, out keeps what had arrived.
bool ReadSmallFile(const std::string& path, std::string& out) {
    out.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    char buf[4096];
    bool ok = true;
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n > 0) {
            out.append(buf, static_cast<size_t>(n));
        } else if (n == 0) {
            break;
        } else if (errno != EINTR) {
            ok = false;
            break;
        }
    }
    ::close(fd);
    return ok;
}

std::vector<MountEntry> ReadMountInfo() {
    std::string text;
    if (!ReadSmallFile(SystemPath("/proc/self/mountinfo"), text)) return {};
    return ParseMountInfo(text);
}

}  // namespace tavio
