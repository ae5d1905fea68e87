#pragma once

#include <filesystem>
#include <string>

namespace tavio::testing {

// A temporary folder that is removed with everything in it when the object goes.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& path() const { return m_path; }
    // The path as a folder text ending in "/".
    std::string Folder(const std::string& below = "") const;

private:
    std::filesystem::path m_path;
};

// Writes a camera-like card into `folder` with the project's sample-card tool: DCIM/100TAVIO/
// IMG_0001.JPG .. IMG_000n.JPG (small pictures, EXIF dates from 2023-02-14 12:34:56 local time
// seven seconds apart, photos 2 and 3 in the same second, photo 4 with orientation 6) and
// MVI_0001.MOV .. False when the tool is missing or failed.
bool MakeSampleCard(const std::filesystem::path& folder, int photos = 6, int videos = 1);

// The whole content of a file.
std::string ReadWhole(const std::filesystem::path& path);

}  // namespace tavio::testing
