#include "engine/verify_copy.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/disk.h"
#include "platform/huge_pages.h"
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

// Blocks aligned for direct reads, kept for the life of the program: read-backs run on threads
// made afresh for every group, and the first touch of fresh pages costs more than the
// comparison. At most as many as were ever in use at once.
class BlockPool {
public:
    Block Take() {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            if (!m_free.empty()) {
                Block block = std::move(m_free.back());
                m_free.pop_back();
                return block;
            }
        }
        return Block(AllocateDiskBlock(kBlock));
    }
    void Give(Block block) {
        if (!block) return;
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_free.push_back(std::move(block));
    }

private:
    std::mutex m_mutex;
    std::vector<Block> m_free;
};

BlockPool& Pool() {
    static BlockPool pool;
    return pool;
}

// A block taken from the pool for one comparison, null when memory is short.
class PooledBlock {
public:
    PooledBlock() : m_block(Pool().Take()) {}
    ~PooledBlock() { Pool().Give(std::move(m_block)); }
    PooledBlock(const PooledBlock&) = delete;
    PooledBlock& operator=(const PooledBlock&) = delete;
    char* get() const { return m_block.get(); }

private:
    Block m_block;
};

CopyCheck Differs(Reason reason) {
    CopyCheck check;
    check.reason = std::move(reason);
    return check;
}

// `text`: the own text of what could not be read.
Reason Unreadable(int text, const std::string& path) {
    const int error = errno;
    return Reason::Own(text, {Reason::Given(path), Reason::SystemError(error)});
}

Reason NoMemory(const std::string& copy) {
    return Reason::Own(kTextNoMemoryToReadBack, {Reason::Given(copy)});
}

bool OpenCopy(InputFile& file, const std::string& copy, Disk* from_disk) {
    return from_disk ? from_disk->OpenForReadBack(file, copy)
                     : (file.Open(copy) && (file.AdviseSequential(), true));
}

}  // namespace

CopyCheck CompareCopyWithSource(const std::string& source, const std::string& copy,
                                Disk* from_disk) {
    InputFile in;
    InputFile out;
    // No read-ahead hint: reads of a whole block ask the kernel for that much at once.
    if (!in.Open(source)) return Differs(Unreadable(kTextOriginalUnreadable, source));
    if (!OpenCopy(out, copy, from_disk)) return Differs(Unreadable(kTextCopyUnreadable, copy));
    ContentHasher hasher;
    const PooledBlock block_a;
    const PooledBlock block_b;
    char* a = block_a.get();
    char* b = block_b.get();
    if (!a || !b) return Differs(NoMemory(copy));
    for (;;) {
        const std::int64_t na = in.Read(a, kBlock);
        if (na < 0) return Differs(Unreadable(kTextOriginalUnreadable, source));
        const std::int64_t nb = out.Read(b, kBlock);
        if (nb < 0) return Differs(Unreadable(kTextCopyUnreadable, copy));
        if (na != nb || std::memcmp(a, b, static_cast<std::size_t>(na)) != 0)
            return Differs(
                Reason::Own(kTextCopyDiffers, {Reason::Given(copy), Reason::Given(source)}));
        if (na == 0) break;
        hasher.Update(a, static_cast<std::size_t>(na));
    }
    CopyCheck check;
    check.same = true;
    check.hash = hasher.Digest();
    return check;
}

CopyCheck CompareCopyWithHash(const std::string& copy, const ContentHash& expected, Disk& disk) {
    InputFile out;
    if (!disk.OpenForReadBack(out, copy)) return Differs(Unreadable(kTextCopyUnreadable, copy));
    ContentHasher hasher;
    const PooledBlock block;
    char* b = block.get();
    if (!b) return Differs(NoMemory(copy));
    for (;;) {
        const std::int64_t n = out.Read(b, kBlock);
        if (n < 0) return Differs(Unreadable(kTextCopyUnreadable, copy));
        if (n == 0) break;
        hasher.Update(b, static_cast<std::size_t>(n));
    }
    CopyCheck check;
    check.hash = hasher.Digest();
    check.same = check.hash == expected;
    if (!check.same) check.reason = Reason::Own(kTextCopyChanged, {Reason::Given(copy)});
    return check;
}

}  // namespace tavio
