#include "engine/same_content.h"

#include <cstring>
#include <memory>

#include "platform/file_status.h"
#include "platform/input_file.h"

namespace tavio {
namespace {

// Large enough to keep the per-read cost negligible, small enough to stay in the cache
// while the two blocks are compared.
constexpr std::size_t kBlock = std::size_t{256} << 10;

}  // namespace

std::int64_t FileSizeOf(const std::string& path) {
    const FileStatus status = ReadFileStatus(path);
    if (!status.exists || !status.is_regular) return -1;
    return static_cast<std::int64_t>(status.size);
}

bool IsSameContent(const std::string& a, const std::string& b) {
    const std::int64_t sa = FileSizeOf(a);
    if (sa < 0) return false;
    const std::int64_t sb = FileSizeOf(b);
    if (sb < 0 || sa != sb) return false;

    InputFile fa;
    InputFile fb;
    if (!fa.Open(a) || !fb.Open(b)) return false;
    fa.AdviseSequential();
    fb.AdviseSequential();

    // Kept per thread: the first touch of fresh pages costs more than the comparison.
    thread_local const std::unique_ptr<char[]> buffer_a(new char[kBlock]);
    thread_local const std::unique_ptr<char[]> buffer_b(new char[kBlock]);
    for (;;) {
        const std::int64_t na = fa.Read(buffer_a.get(), kBlock);
        const std::int64_t nb = fb.Read(buffer_b.get(), kBlock);
        if (na < 0 || nb < 0 || na != nb) return false;  // unreadable, or changed under us
        if (na == 0) return true;
        if (std::memcmp(buffer_a.get(), buffer_b.get(), static_cast<std::size_t>(na)) != 0) {
            return false;
        }
    }
}

}  // namespace tavio
