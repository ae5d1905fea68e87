#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <iostream>

#include "platform/drive_letters.h"
#include "platform/mountinfo.h"
#include "platform/removable_volumes.h"
#include "sources/card_list.h"
#include "sources/drive_capacity.h"
#include "sources/zuv_drive.h"
#include "support/sources_fake_system.h"

namespace tavio {
namespace {

namespace fs = std::filesystem;
using test::FakeSystem;
using Kind = FakeSystem::Kind;

FakeSystem::Volume Usb(const std::string& disk, unsigned minor, const std::string& label,
                       bool dcim = true) {
    return {Kind::kUsbRemovable, disk, disk + "1", 8, minor, label, dcim, false};
}

std::string CardList(bool whole_card = false) {
    std::string out = "junk";
    RefreshCardList(out, whole_card);
    return out;
}

TEST(MountInfo, DecodesOctalEscapesAndKeepsOthers) {
    const struct {
        const char* raw;
        const char* decoded;
    } cases[] = {
        {"/media/u/My\\040Card", "/media/u/My Card"},
        {"/a\\011b\\012c\\134d", "/a\tb\nc\\d"},
        {"/x\\9", "/x\\9"},                                // not octal
        {"/x\\04", "/x\\04"},                              // cut short at the end
        {"/\\303\\251t\\303\\251", "/\xc3\xa9t\xc3\xa9"},  // UTF-8 bytes escaped one by one
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UnescapeMountField(c.raw), c.decoded) << c.raw;
}

TEST(MountInfo, ParsesOptionalFieldsAndSkipsMalformedLines) {
    const auto entries = ParseMountInfo(
        "36 35 98:0 /mnt1 /mnt/My\\040Card rw,noatime master:1 shared:7 - ext3 /dev/root rw\n"
        "garbage line\n"
        "37 35 8:17 / /media/x rw - vfat /dev/sdb1 rw\n"
        "38 35 x:1 / /bad rw - vfat /dev/sdc1 rw\n"
        "39 35 8:33 / /no-dash rw shared:1 vfat /dev/sdc1 rw\n");
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].mount_id, 36);
    EXPECT_EQ(entries[0].major, 98u);
    EXPECT_EQ(entries[0].minor, 0u);
    EXPECT_EQ(entries[0].root, "/mnt1");
    EXPECT_EQ(entries[0].mount_point, "/mnt/My Card");
    EXPECT_EQ(entries[0].fs_type, "ext3");
    EXPECT_EQ(entries[0].source, "/dev/root");
    EXPECT_EQ(entries[1].mount_point, "/media/x");
    EXPECT_EQ(entries[1].minor, 17u);
}

TEST(Detection, ListsDcimFoldersOfRemovableDrivesInLetterOrder) {
    FakeSystem sys;
    const auto d = sys.Mount(Usb("sdb", 17, "CARD_D"));
    sys.Mount(Usb("sdc", 33, "STICK_E", /*dcim=*/false));
    const auto f = sys.Mount(Usb("sdd", 49, "CARD_F"));
    EXPECT_EQ(CardList(), d + "/DCIM/," + f + "/DCIM/");
    EXPECT_EQ(CardList(/*whole_card=*/true), d + "/," + f + "/");

    CZuvDrive drives;
    ASSERT_TRUE(drives.Enumerate());
    ASSERT_EQ(drives.GetCount(), 3);
    const struct {
        char letter;
        bool has_dcim;
    } expected[] = {{'D', true}, {'E', false}, {'F', true}};
    for (int i = 0; i < 3; ++i) {
        const DriveEntry& e = drives.GetAt(i);
        EXPECT_EQ(e.letter, expected[i].letter);
        EXPECT_TRUE(e.accessible);
        EXPECT_EQ(e.has_dcim, expected[i].has_dcim);
        EXPECT_EQ(e.drive_type, kDriveTypeRemovable);
    }
}

