#include "engine/transfer.h"

#include <cerrno>

#include "resources/own_texts.h"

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

Reason CopyFailureReason(const CopyResult& result) {
    int step = kTextCopying;
    switch (result.step) {
        case CopyStep::kNone:
            break;
        case CopyStep::kSameFile:
            return Reason::Own(kTextTargetIsSource);
        case CopyStep::kOpenSource:
            step = kTextOpeningSource;
            break;
        case CopyStep::kTargetReadOnly:
            return Reason::Own(kTextTargetReadOnly);
        case CopyStep::kCreateTemporary:
            step = kTextCreatingCopy;
            break;
        case CopyStep::kData:
            step = kTextCopyingData;
            break;
        case CopyStep::kAttributes:
            step = kTextSettingAttributes;
            break;
        case CopyStep::kRename:
            step = kTextNamingCopy;
            break;
        case CopyStep::kSourceChanged:
            return Reason::Own(kTextSourceChanged);
        case CopyStep::kAbandoned:
            return Reason::Own(kTextAbandoned);
    }
    return result.error != 0 ? Reason::Own(kTextWhatAndWhy,
                                           {Reason::Own(step), Reason::SystemError(result.error)})
                             : Reason::Own(kTextStepOfCopyFailed, {Reason::Own(step)});
}

std::string CopyFailureText(const CopyResult& result) {
    return CopyFailureReason(result).English();
}

}  // namespace tavio
