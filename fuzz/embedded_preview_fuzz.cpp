// libFuzzer target: the preview readers (libexiv2's preview list, libheif's thumbnail) over a
// hostile file. The first byte picks the extension that sends it to a reader; the rest is the
// file, written to a scratch file because both libraries read files by name.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "naming/embedded_preview.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    static const char* const kExtensions[] = {".NEF", ".RAF", ".CR2",  ".CRW", ".MRW",
                                              ".RW2", ".CR3", ".HEIC", ".AVIF"};
    const std::string path = "/dev/shm/tavio-preview-fuzz-" + std::to_string(getpid()) +
                             kExtensions[data[0] % (sizeof kExtensions / sizeof *kExtensions)];
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return 0;
    std::fwrite(data + 1, 1, size - 1, f);
    std::fclose(f);
    tavio::Picture picture;
    std::string why;
    const bool loaded = tavio::LoadEmbeddedPreview(
        path,
        [](int, int, int* w, int* h) {
            *w = 64;
            *h = 48;
        },
        &picture, &why);
    if (loaded != picture.IsValid()) __builtin_trap();
    if (!loaded && why.empty()) __builtin_trap();
    std::remove(path.c_str());
    return 0;
}
