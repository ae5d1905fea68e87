// The names a job gives to the files of every kind a camera or phone writes, from their own
// shooting times, with the files' time stamps set to another day, as a copy off a card often
// leaves them.

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <map>
#include <string>

#include "engine/dcim_list.h"
#include "support/files.h"
#include "support/naming_exif_builder.h"
#include "support/scoped_environment.h"
#include "support/temp_folder.h"

namespace tavio {
namespace {

namespace fs = std::filesystem;

const fs::path kFormats = fs::path(TAVIO_FIXTURES_DIR) / "formats";
constexpr std::int64_t kFileTime = 1577836800;  // 2020-01-01 00:00:00 UTC

struct Expected {
    std::string tokyo;
    std::string berlin;
};

// The planned name of each file, by source name.
std::map<std::string, DcimFile> NameAll(const test::TempFolder& dir) {
    CDcimList list;
    list.SetImageExtensions("JPG,CR2,CR3,CRW,DNG,RAF,NEF,RW2,MRW,IIQ,X3F,HEIC");
    list.SetVideoExtensions("MOV,MTS,AVI");
    list.CollectFolders(dir.Folder("card"), nullptr);
    list.NameFiles("%Y%m%d_%H%M%S", "%o", "/pics/%Y%m%d/", "/thumbs/", "/videos/%Y%m%d/", nullptr,
                   0, 1);
    std::map<std::string, DcimFile> named;
    for (int i = 0; i < list.GetCount(); ++i)
        named[list.GetAt(i).src_name] = list.GetAt(i);
    return named;
}

TEST(NameFormats, EveryFixtureIsNamedByItsOwnShootingTimeInBothZones) {
    if (!fs::exists(kFormats)) FAIL() << "no format fixtures at " << kFormats;
    // The readme's times; dates with their own offset (the MTS) and EXIF-style wall clocks keep
    // their fields in every zone; a movie header is UTC; files without a readable date keep
    // their time stamp, shown in the zone.
    const std::map<std::string, Expected> table = {
        {"CanonRaw.cr2", {"20050803_185918", "20050803_185918"}},
        {"CanonRaw.cr3", {"20180221_120856", "20180221_120856"}},
        {"CanonRaw.crw", {"20031110_173926", "20031110_173926"}},
        {"DNG.dng", {"20050803_185918", "20050803_185918"}},
        {"FujiFilm.raf", {"20070522_135830", "20070522_135830"}},
        {"M2TS.mts", {"20081231_231624", "20081231_231624"}},
        {"Minolta.mrw", {"20041118_231458", "20041118_231458"}},
        {"Nikon.nef", {"20040609_160235", "20040609_160235"}},
        {"Panasonic.rw2", {"20080806_152156", "20080806_152156"}},
        // The IDIT chunk says 12:14:34; the readme's 12:14:00 comes from elsewhere.
        {"Pentax.avi", {"20091027_121434", "20091027_121434"}},
        {"PhaseOne.iiq", {"20130619_154421", "20130619_154421"}},
        {"QuickTime.heic", {"20200101_090000", "20200101_010000"}},
        {"QuickTime.mov", {"20050811_230354", "20050811_160354"}},
        {"RIFF.avi", {"20030310_150443", "20030310_150443"}},
        {"Sigma.x3f", {"20200101_090000", "20200101_010000"}},
    };
    test::TempFolder dir;
    for (const auto& [name, expected] : table) {
        // A folder each: QuickTime.heic and QuickTime.mov side by side would be one shot.
        const fs::path copy = dir / ("card/" + name + ".d/" + name);
        fs::create_directories(copy.parent_path());
        fs::copy_file(kFormats / name, copy);
        test::SetFileTime(copy, kFileTime);
    }
    for (const char* zone : {"Asia/Tokyo", "Europe/Berlin"}) {
        SCOPED_TRACE(zone);
        const test::ScopedEnvironment tz("TZ", zone);
        const auto named = NameAll(dir);
        ASSERT_EQ(named.size(), table.size());
        for (const auto& [name, expected] : table) {
            SCOPED_TRACE(name);
            const std::string& want =
                std::string(zone) == "Asia/Tokyo" ? expected.tokyo : expected.berlin;
            const DcimFile& file = named.at(name);
            std::string extension = name.substr(name.rfind('.'));
            for (char& c : extension)
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            EXPECT_EQ(file.dst_name, want + extension);
            EXPECT_EQ(file.dst_dir,
                      (file.kind == 3 ? "/videos/" : "/pics/") + want.substr(0, 8) + "/");
        }
        EXPECT_EQ(named.at("CanonRaw.cr2").maker, "Canon");
        EXPECT_EQ(named.at("CanonRaw.cr2").model, "Canon EOS 350D DIGITAL");
        EXPECT_EQ(named.at("Nikon.nef").maker, "NIKON");
        EXPECT_EQ(named.at("QuickTime.heic").maker, "_Maker");
    }
}

// A camera's wall clock in the hour that the change to summer time skips is no instant of the
// zone; the name still shows it as written, and the list still sorts it between its
// neighbours.
TEST(NameFormats, SpringForwardHourKeepsTheCamerasClock) {
    const test::ScopedEnvironment tz("TZ", "Europe/Berlin");
    test::TempFolder dir;
    const auto jpeg = [](const char* date) {
        return test::ExifBuilder(false).ExifText(0x9003, date).Jpeg();
    };
    test::WriteBytes(dir / "card/A.JPG", jpeg("2024:03:31 02:30:00"));
    test::WriteBytes(dir / "card/B.JPG", jpeg("2024:03:31 01:59:00"));
    test::WriteBytes(dir / "card/C.JPG", jpeg("2024:03:31 03:45:00"));
    const auto named = NameAll(dir);
    EXPECT_EQ(named.at("A.JPG").dst_name, "20240331_023000.JPG");
    EXPECT_EQ(named.at("B.JPG").dst_name, "20240331_015900.JPG");
    EXPECT_EQ(named.at("C.JPG").dst_name, "20240331_034500.JPG");
    EXPECT_LT(named.at("B.JPG").shot_time, named.at("A.JPG").shot_time);
    EXPECT_LT(named.at("A.JPG").shot_time, named.at("C.JPG").shot_time);
}

}  // namespace
}  // namespace tavio
