#pragma once

#include <optional>

#include "naming/byte_source.h"
#include "naming/shot_time.h"

namespace tavio {

// A JPEG file's shooting time from outside its EXIF dates, for files whose EXIF gives none:
// an Exif block behind other segments walked by our own reader (its DateTimeDigitized), then
// the XMP packet's exif:DateTimeOriginal, then its xmp:CreateDate, then its
// photoshop:DateCreated (a date with an offset keeps its wall clock as written, as a video's
// does); then the dates that makers write in place of EXIF: FLIR thermal cameras' FFF block in
// APP1 segments (the camera record's time, with its zone), Reconyx' HyperFire trail cameras'
// maker note in the Exif block (their wall clock), old Canon cameras' CIFF block in an
// APP0 segment (its captured time) and Olympus' PictureInfo text in APP12 (its TimeDate), the
// last two the camera's wall clock. Only the segments before the picture data are read, and of
// them only these.
std::optional<ShotTime> ReadJpegOtherDate(ByteSource& file);

}  // namespace tavio
