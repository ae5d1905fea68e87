// tavio-cli killed in the middle of a deleting job, then run again: the rerun finishes the job,
// whatever the clash policy. And a copy whose check fails leaves nothing under its name that a
// rerun would take for the photo.

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <random>
#include <thread>

#include "cli_driver.h"
#include "history/import_history.h"
#include "platform/temporary_file.h"

namespace tavio::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

struct Policy {
    const char* name;
    std::map<std::string, std::string> settings;  // Tavio.ini: overwriting has no option
    std::vector<std::string> args;
    bool distinct_names;  // a policy that never copies a clashing file needs names that differ
    // Overwrite mode on clashing names: a replaced photo's original stays on the card, as
    // designed, and its copy is gone.
    bool replaces = false;
};

void PrintTo(const Policy& p, std::ostream* os) {
    *os << p.name;
}

// One card and the runs of one job on it. `full`: a second output folder, thumbnails, and shots
// (RAW+JPEG pairs, XMP and WAV sidecars, a RAW-named XMP, videos with their THM) on the card.
class RerunWorld {
public:
    explicit RerunWorld(const Policy& policy, bool full = false) : m_policy(policy), m_full(full) {
        // Enough files for groups of copies to close and delete while the job goes on.
        m_ok = MakeSampleCard(m_world.Path("card"), full ? 300 : 600, 2);
        m_dcim = m_world.Path("card/DCIM/100TAVIO");
        if (full) AddShots();
        for (const std::string& name : FilesBelow(m_dcim)) {
            m_originals[name] = ReadTextFile(m_dcim / name);
            m_names[m_originals[name]] = name;
        }
        m_world.WriteSettings(policy.settings);
    }
    bool ok() const { return m_ok; }

    std::vector<std::string> Args() const {
        std::vector<std::string> args = {
            "-autodetect",   "off", "-indir",          m_world.Folder("card/DCIM"),
            "-outdir",       Out(), "-deleteorg",      "on",
            "-rotatebyexif", "on",  "-makethumbnails", m_full ? "on" : "off"};
        if (m_full) {
            args[5] = Out() + "," + m_world.Folder("out2");
            args.insert(args.end(),
                        {"-thumbnailoutdir", m_world.Folder("thumbs"), "-accept", "JPG,CR2"});
        }
        if (m_policy.distinct_names) args.insert(args.end(), {"-outfile", "%y%m%d_%H%M%S_%o"});
        args.insert(args.end(), m_policy.args.begin(), m_policy.args.end());
        return args;
    }
    std::string Out() const { return m_world.Folder("out"); }

    // Starts the job and kills it (SIGKILL) after `delay`; false when it ended by itself first.
    bool RunAndKill(std::chrono::milliseconds delay) {
        SpawnedProcess job;
        EXPECT_TRUE(m_world.Start(job, Args()));
        if (const auto end = job.WaitFor(delay)) return false;
        job.Kill();
        const auto end = job.WaitFor(60s);
        EXPECT_TRUE(end.has_value());
        return true;
    }
    CliWorld::Result Run() const { return m_world.Run(Args()); }

