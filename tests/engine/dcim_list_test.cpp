#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/dcim_list.h"
#include "naming/exif_info.h"
#include "support/files.h"
#include "support/naming_box_writer.h"
#include "support/naming_exif_builder.h"
#include "support/scoped_environment.h"
#include "support/temp_folder.h"

namespace tavio {
namespace {

namespace fs = std::filesystem;
using test::TempFolder;
using test::WriteTextFile;

// Source names of the list, in list order.
std::vector<std::string> Names(const CDcimList& list) {
    std::vector<std::string> names;
    DcimFile file;
    for (int i = 0; i < list.GetCount(); ++i) {
        file = list.GetAt(i);
        names.push_back(file.src_dir + file.src_name);
    }
    return names;
}

std::vector<std::string> Sorted(std::vector<std::string> v) {
    std::sort(v.begin(), v.end());
    return v;
}

// A card tree: pictures and a video, camera previews, other files.
void MakeCard(const TempFolder& dir) {
    WriteTextFile(dir / "card/DCIM/100CANON/IMG_0001.JPG", "a");
    WriteTextFile(dir / "card/DCIM/100CANON/IMG_0002.jpg", "bb");
    WriteTextFile(dir / "card/DCIM/100CANON/MVI_0003.MOV", "ccc");
    WriteTextFile(dir / "card/DCIM/100CANON/IMG_0004.CR2", "raw");
    WriteTextFile(dir / "card/DCIM/100CANON/IMG_0005.jpeg", "jpeg");
    WriteTextFile(dir / "card/DCIM/100CANON/README", "x");
    WriteTextFile(dir / "card/DCIM/PREVIEW/P_0001.JPG", "p");
    WriteTextFile(dir / "card/DCIM/preview/p_0002.JPG", "p");
    WriteTextFile(dir / "card/DCIM/PREVIEW2/P_0003.JPG", "p");
}

TEST(CollectFolders, CountsByExtensionWhatNoListCollects) {
    TempFolder dir;
    MakeCard(dir);
    WriteTextFile(dir / "card/DCIM/100CANON/IMG_0006.cr2", "raw");
    WriteTextFile(dir / "card/DCIM/100CANON/sub/DSC_0001.NEF", "raw");
    WriteTextFile(dir / "card/DCIM/100CANON/.DS_Store", "x");
    WriteTextFile(dir / "card/DCIM/PREVIEW/P_0004.CR2", "p");
    CDcimList list;
    list.SetImageExtensions("JPG");
    list.SetVideoExtensions("AVI");
    list.CollectFolders(dir / "card/DCIM/", nullptr);
    // The MOV, both CR2 (letter case aside) and the NEF; not the JPEG file, the file without
    // an extension, the hidden file or what the camera's preview folder holds.
    EXPECT_EQ(list.Uncollected(),
              (std::map<std::string, int>{{"CR2", 2}, {"JPEG", 1}, {"MOV", 1}, {"NEF", 1}}));
    // Dropped files count too; every collection starts afresh.
    list.CollectDropped(
        {dir / "card/DCIM/100CANON/IMG_0006.cr2", dir / "card/DCIM/100CANON/IMG_0001.JPG"},
        nullptr);
    EXPECT_EQ(list.Uncollected(), (std::map<std::string, int>{{"CR2", 1}}));
    list.SetImageExtensions("JPG,JPEG,CR2,NEF");
    list.SetVideoExtensions("MOV");
    list.CollectFolders(dir / "card/DCIM/", nullptr);
    EXPECT_TRUE(list.Uncollected().empty());
}

// Names that start with "_" (cameras write _DSC0001, _MG_0001 in other colour spaces) are the
// camera's like any other: collected when a list takes them, counted when none does. Only a
// leading "." hides a file.
TEST(CollectFolders, NamesStartingWithAnUnderscoreAreTheCamerasOwn) {
    TempFolder dir;
    for (const char* name :
         {"_DSC0001.ARW", "_MG_0002.CR2", "_.CR2", "_DSC0003.JPG", ".hidden.CR2"})
        WriteTextFile(dir / ("card/DCIM/100MSDCF/" + std::string(name)), "x");
    CDcimList list;
    list.CollectFolders(dir / "card/", nullptr);
    EXPECT_EQ(Names(list), std::vector<std::string>{dir / "card/DCIM/100MSDCF/_DSC0003.JPG"});
    EXPECT_EQ(list.Uncollected(), (std::map<std::string, int>{{"ARW", 1}, {"CR2", 2}}));
}

TEST(CollectFolders, ScansDepthFirstSkippingPreviewFolders) {
    TempFolder dir;
    MakeCard(dir);
    CDcimList list;
    list.SetImageExtensions("jpg");
    list.SetVideoExtensions("mov");
    std::vector<std::string> patterns;
    list.CollectFolders("  " + (dir / "card/DCIM/") + "  ",
                        [&](const std::string& p) { patterns.push_back(p); });
    const std::string dcim = dir / "card/DCIM/";
    EXPECT_EQ(
        Sorted(Names(list)),
        (std::vector<std::string>{dcim + "100CANON/IMG_0001.JPG", dcim + "100CANON/IMG_0002.jpg",
                                  dcim + "100CANON/MVI_0003.MOV", dcim + "PREVIEW2/P_0003.JPG",
                                  dcim + "preview/p_0002.JPG"}));
    EXPECT_EQ(Sorted(patterns),
              (std::vector<std::string>{dcim + "*.*", dcim + "100CANON/*.*", dcim + "PREVIEW2/*.*",
                                        dcim + "preview/*.*"}));
    DcimFile file;
    for (int i = 0; i < list.GetCount(); ++i) {
        file = list.GetAt(i);
        SCOPED_TRACE(file.src_name);
        EXPECT_EQ(file.kind, file.src_name == "MVI_0003.MOV" ? 3 : 1);
        EXPECT_EQ(file.size, static_cast<double>(fs::file_size(file.src_dir + file.src_name)));
        EXPECT_EQ(file.file_time, test::FileTimeOf(file.src_dir + file.src_name));
        EXPECT_TRUE(file.dst_name.empty());
    }
}

TEST(CollectFolders, KindsFollowTheExtensionLists) {
    struct Row {
        const char* images;
        const char* videos;
        std::vector<std::pair<std::string, int>> expected;  // name, kind
    };
    const Row rows[] = {
        {"JPG", "", {{"IMG_0001.JPG", 1}, {"IMG_0002.jpg", 1}}},
        {"JPG,JPEG", "", {{"IMG_0001.JPG", 1}, {"IMG_0002.jpg", 1}, {"IMG_0005.jpeg", 1}}},
        {"JPG,CR2",
         "MOV",
         {{"IMG_0001.JPG", 1}, {"IMG_0002.jpg", 1}, {"IMG_0004.CR2", 2}, {"MVI_0003.MOV", 3}}},
        {"MOV", "MOV", {{"IMG_0001.JPG", 0}, {"MVI_0003.MOV", 2}}},
    };
    TempFolder dir;
    MakeCard(dir);
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.images) + " / " + row.videos);
        CDcimList list;
        list.SetImageExtensions(row.images);
        list.SetVideoExtensions(row.videos);
        list.CollectFolders(dir / "card/DCIM/100CANON/", nullptr);
        std::vector<std::pair<std::string, int>> got;
        DcimFile file;
        for (int i = 0; i < list.GetCount(); ++i) {
            file = list.GetAt(i);
            got.emplace_back(file.src_name, file.kind);
        }
        std::sort(got.begin(), got.end());
        auto expected = row.expected;
        std::erase_if(expected, [](const auto& e) { return e.second == 0; });
        EXPECT_EQ(got, expected);
    }
}

