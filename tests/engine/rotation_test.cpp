#include "engine/rotation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>

#include "imaging/jpeg_structure.h"
#include "imaging/picture.h"
#include "naming/exif_info.h"
#include "platform/process.h"
#include "support/faulty_disk.h"
#include "support/files.h"
#include "support/imaging_samples.h"
#include "support/temp_folder.h"

namespace tavio {
namespace {

using test::SampleJpeg;
using test::TempFolder;
using test::WriteSampleJpeg;

// Decoding turned blocks runs the inverse transform's two passes in the other order; the
// rounding between them may move a sample by a few levels.
constexpr int kIdctRounding = 4;

const std::string kRealToolFolder = std::string(TAVIO_BINARY_DIR) + "/bin/";

class RotationTest : public ::testing::Test {
protected:
    // A stand-in jpgrotw in a program folder of its own: it writes its working folder and
    // arguments, one per line, to a log and exits with `status`.
    // `then`, when given, runs after the log is written, before the exit.
    std::string StandInTool(int status, const std::string& then = "") {
        const std::string folder = "program" + std::to_string(m_tools++);
        std::filesystem::create_directories(m_dir.path() / folder);
        std::string tool = (m_dir.path() / folder / "jpgrotw").string();
        std::ofstream(tool)
            << "#!/bin/sh\n{ pwd; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > '" << Log()
            << "'\n"
            << then << "\nexit " << status << "\n";
        std::filesystem::permissions(tool, std::filesystem::perms::owner_all);
        return (m_dir.path() / folder).string() + "/";
    }
    std::string Log() const { return m_dir / "tool.log"; }
    bool ToolRan() const { return std::filesystem::exists(Log()); }

    RotationRequest Request(int orientation, const std::string& program_folder) {
        RotationRequest r;
        r.kind = 1;
        r.orientation = orientation;
        r.b_orientation = true;
        r.m_jpeg_q = 50;
        r.program_folder = program_folder;
        return r;
    }

    // Checks that the copy at `path` stands w x h, says orientation 1 and kept its date.
    void ExpectUpright(const std::string& path, int w, int h) {
        JpegLayout l = ReadJpegLayout(path);
        ASSERT_TRUE(l.valid);
        EXPECT_EQ(l.width, w);
        EXPECT_EQ(l.height, h);
        EXPECT_TRUE(l.has_orientation);
        EXPECT_EQ(l.orientation, 1);
        std::vector<std::uint8_t> exif = test::ExifSegmentOf(path);
        std::vector<std::uint8_t> want = test::ExifPayload(1, "2024:05:06 07:08:09", true);
        EXPECT_EQ(exif, want) << "the Exif block, date included, must survive with orientation 1";
        // Tavio's own reader still finds the shooting time, and the new orientation.
        ExifInfo info;
        EXPECT_TRUE(info.ParseApp1(path)) << info.status;
        EXPECT_EQ(info.orientation, 1);
        EXPECT_EQ(info.time, ParseExifDateTime("2024:05:06 07:08:09"));
    }

