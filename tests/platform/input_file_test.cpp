// A copy read back from the disk is read to its end, however its size falls against the blocks of
// direct reads, and to its new end when it grew after it was opened.

#include "platform/input_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "support/files.h"
#include "support/temp_folder.h"

namespace tavio {
namespace {

constexpr std::size_t kBlock = std::size_t{1} << 20;

struct FreeBlock {
    void operator()(char* block) const { std::free(block); }
};

// Everything `file` yields, read in blocks as the read-back reads.
std::string ReadToEnd(InputFile& file) {
    const std::unique_ptr<char, FreeBlock> block(
        static_cast<char*>(std::aligned_alloc(InputFile::kDiskAlignment, kBlock)));
    std::string all;
    for (;;) {
        const std::int64_t n = file.Read(block.get(), kBlock);
        EXPECT_GE(n, 0);
        if (n <= 0) return all;
        all.append(block.get(), static_cast<std::size_t>(n));
    }
}

TEST(InputFileFromDisk, ReadsEveryByteWhateverTheSize) {
    const std::size_t a = InputFile::kDiskAlignment;
    for (const std::size_t size :
         {std::size_t{0}, std::size_t{1}, a - 1, a, a + 1, std::size_t{195534}, kBlock - 1, kBlock,
          kBlock + 1, 2 * kBlock + a + 7}) {
        SCOPED_TRACE(size);
        test::TempFolder dir;
        const std::string data = test::PseudoRandomBytes(size, static_cast<std::uint32_t>(size));
        test::WriteTextFile(dir / "copy.JPG", data);
        InputFile file;
        ASSERT_TRUE(file.OpenFromDisk(dir / "copy.JPG"));
        EXPECT_EQ(ReadToEnd(file), data);
    }
}

TEST(InputFileFromDisk, AFileThatGrewAfterOpeningIsReadToItsNewEnd) {
    const std::size_t a = InputFile::kDiskAlignment;
    struct Case {
        std::size_t at_open;
        std::size_t added;
    } cases[] = {{5000, 10000}, {5000, 100}, {a, 3000}, {0, 5000}, {kBlock + 5, kBlock}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.at_open) + " + " + std::to_string(c.added));
        test::TempFolder dir;
        const std::string data = test::PseudoRandomBytes(c.at_open + c.added, 9);
        test::WriteTextFile(dir / "copy.JPG", data.substr(0, c.at_open));
        InputFile file;
        ASSERT_TRUE(file.OpenFromDisk(dir / "copy.JPG"));
        std::ofstream(dir / "copy.JPG", std::ios::binary | std::ios::app) << data.substr(c.at_open);
        EXPECT_EQ(ReadToEnd(file), data);
    }
}

}  // namespace
}  // namespace tavio
