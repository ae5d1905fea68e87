// libFuzzer target: the TIFF walk of RAW files (CR2, NEF, DNG, ORF, RW2 ...) over a hostile
// TIFF block held in memory, as a RAW file's start, an MRW's TTW block or a HEIC's Exif item is
// walked, and the CR3 walk of a block whose first directory is an Exif directory.
// (tiff_file_fuzz takes the same walk through file reads.)
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "naming/exif_info.h"

namespace {

void Check(const tavio::ExifInfo& exif, bool ok, std::size_t size) {
    if (ok != (exif.status == 0)) __builtin_trap();
    // Texts come from the block (or are the placeholders) and never hold a zero byte.
    const std::size_t longest = std::max<std::size_t>(size, 6);
    if (exif.maker.size() > longest || exif.model.size() > longest) __builtin_trap();
    if (exif.maker.find('\0') != std::string::npos) __builtin_trap();
    if (exif.model.find('\0') != std::string::npos) __builtin_trap();
    if (exif.orientation < 0 || exif.orientation > 0xFFFF) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    tavio::ExifInfo block;
    Check(block, block.ParseTiff(data, size), size);
    tavio::ExifInfo exif_directory;
    Check(exif_directory, exif_directory.ParseExifDirectoryBlock(data, size), size);
    return 0;
}
