// tavio-cli on a card of RAW+JPEG pairs, sidecars and a video with its THM: each shot keeps one
// time, one name and one fate.

#include <gtest/gtest.h>

#include "cli_driver.h"
#include "support/imaging_samples.h"
#include "support/naming_box_writer.h"
#include "support/scoped_environment.h"

namespace tavio::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr std::int64_t kElsewhere = 1591000000;  // 2020-06-01: the card's copy left its times

class ShotsTest : public ::testing::Test {
protected:
    void SetUp() override { fs::create_directories(dcim); }
    // A RAW whose own date cannot be read (its bytes are no TIFF), beside its JPEG.
    void Pair(const std::string& base, const std::string& date, std::uint32_t seed) {
        SampleJpeg jpeg;
        jpeg.date = date;
        jpeg.width = 64 + 8 * static_cast<int>(seed);  // no two photos alike
        WriteSampleJpeg((dcim / (base + ".JPG")).string(), jpeg);
        WriteTextFile(dcim / (base + ".CR2"), PseudoRandomBytes(70000, seed));
    }
    void Sidecar(const std::string& name, std::uint32_t seed) {
        WriteTextFile(dcim / name, PseudoRandomBytes(3000, seed));
    }
    void SetTimesElsewhere() {
        for (const auto& name : FilesBelow(dcim))
            SetFileTime(dcim / name, kElsewhere);
    }
    std::vector<std::string> Args(std::vector<std::string> more) const {
        std::vector<std::string> args = {"-autodetect", "off",
                                         "-indir",      world.Folder("card/DCIM"),
                                         "-outdir",     world.Folder("out") + "%Y%m/",
                                         "-accept",     "JPG,CR2",
                                         "-ow_addsn"};
        args.insert(args.end(), more.begin(), more.end());
        return args;
    }

    // The movie headers' UTC times are named in Tokyo's wall clock.
    ScopedEnvironment tz{"TZ", "Asia/Tokyo"};
    CliWorld world;
    fs::path dcim = world.Path("card/DCIM/100CANON");
};