    TempFolder m_dir;
    int m_tools = 0;
};

TEST_F(RotationTest, WholeBlockPicturesGoToTheToolWithTheAngle) {
    std::string folder = StandInTool(0);
    for (auto [orientation, angle] : {std::pair{6, "90"}, {8, "270"}}) {
        SampleJpeg s;
        s.width = 4000;
        s.height = 3000;
        s.subsampling = jpeg::Subsampling::k422;  // 16 x 8 blocks: both turns are perfect
        s.orientation = orientation;
        std::string path = m_dir / "copy.jpg";
        WriteSampleJpeg(path, s);
        std::filesystem::remove(Log());
        EXPECT_EQ(RotateCopy(path, Request(orientation, folder)).outcome,
                  RotationOutcome::TurnedByTool);
        std::string temp =
            std::filesystem::canonical(std::filesystem::temp_directory_path()).string();
        EXPECT_EQ(test::ReadTextFile(Log()), temp + "\n" + angle + "\n" + path + "\n");
        // The stand-in does not turn pixels, but the tag must already say upright.
        EXPECT_EQ(ReadJpegLayout(path).orientation, 1);
    }
}

TEST_F(RotationTest, OtherSizesAreTurnedByReencodingKeepingTheExifBlock) {
    std::string folder = StandInTool(0);
    struct Case {
        int w, h;
        jpeg::Subsampling s;
        int orientation;
    };
    for (const Case& c : {Case{4000, 2999, jpeg::Subsampling::k444, 6},
                          Case{4000, 3000, jpeg::Subsampling::k420, 6},  // 3000 is not 16 x n
                          Case{1001, 600, jpeg::Subsampling::k444, 8}}) {
        SampleJpeg s;
        s.width = c.w;
        s.height = c.h;
        s.subsampling = c.s;
        s.orientation = c.orientation;
        std::string path = m_dir / "copy.jpg";
        WriteSampleJpeg(path, s);
        std::filesystem::remove(Log());
        EXPECT_EQ(RotateCopy(path, Request(c.orientation, folder)).outcome,
                  RotationOutcome::TurnedByReencoding);
        EXPECT_FALSE(ToolRan());
        ExpectUpright(path, c.h, c.w);
        EXPECT_EQ(test::FirstQuantValue(path), 16);  // re-encoded at m_jpeg_q 50
        Picture p;
        ASSERT_TRUE(p.Load(path));
        // Turned the right way: red (top left) lands top right for 6, bottom left for 8.
        RgbColor red_corner = c.orientation == 6
                                  ? p.GetPixelColor(p.GetWidth() - 5, p.GetHeight() - 5)
                                  : p.GetPixelColor(4, 4);
        EXPECT_GT(red_corner.r, 180);
        EXPECT_LT(red_corner.b, 80);
    }
}

// The copy may be the only one left, so a re-encoded turn replaces it only once the new file is
// on disk: when that fails, the copy stays exactly as it was.
TEST_F(RotationTest, AReencodedTurnThatCannotBeFlushedLeavesTheCopyAsItWas) {
    SampleJpeg s;
    s.width = 100;  // not whole blocks: re-encoded
    s.height = 75;
    s.orientation = 6;
    const std::string path = m_dir / "copy.jpg";
    WriteSampleJpeg(path, s);
    const auto original = test::ReadBytes(path);
    test::FaultyDisk disk;
    disk.sync_fault = [](const std::string&) { return EIO; };
    RotationRequest request = Request(6, StandInTool(0));
    request.disk = &disk;
    const RotationResult result = RotateCopy(path, request);
    EXPECT_EQ(result.outcome, RotationOutcome::Failed);
    EXPECT_EQ(test::ReadBytes(path), original);
    EXPECT_EQ(test::ListFolder(m_dir.path()), "copy.jpg,program0");
}

TEST_F(RotationTest, OnlyQuarterTurnsOfJpegsAreTouched) {
    std::string folder = StandInTool(0);
    SampleJpeg s;
    s.orientation = 6;
    std::string path = m_dir / "copy.jpg";
    WriteSampleJpeg(path, s);
    const auto original = test::ReadBytes(path);
    for (int orientation : {0, 1, 2, 3, 4, 5, 7}) {
        EXPECT_EQ(RotateCopy(path, Request(orientation, folder)).outcome,
                  RotationOutcome::NotRequested);
    }
    RotationRequest video = Request(6, folder);
    video.kind = 3;
    EXPECT_EQ(RotateCopy(path, video).outcome, RotationOutcome::NotRequested);
    RotationRequest off = Request(6, folder);
    off.b_orientation = false;
    EXPECT_EQ(RotateCopy(path, off).outcome, RotationOutcome::NotRequested);
    EXPECT_EQ(test::ReadBytes(path), original);
    EXPECT_FALSE(ToolRan());
}

TEST_F(RotationTest, OddPathsReachTheToolAsOneArgument) {
    std::string folder = StandInTool(0);
    std::filesystem::create_directories(m_dir.path() / "my pictures");
    std::string path = m_dir / "my pictures/-rf \"quoted\" 'x' $(id) ; & copy.jpg";
    SampleJpeg s;
    s.orientation = 6;
    WriteSampleJpeg(path, s);
    EXPECT_EQ(RotateCopy(path, Request(6, folder)).outcome, RotationOutcome::TurnedByTool);
    std::string log = test::ReadTextFile(Log());
    EXPECT_NE(log.find("\n90\n" + path + "\n"), std::string::npos) << log;
}

TEST_F(RotationTest, AToolThatDoesNotTurnTheCopyLeavesItExactlyAsCopied) {
    // A whole-block picture is never re-encoded: when the tool does not turn it, the copy keeps
    // its bytes, is not counted and the reason comes back for the job to report.
    const std::string empty = (m_dir / "empty") + "/";
    const std::string refusing =
        StandInTool(0, "echo 'jpgrotw: copy.jpg: Corrupt JPEG data' >&2; exit 1");
    struct Case {
        const char* what;
        std::string folder;
        bool corrupt;
        const char* reason;
    };
    const Case cases[] = {
        {"missing", empty, false, "cannot start"},
        {"refusing", refusing, false, "jpgrotw: copy.jpg: Corrupt JPEG data"},
        {"killed", StandInTool(0, "kill -9 $$"), false, "signal 9"},
        {"silent failure", StandInTool(3), false, "status 3"},
        {"real tool, corrupt data", kRealToolFolder, true, "jpgrotw: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SampleJpeg s;
        s.width = 4000;
        s.height = 3000;
        s.subsampling = jpeg::Subsampling::k444;
        s.orientation = 6;
        std::string path = m_dir / "copy.jpg";
        WriteSampleJpeg(path, s);
        if (c.corrupt) {
            // Entropy-coded data cut short: the header still reads, the blocks do not.
            auto bytes = test::ReadBytes(path);
            bytes.resize(bytes.size() * 2 / 3);
            test::WriteBytes(path, bytes);
        }
        const auto copied = test::ReadBytes(path);
        const RotationResult r = RotateCopy(path, Request(6, c.folder));
        EXPECT_EQ(r.outcome, RotationOutcome::Failed);
        EXPECT_FALSE(r.Rotated());
        EXPECT_TRUE(r.LeftUnturned());
        EXPECT_NE(r.reason.find(c.reason), std::string::npos) << r.reason;
        EXPECT_EQ(test::ReadBytes(path), copied);
    }
}

// jpgrotw turned the copy, but its tag cannot be made upright (here the tool left no Exif
// block): viewers would turn it once more, so it does not count as rotated and is reported.
TEST_F(RotationTest, ATurnWhoseTagCannotBeMadeUprightIsNotCounted) {
    SampleJpeg s;
    s.width = 640;
    s.height = 480;
    s.subsampling = jpeg::Subsampling::k444;
    s.orientation = 6;
    const std::string path = m_dir / "copy.jpg";
    WriteSampleJpeg(path, s);
    SampleJpeg turned = s;
    turned.width = 480;
    turned.height = 640;
    turned.exif = false;
    const std::string turned_path = m_dir / "turned.jpg";
    WriteSampleJpeg(turned_path, turned);
    const RotationResult r =
        RotateCopy(path, Request(6, StandInTool(0, "cp '" + turned_path + "' \"$2\"")));
    EXPECT_EQ(test::ReadBytes(path), test::ReadBytes(turned_path));  // the tool did turn it
    EXPECT_EQ(r.outcome, RotationOutcome::Failed);
    EXPECT_FALSE(r.Rotated());
    EXPECT_TRUE(r.LeftUnturned());
    EXPECT_NE(r.reason.find("orientation could not be set to upright"), std::string::npos)
        << r.reason;
}

TEST_F(RotationTest, ACopyThatDoesNotLoadIsLeftAsItIsAndNotCounted) {
    std::string folder = StandInTool(1);
    SampleJpeg s;
    s.width = 4000;
    s.height = 2999;
    s.orientation = 6;
    std::string path = m_dir / "copy.jpg";
    WriteSampleJpeg(path, s);
    auto bytes = test::ReadBytes(path);
    bytes.resize(bytes.size() / 2);
    test::WriteBytes(path, bytes);
    const RotationResult r = RotateCopy(path, Request(6, folder));
    EXPECT_EQ(r.outcome, RotationOutcome::NotLoaded);
    EXPECT_FALSE(WasRotated(r));
    EXPECT_TRUE(r.LeftUnturned());
    EXPECT_FALSE(r.reason.empty());
    EXPECT_EQ(test::ReadBytes(path), bytes);

    test::WriteBytes(path, {'x', 'y'});
    EXPECT_EQ(RotateCopy(path, Request(8, folder)).outcome, RotationOutcome::NotLoaded);
}

TEST_F(RotationTest, RealToolTurnsCopiesLosslesslyAndUpright) {
    SampleJpeg s;
    s.width = 640;
    s.height = 480;
    s.orientation = 8;
    std::string path = m_dir / "copy.jpg";
    WriteSampleJpeg(path, s);
    Picture before;
    ASSERT_TRUE(before.Load(path));
    EXPECT_EQ(RotateCopy(path, Request(8, kRealToolFolder)).outcome, RotationOutcome::TurnedByTool);
    ExpectUpright(path, 480, 640);
    Picture after, reference = before;
    ASSERT_TRUE(after.Load(path));
    ASSERT_TRUE(reference.RotateLeft());
    EXPECT_LE(test::MaxPixelDifference(after, reference), kIdctRounding);
}

// The bytes a phone or camera puts after the picture: a motion photo's video. It holds the
// bytes of markers too, which must not be taken for the picture's.
std::vector<std::uint8_t> MotionPhotoVideo() {
    std::vector<std::uint8_t> video = {0, 0, 0, 0x18, 'f', 't', 'y', 'p', 'm', 'p', '4', '2'};
    std::mt19937 random(30);
    for (int i = 0; i < 200000; ++i)
        video.push_back(static_cast<std::uint8_t>(random()));
    for (std::uint8_t b : {0xFF, 0xD9, 0xFF, 0xD8, 0xFF, 0xE2})
        video.push_back(b);
    return video;
}

// A copy as a camera or phone wrote it: a w x h picture with orientation 6, then `further` MPF
// pictures (0: no MPF index) and, when asked, a motion photo's video.
test::MpfFile CameraFile(const TempFolder& dir, int w, int h, int further, bool video, bool big) {
    SampleJpeg s;
    s.width = w;
    s.height = h;
    s.subsampling = jpeg::Subsampling::k444;
    s.orientation = 6;
    WriteSampleJpeg(dir / "primary.jpg", s);
    test::MpfFile file;
    file.bytes = test::ReadBytes(dir / "primary.jpg");
    file.picture_end = file.bytes.size();
    if (further > 0) {
        std::vector<std::vector<std::uint8_t>> pictures;
        for (int i = 0; i < further; ++i) {
            SampleJpeg small;
            small.width = 32 + 16 * i;
            small.height = 24;
            WriteSampleJpeg(dir / "further.jpg", small);
            pictures.push_back(test::ReadBytes(dir / "further.jpg"));
        }
        file = test::MakeMpfFile(file.bytes, pictures, big);
    }
    if (video) {
        const auto v = MotionPhotoVideo();
        file.bytes.insert(file.bytes.end(), v.begin(), v.end());
    }
    return file;
}

// What follows the picture is part of the photo: a motion photo's video, an MPF file's further
// pictures. A turn, by the tool or by re-encoding, keeps those bytes as they are after the
// turned picture and moves the MPF index with them.
TEST_F(RotationTest, ATurnKeepsWhatFollowsThePictureAndMovesItsIndex) {
    struct Case {
        const char* what;
        int w, h;
        RotationOutcome how;
        int further;
        bool video;
        bool big;
    };
    const Case cases[] = {
        {"motion photo, lossless", 640, 480, RotationOutcome::TurnedByTool, 0, true, false},
        {"motion photo, re-encoded", 100, 75, RotationOutcome::TurnedByReencoding, 0, true, false},
        {"MPF, two further pictures, lossless", 640, 480, RotationOutcome::TurnedByTool, 2, false,
         false},
        {"MPF big-endian and a video, lossless", 640, 480, RotationOutcome::TurnedByTool, 1, true,
         true},
        {"MPF, re-encoded", 100, 75, RotationOutcome::TurnedByReencoding, 1, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const test::MpfFile file = CameraFile(m_dir, c.w, c.h, c.further, c.video, c.big);
        const std::vector<std::uint8_t> trailer(
            file.bytes.begin() + static_cast<std::ptrdiff_t>(file.picture_end), file.bytes.end());
        ASSERT_FALSE(trailer.empty());
        const std::string path = m_dir / "copy.jpg";
        test::WriteBytes(path, file.bytes);
        const RotationResult r = RotateCopy(path, Request(6, kRealToolFolder));
        EXPECT_EQ(r.outcome, c.how) << r.reason;

        const auto after = test::ReadBytes(path);
        ASSERT_GT(after.size(), trailer.size());
        const std::size_t end = after.size() - trailer.size();
        EXPECT_TRUE(std::equal(trailer.begin(), trailer.end(), after.begin() + end))
            << "the bytes after the picture must follow the turned picture unchanged";
        Picture turned;
        ASSERT_TRUE(turned.LoadFromMemory(after.data(), end));
        EXPECT_EQ(turned.GetWidth(), c.h);
        EXPECT_EQ(turned.GetHeight(), c.w);
        EXPECT_EQ(after[end - 2], 0xFF);
        EXPECT_EQ(after[end - 1], 0xD9);
        EXPECT_EQ(ReadJpegLayout(path).orientation, 1);
        if (c.further == 0) continue;
        const test::MpfEntries index = test::ReadMpfEntries(after, c.big, c.further + 1);
        ASSERT_EQ(index.entries.size(), static_cast<std::size_t>(c.further + 1));
        EXPECT_EQ(index.entries[0], std::make_pair(static_cast<std::uint32_t>(end), 0u));
        const test::MpfEntries before = test::ReadMpfEntries(file.bytes, c.big, c.further + 1);
        for (int i = 1; i <= c.further; ++i) {
            SCOPED_TRACE(i);
            const auto [size, offset] = index.entries[i];
            EXPECT_EQ(size, before.entries[i].first);
            const std::size_t was = before.header + before.entries[i].second;
            ASSERT_LE(index.header + offset + size, after.size());
            EXPECT_EQ(index.header + offset - end, was - file.picture_end);
            // The entry leads to that very picture.
            EXPECT_TRUE(
                std::equal(file.bytes.begin() + static_cast<std::ptrdiff_t>(was),
                           file.bytes.begin() + static_cast<std::ptrdiff_t>(was + size),
                           after.begin() + static_cast<std::ptrdiff_t>(index.header + offset)));
        }
    }
}

// Where the MPF index cannot be moved with its pictures (an entry into the first picture or past
// the file, an index that cannot be read), the copy stays as copied, its tag still asking for
// the turn, and the reason comes back for the job to report.
TEST_F(RotationTest, AnIndexThatCannotBeKeptRightLeavesTheCopyUnturned) {
    const auto put_le32 = [](std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
        for (int k = 0; k < 4; ++k)
            b[at + k] = static_cast<std::uint8_t>(v >> (8 * k));
    };
    struct Case {
        const char* what;
        std::function<void(test::MpfFile&, std::size_t header)> spoil;
    };
    const Case cases[] = {
        {"an entry into the first picture",
         [&](test::MpfFile& f, std::size_t header) { put_le32(f.bytes, header + 50 + 24, 20); }},
        {"an entry past the file",
         [&](test::MpfFile& f, std::size_t header) {
             put_le32(f.bytes, header + 50 + 20, 1u << 30);
         }},
        {"an index that cannot be read",
         [](test::MpfFile& f, std::size_t header) { f.bytes[header] = 'X'; }},
    };
    for (const Case& c : cases) {
        for (const auto& [w, h] : {std::pair{640, 480}, {100, 75}}) {
            SCOPED_TRACE(std::string(c.what) + " " + std::to_string(w));
            test::MpfFile file = CameraFile(m_dir, w, h, 1, true, false);
            c.spoil(file, test::ReadMpfEntries(file.bytes, false, 2).header);
            const std::string path = m_dir / "copy.jpg";
            test::WriteBytes(path, file.bytes);
            const RotationResult r = RotateCopy(path, Request(6, kRealToolFolder));
            EXPECT_EQ(r.outcome, RotationOutcome::Failed);
            EXPECT_TRUE(r.LeftUnturned());
            EXPECT_NE(r.reason.find("not turned, to keep what follows the picture"),
                      std::string::npos)
                << r.reason;
            EXPECT_EQ(test::ReadBytes(path), file.bytes);
            EXPECT_EQ(ReadJpegLayout(path).orientation, 6);
        }
    }
}

// ---- the jpgrotw tool itself ----

TEST(Jpgrotw, TurnsEverySamplingLosslesslyAndRefusesImperfectTurns) {
    TempFolder dir;
    const std::string tool = kRealToolFolder + "jpgrotw";
    struct Case {
        jpeg::Subsampling s;
        int w, h;
        const char* angle;
        bool perfect;
    };
    for (const Case& c : {
             Case{jpeg::Subsampling::k444, 72, 40, "90", true},
             Case{jpeg::Subsampling::k444, 75, 41, "90", false},
             Case{jpeg::Subsampling::k422, 80, 40, "270", true},
             Case{jpeg::Subsampling::k422, 72, 40, "270", false},  // 72 columns: half a block
             Case{jpeg::Subsampling::k422, 72, 40, "90", true},
             Case{jpeg::Subsampling::k420, 64, 48, "90", true},
             Case{jpeg::Subsampling::k420, 64, 40, "90", false},   // 40 rows: a partial block
             Case{jpeg::Subsampling::k420, 72, 48, "270", false},  // 72 columns: a partial block
         }) {
        SampleJpeg s;
        s.width = c.w;
        s.height = c.h;
        s.subsampling = c.s;
        s.orientation = 6;
        std::string path = dir / "t.jpg";
        WriteSampleJpeg(path, s);
        const auto original = test::ReadBytes(path);
        Picture reference;
        ASSERT_TRUE(reference.Load(path));
        ProcessResult r = RunProcess(tool, {c.angle, path}, dir.path().string());
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " " + c.angle);
        if (!c.perfect) {
            EXPECT_TRUE(r.exited);
            EXPECT_NE(r.exit_code, 0);
            EXPECT_EQ(test::ReadBytes(path), original);
            continue;
        }
        ASSERT_TRUE(r.Succeeded());
        ASSERT_TRUE(std::string(c.angle) == "90" ? reference.RotateRight()
                                                 : reference.RotateLeft());
        std::string why;
        EXPECT_TRUE(test::CoefficientsAreTurned(original, test::ReadBytes(path),
                                                std::string(c.angle) == "90", &why))
            << why;
        Picture turned;
        ASSERT_TRUE(turned.Load(path));
        // Turning the coded blocks decodes to the turned picture, up to the rounding of the
        // inverse transform, whose passes now run in the other order.
        EXPECT_LE(test::MaxPixelDifference(turned, reference), kIdctRounding);
        // Metadata is kept unchanged; the tool leaves the orientation to its caller.
        EXPECT_EQ(test::ExifSegmentOf(path), test::ExifPayload(6, "2024:05:06 07:08:09", true));
        // No temporary file is left beside it.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                                std::filesystem::directory_iterator()),
                  1);
    }
}

TEST(Jpgrotw, BadArgumentsAndFilesFailWithoutTouchingAnything) {
    TempFolder dir;
    const std::string tool = kRealToolFolder + "jpgrotw";
    std::string path = dir / "t.jpg";
    WriteSampleJpeg(path, SampleJpeg{});
    const auto original = test::ReadBytes(path);
    auto cut = original;
    cut.resize(cut.size() - 100);
    test::WriteBytes(dir / "cut.jpg", cut);
    test::WriteBytes(dir / "text.jpg", {'h', 'i'});
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"90"},
        {"45", path},
        {"-90", path},
        {"90", path, "extra"},
        {"--no-sync", "90"},
        {"--no-sync", "45", path},
        {"90", "--no-sync", path},
        {"--sync", "90", path},
        {"90", dir / "absent.jpg"},
        {"90", dir / "text.jpg"},
        {"90", dir / "cut.jpg"},
    };
    for (const auto& args : cases) {
        ProcessResult r = RunProcess(tool, args, dir.path().string());
        EXPECT_TRUE(r.exited);
        EXPECT_NE(r.exit_code, 0) << (args.empty() ? "" : args[0]);
    }
    EXPECT_EQ(test::ReadBytes(path), original);
    EXPECT_EQ(test::ReadBytes(dir / "cut.jpg"), cut);
}

