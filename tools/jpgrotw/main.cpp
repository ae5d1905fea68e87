// jpgrotw [--no-sync] 90|270 PATH
//
// Turns the JPEG file at PATH a quarter turn clockwise (90) or counter-clockwise (270) in place,
// without decoding it: the coded blocks are moved, so no quality is lost. A picture whose edge
// blocks cannot all be moved is refused rather than trimmed. Every metadata segment is kept.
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

// Turns `source` into `out`. A lossless turn comes to about the size of its source: a buffer
// of that size with some room is tried first, so that the output is not grown and copied again
// and again; a picture that needs more is turned once more into a buffer that grows.
int Turn(tjhandle tj, const std::vector<unsigned char>& source, tjtransform transform,
         TjBuffer& out) {
    // Stop on warnings too: a damaged file is left alone rather than rewritten from bad data.
    const unsigned long room = source.size() + source.size() / 8 + 65536;
    out.data = tjAlloc(static_cast<int>(std::min<unsigned long>(room, 0x7fffffff)));
    if (out.data) {
        out.size = room;
        if (tjTransform(tj, source.data(), source.size(), 1, &out.data, &out.size, &transform,
                        TJFLAG_STOPONWARNING | TJFLAG_NOREALLOC) == 0)
            return 0;
        tjFree(out.data);
        out.data = nullptr;
        out.size = 0;
    }
    return tjTransform(tj, source.data(), source.size(), 1, &out.data, &out.size, &transform,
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

    TjHandle tj;
    if (!tj.h) return Fail(std::string("cannot start the transformer: ") + tjGetErrorStr2(nullptr));
    tjtransform transform;
    std::memset(&transform, 0, sizeof transform);
    transform.op = op;
    transform.options = TJXOPT_PERFECT;
    TjBuffer out;
    if (Turn(tj.h, source, transform, out) != 0) return Fail(path + ": " + tjGetErrorStr2(tj.h));
    if (!tavio::ReplaceFileContents(path, out.data, out.size, durable, &error)) {
        return Fail(error);
    }
    return 0;
}
