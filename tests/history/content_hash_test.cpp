// The history keys every import by this hash: a different value for the same bytes would make
// every earlier import unknown.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "history/content_hash.h"

namespace tavio {
namespace {

TEST(ContentHash, IsXxh3Of128BitsWhateverPiecesTheBytesComeIn) {
    const struct {
        std::size_t size;
        const char* hex;
    } cases[] = {
        {0, "99aa06d3014798d86001c324468d497f"},  // the published value for no bytes
        {5, "3043c78169f25c3f97d5a48ef320eec2"},   {240, "ee81fc0343b09d3079750202eaee16bc"},
        {241, "4c1a7e587365bd1ebb0a906af5b5c211"}, {3000007, "5f15557089b5d0742ae6e31be223d476"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        std::string bytes(c.size, '\0');
        for (std::size_t i = 0; i < c.size; ++i)
            bytes[i] = static_cast<char>('a' + i % 26);
        for (const std::size_t piece : {c.size + 1, std::size_t{4096}, std::size_t{777}}) {
            ContentHasher hasher;
            for (std::size_t at = 0; at < c.size; at += piece)
                hasher.Update(bytes.data() + at, std::min(piece, c.size - at));
            EXPECT_EQ(hasher.Digest().Hex(), c.hex) << "in pieces of " << piece;
        }
    }
}

}  // namespace
}  // namespace tavio