TEST(CollectFolders, EmptyEntryIsTheCurrentFolderAndMissingFoldersGiveNothing) {
    TempFolder dir;
    WriteTextFile(dir / "here/A.JPG", "a");
    WriteTextFile(dir / "there/B.JPG", "b");
    const fs::path previous = fs::current_path();
    fs::current_path(dir / "here");
    CDcimList list;
    std::vector<std::string> patterns;
    list.CollectFolders((dir / "there/") + ",," + (dir / "missing/"),
                        [&](const std::string& p) { patterns.push_back(p); });
    fs::current_path(previous);
    EXPECT_EQ(Names(list), (std::vector<std::string>{dir / "there/B.JPG", "A.JPG"}));
    EXPECT_EQ(patterns, (std::vector<std::string>{dir / "there/*.*", "*.*", dir / "missing/*.*"}));

    list.CollectFolders("", nullptr);
    EXPECT_EQ(list.GetCount(), 0);
}

TEST(CollectFolders, RecordsTheFullSizeOfHugeFilesAndSurvivesLinkLoops) {
    TempFolder dir;
    WriteTextFile(dir / "card/DCIM/MVI_0001.MOV", "");
    fs::resize_file(dir / "card/DCIM/MVI_0001.MOV", 5'368'709'120);  // sparse: 5 GB
    fs::create_directory_symlink(dir / "card", dir / "card/DCIM/loop");
    CDcimList list;
    list.SetVideoExtensions("MOV");
    list.CollectFolders(dir / "card/", nullptr);
    ASSERT_EQ(list.GetCount(), 1);
    DcimFile file;
    file = list.GetAt(0);
    EXPECT_EQ(file.size, 5'368'709'120.0);
    EXPECT_EQ(file.kind, 3);
}

// A file is collected once, whatever paths lead to it, and under its real path where links
// lead to it too (links are not followed).
TEST(CollectFolders, AFileReachedTwiceIsCollectedOnceUnderItsRealPath) {
    struct Case {
        const char* name;
        std::function<void(const TempFolder&)> make;
        std::vector<std::string> sources;  // below the temporary folder
        std::vector<std::string> expected;
    };
    const std::vector<std::string> real = {"card/DCIM/100A/IMG_1.JPG", "card/DCIM/100A/IMG_2.JPG"};
    const Case cases[] = {
        {"a folder link in an earlier source",
         [](const TempFolder& d) {
             fs::create_directories(d / "card/LINKS");
             fs::create_directory_symlink(d / "card/DCIM/100A", d / "card/LINKS/to100A");
         },
         {"card/LINKS", "card/DCIM"},
         real},
        {"a file link in an earlier source",
         [](const TempFolder& d) {
             fs::create_directories(d / "card/LINKS");
             fs::create_symlink(d / "card/DCIM/100A/IMG_1.JPG", d / "card/LINKS/COPY.JPG");
         },
         {"card/LINKS", "card/DCIM"},
         real},
        {"a sibling folder link",
         [](const TempFolder& d) {
             fs::create_directory_symlink(d / "card/DCIM/100A", d / "card/DCIM/LINK");
         },
         {"card/DCIM"},
         real},
        {"a relative link to the parent",
         [](const TempFolder& d) { fs::create_directory_symlink("..", d / "card/DCIM/100A/up"); },
         {"card/DCIM"},
         real},
        {"a hard link",
         [](const TempFolder& d) {
             fs::create_directories(d / "card/DCIM/100B");
             fs::create_hard_link(d / "card/DCIM/100A/IMG_1.JPG", d / "card/DCIM/100B/HARD.JPG");
         },
         {"card/DCIM/100A", "card/DCIM/100B"},
         real},
        {"the same folder twice", [](const TempFolder&) {}, {"card/DCIM", "card/DCIM/100A"}, real},
        {"a link out of the sources is left",
         [](const TempFolder& d) {
             WriteTextFile(d / "other/IMG_9.JPG", "9");
             fs::create_directory_symlink(d / "other", d / "card/DCIM/EXT");
         },
         {"card/DCIM"},
         real},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        WriteTextFile(dir / "card/DCIM/100A/IMG_1.JPG", "1");
        WriteTextFile(dir / "card/DCIM/100A/IMG_2.JPG", "2");
        c.make(dir);
        std::string sources;
        for (const std::string& source : c.sources)
            sources += (sources.empty() ? "" : ",") + dir.Folder(source);
        CDcimList list;
        list.CollectFolders(sources, nullptr);
        std::vector<std::string> expected;
        for (const std::string& path : c.expected)
            expected.push_back(dir / path);
        EXPECT_EQ(Sorted(Names(list)), expected);
    }

    // Dropped items: a file and the folder that holds it.
    TempFolder dir;
    WriteTextFile(dir / "card/DCIM/100A/IMG_1.JPG", "1");
    WriteTextFile(dir / "card/DCIM/100A/IMG_2.JPG", "2");
    CDcimList list;
    list.CollectDropped({dir / "card/DCIM/100A/IMG_1.JPG", dir / "card/DCIM"}, nullptr);
    EXPECT_EQ(Sorted(Names(list)), (std::vector<std::string>{dir / "card/DCIM/100A/IMG_1.JPG",
                                                             dir / "card/DCIM/100A/IMG_2.JPG"}));
}

// A folder holding one file under several names (hard links) has it collected once; the other
// names are counted as uncollected, wherever in the sources they lie. The same name reached
// twice (a dropped file and its folder) is one name, not counted.
TEST(CollectFolders, OtherNamesOfAHardLinkedFileAreCountedAsUncollected) {
    TempFolder dir;
    WriteTextFile(dir / "pics/100A/IMG_1.JPG", "1");
    WriteTextFile(dir / "pics/100A/IMG_2.JPG", "2");
    fs::create_hard_link(dir / "pics/100A/IMG_1.JPG", dir / "pics/100A/COPY_1.JPG");
    fs::create_directories(dir / "pics/200B");
    fs::create_hard_link(dir / "pics/100A/IMG_1.JPG", dir / "pics/200B/IMG_1.jpg");
    fs::create_directories(dir / "elsewhere");
    fs::create_hard_link(dir / "pics/100A/IMG_2.JPG", dir / "elsewhere/IMG_2.JPG");
    CDcimList list;
    list.CollectFolders(dir.Folder("pics"), nullptr);
    ASSERT_EQ(list.GetCount(), 2);
    std::set<std::string> contents;
    for (int i = 0; i < list.GetCount(); ++i)
        contents.insert(test::ReadTextFile(list.GetAt(i).src_dir + list.GetAt(i).src_name));
    EXPECT_EQ(contents, (std::set<std::string>{"1", "2"}));
    // IMG_1's two other names, whichever it was collected under; a name outside the sources is
    // no concern of the job.
    EXPECT_EQ(list.Uncollected(), (std::map<std::string, int>{{"JPG", 2}}));

    list.CollectDropped({dir / "pics/100A/IMG_1.JPG", dir / "pics/100A"}, nullptr);
    EXPECT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list.Uncollected(), (std::map<std::string, int>{{"JPG", 1}}));  // COPY_1.JPG
}

// A source's files are the regular files in its tree. A symbolic link on a card, to a file
// outside it (a job would copy it and count it imported), to a folder, or to nothing, is left
// where it is; a link to a file, or one that leads nowhere, counts as uncollected.
TEST(CollectFolders, SymbolicLinksAreLeftAndCountedAsUncollected) {
    TempFolder dir;
    WriteTextFile(dir / "card/DCIM/100A/IMG_1.JPG", "1");
    WriteTextFile(dir / "outside/secret.txt", "secret");
    WriteTextFile(dir / "outside/IMG_9.JPG", "9");
    fs::create_symlink(dir / "outside/secret.txt", dir / "card/DCIM/100A/PASSWD.JPG");
    fs::create_symlink(dir / "outside/IMG_9.JPG", dir / "card/DCIM/100A/IMG_9.MOV");
    fs::create_symlink(dir / "nowhere.JPG", dir / "card/DCIM/100A/GONE.JPG");
    fs::create_directory_symlink(dir / "outside", dir / "card/DCIM/OUT");
    const std::map<std::string, int> uncollected = {{"JPG", 2}, {"MOV", 1}};
    const std::vector<std::string> real = {dir / "card/DCIM/100A/IMG_1.JPG"};

    CDcimList list;
    list.SetVideoExtensions("MOV");
    list.CollectFolders(dir / "card/", nullptr);
    EXPECT_EQ(Names(list), real);
    EXPECT_EQ(list.Uncollected(), uncollected);

    list.CollectDropped({dir / "card"}, nullptr);
    EXPECT_EQ(Names(list), real);
    EXPECT_EQ(list.Uncollected(), uncollected);
}

TEST(CollectFolders, StopsWhenCancelled) {
    TempFolder dir;
    MakeCard(dir);
    WriteTextFile(dir / "card2/X.JPG", "x");
    std::atomic<bool> cancel{false};
    CDcimList list;
    list.SetCancelFlag(&cancel);
    int calls = 0;
    list.CollectFolders((dir / "card/DCIM/") + "," + (dir / "card2/"), [&](const std::string&) {
        ++calls;
        cancel = true;
    });
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(list.GetCount(), 0);
}

TEST(CollectFolders, SidecarsOnlyBesideTheirPhotoOrVideoAndTheRestCounted) {
    TempFolder dir;
    const std::string card = dir / "card/100CANON/";
    for (const char* name : {"IMG_1.JPG", "img_1.xmp", "IMG_1.CR2", "IMG_1.CR2.xmp", "MVI_2.MOV",
                             "MVI_2.THM", "lone.WAV", "README", "IMG_3.cr2", "IMG_4.CR2"})
        WriteTextFile(card + name, "x");
    WriteTextFile(dir / "card/100CANON/PREVIEW/P.TXT", "x");  // not entered, not counted
    CDcimList list;
    list.SetImageExtensions("JPG");
    list.SetVideoExtensions("MOV");
    list.SetSidecarExtensions(" xmp, thm ,wav");
    list.CollectFolders(dir / "card/", nullptr);
    std::map<std::string, const DcimFile*> got;
    for (int i = 0; i < list.GetCount(); ++i)
        got[list.GetAt(i).src_name] = &list.GetAt(i);
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got.at("img_1.xmp")->kind, kKindSidecar);
    EXPECT_EQ(got.at("img_1.xmp")->shot, got.at("IMG_1.JPG")->shot);
    EXPECT_FALSE(UsesVideoFolders(*got.at("img_1.xmp")));
    EXPECT_EQ(got.at("MVI_2.THM")->shot, got.at("MVI_2.MOV")->shot);
    EXPECT_NE(got.at("MVI_2.THM")->shot, got.at("IMG_1.JPG")->shot);
    EXPECT_TRUE(UsesVideoFolders(*got.at("MVI_2.THM")));
    // The RAWs are not in the picture list: they, the XMP named after one and the lone memo stay.
    EXPECT_EQ(list.Uncollected(), (std::map<std::string, int>{{"CR2", 3}, {"XMP", 1}, {"WAV", 1}}));

    // Dropped: only what was dropped, a sidecar beside a dropped photo.
    list.CollectDropped({card + "IMG_1.JPG", card + "MVI_2.THM", card + "img_1.xmp"}, nullptr);
    EXPECT_EQ(Sorted(Names(list)),
              (std::vector<std::string>{card + "IMG_1.JPG", card + "img_1.xmp"}));
    EXPECT_EQ(list.Uncollected(), (std::map<std::string, int>{{"THM", 1}}));
}

