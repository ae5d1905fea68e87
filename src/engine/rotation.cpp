#include "engine/rotation.h"

#include <filesystem>
#include <system_error>

#include "imaging/jpeg_structure.h"
#include "imaging/picture.h"
#include "platform/process.h"

namespace tavio {

bool RotateByTool(bool clockwise, const std::string& path, const std::string& program_folder) {
    std::string tool = program_folder;
    if (!tool.empty() && tool.back() != '/') tool += '/';
    tool += kRotationToolName;
    std::error_code ec;
    std::string temp = std::filesystem::temp_directory_path(ec).string();
    if (ec) temp = "/tmp";
    ProcessResult r = RunProcess(tool, {clockwise ? "90" : "270", path}, temp);
    return r.Succeeded();
}

namespace {

RotationOutcome Reencode(const std::string& path, bool clockwise, int quality) {
    Picture picture;
    if (!picture.Load(path, Picture::kFullScale, /*keep_metadata=*/true)) {
        return RotationOutcome::NotLoaded;
    }
    if (!(clockwise ? picture.RotateRight() : picture.RotateLeft())) {
        return RotationOutcome::Failed;
    }
    for (JpegMarker& m : picture.MutableMarkers()) {
        if (m.code == 0xE1) SetExifOrientation(m.data, 1);
    }
    picture.SetJpegQuality(quality);
    // The copy may be the only one left (the original can be deleted by now): make it durable.
    if (!picture.Save(path, /*durable=*/true)) return RotationOutcome::Failed;
    return RotationOutcome::TurnedByReencoding;
}

}  // namespace

RotationOutcome RotateCopy(const std::string& path, const RotationRequest& request) {
    if (request.kind != 1 || !request.b_orientation ||
        (request.orientation != 6 && request.orientation != 8)) {
        return RotationOutcome::NotRequested;
    }
    const bool clockwise = request.orientation == 6;
    JpegLayout layout = ReadJpegLayout(path);
    if (!layout.valid) return RotationOutcome::NotLoaded;

    if (CanTurnLosslessly(layout, clockwise) &&
        RotateByTool(clockwise, path, request.program_folder)) {
        // The pixels now stand upright; say so, or viewers would turn them once more.
        WriteFileExifOrientation(path, 1, nullptr);
        return RotationOutcome::TurnedByTool;
    }
    // The tool cannot turn this size perfectly, is missing or refused: turn by re-encoding.
    return Reencode(path, clockwise, request.m_jpeg_q);
}

}  // namespace tavio