    // Every photo is on the card or in each output folder, never twice in one. `finished`: the
    // card is empty (but for the originals of photos that overwrite mode replaced) and every
    // photo is in each output folder once.
    void ExpectNoneLostNoneTwice(bool finished) const {
        ExpectNoneLostNoneTwiceIn("out", finished);
        if (m_full) ExpectNoneLostNoneTwiceIn("out2", finished);
    }
    void ExpectNoneLostNoneTwiceIn(const std::string& folder, bool finished) const {
        SCOPED_TRACE(folder);
        std::map<std::string, int> in_output;      // by original
        std::map<std::string, std::string> names;  // by original: its copies' names
        int unknown = 0;                           // turned copies hold bytes of their own
        for (const std::string& name : FilesBelow(m_world.Path(folder))) {
            if (IsTavioTemporaryName(fs::path(name).filename().string())) continue;
            const auto original = m_names.find(ReadTextFile(m_world.Path(folder) / name));
            (original != m_names.end() ? in_output[original->second] : unknown) += 1;
            if (original != m_names.end()) names[original->second] += " " + name;
        }
        EXPECT_LE(unknown, 1) << "one photo is turned";
        for (const auto& [name, bytes] : m_originals) {
            SCOPED_TRACE(name);
            const bool on_card = fs::exists(m_dcim / name);
            if (on_card) {
                EXPECT_EQ(ReadTextFile(m_dcim / name), bytes);
            }
            // The turned photo: its copy holds its own bytes, or the original's when the job
            // died before the turn.
            const int copies = in_output[name] + (name == "IMG_0004.JPG" ? unknown : 0);
            EXPECT_LE(copies, 1) << "copied twice:" << names[name];
            EXPECT_TRUE(on_card || copies == 1) << "lost";
            if (finished && m_policy.replaces) {
                EXPECT_NE(on_card, copies == 1) << "left on the card beside its copy, or lost";
            } else if (finished) {
                EXPECT_FALSE(on_card) << "left on the card";
                EXPECT_EQ(copies, 1);
            }
        }
    }

    // Every file of the output folders is recorded, verified, with the content it holds.
    void ExpectEveryCopyRecorded() const {
        ImportHistory history;
        std::string error;
        ASSERT_TRUE(
            history.Open(m_world.Path("home/.local/share/zuv/Tavio/history.sqlite"), &error))
            << error;
        std::map<std::string, ContentHash> recorded;
        ASSERT_TRUE(history.ForEach(
            [&](const ImportRecord& r) {
                EXPECT_TRUE(r.verified) << r.source;
                for (const ImportTarget& t : r.targets)
                    recorded[t.path] = t.hash;
                return true;
            },
            &error, true))
            << error;
        for (const std::string folder : {"out", "out2"}) {
            if (folder == "out2" && !m_full) continue;
            for (const std::string& name : FilesBelow(m_world.Path(folder))) {
                const fs::path copy = m_world.Path(folder) / name;
                const auto found = recorded.find(copy.string());
                if (found == recorded.end()) {
                    ADD_FAILURE() << copy << " not recorded";
                    continue;
                }
                EXPECT_EQ(HashFile(copy), found->second) << copy;
            }
        }
    }

private:
    void AddShots() {
        char name[32];
        for (int k = 1; k <= 40; ++k) {
            const auto file = [&](const char* pattern) {
                std::snprintf(name, sizeof name, pattern, k);
                return m_dcim / name;
            };
            WriteTextFile(file("IMG_%04d.CR2"), PseudoRandomBytes(20000, 1000 + k));
            if (k % 3 == 1) WriteTextFile(file("IMG_%04d.XMP"), PseudoRandomBytes(2000, 2000 + k));
            if (k % 7 == 5) WriteTextFile(file("IMG_%04d.WAV"), PseudoRandomBytes(30000, 3000 + k));
        }
        WriteTextFile(m_dcim / "IMG_0010.CR2.xmp", PseudoRandomBytes(1500, 4000));
        WriteTextFile(m_dcim / "MVI_0001.THM", PseudoRandomBytes(3000, 4001));
        WriteTextFile(m_dcim / "MVI_0002.THM", PseudoRandomBytes(3000, 4002));
    }

    Policy m_policy;
    bool m_full = false;
    CliWorld m_world;
    bool m_ok = false;
    fs::path m_dcim;
    std::map<std::string, std::string> m_originals;  // name: content
    std::map<std::string, std::string> m_names;      // content: name
};

class RerunAfterKill : public ::testing::TestWithParam<Policy> {};

