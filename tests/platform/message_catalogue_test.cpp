// GNU message catalogues read without the C library's locale machinery.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/input_file.h"
#include "platform/message_catalogue.h"

namespace tavio {
namespace {

// A catalogue of `pairs` (original, translation) as msgfmt lays one out, in either byte order.
std::string MakeCatalogue(const std::vector<std::pair<std::string, std::string>>& pairs,
                          bool bigEndian = false) {
    std::string out;
    auto word = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            const int shift = bigEndian ? 24 - 8 * i : 8 * i;
            out.push_back(char((v >> shift) & 0xFF));
        }
    };
    const auto n = std::uint32_t(pairs.size());
    const std::uint32_t originals = 28, translations = originals + 8 * n;
    std::uint32_t text = translations + 8 * n;
    word(0x950412de);
    word(0);
    word(n);
    word(originals);
    word(translations);
    word(0);  // no hash table
    word(0);
    std::string texts;
    for (int table = 0; table < 2; ++table)
        for (const auto& p : pairs) {
            const std::string& s = table == 0 ? p.first : p.second;
            word(std::uint32_t(s.size()));
            word(text + std::uint32_t(texts.size()));
            texts += s;
            texts.push_back('\0');
        }
    return out + texts;
}

TEST(MessageCatalogue, TranslatesInBothByteOrders) {
    for (bool bigEndian : {false, true}) {
        const auto catalogue = MessageCatalogue::Parse(
            MakeCatalogue({{"", "Content-Type: text/plain; charset=UTF-8\n"},
                           {"No space left on device", "デバイスに空き領域がありません"},
                           {"file\0files", std::string("ファイル\0ファイル", 25)}},
                          bigEndian));
        ASSERT_TRUE(catalogue) << bigEndian;
        EXPECT_EQ(catalogue->Translate("No space left on device"),
                  "デバイスに空き領域がありません");
        EXPECT_EQ(catalogue->Translate("file"), "ファイル");  // the first of the plural forms
        EXPECT_EQ(catalogue->Translate("Input/output error"), std::nullopt);
        EXPECT_EQ(catalogue->Translate(""), std::nullopt);  // the header is no message
    }
}

TEST(MessageCatalogue, RefusesBytesThatAreNoCatalogue) {
    const std::string good = MakeCatalogue({{"a", "b"}, {"c", "d"}});
    ASSERT_TRUE(MessageCatalogue::Parse(good));
    std::string badMagic = good;
    badMagic[0] = 'x';
    std::string textOutside = good;
    textOutside[28 + 4] = char(0xF0);  // the first original's offset beyond the end
    std::string countTooLarge = good;
    countTooLarge[8] = char(0xFF);
    countTooLarge[11] = char(0x7F);
    for (const std::string& bad :
         {std::string(), good.substr(0, 10), good.substr(0, good.size() - 3), badMagic, textOutside,
          countTooLarge})
        EXPECT_FALSE(MessageCatalogue::Parse(bad)) << bad.size();
}

// A catalogue whose 4096 entries all point into one 128 KB text: read with the memory of the
// file, not a copy of the text an entry (800 MB), in a child process held to 256 MB of data.
TEST(MessageCatalogue, EntriesSharingOneLongTextTakeTheMemoryOfTheFile) {
    const auto bytes =
        ReadWholeFile(std::string(TAVIO_TESTS_DIR) +
                      "/platform/catalogue_regressions/every_text_the_whole_file.mo");
    ASSERT_TRUE(bytes);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
#ifndef __SANITIZE_ADDRESS__  // the sanitizer's shadow memory counts as data
        const rlimit limit{256u << 20, 256u << 20};
        setrlimit(RLIMIT_DATA, &limit);
#endif
        const auto catalogue = MessageCatalogue::Parse(*bytes);
        const bool ok =
            catalogue && catalogue->Size() == 4096 &&
            catalogue->Translate(std::string(128 << 10, 'x')) == std::string(128 << 10, 'x') &&
            catalogue->Translate(std::string(100, 'x')) == std::nullopt;
        _exit(ok ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status)) << "the reader ran out of memory (signal "
                                   << (WIFSIGNALED(status) ? WTERMSIG(status) : 0) << ")";
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace tavio