TEST(Detection, CardFollowedOnlyByRejectedDrivesHasNoTrailingComma) {
    FakeSystem sys;
    const auto d = sys.Mount(Usb("sdb", 17, "CARD"));
    sys.Mount(Usb("sdc", 33, "EMPTY", /*dcim=*/false));
    sys.Mount({Kind::kUsbRemovable, "sdd", "sdd1", 8, 49, "FILE_DCIM", false, true});
    EXPECT_EQ(CardList(), d + "/DCIM/");
}

TEST(Detection, OnlyRemovableMediaCount) {
    const struct {
        const char* name;
        FakeSystem::Volume volume;
        bool listed;
    } cases[] = {
        {"USB stick, whole-disk file system",
         {Kind::kUsbRemovable, "sdb", "", 8, 16, "S", true},
         true},
        {"built-in SD reader",
         {Kind::kSdBuiltIn, "mmcblk0", "mmcblk0p1", 179, 1, "SD", true},
         true},
        {"SDcombo reader", {Kind::kSdCombo, "mmcblk1", "mmcblk1p1", 179, 9, "SDC", true}, true},
        {"fixed disk", {Kind::kFixedDisk, "sdb", "sdb1", 8, 17, "FIX", true}, false},
        {"USB hard disk", {Kind::kUsbHardDisk, "sdc", "sdc1", 8, 33, "HDD", true}, false},
        {"soldered eMMC", {Kind::kEmmc, "mmcblk2", "mmcblk2p1", 179, 17, "EMMC", true}, false},
        {"optical drive", {Kind::kOptical, "sr0", "", 11, 0, "DVD", true}, false},
        {"file named DCIM", {Kind::kUsbRemovable, "sdd", "sdd1", 8, 49, "F", false, true}, false},
    };
    for (const auto& c : cases) {
        FakeSystem sys;
        const auto mp = sys.Mount(c.volume);
        EXPECT_EQ(CardList(), c.listed ? mp + "/DCIM/" : "") << c.name;
    }
}

TEST(Detection, VirtualFileSystemsAndRootNeverCount) {
    FakeSystem sys;
    sys.MountVirtual("tmpfs", "ram", true);
    sys.MountVirtual("nfs4", "net", true);
    CZuvDrive drives;
    drives.Enumerate();
    EXPECT_EQ(drives.GetCount(), 0);
    EXPECT_EQ(CardList(), "");
}

TEST(Detection, MountPointWithBlanksAndBindMountsCountOnce) {
    FakeSystem sys;
    const auto v = Usb("sdb", 17, "My Card");
    const auto mp = sys.Mount(v);
    sys.BindMount(v, "/", "bound again");
    sys.BindMount(v, "/DCIM", "sub folder");
    EXPECT_EQ(CardList(), mp + "/DCIM/");
}

TEST(Detection, UnreadableMountPointIsNotAccessible) {
    FakeSystem sys;
    const auto mp = sys.Mount(Usb("sdb", 17, "GONE"));
    fs::remove_all(mp);  // the folder vanished under the mount table
    CZuvDrive drives;
    drives.Enumerate();
    ASSERT_EQ(drives.GetCount(), 1);
    const DriveEntry& e = drives.GetAt(0);
    EXPECT_FALSE(e.accessible);
    EXPECT_FALSE(e.has_dcim);
    EXPECT_FALSE(IsVolumeAccessible('D'));
    EXPECT_EQ(CardList(), "");
}

TEST(Detection, CardPulledWithoutUnmountDropsOut) {
    FakeSystem sys;
    const auto stays = sys.Mount(Usb("sdb", 17, "STAYS"));
    const auto pulled = Usb("sdc", 33, "PULLED");
    const auto mp = sys.Mount(pulled);
    EXPECT_EQ(CardList(), stays + "/DCIM/," + mp + "/DCIM/");
    sys.Unplug(pulled);  // the mount table still names it
    EXPECT_EQ(CardList(), stays + "/DCIM/");
}

