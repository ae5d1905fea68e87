#pragma once

#include <string>

namespace tavio {

// What the rotation step did to a copy.
enum class RotationOutcome {
    NotRequested,        // not a JPEG, rotation off, or an orientation other than 6 or 8
    NotLoaded,           // the copy is not a picture that loads: left as it is
    TurnedByTool,        // turned losslessly by jpgrotw
    TurnedByReencoding,  // decoded, turned and encoded again
    Failed,              // neither way worked: the copy is as it was
};

// True when the copy was really turned (the job counts it as rotated).
inline bool WasRotated(RotationOutcome o) {
    return o == RotationOutcome::TurnedByTool || o == RotationOutcome::TurnedByReencoding;
}

struct RotationRequest {
    int kind = 0;         // 1 for JPEG
    int orientation = 0;  // the source's Exif orientation, 0 when it had none
    bool b_orientation = false;
    int m_jpeg_q = 90;           // quality of a re-encoded copy
    std::string program_folder;  // where jpgrotw lies, ending in "/"
};

// Turns the copy at `path` upright when its orientation says the camera was turned by a quarter
// turn (6 clockwise, 8 counter-clockwise). The lossless tool is used when the picture's block
// size allows a perfect turn; otherwise, or when the tool does not turn it, the copy is decoded,
// turned and re-encoded at `m_jpeg_q`, keeping its Exif block. Either way a turned copy's
// orientation becomes 1, so that viewers do not turn it again. A re-encoded copy replaces the
// file in one step: a failure leaves the copy as it was.
RotationOutcome RotateCopy(const std::string& path, const RotationRequest& request);

// Runs jpgrotw from `program_folder` with "90" (clockwise) or "270" and `path` as separate
// arguments, the temporary folder as working folder, and waits for its end. True when the tool
// ran and reported success.
bool RotateByTool(bool clockwise, const std::string& path, const std::string& program_folder);

// The name of the tool in the program folder.
inline constexpr const char* kRotationToolName = "jpgrotw";

}  // namespace tavio