TEST_P(RerunAfterKill, EndsWithEachPhotoOnceEveryCopyRecordedAndTheCardEmpty) {
    // Seeded: a failure names its round and delay, and the same delays come again.
    unsigned seed = 20270103u;
    for (const char* c = GetParam().name; *c; ++c)
        seed = seed * 31u + static_cast<unsigned char>(*c);
    std::mt19937 random(seed);
    // Kills fall anywhere in a job as long as one that runs to its end here.
    std::chrono::milliseconds whole{};
    {
        RerunWorld world(GetParam());
        if (!world.ok()) GTEST_SKIP() << "sample-card tool not built";
        const auto begin = std::chrono::steady_clock::now();
        const CliWorld::Result r = world.Run();
        whole = std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now() - begin);
        ASSERT_EQ(r.code, 0) << r.out << r.err;
        world.ExpectNoneLostNoneTwice(true);
    }
    long longest = std::max<long>(whole.count(), 10);
    int killed = 0;
    for (int round = 0; round < 8 && killed < 3; ++round) {
        const std::chrono::milliseconds delay(
            std::uniform_int_distribution<long>(5, longest)(random));
        SCOPED_TRACE("round " + std::to_string(round) + ", killed after " +
                     std::to_string(delay.count()) + " ms");
        RerunWorld world(GetParam());
        ASSERT_TRUE(world.ok());
        if (world.RunAndKill(delay)) {
            ++killed;
        } else {
            longest = std::max<long>(delay.count() / 2, 10);  // the machine got faster
        }
        world.ExpectNoneLostNoneTwice(false);

        const CliWorld::Result rerun = world.Run();
        ASSERT_TRUE(rerun.finished);
        EXPECT_EQ(rerun.code, 0) << rerun.out << rerun.err;
        world.ExpectNoneLostNoneTwice(true);
        world.ExpectEveryCopyRecorded();
    }
    // A job may end before its kill; the others are met mid-way.
    EXPECT_GE(killed, 3);
}

// The same over a card of shots, into two output folders, with thumbnails, and in overwrite mode
// on clashing names too: each kill and rerun ends as one job would.
class ShotsRerunAfterKill : public ::testing::TestWithParam<Policy> {};

TEST_P(ShotsRerunAfterKill, EndsWithEachFileOnceInEachFolderEveryCopyRecorded) {
    unsigned seed = 20270105u;
    for (const char* c = GetParam().name; *c; ++c)
        seed = seed * 31u + static_cast<unsigned char>(*c);
    std::mt19937 random(seed);
    std::chrono::milliseconds whole{};
    {
        RerunWorld world(GetParam(), true);
        ASSERT_TRUE(world.ok()) << "sample-card tool not built";
        const auto begin = std::chrono::steady_clock::now();
        const CliWorld::Result r = world.Run();
        whole = std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now() - begin);
        ASSERT_EQ(r.code, GetParam().replaces ? 1 : 0) << r.out << r.err;
        world.ExpectNoneLostNoneTwice(true);
        world.ExpectEveryCopyRecorded();
    }
    long longest = std::max<long>(whole.count(), 10);
    int killed = 0;
    for (int round = 0; round < 10 && killed < 4; ++round) {
        const std::chrono::milliseconds delay(
            std::uniform_int_distribution<long>(5, longest)(random));
        SCOPED_TRACE("round " + std::to_string(round) + ", killed after " +
                     std::to_string(delay.count()) + " ms");
        RerunWorld world(GetParam(), true);
        ASSERT_TRUE(world.ok());
        if (world.RunAndKill(delay)) {
            ++killed;
        } else {
            longest = std::max<long>(delay.count() / 2, 10);
        }
        world.ExpectNoneLostNoneTwice(false);
        const CliWorld::Result rerun = world.Run();
        ASSERT_TRUE(rerun.finished);
        EXPECT_EQ(rerun.code, GetParam().replaces ? 1 : 0) << rerun.out << rerun.err;
        world.ExpectNoneLostNoneTwice(true);
        world.ExpectEveryCopyRecorded();
    }
    std::cout << "[ KILLS    ] " << GetParam().name << ": " << killed
              << " kills, each rerun checked\n";
    EXPECT_GE(killed, 3);
}