TEST(Detection, LettersStayWhileOtherVolumesComeAndGo) {
    FakeSystem sys;
    const auto a = sys.Mount(Usb("sdb", 17, "A"));
    const auto b = sys.Mount(Usb("sdc", 33, "B"));
    const auto c = sys.Mount(Usb("sdd", 49, "C"));
    EXPECT_EQ(DriveLetterOf(a + "/DCIM/"), 'D');
    EXPECT_EQ(DriveLetterOf(b), 'E');
    EXPECT_EQ(DriveLetterOf(c + "/DCIM/100CAMERA/x.jpg"), 'F');

    sys.Unmount(b);
    EXPECT_EQ(CardList(), a + "/DCIM/," + c + "/DCIM/");
    EXPECT_EQ(DriveLetterOf(a), 'D');
    EXPECT_EQ(DriveLetterOf(c), 'F');
    EXPECT_EQ(DriveLetterOf(b + "/DCIM/"), 'C');  // no longer a removable volume

    const auto n = sys.Mount(Usb("sde", 65, "NEW"));
    EXPECT_EQ(DriveLetterOf(n), 'E');  // the lowest free letter
    EXPECT_EQ(DriveLetterOf(c), 'F');
    EXPECT_TRUE(HasDcimFolder('e'));
    EXPECT_TRUE(IsVolumeAccessible('F'));
    EXPECT_FALSE(HasDcimFolder('G'));
    EXPECT_FALSE(IsVolumeAccessible('C'));
}

TEST(Detection, DriveLetterOfOtherPaths) {
    FakeSystem sys;
    const auto a = sys.Mount(Usb("sdb", 17, "CARD"));
    EXPECT_EQ(DriveLetterOf(""), 0);
    EXPECT_EQ(DriveLetterOf("DCIM/x.jpg"), 0);
    EXPECT_EQ(DriveLetterOf("/home/u/Pictures/"), 'C');
    EXPECT_EQ(DriveLetterOf("/"), 'C');
    EXPECT_EQ(DriveLetterOf(a + "X/DCIM/"), 'C');  // a sibling sharing the prefix
    EXPECT_EQ(DriveLetterOf(a + "/../elsewhere"), 'C');
    EXPECT_EQ(DriveLetterOf(a), 'D');
}

TEST(Detection, MoreVolumesThanLettersAreLeftOut) {
    FakeSystem sys;
    for (unsigned i = 0; i < 25; ++i)
        sys.Mount(Usb("sd" + std::string(1, static_cast<char>('b' + i)), 16 * (i + 1) + 1,
                      "V" + std::to_string(i)));
    CZuvDrive drives;
    drives.Enumerate();
    EXPECT_EQ(drives.GetCount(), 23);  // D..Z
    const DriveEntry& last = drives.GetAt(22);
    EXPECT_EQ(last.letter, 'Z');
}

TEST(NewCardTest, ComparesDriveLettersOfTheLists) {
    // Letters by first character, as for classic drive paths.
    auto first = [](const std::string& s) {
        char c = s[0];
        return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    };
    const struct {
        const char* old_list;
        const char* new_list;
        bool is_new;
        const char* stored;
    } cases[] = {
        {"", "E:\\DCIM\\", true, "E:\\DCIM\\"},
        {"E:\\DCIM\\", "e:\\dcim\\", false, "E:\\DCIM\\"},
        {"E:\\DCIM\\", "E:\\DCIM\\,F:\\DCIM\\", true, "E:\\DCIM\\,F:\\DCIM\\"},
        {"E:\\DCIM\\,F:\\DCIM\\", "F:\\DCIM\\", false, "F:\\DCIM\\"},
        {"E:\\DCIM\\", "E:\\", false, "E:\\"},
        {"E:\\DCIM\\", "", false, ""},
        {"E:\\DCIM\\,,", ",F:\\DCIM\\", true, ",F:\\DCIM\\"},
    };
    for (const auto& c : cases) {
        std::string last = c.old_list;
        EXPECT_EQ(IsNewCardPresent(c.new_list, last, first), c.is_new)
            << c.old_list << " -> " << c.new_list;
        EXPECT_EQ(last, c.stored);
    }
}

