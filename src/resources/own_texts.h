#pragma once

// Numbers of Tavio's own texts beside the designed ones (101 to 148): what the failure list
// says, the step that failed and why. Every resource set holds them in its language, as it holds
// the designed texts; a number keeps its meaning for good, since libraries built apart carry
// them.

namespace tavio {

enum OwnText : int {
    kTextStepCopy = 200,
    kTextStepFurtherCopy = 201,
    kTextStepDeletion = 202,
    kTextStepRotation = 203,
    kTextStepThumbnail = 204,
    kTextStepFolderCreation = 205,
    kTextStepUnreadableSource = 206,
    kTextStepMissingSource = 207,
    kTextStepExport = 208,
    kTextStepVerification = 209,
    kTextStepHistory = 210,
    kTextStepNotReplaced = 211,
    kTextWhatAndWhy = 220,
    kTextStepOfCopyFailed = 221,
    kTextCopying = 222,
    kTextOpeningSource = 223,
    kTextCreatingCopy = 224,
    kTextCopyingData = 225,
    kTextSettingAttributes = 226,
    kTextNamingCopy = 227,
    kTextTargetIsSource = 228,
    kTextTargetReadOnly = 229,
    kTextSourceChanged = 230,
    kTextAbandoned = 231,
    kTextOtherFileThere = 232,
    kTextDeletedOriginalsCopyKept = 233,
    kTextDeletedOriginalsCopyKeptCopiedAs = 234,
    kTextDeletedOriginalsCopyThere = 235,
    kTextOriginalGone = 240,
    kTextOriginalProtected = 241,
    kTextOriginalKept = 242,
    kTextCopyRemovedOriginalKept = 243,
    kTextCopyGone = 244,
    kTextCopyNotFlushed = 245,
    kTextCopyFolderNotFlushed = 246,
    kTextShotNotSafe = 247,
    kTextFileSystemUnknown = 248,
    kTextFileSystemInMemory = 249,
    kTextOriginalUnreadable = 250,
    kTextCopyUnreadable = 251,
    kTextNoMemoryToReadBack = 252,
    kTextCopyDiffers = 253,
    kTextCopyChanged = 254,
    kTextReplacedByLaterFile = 255,
    kTextNameTooLong = 256,
    kTextToolNotStarted = 260,
    kTextToolSignal = 261,
    kTextToolStatus = 262,
    kTextCannotDecode = 263,
    kTextCannotTurn = 264,
    kTextCannotSaveTurned = 265,
    kTextNotReadableJpeg = 266,
    kTextOrientationNotReset = 267,
    kTextCannotReadTurnedCopy = 268,
    kTextNotTurnedForTrailer = 269,
    kTextNoFreeThumbSerial = 270,
    kTextPhotoOfJobThere = 271,
    kTextNotWritten = 272,
    kTextCopyNotPicture = 273,
    kTextThumbSizeOutOfRange = 274,
    kTextNotEnoughMemory = 275,
    kTextThumbSizeImpossible = 276,
    kTextNameWithLineBreak = 280,
    kTextExportNotWritten = 281,
    kTextTrailerPastEnd = 283,
    kTextIndexUnreadable = 284,
    kTextIndexNotKept = 285,
    kTextIndexNotFromIt = 286,
    kTextPictureTooLargeForIndex = 287,
    kTextIndexIntoFirstPicture = 288,
    kTextHistoryReadOnly = 290,
    kTextHistoryVanished = 291,
    kTextCopiesNotRecorded = 292,
    kTextImportNotRecorded = 293,
    kTextWithoutHistory = 294,
    kTextNotHashed = 295,
};

// The own texts' first and last numbers.
inline constexpr int kOwnTextFirst = 200;
inline constexpr int kOwnTextLast = 299;

// Own text `id` in English, for terminal lines and logs; empty for other numbers.
const char* EnglishOwnText(int id);

}  // namespace tavio
