// jpgrotw 90|270 PATH
//
// Turns the JPEG file at PATH a quarter turn clockwise (90) or counter-clockwise (270) in place,
// without decoding it: the coded blocks are moved, so no quality is lost. A picture whose edge
// blocks cannot all be moved is refused rather than trimmed. Every metadata segment is kept.
// The result is written to a temporary file beside PATH and renamed over it, so PATH is either
// the old file or the complete new one. On failure it prints one line and exits non-zero.

#include <turbojpeg.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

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

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) return Fail("usage: jpgrotw 90|270 PATH");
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

    std::ifstream in(path, std::ios::binary);
    if (!in) return Fail("cannot open " + path + ": " + std::strerror(errno));
    std::vector<unsigned char> source((std::istreambuf_iterator<char>(in)),
                                      std::istreambuf_iterator<char>());
    if (in.bad()) return Fail("cannot read " + path);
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
    // Stop on warnings too: a damaged file is left alone rather than rewritten from bad data.
    if (tjTransform(tj.h, source.data(), source.size(), 1, &out.data, &out.size, &transform,
                    TJFLAG_STOPONWARNING) != 0) {
        return Fail(path + ": " + tjGetErrorStr2(tj.h));
    }
    std::string error;
    if (!tavio::ReplaceFileContents(path, out.data, out.size, /*durable=*/true, &error)) {
        return Fail(error);
    }
    return 0;
}