TEST(NewCardTest, SequenceOnTheFakeSystem) {
    FakeSystem sys;
    std::string last;  // empty when the window is created
    std::string carddir;
    const auto v = Usb("sdb", 17, "CARD");
    const auto mp = sys.Mount(v);

    RefreshCardList(carddir, false);
    EXPECT_TRUE(IsNewCardPresent(carddir, last)) << "a card present at start counts as new";
    RefreshCardList(carddir, false);
    EXPECT_FALSE(IsNewCardPresent(carddir, last)) << "the same card stays inserted";
    RefreshCardList(carddir, true);
    EXPECT_FALSE(IsNewCardPresent(carddir, last)) << "same letter, other folder";

    const auto second = sys.Mount(Usb("sdc", 33, "SECOND"));
    RefreshCardList(carddir, false);
    EXPECT_TRUE(IsNewCardPresent(carddir, last));

    sys.Unmount(second);
    RefreshCardList(carddir, false);
    EXPECT_FALSE(IsNewCardPresent(carddir, last)) << "a card removed is no new card";

    sys.Unmount(mp);
    RefreshCardList(carddir, false);
    EXPECT_EQ(carddir, "");
    EXPECT_FALSE(IsNewCardPresent(carddir, last));
    sys.Mount(v);
    RefreshCardList(carddir, false);
    EXPECT_TRUE(IsNewCardPresent(carddir, last)) << "reinserted after every card was out";
}

TEST(DriveCapacity, DecimalMegabytesThenGigabytesFrom950) {
    const struct {
        std::uint64_t bytes;
        const char* text;
    } cases[] = {
        {0, "0"},
        {512'000'000, "512"},
        {949'000'000, "949"},
        {949'499'999, "949"},
        {949'500'000, "1G"},  // rounds to 950 megabytes
        {950'000'000, "1G"},
        {7'900'000'000, "8G"},
        {64'000'000'000, "64G"},
        {1'499'000'000, "1G"},
        {1'500'000'000, "2G"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatCapacityBytes(c.bytes), c.text) << c.bytes;
}

TEST(DriveCapacity, QueriesTheVolumeOfTheLetter) {
    FakeSystem sys;
    const auto mp = sys.Mount(Usb("sdb", 17, "CARD"));
    std::uint64_t bytes = 0;
    ASSERT_TRUE(FileSystemTotalBytes(mp, bytes));
    std::string text;
    FormatDriveCapacity(3, text);
    EXPECT_EQ(text, FormatCapacityBytes(bytes));
    for (int index : {-1, 0, 1, 4, 25, 26}) {
        FormatDriveCapacity(index, text);
        EXPECT_EQ(text, "N/A") << index;
    }
    FormatDriveCapacity(2, text);  // C: the root file system
    EXPECT_NE(text, "N/A");
}

// The machine's own drives: enumeration works, never lists the root file system's disk, and
// answers far within the 1.5 s detection period.
TEST(DetectionOnThisMachine, ListsNoFixedDisk) {
    const auto start = std::chrono::steady_clock::now();
    CZuvDrive drives;
    ASSERT_TRUE(drives.Enumerate());
    std::string carddir;
    RefreshCardList(carddir, false);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_LT(elapsed, std::chrono::milliseconds(1500));

    unsigned root_major = 0, root_minor = 0;
    for (const auto& m : ReadMountInfo())
        if (m.mount_point == "/") root_major = m.major, root_minor = m.minor;
    for (int i = 0; i < drives.GetCount(); ++i) {
        const DriveEntry& e = drives.GetAt(i);
        EXPECT_NE(e.mount_point, "/");
        EXPECT_GE(e.letter, 'D');
        EXPECT_LE(e.letter, 'Z');
        for (const auto& m : ReadMountInfo()) {
            if (m.mount_point != e.mount_point) continue;
            EXPECT_TRUE(IsRemovableBlockDevice(m.major, m.minor, nullptr, nullptr));
            EXPECT_FALSE(m.major == root_major && m.minor == root_minor && root_major != 0);
        }
    }
    if (root_major != 0) {
        EXPECT_FALSE(IsRemovableBlockDevice(root_major, root_minor, nullptr, nullptr));
    }
    std::cout << "[ info ] " << drives.GetCount() << " removable volume(s) here, carddir \""
              << carddir << "\"\n";
}

}  // namespace
}  // namespace tavio
