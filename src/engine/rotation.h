#pragma once

#include <string>

#include "engine/reason.h"

#include "platform/disk.h"

namespace tavio {

struct DcimFile;
struct JobSettings;

// What the rotation step did to a copy.
enum class RotationOutcome {
    NotRequested,        // not a JPEG, rotation off, or an orientation other than 6 or 8
    NotLoaded,           // the copy is not a picture that loads: left as it is
    TurnedByTool,        // turned losslessly by jpgrotw
    TurnedByReencoding,  // decoded, turned and encoded again (its size allows no lossless turn)
    // Not turned as it should be: the tool or the re-encoding failed (the copy is as it was),
    // or the tool turned it but its orientation tag could not be made upright.
    Failed,
};

// True when the copy was really turned (the job counts it as rotated).
inline bool WasRotated(RotationOutcome o) {
    return o == RotationOutcome::TurnedByTool || o == RotationOutcome::TurnedByReencoding;
}

// The outcome with, for a copy that needed turning and was left as copied, the reason.
struct RotationResult {
    RotationOutcome outcome = RotationOutcome::NotRequested;
    std::string reason;  // empty unless LeftUnturned(); `why` in English
    Reason why = {};

    bool Rotated() const { return WasRotated(outcome); }
    // The copy needed a turn and did not get one: the job reports it.
    bool LeftUnturned() const {
        return outcome == RotationOutcome::NotLoaded || outcome == RotationOutcome::Failed;
    }
};

inline bool WasRotated(const RotationResult& r) {
    return r.Rotated();
}

struct RotationRequest {
    int kind = 0;         // 1 for JPEG
    int orientation = 0;  // the source's Exif orientation, 0 when it had none
    bool b_orientation = false;
    int m_jpeg_q = 90;           // quality of a re-encoded copy
    std::string program_folder;  // where jpgrotw lies, ending in "/"
    // The turned copy reaches the disk before it replaces the copy: needed once the original
    // may be gone, not while it is still on the card.
    bool durable = true;
    Disk* disk = &SystemDisk();  // what a durable re-encoded turn is flushed through
};

// The quarter turn that makes a copy upright, as RotateCopy gives it when it succeeds: 1
// clockwise, -1 counter-clockwise, 0 when no turn is asked for (the copy stays as copied).
int RequestedTurn(const RotationRequest& request);

// What a job asks of the rotation of the copy of `f`, the tool lying in `program_folder`. The
// turn flushes nothing itself: an original is deleted only after the deletion group has synced
// and read back its copies as they stand, turned ones included; without deletion it stays on
// the card.
RotationRequest RotationRequestOf(const JobSettings& settings, const std::string& program_folder,
                                  const DcimFile& f);

// Turns the copy at `path` upright when its orientation says the camera was turned by a quarter
// turn (6 clockwise, 8 counter-clockwise). A picture whose block size allows a perfect turn goes
// to the lossless tool and only to it: when the tool is missing, fails or refuses the file, the
// copy stays exactly as copied (re-encoding it would lose quality for good, and its original
// may be deleted by now). Only a picture whose size allows no lossless turn is decoded, turned
// and re-encoded at `m_jpeg_q`, keeping its Exif block. Either way a turned copy's orientation
// becomes 1, so that viewers do not turn it again. What follows the picture in the file (a
// motion photo's video, an MPF file's further pictures) follows the turned picture unchanged,
// the MPF index moved with it; a file whose index cannot be kept right is left unturned. A
// re-encoded copy replaces the file in one step: a failure leaves the copy as it was.
RotationResult RotateCopy(const std::string& path, const RotationRequest& request);

// Runs jpgrotw from `program_folder` with "90" (clockwise) or "270" and `path` as separate
// arguments, the temporary folder as working folder, and waits for its end; the tool does not
// receive the terminal's signals, so a cancel takes effect after it ended. Without `durable`
// the tool is told (--no-sync) not to flush its result to disk. True when the tool ran and
// reported success; otherwise `reason` (when given) says what went wrong.
bool RotateByTool(bool clockwise, const std::string& path, const std::string& program_folder,
                  std::string* reason = nullptr, bool durable = true);

// The name of the tool in the program folder.
inline constexpr const char* kRotationToolName = "jpgrotw";

}  // namespace tavio
