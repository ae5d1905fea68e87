#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tavio {

// The text without the white space (blank, tab, CR, LF, VT, FF) at both ends.
std::string_view Trim(std::string_view text);

// The items of text between separators, in order, untrimmed, empty ones kept
// ("a,,b," gives "a", "", "b", ""); the empty text gives no item at all.
std::vector<std::string> SplitList(std::string_view text, char separator);

// Normalise an extension list in place: blanks removed, items that are empty or hold "?" or
// "*" dropped, the rest trimmed, joined by "," and upper-cased. A picture list that ends up
// empty becomes "JPG" so that a job always has a picture extension; a video list may be empty.
void NormalizeImageExtensions(std::string& list);
void NormalizeVideoExtensions(std::string& list);
// The sidecar list (files that travel with a photo or video of their name) may be empty too:
// an empty list collects no sidecars.
void NormalizeSidecarExtensions(std::string& list);

// Whether the text after the path's last "." (upper-cased) is an item of a normalised list.
bool HasListedExtension(std::string_view path, std::string_view list);

// File kinds of a job's source file.
enum FileKind : int {
    kKindNone = 0,  // not collected
    kKindJpeg = 1,  // ".JPG" or ".JPEG", whatever the lists hold
    kKindPicture = 2,
    kKindVideo = 3,
    // Extension in the sidecar list (XMP, THM, WAV): collected only beside a collected photo or
    // video of the same name, whose shot it joins.
    kKindSidecar = 4,
};

// The kind of a file: JPEG by its extension, else a picture when the picture list holds its
// extension, else a video when the video list does, else none. The picture list is asked first.
int ClassifyFile(std::string_view path, std::string_view picture_list, std::string_view video_list);

}  // namespace tavio