// Every clash policy a job can run under; the card of shots adds overwrite mode on clashing names.
std::vector<Policy> ClashPolicies() {
    return {
        Policy{"Serial", {}, {"-ow_addsn", "-smartcopy", "off"}, false},
        Policy{"SerialSmart", {}, {"-ow_addsn", "-smartcopy", "on"}, false},
        Policy{"SerialAlways", {}, {"-ow_addsn", "-addsn", "on", "-smartcopy", "off"}, false},
        Policy{"SerialSkippingImported",
               {},
               {"-ow_addsn", "-smartcopy", "off", "-skipimported", "on"},
               false},
        Policy{"DoNotCopy", {}, {"-ow_nocopy"}, true},
        Policy{"Overwrite",
               {{"b_add_serial", "0"}, {"b_nocopy", "0"}, {"b_overwrite", "1"}},
               {},
               true},
    };
}

std::vector<Policy> ClashPoliciesWithClashingOverwrites() {
    std::vector<Policy> policies = ClashPolicies();
    policies.push_back(Policy{"OverwriteClashing",
                              {{"b_add_serial", "0"}, {"b_nocopy", "0"}, {"b_overwrite", "1"}},
                              {},
                              false,
                              true});
    return policies;
}

std::string PolicyName(const ::testing::TestParamInfo<Policy>& info) {
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(EachClashPolicy, ShotsRerunAfterKill,
                         ::testing::ValuesIn(ClashPoliciesWithClashingOverwrites()), PolicyName);

INSTANTIATE_TEST_SUITE_P(EachClashPolicy, RerunAfterKill, ::testing::ValuesIn(ClashPolicies()),
                         PolicyName);

// A copy that differs from its photo when read back (here a disk turns one of its bytes as it is
// synced; a photo rewritten on the card while it was copied does the same): the original stays,
// and the copy is removed, so that the rerun does not take it for the photo and copies it again.
TEST(CheckFailed, TheCopyIsRemovedAndTheRerunImportsThePhoto) {
    CliWorld world;
    if (!MakeSampleCard(world.Path("card"))) GTEST_SKIP() << "sample-card tool not built";
    const fs::path dcim = world.Path("card/DCIM/100TAVIO");
    const std::string photo = ReadTextFile(dcim / "IMG_0001.JPG");
    const fs::path copy = world.Path("out/230214_123456.JPG");
    const std::vector<std::string> args = {
        "-autodetect", "off", "-indir",   world.Folder("card/DCIM"), "-outdir", world.Folder("out"),
        "-deleteorg",  "on",  "-ow_addsn"};
    const SpawnOptions options =
        world.Options("flipped", {{"LD_PRELOAD", SYNC_FLIP_LIBRARY},
                                  {"SYNC_FLIP_NAME", "/230214_123456.JPG"},
                                  {"ASAN_OPTIONS", "verify_asan_link_order=0"}});
    const auto exit = RunToEnd(TAVIO_CLI, args, options, 60s);
    const std::string err = ReadTextFile(options.error_path);
    ASSERT_TRUE(exit && exit->exited) << err;
    EXPECT_EQ(exit->code, 1) << err;
    EXPECT_NE(err.find("copy not verified"), std::string::npos) << err;
    EXPECT_FALSE(fs::exists(copy)) << "the copy that failed its check stayed";
    EXPECT_EQ(FilesBelow(dcim), std::vector<std::string>{"IMG_0001.JPG"});

    const CliWorld::Result rerun = world.Run(args);
    EXPECT_EQ(rerun.code, 0) << rerun.out << rerun.err;
    EXPECT_TRUE(FilesBelow(dcim).empty());
    EXPECT_EQ(ReadTextFile(copy), photo);
}

}  // namespace
}  // namespace tavio::test
