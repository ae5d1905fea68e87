#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tavio {

// The 128-bit content hash the import history keys files by (XXH3-128).
struct ContentHash {
    std::uint64_t high = 0;
    std::uint64_t low = 0;

    bool operator==(const ContentHash&) const = default;
    // 32 lower-case hex digits, high half first.
    std::string Hex() const;
    static std::optional<ContentHash> FromHex(std::string_view text);
};

// Hashes data handed over in pieces, so that the reads that verify a copy also hash it.
class ContentHasher {
public:
    ContentHasher();
    ~ContentHasher();
    ContentHasher(const ContentHasher&) = delete;
    ContentHasher& operator=(const ContentHasher&) = delete;

    void Update(const void* data, std::size_t size);
    ContentHash Digest() const;

private:
    struct State;
    State* m_state;
};

// The hash of a whole file, read from the start; nothing when it cannot be read (`error`, when
// given, says why).
std::optional<ContentHash> HashFile(const std::string& path, std::string* error = nullptr);

}  // namespace tavio
