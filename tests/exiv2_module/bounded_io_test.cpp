// The libexiv2 module: what it gives the library and how much the library may read of a file.

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "naming/exiv2_module/bounded_io.h"
#include "naming/exiv2_module_api.h"

#pragma GCC diagnostic ignored "-Wdeprecated-declarations"  // libexiv2 0.27's std::auto_ptr

namespace tavio {
namespace {

namespace fs = std::filesystem;

const fs::path kRegressions = fs::path(TAVIO_TESTS_DIR) / "naming" / "media_regressions";
const fs::path kFormats = fs::path(TAVIO_FIXTURES_DIR) / "formats";

const TavioExiv2Api* Api() {
    static void* handle = dlopen(TAVIO_EXIV2_MODULE, RTLD_NOW | RTLD_LOCAL);
    if (!handle) return nullptr;
    const auto entry = reinterpret_cast<TavioExiv2ApiFunction>(dlsym(handle, kTavioExiv2ApiSymbol));
    return entry ? entry() : nullptr;
}

// libexiv2 reading a file through a bounded reader, as the module does, but without the
// module's check of the content: whether the budget ran out.
bool SpendsItsBudget(const fs::path& path, std::uint64_t budget) {
    Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute);
    Exiv2::enableBMFF(true);
    auto* bounded = new BoundedIo(path.string(), budget, std::chrono::seconds(20));
    Exiv2::BasicIo::AutoPtr io(bounded);
    try {
        // The image owns the reader: asked while the image lives.
        Exiv2::Image::AutoPtr image = Exiv2::ImageFactory::open(io);
        if (!image.get()) return false;
        image->readMetadata();
        return bounded->Spent();
    } catch (const Exiv2BudgetSpent&) {
        return true;
    } catch (const std::exception&) {
        return false;  // the library gave up on the file by itself
    }
}

// The damaged videos of the regression folder send libexiv2's QuickTime reader into a loop of
// millions of failing reads; on a budget of a few megabytes it ends at once.
TEST(BoundedIo, ALoopOfFailingReadsSpendsTheBudget) {
    for (const char* name :
         {"quicktime_sample_count_as_heic.heic", "quicktime_sample_count_as_nef.nef"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(SpendsItsBudget(kRegressions / name, 16u << 20));
    }
}

// Every format fixture libexiv2 reads is read whole within the budget a shot gets.
TEST(BoundedIo, CameraFilesAreReadWithinTheBudget) {
    if (!fs::exists(kFormats)) GTEST_SKIP() << "no format fixtures";
    for (const char* name :
         {"CanonRaw.cr2", "CanonRaw.cr3", "CanonRaw.crw", "DNG.dng", "FujiFilm.raf", "Minolta.mrw",
          "Nikon.nef", "Panasonic.rw2", "PhaseOne.iiq", "QuickTime.heic"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(SpendsItsBudget(kFormats / name, 16u << 20));
    }
    // And the budget is what stops a read: a tiny one stops these too.
    EXPECT_TRUE(SpendsItsBudget(kFormats / "CanonRaw.cr2", 1024));
}

struct FamilyCase {
    const char* name;
    fs::path path;
    std::int32_t family;
    bool read;  // the module gives the file to libexiv2 and finds Exif data
    // Why the file has no previews when it has none: the module's refusal, or what libexiv2
    // said once it was given the file.
    std::string why;
};

const std::string kOtherFormat = "its content is of another format than its name";
const std::string kNoPictureBrand = "not ISO media of a picture";

// The module reads a file only as the format its name says, when libexiv2 takes the content
// for that format too.
TEST(Exiv2Module, ReadsAFileOnlyAsTheFormatOfItsName) {
    const TavioExiv2Api* api = Api();
    ASSERT_NE(api, nullptr) << dlerror();
    ASSERT_EQ(api->version, kTavioExiv2ApiVersion);
    std::vector<FamilyCase> cases = {
        {"video as HEIC", kRegressions / "quicktime_sample_count_as_heic.heic",
         kTavioExiv2IsoPicture, false, kNoPictureBrand},
        {"video as CR3", kRegressions / "quicktime_sample_count_as_cr3.cr3", kTavioExiv2IsoPicture,
         false, kNoPictureBrand},
        {"video as NEF", kRegressions / "quicktime_sample_count_as_nef.nef", kTavioExiv2TiffRaw,
         false, kOtherFormat},
    };
    if (fs::exists(kFormats)) {
        cases.push_back({"CRW", kFormats / "CanonRaw.crw", kTavioExiv2CanonCiff, true, ""});
        cases.push_back(
            {"CRW as TIFF", kFormats / "CanonRaw.crw", kTavioExiv2TiffRaw, false, kOtherFormat});
        cases.push_back({"CR2", kFormats / "CanonRaw.cr2", kTavioExiv2TiffRaw, true, ""});
        cases.push_back(
            {"CR2 as CRW", kFormats / "CanonRaw.cr2", kTavioExiv2CanonCiff, false, kOtherFormat});
        cases.push_back({"RW2", kFormats / "Panasonic.rw2", kTavioExiv2TiffRaw, true, ""});
        cases.push_back({"RAF", kFormats / "FujiFilm.raf", kTavioExiv2FujiRaw, true, ""});
        cases.push_back({"MRW", kFormats / "Minolta.mrw", kTavioExiv2MinoltaRaw, true, ""});
        // The CR3 fixture is cut short: libexiv2 is given it and gives up on it.
        cases.push_back({"CR3", kFormats / "CanonRaw.cr3", kTavioExiv2IsoPicture, false,
                         "corrupted image metadata"});
        cases.push_back(
            {"HEIC without Exif", kFormats / "QuickTime.heic", kTavioExiv2IsoPicture, false, ""});
        cases.push_back({"MOV as HEIC", kFormats / "QuickTime.mov", kTavioExiv2IsoPicture, false,
                         kNoPictureBrand});
        cases.push_back(
            {"MOV as CR2", kFormats / "QuickTime.mov", kTavioExiv2TiffRaw, false, kOtherFormat});
    }
    for (const FamilyCase& c : cases) {
        SCOPED_TRACE(c.name);
        TavioExiv2Shot shot;
        EXPECT_EQ(api->read_shot(c.path.c_str(), c.family, &shot) != 0, c.read);
        EXPECT_EQ(shot.found != 0, c.read);
        char why[256] = "";
        TavioExiv2Previews* previews =
            api->open_previews(c.path.c_str(), c.family, why, sizeof why);
        if (c.why.empty()) {
            EXPECT_NE(previews, nullptr) << why;
        } else {
            EXPECT_EQ(previews, nullptr);
            EXPECT_EQ(why, c.why);
        }
        if (previews) api->close_previews(previews);
    }
}

// A preview's bytes are the JPEG libexiv2 lists, smallest first.
TEST(Exiv2Module, GivesARawFilesPreviews) {
    if (!fs::exists(kFormats)) GTEST_SKIP() << "no format fixtures";
    const TavioExiv2Api* api = Api();
    ASSERT_NE(api, nullptr);
    char why[256] = "";
    const fs::path raf = kFormats / "FujiFilm.raf";
    TavioExiv2Previews* previews =
        api->open_previews(raf.c_str(), kTavioExiv2FujiRaw, why, sizeof why);
    ASSERT_NE(previews, nullptr) << why;
    ASSERT_GE(api->preview_count(previews), 1u);
    std::uint64_t last = 0;
    for (std::size_t k = 0; k < api->preview_count(previews); ++k) {
        const TavioExiv2PreviewSize size = api->preview_size(previews, k);
        EXPECT_GE(std::uint64_t{size.width} * size.height, last);
        last = std::uint64_t{size.width} * size.height;
        const std::uint8_t* data = nullptr;
        std::size_t bytes = 0;
        ASSERT_TRUE(api->preview_data(previews, k, &data, &bytes, why, sizeof why)) << why;
        ASSERT_GE(bytes, 2u);
        EXPECT_EQ(data[0], 0xFF);
        EXPECT_EQ(data[1], 0xD8);
    }
    const std::uint8_t* data = nullptr;
    std::size_t bytes = 0;
    EXPECT_FALSE(api->preview_data(previews, 99, &data, &bytes, why, sizeof why));
    api->close_previews(previews);
}

}  // namespace
}  // namespace tavio
