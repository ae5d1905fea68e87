#include "engine/rotation.h"

#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

#include "app/settings.h"
#include "engine/dcim_list.h"
#include "imaging/jpeg_codec.h"
#include "imaging/jpeg_structure.h"
#include "imaging/jpeg_trailer.h"
#include "imaging/picture.h"
#include "platform/input_file.h"
#include "platform/process.h"
#include "platform/replace_file.h"

namespace tavio {

namespace {

// What a tool run that did not succeed comes to, in one line.
Reason ToolFailure(const ProcessResult& r) {
    const Reason tool = Reason::Given(kRotationToolName);
    if (!r.started) return Reason::Own(kTextToolNotStarted, {Reason::Given(r.error)});
    if (!r.exited) {
        if (r.signal == 0) return Reason::Own(kTextWhatAndWhy, {tool, Reason::Given(r.error)});
        return Reason::Own(kTextToolSignal, {tool, Reason::Given(std::to_string(r.signal)),
                                             Reason::Given(strsignal(r.signal))});
    }
    std::string said = r.error_output;
    const std::size_t end = said.find_first_of("\r\n");
    if (end != std::string::npos) said.resize(end);
    if (!said.empty()) return Reason::Given(said);
    return Reason::Own(kTextToolStatus, {tool, Reason::Given(std::to_string(r.exit_code))});
}

// A copy left as it was, and why.
RotationResult Left(RotationOutcome outcome, Reason why) {
    RotationResult result{outcome, why.English()};
    result.why = std::move(why);
    return result;
}

// RotateByTool with the reason in words of the text table.
bool RunTool(bool clockwise, const std::string& path, const std::string& program_folder,
             Reason* reason, bool durable) {
    std::string tool = program_folder;
    if (!tool.empty() && tool.back() != '/') tool += '/';
    tool += kRotationToolName;
    std::error_code ec;
    std::string temp = std::filesystem::temp_directory_path(ec).string();
    if (ec) temp = "/tmp";
    std::vector<std::string> args = {clockwise ? "90" : "270", path};
    if (!durable) args.insert(args.begin(), "--no-sync");
    const ProcessResult r = RunProcess(tool, args, temp);
    if (r.Succeeded()) return true;
    if (reason) *reason = ToolFailure(r);
    return false;
}

}  // namespace

bool RotateByTool(bool clockwise, const std::string& path, const std::string& program_folder,
                  std::string* reason, bool durable) {
    Reason why;
    if (RunTool(clockwise, path, program_folder, &why, durable)) return true;
    if (reason) *reason = why.English();
    return false;
}

namespace {

RotationResult Reencode(const std::string& path, bool clockwise, int quality, bool durable,
                        Disk& disk) {
    std::vector<std::uint8_t> file;
    std::string error;
    if (!ReadWholeFile(path, file, &error))
        return Left(RotationOutcome::NotLoaded,
                    Reason::Own(kTextCannotReadTurnedCopy, {Reason::Given(error)}));
    // Only the first picture is turned; what follows it goes into the new file as it is. A
    // damaged file without an end marker is all picture.
    const std::size_t end = JpegPictureEnd(file.data(), file.size()).value_or(file.size());
    Picture picture;
    if (!picture.LoadFromMemory(file.data(), end, Picture::kFullScale, /*keep_metadata=*/true)) {
        return Left(RotationOutcome::NotLoaded,
                    Reason::Own(kTextCannotDecode, {Reason::Given(picture.GetLastError())}));
    }
    if (!(clockwise ? picture.RotateRight() : picture.RotateLeft())) {
        return Left(RotationOutcome::Failed,
                    Reason::Own(kTextCannotTurn, {Reason::Given(picture.GetLastError())}));
    }
    for (JpegMarker& m : picture.MutableMarkers()) {
        if (m.code == 0xE1) SetExifOrientation(m.data, 1);
    }
    picture.SetJpegQuality(quality);
    jpeg::EncodedJpeg encoded;
    if (!picture.Encode(&encoded)) {
        return Left(RotationOutcome::Failed,
                    Reason::Own(kTextCannotSaveTurned, {Reason::Given(picture.GetLastError())}));
    }
    std::vector<std::uint8_t> turned(encoded.data, encoded.data + encoded.size);
    if (!CarryTrailer(file.data(), file.size(), end, turned, &error)) {
        return Left(RotationOutcome::Failed,
                    Reason::Own(kTextNotTurnedForTrailer, {Reason::Said(error)}));
    }
    if (!ReplaceFileContents(path, turned.data(), turned.size(), durable, &error, disk))
        return Left(RotationOutcome::Failed,
                    Reason::Own(kTextCannotSaveTurned, {Reason::Given(error)}));
    return {RotationOutcome::TurnedByReencoding, {}};
}

}  // namespace

int RequestedTurn(const RotationRequest& request) {
    if (request.kind != 1 || !request.b_orientation) return 0;
    return request.orientation == 6 ? 1 : request.orientation == 8 ? -1 : 0;
}

RotationRequest RotationRequestOf(const JobSettings& settings, const std::string& program_folder,
                                  const DcimFile& f) {
    RotationRequest rotation;
    rotation.kind = f.kind;
    rotation.orientation = f.orientation;
    rotation.b_orientation = settings.b_orientation != 0;
    rotation.m_jpeg_q = settings.m_jpeg_q;
    rotation.program_folder = program_folder;
    rotation.durable = false;
    return rotation;
}

RotationResult RotateCopy(const std::string& path, const RotationRequest& request) {
    const int turn = RequestedTurn(request);
    if (turn == 0) return {RotationOutcome::NotRequested, {}};
    const bool clockwise = turn > 0;
    JpegLayout layout = ReadJpegLayout(path);
    if (!layout.valid) return Left(RotationOutcome::NotLoaded, Reason::Own(kTextNotReadableJpeg));

    if (!CanTurnLosslessly(layout, clockwise))
        return Reencode(path, clockwise, request.m_jpeg_q, request.durable, *request.disk);

    Reason reason;
    if (!RunTool(clockwise, path, request.program_folder, &reason, request.durable))
        return Left(RotationOutcome::Failed, std::move(reason));
    // The pixels now stand upright; say so, or viewers would turn them once more. A copy whose
    // tag still asks for the turn shows turned twice: not counted as rotated, and reported.
    std::string why;
    if (!WriteFileExifOrientation(path, 1, &why)) {
        return Left(RotationOutcome::Failed,
                    Reason::Own(kTextOrientationNotReset,
                                {Reason::Given(kRotationToolName), Reason::Given(why)}));
    }
    return {RotationOutcome::TurnedByTool, {}};
}

}  // namespace tavio
