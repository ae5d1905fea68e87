#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>

#include "app/settings.h"
#include "engine/clash.h"
#include "engine/name_lookup.h"
#include "engine/same_content.h"
#include "engine/shot_clash.h"
#include "support/files.h"
#include "support/temp_folder.h"

namespace tavio {
namespace {

namespace fs = std::filesystem;
using test::TempFolder;
using test::WriteTextFile;

enum class Target { kAbsent, kSame, kDifferent, kFolder };
enum class Mode { kSerial, kNoCopy, kOverwrite };

struct Row {
    const char* name;
    Mode mode;
    bool always_sn;
    bool smart;
    Target target;
    ClashDecision decision;
    const char* final_name;  // the target's name after the decision
    unsigned serial_count;
};

ClashSettings SettingsFor(const Row& row) {
    ClashSettings settings;
    settings.mode = row.mode == Mode::kSerial   ? ClashMode::kSerial
                    : row.mode == Mode::kNoCopy ? ClashMode::kDoNotCopy
                                                : ClashMode::kOverwrite;
    settings.m_ALWAYSSN = row.always_sn;
    settings.m_SMARTREPLACE = row.smart;
    return settings;
}

constexpr auto kCopy = ClashDecision::kCopy;
constexpr auto kSkip = ClashDecision::kSkip;
constexpr Row kRows[] = {
    // serial mode, serial number 1 even without a clash
    {"SerialAlwaysAbsent", Mode::kSerial, true, false, Target::kAbsent, kCopy, "p_01.JPG", 1},
    {"SerialAlwaysSmartAbsent", Mode::kSerial, true, true, Target::kAbsent, kCopy, "p_01.JPG", 1},
    {"SerialAlwaysSame", Mode::kSerial, true, true, Target::kSame, kCopy, "p_01.JPG", 1},
    {"SerialAlwaysDifferent", Mode::kSerial, true, false, Target::kDifferent, kCopy, "p_01.JPG", 1},
    // serial mode with smart copy
    {"SerialSmartAbsent", Mode::kSerial, false, true, Target::kAbsent, kCopy, "p.JPG", 0},
    {"SerialSmartSame", Mode::kSerial, false, true, Target::kSame, kSkip, "p.JPG", 0},
    {"SerialSmartDifferent", Mode::kSerial, false, true, Target::kDifferent, kCopy, "p_01.JPG", 1},
    {"SerialSmartFolder", Mode::kSerial, false, true, Target::kFolder, kCopy, "p_01.JPG", 1},
    // serial mode without smart copy
    {"SerialAbsent", Mode::kSerial, false, false, Target::kAbsent, kCopy, "p.JPG", 0},
    {"SerialSame", Mode::kSerial, false, false, Target::kSame, kCopy, "p_01.JPG", 1},
    {"SerialDifferent", Mode::kSerial, false, false, Target::kDifferent, kCopy, "p_01.JPG", 1},
    // do not copy: smart copy changes nothing
    {"NoCopyAbsent", Mode::kNoCopy, false, true, Target::kAbsent, kCopy, "p.JPG", 0},
    {"NoCopySame", Mode::kNoCopy, true, true, Target::kSame, kSkip, "p.JPG", 0},
    {"NoCopyDifferent", Mode::kNoCopy, false, true, Target::kDifferent, kSkip, "p.JPG", 0},
    {"NoCopyFolder", Mode::kNoCopy, false, false, Target::kFolder, kSkip, "p.JPG", 0},
    // overwrite
    {"OverwriteSmartAbsent", Mode::kOverwrite, false, true, Target::kAbsent, kCopy, "p.JPG", 0},
    {"OverwriteSmartSame", Mode::kOverwrite, true, true, Target::kSame, kSkip, "p.JPG", 0},
    {"OverwriteSmartDifferent", Mode::kOverwrite, false, true, Target::kDifferent, kCopy, "p.JPG",
     0},
    {"OverwriteSame", Mode::kOverwrite, false, false, Target::kSame, kCopy, "p.JPG", 0},
    {"OverwriteDifferent", Mode::kOverwrite, true, false, Target::kDifferent, kCopy, "p.JPG", 0},
};

class ClashTable : public ::testing::TestWithParam<Row> {};

TEST_P(ClashTable, DecidesAsTheTableSays) {
    const Row& row = GetParam();
    TempFolder dir;
    const std::string source = dir / "card/p.JPG";
    WriteTextFile(source, "source bytes");
    switch (row.target) {
        case Target::kAbsent:
            fs::create_directories(dir / "out");
            break;
        case Target::kSame:
            WriteTextFile(dir / "out/p.JPG", "source bytes");
            break;
        case Target::kDifferent:
            WriteTextFile(dir / "out/p.JPG", "other bytes!");  // same size, other bytes
            break;
        case Target::kFolder:
            fs::create_directories(dir / "out/p.JPG");
            break;
    }
    const ClashOutcome outcome = ResolveNameClash(source, dir / "out/p.JPG", dir / "thumbs/p.JPG",
                                                  SettingsFor(row), DiskNames());
    EXPECT_EQ(outcome.decision, row.decision);
    EXPECT_EQ(outcome.target, dir / (std::string("out/") + row.final_name));
    // Only a copy to a name nothing answers to may refuse to replace what appears there.
    EXPECT_EQ(outcome.target_free, row.decision == kCopy && !fs::exists(outcome.target));
    EXPECT_EQ(outcome.target_numbered, row.serial_count == 1);
    // No thumbnail exists: it gets a number only with serial number 1 always.
    const bool thumb_numbered = row.mode == Mode::kSerial && row.always_sn;
    EXPECT_EQ(outcome.thumb, dir / (thumb_numbered ? "thumbs/p_01.JPG" : "thumbs/p.JPG"));
    EXPECT_EQ(outcome.thumb_numbered, thumb_numbered);
    EXPECT_TRUE(outcome.thumb_allowed);
}

INSTANTIATE_TEST_SUITE_P(Rows, ClashTable, ::testing::ValuesIn(kRows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ResolveNameClash, AFileImportedUnderANumberedNameIsSkippedWithSmartCopy) {
    TempFolder dir;
    WriteTextFile(dir / "card/p.JPG", "source bytes");
    WriteTextFile(dir / "out/p_01.JPG", "earlier file");
    WriteTextFile(dir / "out/p_02.JPG", "source bytes");
    ClashSettings settings;
    settings.mode = ClashMode::kSerial;
    settings.m_SMARTREPLACE = true;
    for (bool plain_exists : {false, true}) {
        SCOPED_TRACE(plain_exists);
        settings.m_ALWAYSSN = !plain_exists;
        if (plain_exists) WriteTextFile(dir / "out/p.JPG", "different...");
        const ClashOutcome outcome =
            ResolveNameClash(dir / "card/p.JPG", dir / "out/p.JPG", "", settings, DiskNames());
        EXPECT_EQ(outcome.decision, ClashDecision::kSkip);
        EXPECT_EQ(outcome.target, dir / "out/p.JPG");
        EXPECT_FALSE(outcome.target_numbered);
        EXPECT_EQ(outcome.thumb, "");
        EXPECT_FALSE(outcome.thumb_numbered);
    }
}

TEST(ResolveNameClash, ThumbnailGetsANumberOrIsRefusedWhenNoneIsFree) {
    TempFolder dir;
    WriteTextFile(dir / "card/p.JPG", "source");
    fs::create_directories(dir / "out");
    WriteTextFile(dir / "th/p.JPG", "thumb of another picture");
    ClashSettings settings;
    settings.mode = ClashMode::kSerial;
    settings.m_serialColumn = 1;

    ClashOutcome outcome = ResolveNameClash(dir / "card/p.JPG", dir / "out/p.JPG", dir / "th/p.JPG",
                                            settings, DiskNames());
    EXPECT_EQ(outcome.decision, ClashDecision::kCopy);
    EXPECT_TRUE(outcome.thumb_allowed);
    EXPECT_EQ(outcome.target, dir / "out/p.JPG");
    EXPECT_EQ(outcome.thumb, dir / "th/p_1.JPG");
    EXPECT_TRUE(outcome.thumb_numbered);

    for (int k = 1; k <= 9; ++k)
        WriteTextFile(dir / ("th/p_" + std::to_string(k) + ".JPG"), "t");
    outcome = ResolveNameClash(dir / "card/p.JPG", dir / "out/p.JPG", dir / "th/p.JPG", settings,
                               DiskNames());
    EXPECT_EQ(outcome.decision, ClashDecision::kCopy);
    EXPECT_FALSE(outcome.thumb_allowed);
    EXPECT_EQ(outcome.thumb, dir / "th/p.JPG");
    EXPECT_FALSE(outcome.thumb_numbered);
}

TEST(ResolveNameClash, IdenticalTargetWithSmartCopyGivesTheThumbnailNoNumber) {
    TempFolder dir;
    WriteTextFile(dir / "card/p.JPG", "source");
    WriteTextFile(dir / "out/p.JPG", "source");
    WriteTextFile(dir / "th/p.JPG", "thumb");
    ClashSettings settings;
    settings.mode = ClashMode::kSerial;
    settings.m_SMARTREPLACE = true;
    const ClashOutcome outcome = ResolveNameClash(dir / "card/p.JPG", dir / "out/p.JPG",
                                                  dir / "th/p.JPG", settings, DiskNames());
    EXPECT_EQ(outcome.decision, ClashDecision::kSkip);
    EXPECT_EQ(outcome.thumb, dir / "th/p.JPG");
    EXPECT_FALSE(outcome.thumb_numbered);
}

// The names a caller found taken, none of them on the disk (as a plan sees its earlier rows).
class TakenNames : public NameLookup {
public:
    explicit TakenNames(std::map<std::string, std::string> taken) : m_taken(std::move(taken)) {}
    bool Exists(const std::string& path) const override { return m_taken.contains(path); }
    bool SameContent(const std::string& source, const std::string& path) const override {
        const auto found = m_taken.find(path);
        return found != m_taken.end() && found->second == source;
    }

private:
    std::map<std::string, std::string> m_taken;  // name: the source whose bytes it holds
};

TEST(ResolveNameClash, DecidesFromWhatTheCallerFoundNotFromTheDisk) {
    const TakenNames names({{"/out/p.JPG", "/card/other.JPG"},
                            {"/out/p_01.JPG", "/card/other.JPG"},
                            {"/out/q.JPG", "/card/q.JPG"}});
    struct Row {
        const char* name;
        ClashMode mode;
        bool smart;
        const char* source;
        const char* target;
        ClashDecision decision;
        const char* resolved;
    };
    const Row rows[] = {
        {"SerialTakesTheFirstFreeNumber", ClashMode::kSerial, false, "/card/p.JPG", "/out/p.JPG",
         ClashDecision::kCopy, "/out/p_02.JPG"},
        {"SmartSkipsTheSameBytes", ClashMode::kSerial, true, "/card/q.JPG", "/out/q.JPG",
         ClashDecision::kSkip, "/out/q.JPG"},
        {"DoNotCopySkipsATakenName", ClashMode::kDoNotCopy, false, "/card/p.JPG", "/out/p.JPG",
         ClashDecision::kSkip, "/out/p.JPG"},
        {"AFreeNameIsFree", ClashMode::kDoNotCopy, false, "/card/r.JPG", "/out/r.JPG",
         ClashDecision::kCopy, "/out/r.JPG"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ClashSettings settings;
        settings.mode = row.mode;
        settings.m_SMARTREPLACE = row.smart;
        const ClashOutcome outcome = ResolveNameClash(row.source, row.target, "", settings, names);
        EXPECT_EQ(outcome.decision, row.decision);
        EXPECT_EQ(outcome.target, row.resolved);
    }
}

// A shot of four files: its photos, an XMP named after the RAW's whole name, a voice memo.
TEST(ResolveShotClash, EveryMemberOfAShotKeepsOneName) {
    const std::vector<ShotMemberNames> shot = {
        {"/card/A.JPG", "/out/s.JPG", "/th/s.JPG", false},
        {"/card/A.CR2", "/out/s.CR2", "", false},
        {"/card/A.CR2.xmp", "/out/s.CR2.xmp", "", true},
        {"/card/A.WAV", "/out/s.WAV", "", false},
    };
    struct Row {
        const char* name;
        ClashMode mode;
        bool smart;
        bool always_sn;
        int digits;
        std::map<std::string, std::string> taken;  // name: the source whose bytes it holds
        const char* expected;  // per member: c(opy) or s(kip), then the name it takes
    };
    const std::string other = "/card/other";
    const Row rows[] = {
        {"SerialNothingTaken",
         ClashMode::kSerial,
         false,
         false,
         2,
         {},
         "c s.JPG, c s.CR2, c s.CR2.xmp, c s.WAV"},
        {"SerialOneTakenNumbersAll",
         ClashMode::kSerial,
         false,
         false,
         2,
         {{"/out/s.JPG", other}},
         "c s_01.JPG, c s_01.CR2, c s_01.CR2.xmp, c s_01.WAV"},
        {"SerialTheFirstNumberFreeForAll",
         ClashMode::kSerial,
         false,
         false,
         2,
         {{"/out/s.WAV", other}, {"/out/s_01.CR2.xmp", other}},
         "c s_02.JPG, c s_02.CR2, c s_02.CR2.xmp, c s_02.WAV"},
        {"SerialAlwaysNumbers",
         ClashMode::kSerial,
         false,
         true,
         2,
         {},
         "c s_01.JPG, c s_01.CR2, c s_01.CR2.xmp, c s_01.WAV"},
        {"SerialNoNumberFreeSkipsTheShot",
         ClashMode::kSerial,
         false,
         false,
         1,
         {{"/out/s.JPG", other},
          {"/out/s_1.CR2", other},
          {"/out/s_2.CR2", other},
          {"/out/s_3.CR2", other},
          {"/out/s_4.CR2", other},
          {"/out/s_5.CR2", other},
          {"/out/s_6.CR2", other},
          {"/out/s_7.CR2", other},
          {"/out/s_8.CR2", other},
          {"/out/s_9.CR2", other}},
         "s s.JPG, s s.CR2, s s.CR2.xmp, s s.WAV"},
        {"SmartSkipsWhatIsThereAndAddsTheRest",
         ClashMode::kSerial,
         true,
         false,
         2,
         {{"/out/s.JPG", "/card/A.JPG"}, {"/out/s.CR2", "/card/A.CR2"}},
         "s s.JPG, s s.CR2, c s.CR2.xmp, c s.WAV"},
        {"SmartNumbersAllWhenOneDiffers",
         ClashMode::kSerial,
         true,
         false,
         2,
         {{"/out/s.JPG", "/card/A.JPG"}, {"/out/s.CR2", other}},
         "c s_01.JPG, c s_01.CR2, c s_01.CR2.xmp, c s_01.WAV"},
        {"DoNotCopyOneTakenSkipsAll",
         ClashMode::kDoNotCopy,
         false,
         false,
         2,
         {{"/out/s.WAV", other}},
         "s s.JPG, s s.CR2, s s.CR2.xmp, s s.WAV"},
        {"DoNotCopyNothingTaken",
         ClashMode::kDoNotCopy,
         true,
         false,
         2,
         {},
         "c s.JPG, c s.CR2, c s.CR2.xmp, c s.WAV"},
        {"OverwriteEachAlone",
         ClashMode::kOverwrite,
         true,
         false,
         2,
         {{"/out/s.JPG", "/card/A.JPG"}, {"/out/s.CR2", other}},
         "s s.JPG, c s.CR2, c s.CR2.xmp, c s.WAV"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ClashSettings settings;
        settings.mode = row.mode;
        settings.m_SMARTREPLACE = row.smart;
        settings.m_ALWAYSSN = row.always_sn;
        settings.m_serialColumn = row.digits;
        const std::vector<ClashOutcome> outcomes =
            ResolveShotClash(shot, settings, TakenNames(row.taken));
        std::string text;
        unsigned free = 0;
        for (const ClashOutcome& o : outcomes) {
            if (!text.empty()) text += ", ";
            text += o.decision == ClashDecision::kCopy ? "c " : "s ";
            text += o.target.substr(o.target.rfind('/') + 1);
            free += o.target_free;
            // A copy never goes to a name found taken.
            if (o.decision == ClashDecision::kCopy && row.mode != ClashMode::kOverwrite) {
                EXPECT_TRUE(o.target_free && !row.taken.contains(o.target)) << o.target;
            }
        }
        EXPECT_EQ(text, row.expected);
        if (row.mode != ClashMode::kOverwrite) {
            EXPECT_EQ(free, static_cast<unsigned>(std::count(text.begin(), text.end(), 'c')));
        }
    }
}

TEST(ClashSettings, DefaultsAreThoseOfTheSettingsFile) {
    const ClashSettings defaults;
    const ClashSettings loaded =
        ClashSettingsOf(LoadSettingsFromText("", DefaultJobSettings(MachineFolders{})));
    EXPECT_EQ(defaults.mode, loaded.mode);
    EXPECT_EQ(defaults.m_SMARTREPLACE, loaded.m_SMARTREPLACE);
    EXPECT_EQ(defaults.m_ALWAYSSN, loaded.m_ALWAYSSN);
    EXPECT_EQ(defaults.m_serialChar, loaded.m_serialChar);
    EXPECT_EQ(defaults.m_serialColumn, loaded.m_serialColumn);
}

TEST(MakeSerialName, NumbersUpToExhaustionWithOneDigit) {
    TempFolder dir;
    WriteTextFile(dir / "p.JPG", "x");
    for (int k = 1; k <= 9; ++k) {
        std::string path = dir / "p.JPG";
        ASSERT_TRUE(MakeSerialName(path, "_", 1, false, path, DiskNames()));
        EXPECT_EQ(path, dir / ("p_" + std::to_string(k) + ".JPG"));
        WriteTextFile(path, "y");
    }
    std::string path = dir / "p.JPG";
    EXPECT_FALSE(MakeSerialName(path, "_", 1, false, path, DiskNames()));
    EXPECT_EQ(path, dir / "p.JPG");
}

TEST(MakeSerialName, FormatsDigitsAndSeparator) {
    struct Row {
        const char* name;
        const char* separator;
        int digits;
        const char* expected;
    };
    const Row rows[] = {
        {"230214_123459.JPG", "_", 2, "230214_123459_01.JPG"},
        {"name.JPG", "-", 3, "name-001.JPG"},
        {"name.JPG", "_", 0, "name_1.JPG"},
        {"name.JPG", "_", -4, "name_1.JPG"},
        {"name.JPG", "_", 12, "name_000000001.JPG"},
        {"name.tar.gz", "", 2, "name.tar01.gz"},
    };
    TempFolder dir;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::string path = dir / row.name;
        EXPECT_TRUE(MakeSerialName(path, row.separator, row.digits, false, path, DiskNames()));
        EXPECT_EQ(path, dir / row.expected);
    }
}

TEST(MakeSerialName, NeedsADotInTheFileName) {
    TempFolder dir;
    for (const std::string& name : {std::string("README"), std::string("a.b/README")}) {
        std::string path = dir / name;
        EXPECT_FALSE(MakeSerialName(path, "_", 2, false, path, DiskNames()));
        EXPECT_EQ(path, dir / name);
    }
}

TEST(MakeSerialName, SmartSearchStopsAtACandidateWithTheComparedBytes) {
    TempFolder dir;
    WriteTextFile(dir / "src", "abc");
    WriteTextFile(dir / "p_01.JPG", "xyz");
    WriteTextFile(dir / "p_02.JPG", "abc");
    std::string path = dir / "p.JPG";
    EXPECT_FALSE(MakeSerialName(path, "_", 2, true, dir / "src", DiskNames()));
    EXPECT_EQ(path, dir / "p.JPG");
    EXPECT_TRUE(MakeSerialName(path, "_", 2, false, dir / "src", DiskNames()));
    EXPECT_EQ(path, dir / "p_03.JPG");
}

TEST(IsSameContent, ComparesSizesAndEveryByte) {
    TempFolder dir;
    const std::string big = test::PseudoRandomBytes(700 * 1024, 3);
    std::string big_changed = big;
    big_changed[big.size() - 2] ^= 1;
    WriteTextFile(dir / "big", big);
    WriteTextFile(dir / "big_copy", big);
    WriteTextFile(dir / "big_changed", big_changed);
    WriteTextFile(dir / "big_short", big.substr(0, big.size() - 1));
    WriteTextFile(dir / "empty1", "");
    WriteTextFile(dir / "empty2", "");
    fs::create_directories(dir / "folder");

    EXPECT_TRUE(IsSameContent(dir / "big", dir / "big_copy"));
    EXPECT_TRUE(IsSameContent(dir / "empty1", dir / "empty2"));
    EXPECT_FALSE(IsSameContent(dir / "big", dir / "big_changed"));
    EXPECT_FALSE(IsSameContent(dir / "big", dir / "big_short"));
    EXPECT_FALSE(IsSameContent(dir / "big", dir / "missing"));
    EXPECT_FALSE(IsSameContent(dir / "missing", dir / "missing"));
    EXPECT_FALSE(IsSameContent(dir / "folder", dir / "folder"));
    EXPECT_EQ(FileSizeOf(dir / "big"), static_cast<std::int64_t>(big.size()));
    EXPECT_EQ(FileSizeOf(dir / "empty1"), 0);
    EXPECT_EQ(FileSizeOf(dir / "missing"), -1);
}

}  // namespace
}  // namespace tavio