TEST(Jpgrotw, CameraFixtureTurnsUpright) {
    std::string fixtures = test::CameraFixturesDir();
    if (fixtures.empty()) FAIL() << "camera fixtures not present";
    TempFolder dir;
    // Orientation 6, 640 x 480 in 16 x 8 blocks: a perfect clockwise turn.
    std::string path = dir / "copy.jpg";
    std::filesystem::copy_file(fixtures + "/Samsung_GT-I9000_Galaxy_S.jpg", path);
    std::filesystem::permissions(path, std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::add);
    const auto exif_before = test::ExifSegmentOf(path);
    ExifInfo info_before;
    ASSERT_TRUE(info_before.ParseApp1(path));
    Picture reference;
    ASSERT_TRUE(reference.Load(path));
    ASSERT_TRUE(reference.RotateRight());
    RotationRequest r;
    r.kind = 1;
    r.orientation = 6;
    r.b_orientation = true;
    r.program_folder = kRealToolFolder;
    r.durable = false;  // as the job turns it
    EXPECT_EQ(RotateCopy(path, r).outcome, RotationOutcome::TurnedByTool);
    JpegLayout l = ReadJpegLayout(path);
    EXPECT_EQ(l.width, 480);
    EXPECT_EQ(l.height, 640);
    EXPECT_EQ(l.orientation, 1);
    ExifInfo info_after;
    EXPECT_TRUE(info_after.ParseApp1(path)) << info_after.status;
    EXPECT_EQ(info_after.time, info_before.time);
    EXPECT_EQ(info_after.orientation, 1);
    auto exif_after = test::ExifSegmentOf(path);
    // Same block, the shooting date still in it (the transform also swaps the Exif pixel
    // dimensions, so a few bytes besides the orientation change).
    ASSERT_EQ(exif_after.size(), exif_before.size());
    const std::string date = "2011:04:02 18:30:10";
    EXPECT_NE(std::search(exif_after.begin(), exif_after.end(), date.begin(), date.end()),
              exif_after.end());
    Picture turned;
    ASSERT_TRUE(turned.Load(path));
    EXPECT_LE(test::MaxPixelDifference(turned, reference), kIdctRounding);
}

}  // namespace
}  // namespace tavio
