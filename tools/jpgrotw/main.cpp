// jpgrotw [--no-sync] 90|270 PATH
//
// Turns the JPEG file at PATH a quarter turn clockwise (90) or counter-clockwise (270) in place,
// without decoding it: the coded blocks are moved, so no quality is lost. A picture whose edge
// blocks cannot all be moved is refused rather than trimmed. Every metadata segment is kept, and
// so is whatever follows the picture (a motion photo's video, an MPF file's further pictures,
// whose index is moved with them); a file whose index cannot be kept right is refused.
// The result is written to a temporary file beside PATH and renamed over it, so PATH is either
// the old file or the complete new one. It is flushed to disk before the rename, unless the
// caller says with --no-sync that the file need not survive a power cut (its original still
// exists, or the caller flushes it itself). On failure it prints one line and exits non-zero.

#include <turbojpeg.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "imaging/jpeg_trailer.h"
#include "platform/huge_pages.h"
#include "platform/input_file.h"
#include "platform/replace_file.h"

namespace {

int Fail(const std::string& message) {
    std::fprintf(stderr, "jpgrotw: %s\n", message.c_str());
    return 1;
}

struct TjHandle {
    tjhandle h = tjInitTransform();
    ~TjHandle() {
        if (h) tjDestroy(h);
    }
};

struct TjBuffer {
    unsigned char* data = nullptr;
    unsigned long size = 0;
    ~TjBuffer() { tjFree(data); }
};

// What a turn of `source` holds at once, generously: the coefficients of the picture and of its
// turned copy (two bytes each, 64 per block, components at their sampling), the turned file
// and the library's own small blocks.
std::size_t WorkingMemory(tjhandle tj, const std::vector<unsigned char>& source) {
    int width = 0, height = 0, subsampling = 0, colorspace = 0;
    if (tjDecompressHeader3(tj, source.data(), source.size(), &width, &height, &subsampling,
                            &colorspace) != 0 ||
        subsampling < 0 || subsampling >= TJ_NUMSAMP)
        return 0;
    const std::size_t blocks =
        static_cast<std::size_t>((width + 31) / 8) * static_cast<std::size_t>((height + 31) / 8);
    const double chroma = subsampling == TJSAMP_GRAY
                              ? 0.0
                              : 64.0 / (tjMCUWidth[subsampling] * tjMCUHeight[subsampling]);
    const double components =
        colorspace == TJCS_CMYK || colorspace == TJCS_YCCK ? 4.0 : 1.0 + 2.0 * chroma;
    return static_cast<std::size_t>(2.0 * 128.0 * static_cast<double>(blocks) * components) +
           source.size() * 2 + (std::size_t{16} << 20);
}

// Turns `source` into `out`. A lossless turn comes to about the size of its source: a buffer
// of that size with some room is tried first, so that the output is not grown and copied again
// and again; a picture that needs more is turned once more into a buffer that grows.
int Turn(tjhandle tj, const std::vector<unsigned char>& file, std::size_t picture_end,
         tjtransform transform, TjBuffer& out) {
    const unsigned long size = picture_end;
    // Stop on warnings too: a damaged file is left alone rather than rewritten from bad data.
    const unsigned long room = size + size / 8 + 65536;
    out.data = tjAlloc(static_cast<int>(std::min<unsigned long>(room, 0x7fffffff)));
    if (out.data) {
        out.size = room;
        if (tjTransform(tj, file.data(), size, 1, &out.data, &out.size, &transform,
                        TJFLAG_STOPONWARNING | TJFLAG_NOREALLOC) == 0)
            return 0;
        tjFree(out.data);
        out.data = nullptr;
        out.size = 0;
    }
    return tjTransform(tj, file.data(), size, 1, &out.data, &out.size, &transform,
                       TJFLAG_STOPONWARNING);
}

}  // namespace

int main(int argc, char** argv) {
    bool durable = true;
    if (argc == 4 && std::strcmp(argv[1], "--no-sync") == 0) {
        durable = false;
        --argc;
        ++argv;
    }
    if (argc != 3) return Fail("usage: jpgrotw [--no-sync] 90|270 PATH");
    const std::string angle = argv[1];
    const std::string path = argv[2];
    int op;
    if (angle == "90") {
        op = TJXOP_ROT90;
    } else if (angle == "270") {
        op = TJXOP_ROT270;
    } else {
        return Fail("angle must be 90 or 270, not \"" + angle + "\"");
    }

    std::vector<unsigned char> source;
    std::string error;
    if (!tavio::ReadWholeFile(path, source, &error)) return Fail(error);
    if (source.size() < 4 || source[0] != 0xFF || source[1] != 0xD8) {
        return Fail(path + " is not a JPEG file");
    }

    // Only the first picture is turned; what follows it is carried over unchanged.
    const std::optional<std::size_t> end = tavio::JpegPictureEnd(source.data(), source.size());
    if (!end) return Fail(path + ": the picture's end marker is missing");

    TjHandle tj;
    if (!tj.h) return Fail(std::string("cannot start the transformer: ") + tjGetErrorStr2(nullptr));
    // A process that fills this much memory once spends as long faulting it in page by page as
    // turning the picture: huge pages take most of that away.
    if (const std::size_t bytes = WorkingMemory(tj.h, source); bytes > 0)
        tavio::BackHeapWithHugePages(bytes);
    tjtransform transform;
    std::memset(&transform, 0, sizeof transform);
    transform.op = op;
    transform.options = TJXOPT_PERFECT;
    TjBuffer out;
    if (Turn(tj.h, source, *end, transform, out) != 0)
        return Fail(path + ": " + tjGetErrorStr2(tj.h));
    if (!tavio::MoveMpfIndex(source.data(), source.size(), *end, out.data, out.size, &error))
        return Fail(path + ": " + error + "; not turned, to keep what follows the picture");
    bool written;
    if (*end == source.size()) {
        written = tavio::ReplaceFileContents(path, out.data, out.size, durable, &error);
    } else {
        // Only a file that goes on after its picture needs the turned one copied to append it.
        std::vector<std::uint8_t> whole(out.data, out.data + out.size);
        whole.insert(whole.end(), source.begin() + static_cast<std::ptrdiff_t>(*end), source.end());
        written = tavio::ReplaceFileContents(path, whole.data(), whole.size(), durable, &error);
    }
    if (!written) return Fail(error);
    return 0;
}
