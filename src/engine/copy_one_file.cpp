#include "engine/transfer.h"

#include <cerrno>

#include "platform/error_text.h"

namespace tavio {

CopyResult CopyOneFile(const std::string& source, const std::string& target,
                       const CopyOptions& options, const Sleeper& wait) {
    CopyResult result = CopyFileReplacing(source, target, options);
    if (!result) return result;
    // The copy has its original's permission bits: a read-only original (a photo the camera
    // protected) gives a read-only copy, which the owner must be able to change.
    if ((result.permissions & 0200) == 0) {
        if (!ClearReadOnly(target, *options.disk, wait))
            return {false, CopyStep::kAttributes, EACCES};
        result.permissions |= 0200;
    }
    return result;
}

std::string CopyFailureText(const CopyResult& result) {
    const char* step = "copying";
    switch (result.step) {
        case CopyStep::kNone:
            break;
        case CopyStep::kSameFile:
            return "the target is the source file itself";
        case CopyStep::kOpenSource:
            step = "opening the source";
            break;
        case CopyStep::kTargetReadOnly:
            return "the existing target is read-only";
        case CopyStep::kCreateTemporary:
            step = "creating the copy in the target folder";
            break;
        case CopyStep::kData:
            step = "copying the data";
            break;
        case CopyStep::kAttributes:
            step = "setting the copy's times and permissions";
            break;
        case CopyStep::kRename:
            step = "giving the copy its name";
            break;
        case CopyStep::kSourceChanged:
            return "the original changed size while it was copied (written to, or a card that "
                   "shrank it); the copy was not kept";
        case CopyStep::kAbandoned:
            return "abandoned half-way on a second interrupt; the original was kept";
    }
    return result.error != 0 ? std::string(step) + ": " + SystemErrorText(result.error)
                             : std::string(step) + " failed";
}

}  // namespace tavio
