#include "naming/shot_grouping.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "naming/lists.h"

namespace tavio {
namespace {

// A grouping written as text: each shot's member names joined by "+" (a sidecar named after a
// whole file name marked "<NAME"), shots joined by " | ", then " ; lone:" and the lone sidecars.
std::string Grouped(const std::vector<ShotCandidate>& files) {
    const ShotGrouping g = GroupShots(files);
    std::string text;
    for (const Shot& shot : g.shots) {
        if (!text.empty()) text += " | ";
        for (std::size_t k = 0; k < shot.members.size(); ++k) {
            if (k) text += "+";
            text += files[shot.members[k].file].name;
            if (shot.members[k].named_after) text += "<" + files[*shot.members[k].named_after].name;
        }
    }
    if (!g.lone_sidecars.empty()) {
        text += " ; lone:";
        for (const std::size_t i : g.lone_sidecars)
            text += " " + files[i].name;
    }
    return text;
}

constexpr int J = kKindJpeg, P = kKindPicture, V = kKindVideo, S = kKindSidecar;

TEST(ShotGrouping, FilesOfOneNameAreOneShot) {
    struct Case {
        const char* what;
        std::vector<ShotCandidate> files;
        std::string expected;
    };
    const Case cases[] = {
        {"a RAW and its JPEG, the JPEG first, letter case aside",
         {{"IMG_0001.CR2", P}, {"img_0001.jpg", J}},
         "img_0001.jpg+IMG_0001.CR2"},
        {"sidecars after the main files, by name; an XMP named after the whole file",
         {{"IMG_0001.WAV", S}, {"IMG_0001.CR2.xmp", S}, {"IMG_0001.CR2", P}, {"IMG_0001.XMP", S}},
         "IMG_0001.CR2+IMG_0001.CR2.xmp<IMG_0001.CR2+IMG_0001.WAV+IMG_0001.XMP"},
        {"a video and its THM",
         {{"MVI_0001.THM", S}, {"MVI_0001.MOV", V}},
         "MVI_0001.MOV+MVI_0001.THM"},
        {"photo, other picture, video in that order",
         {{"A.MOV", V}, {"A.HEIC", P}, {"A.JPG", J}},
         "A.JPG+A.HEIC+A.MOV"},
        {"other names are other shots, in the order of their first file",
         {{"IMG_0002.JPG", J}, {"IMG_0001.JPG", J}, {"IMG_0002.CR2", P}},
         "IMG_0002.JPG+IMG_0002.CR2 | IMG_0001.JPG"},
        {"a sidecar alone is not collected; nor is one that names nothing here",
         {{"IMG_0009.XMP", S}, {"IMG_0001.JPG", J}, {"IMG_0001.CR2.xmp", S}, {"IMG_00.XMP", S}},
         "IMG_0001.JPG ; lone: IMG_0009.XMP IMG_0001.CR2.xmp IMG_00.XMP"},
        {"names equal but for letter case make shots of their own",
         {{"img_1.jpg", J}, {"IMG_1.JPG", J}, {"IMG_1.CR2", P}, {"IMG_1.xmp", S}, {"img_1.XMP", S}},
         "img_1.jpg+img_1.XMP | IMG_1.JPG+IMG_1.CR2+IMG_1.xmp"},
        {"no extension: the whole name is the base",
         {{"NOTE", J}, {"NOTE.XMP", S}},
         "NOTE+NOTE.XMP"},
        {"files not collected take no part",
         {{"IMG_1.CTG", kKindNone}, {"IMG_1.XMP", S}},
         " ; lone: IMG_1.XMP"},
        {"nothing", {}, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Grouped(c.files), c.expected) << c.what;
}

}  // namespace
}  // namespace tavio
