#include "history/content_hash.h"

#include <cerrno>
#include <cstring>
#include <memory>
#include <new>

#include <xxhash.h>
#if defined(__x86_64__)
#include <xxh_x86dispatch.h>
#endif

#include "platform/input_file.h"

namespace tavio {

struct ContentHasher::State {
    XXH3_state_t* xxh = nullptr;
};

ContentHasher::ContentHasher() : m_state(new State) {
    m_state->xxh = XXH3_createState();
    if (!m_state->xxh) throw std::bad_alloc();
    XXH3_128bits_reset(m_state->xxh);
}

ContentHasher::~ContentHasher() {
    XXH3_freeState(m_state->xxh);
    delete m_state;
}

void ContentHasher::Update(const void* data, std::size_t size) {
#if defined(__x86_64__)
    // The widest vector unit the processor has (AVX2 where there is one): the same hash, at
    // about twice the speed of the baseline build's SSE2.
    XXH3_128bits_update_dispatch(m_state->xxh, data, size);
#else
    XXH3_128bits_update(m_state->xxh, data, size);
#endif
}

ContentHash ContentHasher::Digest() const {
    const XXH128_hash_t h = XXH3_128bits_digest(m_state->xxh);
    return {h.high64, h.low64};
}

std::string ContentHash::Hex() const {
    static const char kDigits[] = "0123456789abcdef";
    std::string out(32, '0');
    for (int i = 0; i < 16; ++i) {
        out[15 - i] = kDigits[(high >> (4 * i)) & 0xF];
        out[31 - i] = kDigits[(low >> (4 * i)) & 0xF];
    }
    return out;
}

std::optional<ContentHash> ContentHash::FromHex(std::string_view text) {
    if (text.size() != 32) return std::nullopt;
    std::uint64_t halves[2] = {0, 0};
    for (std::size_t i = 0; i < 32; ++i) {
        const char c = text[i];
        int v = 0;
        if (c >= '0' && c <= '9')
            v = c - '0';
        else if (c >= 'a' && c <= 'f')
            v = c - 'a' + 10;
        else
            return std::nullopt;
        halves[i / 16] = (halves[i / 16] << 4) | static_cast<std::uint64_t>(v);
    }
    return ContentHash{halves[0], halves[1]};
}

std::optional<ContentHash> HashFile(const std::string& path, std::string* error) {
    constexpr std::size_t kBlock = std::size_t{256} << 10;
    // Kept per thread: the first touch of fresh pages costs more than the hashing.
    thread_local const std::unique_ptr<char[]> buffer(new char[kBlock]);
    InputFile file;
    if (!file.Open(path)) {
        if (error) *error = std::strerror(errno);
        return std::nullopt;
    }
    ContentHasher hasher;
    for (bool first = true;; first = false) {
        const std::int64_t n = file.Read(buffer.get(), kBlock);
        if (n < 0) {
            if (error) *error = std::strerror(errno);
            return std::nullopt;
        }
        hasher.Update(buffer.get(), static_cast<std::size_t>(n));
        // A short block is the end: Read fills the block unless it met the end.
        if (static_cast<std::size_t>(n) < kBlock) return hasher.Digest();
        // A file larger than a block is read ahead further (a slow card).
        if (first) file.AdviseSequential();
    }
}

}  // namespace tavio
