#include "engine/verify_copy.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/input_file.h"

namespace tavio {
namespace {

// Large enough to keep a disk busy with few requests (copies are read back bypassing the page
// cache, without read-ahead), small enough to stay in the CPU cache while compared and hashed.
constexpr std::size_t kBlock = std::size_t{1} << 20;
static_assert(kBlock % InputFile::kDiskAlignment == 0);

struct FreeBlock {
    void operator()(char* block) const { std::free(block); }
};
using Block = std::unique_ptr<char, FreeBlock>;

// Two blocks aligned for direct reads, or null when memory is short.
char* Buffer(int which) {
    // Kept per thread: the first touch of fresh pages costs more than the comparison.
    thread_local const Block buffers[2] = {
        Block(static_cast<char*>(std::aligned_alloc(InputFile::kDiskAlignment, kBlock))),
        Block(static_cast<char*>(std::aligned_alloc(InputFile::kDiskAlignment, kBlock)))};
    return buffers[which].get();
}

CopyCheck Differs(std::string reason) {
    CopyCheck check;
    check.reason = std::move(reason);
    return check;
}

std::string Unreadable(const char* what, const std::string& path) {
    return std::string("cannot read the ") + what + " " + path + ": " + std::strerror(errno);
}

bool OpenCopy(InputFile& file, const std::string& copy, bool from_disk) {
    return from_disk ? file.OpenFromDisk(copy)
                     : (file.Open(copy) && (file.AdviseSequential(), true));
}

}  // namespace

CopyCheck CompareCopyWithSource(const std::string& source, const std::string& copy,
                                bool from_disk) {
    InputFile in;
    InputFile out;
    if (!in.Open(source)) return Differs(Unreadable("original", source));
    in.AdviseSequential();
    if (!OpenCopy(out, copy, from_disk)) return Differs(Unreadable("copy", copy));
    ContentHasher hasher;
    char* a = Buffer(0);
    char* b = Buffer(1);
    if (!a || !b) return Differs("not enough memory to read the copy " + copy + " back");
    for (;;) {
        const std::int64_t na = in.Read(a, kBlock);
        if (na < 0) return Differs(Unreadable("original", source));
        const std::int64_t nb = out.Read(b, kBlock);
        if (nb < 0) return Differs(Unreadable("copy", copy));
        if (na != nb || std::memcmp(a, b, static_cast<std::size_t>(na)) != 0)
            return Differs("the copy " + copy + " differs from its original " + source);
        if (na == 0) break;
        hasher.Update(a, static_cast<std::size_t>(na));
    }
    CopyCheck check;
    check.same = true;
    check.hash = hasher.Digest();
    return check;
}

CopyCheck CompareCopyWithHash(const std::string& copy, const ContentHash& expected) {
    InputFile out;
    if (!out.OpenFromDisk(copy)) return Differs(Unreadable("copy", copy));
    ContentHasher hasher;
    char* b = Buffer(1);
    if (!b) return Differs("not enough memory to read the copy " + copy + " back");
    for (;;) {
        const std::int64_t n = out.Read(b, kBlock);
        if (n < 0) return Differs(Unreadable("copy", copy));
        if (n == 0) break;
        hasher.Update(b, static_cast<std::size_t>(n));
    }
    CopyCheck check;
    check.hash = hasher.Digest();
    check.same = check.hash == expected;
    if (!check.same) check.reason = "the copy " + copy + " no longer holds what was written to it";
    return check;
}

}  // namespace tavio