TEST_F(ShotsTest, EachShotKeepsOneTimeOneNameAndItsFilesTogether) {
    // Two shots in one second; the JPEGs carry the time, the RAWs none of their own.
    Pair("IMG_0001", "2023:02:14 12:34:56", 1);
    Sidecar("IMG_0001.XMP", 2);
    Pair("IMG_0002", "2023:02:14 12:34:56", 3);
    Sidecar("IMG_0002.CR2.xmp", 4);  // named after the RAW's whole name
    Sidecar("IMG_0002.WAV", 5);
    // A video whose header says 05:00 UTC (14:00 in Tokyo), and its THM, which agrees.
    WriteBytes(dcim / "MVI_0003.MOV", Movie({MovieHeader(Seconds1904(2023, 2, 14, 5, 0, 0), 8)}));
    SampleJpeg thm;
    thm.date = "2023:02:14 14:00:00";
    WriteSampleJpeg((dcim / "MVI_0003.THM").string(), thm);
    // A camera that wrote its own wall clock (15:00) into the header: its THM shows it.
    WriteBytes(dcim / "MVI_0004.MOV", Movie({MovieHeader(Seconds1904(2023, 2, 14, 15, 0, 0), 8)}));
    thm.date = "2023:02:14 15:00:04";
    WriteSampleJpeg((dcim / "MVI_0004.THM").string(), thm);
    // Left on the card: a sidecar of no photo, and a file that no list collects.
    Sidecar("IMG_0009.XMP", 6);
    WriteTextFile(dcim / "NOTES.TXT", "x");
    SetTimesElsewhere();
    std::map<std::string, std::string> originals;
    for (const auto& name : FilesBelow(dcim))
        originals[name] = ReadTextFile(dcim / name);

    // Do not copy: the second shot finds its names taken by the first, and stays whole.
    const auto nocopy = world.Run(Args({"-ow_nocopy", "--plan"}));
    for (const char* row : {"IMG_0002.JPG\t%s202302/\t230214_123456.JPG\tskip: an earlier",
                            "IMG_0002.WAV\t%s202302/\t230214_123456.WAV\tskip: another file of "
                            "its shot finds its name taken"}) {
        std::string text = row;
        text.replace(text.find("%s"), 2, world.Folder("out"));
        EXPECT_NE(nocopy.out.find(text), std::string::npos) << nocopy.out;
    }
    // The plan takes the names the job takes.
    const auto plan = world.Run(Args({"-videooutdir", world.Folder("vid") + "%Y%m/", "--plan"}));
    for (const char* row : {"IMG_0002.WAV\t%s202302/\t230214_123456_01.WAV",
                            "IMG_0002.CR2.xmp\t%s202302/\t230214_123456_01.CR2.xmp"}) {
        std::string text = row;
        text.replace(text.find("%s"), 2, world.Folder("out"));
        EXPECT_NE(plan.out.find(text), std::string::npos) << plan.out;
    }

    world.WriteSettings(
        {{"m_CHECK_LUMEX_SUPPORT", "1"}, {"m_EDIT_LUMEX_DIR", world.root().string()}});
    const auto r =
        world.Run(Args({"-videooutdir", world.Folder("vid") + "%Y%m/", "-deleteorg", "on"}));
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.code, 0) << r.out << r.err;
    const std::map<std::string, std::string> expected = {
        {"out/202302/230214_123456.JPG", "IMG_0001.JPG"},
        {"out/202302/230214_123456.CR2", "IMG_0001.CR2"},
        {"out/202302/230214_123456.XMP", "IMG_0001.XMP"},
        {"out/202302/230214_123456_01.JPG", "IMG_0002.JPG"},
        {"out/202302/230214_123456_01.CR2", "IMG_0002.CR2"},
        {"out/202302/230214_123456_01.CR2.xmp", "IMG_0002.CR2.xmp"},
        {"out/202302/230214_123456_01.WAV", "IMG_0002.WAV"},
        {"vid/202302/230214_140000.MOV", "MVI_0003.MOV"},
        {"vid/202302/230214_140000.THM", "MVI_0003.THM"},
        {"vid/202302/230214_150000.MOV", "MVI_0004.MOV"},
        {"vid/202302/230214_150000.THM", "MVI_0004.THM"},
    };
    std::vector<std::string> written;
    for (const auto& name : FilesBelow(world.Path("out")))
        written.push_back("out/" + name);
    for (const auto& name : FilesBelow(world.Path("vid")))
        written.push_back("vid/" + name);
    std::vector<std::string> planned;
    for (const auto& [copy, original] : expected) {
        planned.push_back(copy);
        EXPECT_TRUE(ReadTextFile(world.Path(copy)) == originals[original]) << copy;
    }
    std::sort(planned.begin(), planned.end());
    EXPECT_EQ(written, planned);
    EXPECT_EQ(FilesBelow(dcim), (std::vector<std::string>{"IMG_0009.XMP", "NOTES.TXT"}));

    // The viewer gets the photos and videos, not their sidecars.
    const std::string exported = ReadTextFile(world.Path("lumex_exp_tavio.dat"));
    EXPECT_NE(exported.find("230214_123456_01.CR2"), std::string::npos) << exported;
    EXPECT_NE(exported.find("230214_140000.MOV"), std::string::npos) << exported;
    for (const char* sidecar : {".XMP", ".xmp", ".WAV", ".THM"})
        EXPECT_EQ(exported.find(sidecar), std::string::npos) << sidecar << "\n" << exported;
    // Copies count, sidecars too; the strip shows the photos and the video only.
    EXPECT_NE(r.out.find("正常11個 元ファイル削除11個 サムネイル0個 回転0個 エラー0個"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("同名のためシリアル番号付加4個"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\n未収集: TXT 1個, XMP 1個"), std::string::npos) << r.out;
}

// With deletion on, a shot's originals go only once every copy of the shot has passed its check:
// a copy that turns a byte on its way to the disk (the last of its shot; each file waits over a
// second, so that a group would close after every file), or a copy that cannot be written (the
// last of its shot, or its first), keeps the photos of its shot on the card too.
TEST_F(ShotsTest, AShotsOriginalsStayWhileAnyOfItsCopiesFailsItsCheck) {
    struct Case {
        const char* name;
        std::map<std::string, std::string> hooks;
        std::vector<std::string> left;  // on the card afterwards
        std::string error;
        const char* big = "IMG_0002.WAV";  // the one file over 200,000 bytes (the WAV is last)
    };
    const Case cases[] = {
        {"a copy turned on its way to the disk",
         {{"LD_PRELOAD", SYNC_FLIP_LIBRARY},
          {"SYNC_FLIP_NAME", "/230214_123456.XMP"},
          {"ASAN_OPTIONS", "verify_asan_link_order=0"},
          {"TAVIO_TEST_FILE_DELAY_MS", "1100"}},
         {"IMG_0001.CR2", "IMG_0001.JPG", "IMG_0001.XMP"},
         "230214_123456.XMP differs from its original"},
        {"a copy that cannot be written (only the voice memo is that large)",
         {{"TAVIO_TEST_WRITE_FAULT", "200000:28"}},
         {"IMG_0002.CR2", "IMG_0002.JPG", "IMG_0002.WAV"},
         "230214_123510.WAV"},
        {"the first file of a shot that cannot be written (only its JPEG is that large)",
         {{"TAVIO_TEST_WRITE_FAULT", "200000:28"}},
         {"IMG_0002.CR2", "IMG_0002.JPG", "IMG_0002.WAV"},
         "230214_123510.JPG",
         "IMG_0002.JPG"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(world.Path("out"));
        fs::remove_all(dcim);
        fs::create_directories(dcim);
        Pair("IMG_0001", "2023:02:14 12:34:56", 1);
        Sidecar("IMG_0001.XMP", 2);
        Pair("IMG_0002", "2023:02:14 12:35:10", 3);
        WriteTextFile(dcim / "IMG_0002.WAV", PseudoRandomBytes(3000, 4));
        // Bytes after its picture make the JPEG large (as a phone's motion photo is).
        const std::string big = fs::exists(dcim / c.big) ? ReadTextFile(dcim / c.big) : "";
        WriteTextFile(dcim / c.big, big + PseudoRandomBytes(300000, 5));
        SpawnedProcess job;
        ASSERT_TRUE(world.StartHooked(job, Args({"-deleteorg", "on"}), c.hooks));
        const auto exit = job.WaitFor(120s);
        ASSERT_TRUE(exit);
        const std::string out = ReadTextFile(world.Path("started-out.txt"));
        const std::string err = ReadTextFile(world.Path("started-err.txt"));
        EXPECT_EQ(exit->code, 1) << out << err;
        EXPECT_EQ(FilesBelow(dcim), c.left) << out << err;
        EXPECT_NE(err.find(c.error), std::string::npos) << err;
        EXPECT_NE(out.find("元ファイル削除3個"), std::string::npos) << out;
    }
}

}  // namespace
}  // namespace tavio::test
