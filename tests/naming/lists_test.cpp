#include "naming/lists.h"

#include <gtest/gtest.h>

namespace tavio {
namespace {

using Items = std::vector<std::string>;

TEST(Lists, SplitListKeepsEmptyItemsUntrimmed) {
    struct Case {
        std::string text;
        char separator;
        Items items;
    };
    const Case cases[] = {
        {"", ',', {}},
        {",", ',', {"", ""}},
        {"a,,b,", ',', {"a", "", "b", ""}},
        {"/media/u/A/DCIM/,/media/u/B/DCIM/", ',', {"/media/u/A/DCIM/", "/media/u/B/DCIM/"}},
        {" a , b ", ',', {" a ", " b "}},
        {"one", ',', {"one"}},
        {"-autoexec  -autoquit", ' ', {"-autoexec", "", "-autoquit"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SplitList(c.text, c.separator), c.items) << c.text;
}

TEST(Lists, NormalisesPictureAndVideoExtensionLists) {
    struct Case {
        std::string input;
        std::string pictures;
        std::string videos;
    };
    const Case cases[] = {
        {" jpg , tif,,*.bmp,png? ", "JPG,TIF", "JPG,TIF"},
        {"", "JPG", ""},
        {"   ", "JPG", ""},
        {"?,*", "JPG", ""},
        {",,,", "JPG", ""},
        {"JPG", "JPG", "JPG"},
        {"mov, mp4", "MOV,MP4", "MOV,MP4"},
        {".mov", ".MOV", ".MOV"},  // dots stay, and then match nothing
        {"\tavi\t,mts", "AVI,MTS", "AVI,MTS"},
        {"jpg,jpg", "JPG,JPG", "JPG,JPG"},
    };
    for (const auto& c : cases) {
        std::string pictures = c.input;
        NormalizeImageExtensions(pictures);
        EXPECT_EQ(pictures, c.pictures) << "[" << c.input << "]";
        std::string videos = c.input;
        NormalizeVideoExtensions(videos);
        EXPECT_EQ(videos, c.videos) << "[" << c.input << "]";
        // Sidecars may be switched off with an empty list, as videos may.
        std::string sidecars = c.input;
        NormalizeSidecarExtensions(sidecars);
        EXPECT_EQ(sidecars, c.videos) << "[" << c.input << "]";
    }
}

TEST(Lists, HasListedExtensionComparesTheUpperCasedExtension) {
    struct Case {
        std::string path;
        std::string list;
        bool expected;
    };
    const Case cases[] = {
        {"/media/u/CARD/DCIM/100/IMG_0001.jpg", "JPG,TIF", true},
        {"/media/u/CARD/DCIM/100/IMG_0001.tif", "JPG,TIF", true},
        {"/media/u/CARD/DCIM/100/README", "JPG,TIF", false},
        {"a.mov", "MOV", true},
        {"a.mov", "mov", false},  // lists are compared as normalised (upper case)
        {"a.mov", "", false},
        {"", "MOV", false},
        {"a.tar.gz", "GZ", true},
        {"a.tar.gz", "TAR", false},
        {"a.", "", false},
        {"a.", ",MOV", true},  // an empty extension matches an empty item
        {"a.mp4", "MOV,MP4", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HasListedExtension(c.path, c.list), c.expected) << c.path << " in " << c.list;
    }
}

TEST(Lists, ClassifyFileAsksJpegThenPicturesThenVideos) {
    struct Case {
        std::string path;
        std::string pictures;
        std::string videos;
        int kind;
    };
    const Case cases[] = {
        {"x.JPEG", "", "", kKindJpeg},
        {"x.jpeg", "TIF", "MOV", kKindJpeg},
        {"x.Jpg", "", "", kKindJpeg},
        {"x.tif", "JPG,TIF", "", kKindPicture},
        {"x.MTS", "JPG", "AVI,MTS", kKindVideo},
        {"clip.mov", "JPG,MOV", "MOV", kKindPicture},
        {"x.txt", "JPG", "AVI", kKindNone},
        {"x", "JPG", "AVI", kKindNone},
        {"x.jpg.txt", "JPG", "AVI", kKindNone},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ClassifyFile(c.path, c.pictures, c.videos), c.kind) << c.path;
    }
}

}  // namespace
}  // namespace tavio
