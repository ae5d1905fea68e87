#include "resources/own_texts.h"

#include "resources/resource_data.h"

namespace tavio {

namespace {

constexpr TavioString kEnglish[] = {
    {kTextStepCopy, "copy failed"},
    {kTextStepFurtherCopy, "further copy failed"},
    {kTextStepDeletion, "original not deleted"},
    {kTextStepRotation, "not turned upright"},
    {kTextStepThumbnail, "thumbnail not written"},
    {kTextStepFolderCreation, "folder not created"},
    {kTextStepUnreadableSource, "source folder unreadable"},
    {kTextStepMissingSource, "source folder missing"},
    {kTextStepExport, "not exported"},
    {kTextStepVerification, "copy not verified"},
    {kTextStepHistory, "import history unavailable"},
    {kTextStepNotReplaced, "not replaced"},
    {kTextWhatAndWhy, "%s: %s"},
    {kTextStepOfCopyFailed, "%s failed"},
    {kTextCopying, "copying"},
    {kTextOpeningSource, "opening the source"},
    {kTextCreatingCopy, "creating the copy in the target folder"},
    {kTextCopyingData, "copying the data"},
    {kTextSettingAttributes, "setting the copy's times and permissions"},
    {kTextNamingCopy, "giving the copy its name"},
    {kTextTargetIsSource, "the target is the source file itself"},
    {kTextTargetReadOnly, "the existing target is read-only"},
    {kTextSourceChanged,
     "the original changed size while it was copied (written to, or a card that shrank it); the "
     "copy was not kept"},
    {kTextAbandoned, "abandoned half-way on a second interrupt; the original was kept"},
    {kTextOtherFileThere, "another file of different content is there; it was kept"},
    {kTextDeletedOriginalsCopyKept,
     "the copy of a photo whose original was deleted is there; it was kept, and no serial number "
     "was free (or one holds this file)"},
    {kTextDeletedOriginalsCopyKeptCopiedAs,
     "the copy of a photo whose original was deleted is there; it was kept, and this file was "
     "copied as %s"},
    {kTextDeletedOriginalsCopyThere,
     "the copy of a photo whose original was deleted is there; it was kept"},
    {kTextOriginalGone, "the original is no longer there: %s"},
    {kTextOriginalProtected, "the original is protected (read-only); kept"},
    {kTextOriginalKept, "%s; the original was kept"},
    {kTextCopyRemovedOriginalKept, "%s; the copy was removed and the original kept"},
    {kTextCopyGone,
     "the copy %s is no longer there (%s): it was deleted, or its folder was moved or renamed; the "
     "original was kept"},
    {kTextCopyNotFlushed, "the copy %s could not be flushed to disk: %s; the original was kept"},
    {kTextCopyFolderNotFlushed,
     "the copy %s could not be flushed to disk with its folder; the original was kept"},
    {kTextShotNotSafe, "another file of its shot was not copied safely; the original was kept"},
    {kTextFileSystemUnknown, "the file system of the copy %s could not be checked (%s)"},
    {kTextFileSystemInMemory,
     "the copy %s is on %s, a file system held in memory that does not survive a restart"},
    {kTextOriginalUnreadable, "cannot read the original %s: %s"},
    {kTextCopyUnreadable, "cannot read the copy %s: %s"},
    {kTextNoMemoryToReadBack, "not enough memory to read the copy %s back"},
    {kTextCopyDiffers, "the copy %s differs from its original %s"},
    {kTextCopyChanged, "the copy %s no longer holds what was written to it"},
    {kTextReplacedByLaterFile,
     "a later file of the same name replaced this copy; the original was kept"},
    {kTextNameTooLong,
     "its name is %s bytes long; the file system there holds names of at most %s bytes"},
    {kTextToolNotStarted, "cannot start %s"},
    {kTextToolSignal, "%s was ended by signal %s (%s)"},
    {kTextToolStatus, "%s ended with status %s"},
    {kTextCannotDecode, "cannot decode the picture: %s"},
    {kTextCannotTurn, "cannot turn the picture: %s"},
    {kTextCannotSaveTurned, "cannot save the turned picture: %s"},
    {kTextNotReadableJpeg, "not a JPEG picture that can be read"},
    {kTextOrientationNotReset,
     "turned by %s, but its orientation could not be set to upright (%s); viewers may show it "
     "turned twice"},
    {kTextCannotReadTurnedCopy, "cannot read the copy: %s"},
    {kTextNotTurnedForTrailer, "%s; not turned, to keep what follows the picture"},
    {kTextNoFreeThumbSerial, "no free serial number for its name; not written"},
    {kTextPhotoOfJobThere,
     "a photo of this job is there (copy or original); the thumbnail was not written"},
    {kTextNotWritten, "not written"},
    {kTextCopyNotPicture, "the copy does not load as a picture"},
    {kTextThumbSizeOutOfRange, "thumbnail size out of range"},
    {kTextNotEnoughMemory, "not enough memory"},
    {kTextThumbSizeImpossible, "cannot make a thumbnail of that size"},
    {kTextNameWithLineBreak, "a name with a line break cannot be exported"},
    {kTextExportNotWritten, "the export file could not be written"},
    {kTextTrailerPastEnd, "the picture ends past the file"},
    {kTextIndexUnreadable, "its multi-picture index cannot be read"},
    {kTextIndexNotKept, "the new picture did not keep its multi-picture index"},
    {kTextIndexNotFromIt, "its multi-picture index does not start with it"},
    {kTextPictureTooLargeForIndex, "the new picture is too large for its index"},
    {kTextIndexIntoFirstPicture, "its multi-picture index points into the first picture"},
    {kTextHistoryReadOnly,
     "the import history cannot be written (%s); it is read to skip what it knows, but this job's "
     "copies are not recorded"},
    {kTextHistoryVanished,
     "the database was deleted, moved or replaced while the job ran; the records of this job since "
     "it opened are not in the import history"},
    {kTextCopiesNotRecorded, "the copies could not be recorded"},
    {kTextImportNotRecorded, "the import could not be recorded"},
    {kTextWithoutHistory, "%s; the job goes on without the import history"},
    {kTextNotHashed, "its copy could not be read to hash it; not recorded in the import history"},
};

}  // namespace

const char* EnglishOwnText(int id) {
    for (const TavioString& s : kEnglish)
        if (s.id == id) return s.text;
    return "";
}

}  // namespace tavio