TEST(CollectDropped, TakesListedFilesAndScansFolders) {
    TempFolder dir;
    MakeCard(dir);
    WriteTextFile(dir / "loose/Z.JPG", "zz");
    WriteTextFile(dir / "loose/notes.txt", "t");
    test::SetFileTime(dir / "loose/Z.JPG", 1'234'567'890);
    CDcimList list;
    list.CollectDropped({dir / "loose/Z.JPG", "", dir / "missing.JPG", dir / "loose/notes.txt",
                         dir / "card/DCIM/100CANON"},
                        nullptr);
    const std::vector<std::string> names = Names(list);
    ASSERT_EQ(names.size(), 3u);
    EXPECT_EQ(names[0], dir / "loose/Z.JPG");  // dropped items in drop order
    EXPECT_EQ(Sorted({names.begin() + 1, names.end()}),
              (std::vector<std::string>{dir / "card/DCIM/100CANON/IMG_0001.JPG",
                                        dir / "card/DCIM/100CANON/IMG_0002.jpg"}));
    DcimFile file;
    file = list.GetAt(0);
    EXPECT_EQ(file.src_dir, dir / "loose/");
    EXPECT_EQ(file.file_time, 1'234'567'890);
    EXPECT_EQ(file.size, 2.0);
    EXPECT_EQ(file.kind, 1);
}

// Names a list of files without shooting information; times from their file times.
class NameFilesTest : public ::testing::Test {
protected:
    void Add(const std::string& name, std::int64_t time) {
        WriteTextFile(m_dir / ("card/" + name), "no exif in here");
        test::SetFileTime(m_dir / ("card/" + name), time);
    }
    void Collect() {
        m_list.SetImageExtensions("JPG,TIF");
        m_list.SetVideoExtensions("MOV");
        m_list.CollectFolders(m_dir / "card/", nullptr);
    }
    TempFolder m_dir;
    CDcimList m_list;
};

TEST_F(NameFilesTest, SortsByShootingTimeThenNameByCodePoint) {
    Add("IMG_0010.JPG", 1'700'000'000);
    Add("IMG_0002.JPG", 1'700'000'000);
    Add("a.JPG", 1'600'000'000);
    Add("B.JPG", 1'600'000'000);
    Add("写真.JPG", 1'600'000'000);
    Add("EARLY.JPG", 1'500'000'000);
    Collect();
    m_list.NameFiles("%o", "%o", "out/", "th/", "", nullptr, 0, 1);
    std::vector<std::string> names;
    DcimFile file;
    for (int i = 0; i < m_list.GetCount(); ++i) {
        file = m_list.GetAt(i);
        names.push_back(file.src_name);
        EXPECT_EQ(file.shot_time, file.file_time);
        EXPECT_EQ(file.maker, "_Maker");
        EXPECT_EQ(file.model, "_Model");
    }
    EXPECT_EQ(names, (std::vector<std::string>{"EARLY.JPG", "B.JPG", "a.JPG", "写真.JPG",
                                               "IMG_0002.JPG", "IMG_0010.JPG"}));
}

TEST_F(NameFilesTest, PlansNamesAndUpToSixteenFoldersPerKind) {
    Add("IMG_0001.jpg", 1'700'000'000);
    Add("scan.tif", 1'700'000'001);
    Add("MVI_0002.MOV", 1'700'000'002);
    Collect();
    std::string outdir;
    for (int i = 1; i <= 20; ++i)
        outdir += (i > 1 ? "," : "") + ("/pics" + std::to_string(i) + "/%l/");
    std::vector<std::string> texts;
    m_list.NameFiles(
        "%o_%c_%k%e", "t_%o", outdir, "/th/%o/", "",
        [&](const std::string& text, int c, int n) {
            EXPECT_EQ(n, 3);
            EXPECT_EQ(c, static_cast<int>(texts.size()));
            texts.push_back(text);
        },
        1, 7);
    EXPECT_EQ(m_list.OutCount(), 16);
    EXPECT_EQ(m_list.VideoOutCount(), 0);
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[1].substr(0, 10), "1/3 (33%) ");

    DcimFile file;
    file = m_list.GetAt(0);
    EXPECT_EQ(file.src_name, "IMG_0001.jpg");
    EXPECT_EQ(file.dst_name, "IMG_0001_007__Makerjpg.jpg");
    EXPECT_EQ(file.thumb_name, "t_IMG_0001.jpg");
    EXPECT_EQ(file.dst_dir, "/pics1/_Model/");
    EXPECT_EQ(file.dst_dirs[15], "/pics16/_Model/");
    EXPECT_EQ(file.thumb_dir, "/th/card/");  // %o of a folder: the source folder's own name

    file = m_list.GetAt(1);
    EXPECT_EQ(file.kind, 2);
    EXPECT_EQ(file.dst_dir, "/pics1/_Model/");

    file = m_list.GetAt(2);
    EXPECT_EQ(file.kind, 3);
    EXPECT_EQ(file.dst_name, "MVI_0002_007__Makermov.mov");
    EXPECT_EQ(file.dst_dir, "");  // no video folder: the bare name, relative
    EXPECT_EQ(file.dst_dirs[0], "");
}

// Pictures whose EXIF says nothing usable about the date: named by their file time, but with
// the camera's maker, model and orientation (so that they are still turned upright).
TEST_F(NameFilesTest, PicturesWithoutAUsableDateTakeTheFileTimeAndKeepTheCamera) {
    const std::int64_t file_time = 1'700'000'000;
    const std::int64_t date_time = ParseExifDateTime("2005:03:15 22:12:02");
    const struct {
        const char* name;
        const char* date_time;           // nullptr: no tag
        const char* date_time_original;  // nullptr: no tag
        std::int64_t shot_time;
    } cases[] = {
        {"NODATE.JPG", nullptr, nullptr, file_time},
        {"ZEROS.JPG", "0000:00:00 00:00:00", nullptr, file_time},
        {"ZEROORIG.JPG", "2005:03:15 22:12:02", "0000:00:00 00:00:00", date_time},
        {"BLANKS.JPG", nullptr, "    :  :     :  :  ", file_time},
    };
    fs::create_directories(m_dir.path() / "card");
    for (const auto& c : cases) {
        test::ExifBuilder b(false);
        b.Text(test::kMake, "Acme").Text(test::kModel, "Z1").Short(test::kOrientation, 6);
        if (c.date_time) b.Text(test::kDateTime, c.date_time);
        if (c.date_time_original) b.ExifText(test::kDateTimeOriginal, c.date_time_original);
        ASSERT_TRUE(test::WriteBytes(m_dir / (std::string("card/") + c.name), b.Jpeg()));
        test::SetFileTime(m_dir / (std::string("card/") + c.name), file_time);
    }
    Collect();
    m_list.NameFiles("%k_%l_%Y", "%o", "out/%Y%m/", "th/", "", nullptr, 0, 1);
    ASSERT_EQ(m_list.GetCount(), 4);
    DcimFile file;
    for (int i = 0; i < m_list.GetCount(); ++i) {
        file = m_list.GetAt(i);
        SCOPED_TRACE(file.src_name);
        for (const auto& c : cases) {
            if (file.src_name == c.name) {
                EXPECT_EQ(file.shot_time, c.shot_time);
            }
        }
        EXPECT_EQ(file.maker, "Acme");
        EXPECT_EQ(file.model, "Z1");
        EXPECT_EQ(file.orientation, 6);
        EXPECT_NE(file.dst_name.find("_19"), 0u);  // never 1970 or 1971
        EXPECT_NE(file.dst_dir.find("/19"), 2u);
    }
}

// Text from the card cannot climb out of the output tree or put control characters into
// names; what the user typed stays as typed.
TEST_F(NameFilesTest, CardTextIsMadeSafeAndTypedPatternsStay) {
    test::ExifBuilder b(true);
    b.Text(test::kMake, "..")
        .Text(test::kModel, "x\t\x1b[2Jy")
        .Text(test::kDateTime, "2005:03:15 22:12:02");
    fs::create_directories(m_dir.path() / "card/..\x01");
    ASSERT_TRUE(test::WriteBytes(m_dir / "card/..\x01/a\nb\x7f.JPG", b.Jpeg()));
    Collect();
    m_list.NameFiles("%o_%k_%l", "%o", "/out/%k/%l/../%o/", "/th/%o/", "", nullptr, 0, 1);
    ASSERT_EQ(m_list.GetCount(), 1);
    DcimFile file;
    file = m_list.GetAt(0);
    EXPECT_EQ(file.maker, "_");
    EXPECT_EQ(file.model, "x__[2Jy");
    EXPECT_EQ(file.dst_name, "a_b____x__[2Jy.JPG");
    EXPECT_EQ(file.dst_dir, "/out/_/x__[2Jy/../.._/");  // the typed ".." stays
    EXPECT_EQ(file.thumb_dir, "/th/.._/");
}

// A maker or model holding characters that no file system of a card takes in a name ("/",
// ":", "*") loses them, in a photo's EXIF and in a video's metadata alike: "/" would make
// folders, the others fail on FAT and exFAT.
TEST_F(NameFilesTest, MakersAndModelsLoseWhatNoNameMayHold) {
    test::ExifBuilder b(false);
    b.Text(test::kMake, "Acme/X:Y*").Text(test::kModel, "EOS*5D/Mk:II");
    b.ExifText(test::kDateTimeOriginal, "2005:03:15 22:12:02");
    ASSERT_TRUE(test::WriteBytes(m_dir / "card/IMG_1.JPG", b.Jpeg()));
    ASSERT_TRUE(test::WriteBytes(
        m_dir / "card/MVI_2.MOV",
        test::Movie({test::MovieHeader(test::Seconds1904(2005, 3, 15, 13, 12, 3), 5),
                     test::MetadataKey("com.apple.quicktime.make", "Acme/X:Y*"),
                     test::MetadataKey("com.apple.quicktime.model", "EOS*5D/Mk:II")})));
    Collect();
    m_list.NameFiles("%k_%l_%o", "%o", "/out/%k/%l/", "/th/", "/v/%k/%l/", nullptr, 0, 1);
    ASSERT_EQ(m_list.GetCount(), 2);
    for (int i = 0; i < m_list.GetCount(); ++i) {
        const DcimFile& f = m_list.GetAt(i);
        SCOPED_TRACE(f.src_name);
        EXPECT_EQ(f.maker, "AcmeXY");
        EXPECT_EQ(f.model, "EOS5DMkII");
        const bool video = f.src_name == "MVI_2.MOV";
        EXPECT_EQ(f.dst_name, video ? "AcmeXY_EOS5DMkII_MVI_2.MOV" : "AcmeXY_EOS5DMkII_IMG_1.JPG");
        EXPECT_EQ(f.dst_dir, video ? "/v/AcmeXY/EOS5DMkII/" : "/out/AcmeXY/EOS5DMkII/");
    }
}

TEST_F(NameFilesTest, CancelLeavesLaterRecordsUnnamedAndTheListUnsorted) {
    Add("C.JPG", 1'500'000'003);
    Add("B.JPG", 1'500'000'002);
    Add("A.JPG", 1'500'000'001);
    Collect();
    const std::vector<std::string> collected = Names(m_list);
    std::atomic<bool> cancel{false};
    m_list.SetCancelFlag(&cancel);
    m_list.NameFiles(
        "%o", "%o", "out/", "th/", "",
        [&](const std::string&, int c, int) {
            if (c == 1) cancel = true;
        },
        0, 1);
    EXPECT_EQ(Names(m_list), collected);
    DcimFile file;
    file = m_list.GetAt(0);
    EXPECT_FALSE(file.dst_name.empty());
    file = m_list.GetAt(1);
    EXPECT_TRUE(file.dst_name.empty());
}

// Each shot takes one time: the JPEG's, else the RAW's, else the video's, else the THM's, else
// the lead file's time stamp; every member is named by it, and a video's sidecars go with it.
TEST(NameFiles, AShotTakesOneTimeForAllItsFiles) {
    const test::ScopedEnvironment tz("TZ", "Asia/Tokyo");
    TempFolder dir;
    const std::string card = dir / "card/";
    const auto exif = [](const char* date) {
        return test::ExifBuilder(false)
            .Text(test::kMake, "Canon")
            .ExifText(test::kDateTimeOriginal, date);
    };
    const auto junk = [&](const std::string& name) { WriteTextFile(card + name, "no dates here"); };
    test::WriteBytes(card + "A.JPG", exif("2021:01:02 03:04:05").Jpeg());
    test::WriteBytes(card + "A.CR2", exif("2019:09:09 09:09:09").Tiff());
    junk("A.XMP");
    test::WriteBytes(card + "B.CR2", exif("2021:01:02 03:04:06").Tiff());
    junk("B.JPG");  // a JPEG without EXIF
    test::WriteBytes(card + "C.MOV",
                     test::Movie({test::MovieHeader(test::Seconds1904(2021, 1, 1, 0, 0, 0), 5)}));
    test::WriteBytes(card + "C.THM", exif("2020:05:05 05:05:05").Jpeg());      // far off: no clue
    test::WriteBytes(card + "D.MOV", test::Movie({test::MovieHeader(0, 5)}));  // no date
    test::WriteBytes(card + "D.THM", exif("2021:01:03 00:00:00").Jpeg());
    junk("D.WAV");
    junk("E.CR2");
    junk("E.XMP");
    for (const char* name : {"A.XMP", "B.JPG", "D.WAV", "E.CR2", "E.XMP"})
        test::SetFileTime(card + name, 1'600'000'000);  // 2020-09-13 21:26:40 in Tokyo
    test::SetFileTime(card + "E.CR2", 1'500'000'000);   // 2017-07-14 11:40:00 in Tokyo
    CDcimList list;
    list.SetImageExtensions("JPG,CR2");
    list.SetVideoExtensions("MOV");
    list.SetSidecarExtensions("XMP,THM,WAV");
    list.CollectFolders(card, nullptr);
    list.NameFiles("%y%m%d_%H%M%S", "%o", "/p/", "/t/", "/v/", nullptr, 2, 1);
    std::vector<std::string> named;
    for (int i = 0; i < list.GetCount(); ++i)
        named.push_back(list.GetAt(i).src_name + " " + list.GetAt(i).dst_dir +
                        list.GetAt(i).dst_name);
    EXPECT_EQ(named, (std::vector<std::string>{
                         "E.CR2 /p/170714_114000.CR2",
                         "E.XMP /p/170714_114000.XMP",
                         "C.MOV /v/210101_090000.MOV",
                         "C.THM /v/210101_090000.THM",
                         "A.JPG /p/210102_030405.JPG",
                         "A.CR2 /p/210102_030405.CR2",
                         "A.XMP /p/210102_030405.XMP",
                         "B.JPG /p/210102_030406.JPG",
                         "B.CR2 /p/210102_030406.CR2",
                         "D.MOV /v/210103_000000.MOV",
                         "D.THM /v/210103_000000.THM",
                         "D.WAV /v/210103_000000.WAV",
                     }));
    // The camera too: the dated file's, else a member's that names one (C.MOV names none).
    for (int i = 0; i < list.GetCount(); ++i) {
        const DcimFile& f = list.GetAt(i);
        EXPECT_EQ(f.maker, f.src_name[0] == 'E' ? "_Maker" : "Canon") << f.src_name;
    }
}

// Where a THM's clock decides how a movie header is read: in Berlin (an hour ahead of UTC in
// winter) a two-hour video whose THM says 13:00. The header is the camera's wall clock only when
// the THM lies within the recording and nearer to the header's own fields than to the header
// read as UTC.
TEST(NameFiles, ATwinsClockDecidesHowAMovieHeaderIsRead) {
    const test::ScopedEnvironment tz("TZ", "Europe/Berlin");
    struct Case {
        const char* what;
        int hour, minute;  // the header's fields
        std::uint32_t seconds;
        const char* name;
    };
    const Case cases[] = {
        {"the THM at the start of the header read as UTC", 12, 0, 7200, "210115_130000"},
        {"the THM at the start of the header's own fields", 13, 0, 7200, "210115_130000"},
        {"the THM at the end, nearer to UTC's start", 11, 0, 7200, "210115_120000"},
        {"the THM within the two hours, nearer to the fields", 12, 35, 7200, "210115_123500"},
        {"the same THM past the end of a short video", 12, 35, 20, "210115_133500"},
        {"the THM before the start, out of the recording", 13, 10, 7200, "210115_141000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder dir;
        const std::string card = dir / "card/";
        test::WriteBytes(card + "MVI_1.MOV",
                         test::Movie({test::MovieHeader(
                             test::Seconds1904(2021, 1, 15, c.hour, c.minute, 0), c.seconds)}));
        test::WriteBytes(card + "MVI_1.THM",
                         test::ExifBuilder(false)
                             .ExifText(test::kDateTimeOriginal, "2021:01:15 13:00:00")
                             .Jpeg());
        CDcimList list;
        list.SetVideoExtensions("MOV");
        list.SetSidecarExtensions("THM");
        list.CollectFolders(card, nullptr);
        list.NameFiles("%y%m%d_%H%M%S", "%o", "/p/", "/t/", "/v/", nullptr, 2, 1);
        ASSERT_EQ(list.GetCount(), 2);
        for (int i = 0; i < list.GetCount(); ++i)
            EXPECT_EQ(list.GetAt(i).dst_name, std::string(c.name) + (i == 0 ? ".MOV" : ".THM"))
                << list.GetAt(i).src_name;
    }
}

TEST(NameFiles, ReadsShootingInformationOfCameraFiles) {
    const fs::path fixture = fs::path(TAVIO_FIXTURES_DIR) / "cameras" / "Canon_PowerShot_A85.jpg";
    if (!fs::exists(fixture)) FAIL() << "camera fixtures absent: " << fixture;
    CDcimList list;
    list.CollectDropped({fixture.string()}, nullptr);
    list.NameFiles("%k_%l", "%o", "out/%k/", "th/", "", nullptr, 0, 1);
    ASSERT_EQ(list.GetCount(), 1);
    DcimFile file;
    file = list.GetAt(0);
    EXPECT_EQ(file.shot_time, ParseExifDateTime("2005:01:31 05:51:17"));
    EXPECT_EQ(file.orientation, 8);
    EXPECT_EQ(file.maker, "Canon");
    EXPECT_EQ(file.model, "Canon PowerShot A85");
    EXPECT_EQ(file.dst_name, "Canon_Canon PowerShot A85.JPG");
    EXPECT_EQ(file.dst_dir, "out/Canon/");
}

}  // namespace
}  // namespace tavio
