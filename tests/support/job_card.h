#pragma once

#include <filesystem>
#include <string>

#include "support/files.h"
#include "support/temp_folder.h"

namespace tavio::test {

// Writes a camera-like card into `folder` with the project's sample-card tool: DCIM/100TAVIO/
// IMG_0001.JPG .. IMG_000n.JPG (small pictures, EXIF dates from 2023-02-14 12:34:56 local time
// seven seconds apart, photos 2 and 3 in the same second, photo 4 with orientation 6) and
// MVI_0001.MOV .. False when the tool is missing or failed.
bool MakeSampleCard(const std::filesystem::path& folder, int photos = 6, int videos = 1);

// The sample-card tool's path; empty when it was not built.
std::string SampleCardTool();

}  // namespace tavio::test
