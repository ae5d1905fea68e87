// The copy job deletes an original only once every copy of it is on disk and read back whole,
// and counts only the originals that are really gone.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>

#include <sys/stat.h>

#include "app/settings.h"
#include "engine/copy_job.h"
#include "history/content_hash.h"
#include "history/import_history.h"
#include "support/files.h"
#include "support/read_only_folder.h"
#include "support/sample_card_job.h"

namespace tavio {
namespace {

namespace fs = std::filesystem;

bool StartsWith(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

class JobDeletion : public test::SampleCardJob {
protected:
    void SetUp() override {
        SampleCardJob::SetUp();
        m_settings.b_deleteok = 1;
    }
};

TEST_F(JobDeletion, AnOriginalStaysUnlessEveryCopyAndItsFolderEntryAreFlushed) {
    struct Case {
        const char* name;
        bool mirror;                                   // a second output folder
        std::function<bool(const std::string&)> fail;  // the syncs that fail
        std::uintmax_t deleted;
    } cases[] = {
        {"every sync succeeds", true, [](const std::string&) { return false; }, 7},
        {"the copies' data", false, [](const std::string& p) { return fs::is_regular_file(p); }, 0},
        {"the copies' folder entries", false,
         [](const std::string& p) { return fs::is_directory(p); }, 0},
        {"the second output's copies only", true,
         [&](const std::string& p) { return StartsWith(p, m_temp / "mirror"); },
         1},  // the video, whose only copy is in its own folder
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreshCard();
        m_settings.outdir = m_temp.Folder("out") + (c.mirror ? "," + m_temp.Folder("mirror") : "");
        m_disk.sync_fault = [&](const std::string& path) { return c.fail(path) ? EIO : 0; };

        const JobOutcome outcome = Run();
        EXPECT_EQ(outcome.counters.copied_count, 7u);
        EXPECT_EQ(outcome.counters.deleted_count, c.deleted);
        EXPECT_EQ(test::FilesBelow(Dcim()).size(), 7 - c.deleted);
        EXPECT_EQ(test::FilesBelow(m_temp / "out").size(), 7u);
    }
}

// Why a copy could not be made durable, as the user can act on it: a copy deleted (or its folder
// moved) before its group's sync is named as gone, a failing disk by its error.
TEST_F(JobDeletion, ACopyThatCannotBeFlushedNamesThePhotoAndTheRealReason) {
    struct Case {
        const char* name;
        bool remove;     // the first photo's copy is deleted before its sync
        int sync_error;  // else its sync fails so
        const char* reason;
    } cases[] = {
        {"the copy deleted", true, 0, "is no longer there (No such file or directory)"},
        {"the disk failing", false, EIO, "could not be flushed to disk: Input/output error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreshCard();
        const std::string copy = Out("230214_123456.JPG");
        m_recorder.on_file = [&](const FileProgress& p) {
            if (c.remove && p.index == 3) fs::remove(copy);
        };
        m_disk.sync_fault = [&](const std::string& path) {
            return path == copy ? c.sync_error : 0;
        };
        const JobOutcome outcome = Run();
        m_disk.sync_fault = nullptr;
        EXPECT_EQ(outcome.counters.deleted_count, 6u);
        EXPECT_EQ(test::FilesBelow(Dcim()), std::vector<std::string>{"IMG_0001.JPG"});
        ASSERT_EQ(outcome.failures.size(), 1u);
        EXPECT_EQ(outcome.failures[0].step, FailureStep::kDeletion);
        EXPECT_EQ(outcome.failures[0].source, (Dcim() / "IMG_0001.JPG").string());
        EXPECT_EQ(outcome.failures[0].path, copy);
        EXPECT_NE(outcome.failures[0].reason.find(c.reason), std::string::npos)
            << outcome.failures[0].reason;
    }
}

TEST_F(JobDeletion, AnOriginalThatCannotBeDeletedIsNotCounted) {
    // The third photo's original goes away (a card pulled, another program) between its copy and
    // its deletion.
    m_disk.sync_fault = [&](const std::string& path) {
        if (fs::path(path).filename() == "230214_123503_01.JPG")
            fs::remove(Dcim() / "IMG_0003.JPG");
        return 0;
    };
    const JobOutcome outcome = Run();
    EXPECT_EQ(outcome.counters.copied_count, 7u);
    EXPECT_EQ(outcome.counters.deleted_count, 6u);
    EXPECT_TRUE(fs::is_empty(Dcim()));
    EXPECT_NE(outcome.summary.find("元ファイル削除6個"), std::string::npos);
}

// A disk on which unlinking the files that `refuse` names fails with EIO.
struct UnlinkRefusingDisk : test::FaultyDisk {
    std::function<bool(const std::string&)> refuse;
    bool Delete(const std::string& path) override {
        if (refuse && refuse(path)) {
            errno = EIO;
            return false;
        }
        return FaultyDisk::Delete(path);
    }
};

TEST_F(JobDeletion, AnOriginalWhoseUnlinkFailsAfterItsChecksIsNotCountedAndIsReported) {
    // Two folders on the card; unlinking the first one's originals fails although they are there
    // and writable themselves, so that every check before passes: the disk refuses, or the
    // folder is read-only.
    struct Case {
        const char* name;
        bool read_only_folder;
        std::vector<int> errors;  // what the failures may carry
    };
    const Case cases[] = {
        {"the disk refuses", false, {EIO}},
        {"the folder is read-only", true, {EACCES, EPERM}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreshCard();
        const fs::path second = Dcim().parent_path() / "101TAVIO";
        fs::create_directories(second);
        for (const char* name : {"IMG_0005.JPG", "IMG_0006.JPG", "MVI_0001.MOV"})
            fs::rename(Dcim() / name, second / name);
        UnlinkRefusingDisk disk;
        if (!c.read_only_folder) {
            disk.refuse = [&](const std::string& path) {
                return fs::path(path).parent_path() == Dcim();
            };
        }
        m_context.disk = &disk;
        std::optional<test::ReadOnlyFolder> read_only;
        if (c.read_only_folder) {
            read_only.emplace(Dcim());
            if (!read_only->Held()) {
                std::cout << "[ SKIPPED  ] the card's folder cannot be made read-only here\n";
                continue;
            }
        }

        const JobOutcome outcome = Run();
        read_only.reset();
        m_context.disk = &m_disk;
        EXPECT_EQ(outcome.counters.copied_count, 7u);
        EXPECT_EQ(outcome.counters.deleted_count, 3u);
        EXPECT_NE(outcome.summary.find("元ファイル削除3個"), std::string::npos) << outcome.summary;
        EXPECT_TRUE(fs::is_empty(second));
        const std::vector<std::string> kept = {"IMG_0001.JPG", "IMG_0002.JPG", "IMG_0003.JPG",
                                               "IMG_0004.JPG"};
        EXPECT_EQ(test::FilesBelow(Dcim()), kept);
        std::vector<std::string> reported;
        for (const JobFailure& f : outcome.failures) {
            EXPECT_EQ(f.step, FailureStep::kDeletion) << f.path << ": " << f.reason;
            EXPECT_NE(std::find(c.errors.begin(), c.errors.end(), f.error), c.errors.end())
                << f.path << ": " << f.reason;
            reported.push_back(fs::path(f.source).filename().string());
        }
        EXPECT_EQ(reported, kept);
        // Beyond the designed error count, which holds failed copies only.
        EXPECT_NE(outcome.summary.find("エラー0個"), std::string::npos) << outcome.summary;
        EXPECT_NE(outcome.summary.find("\nコピー以外の失敗: 元ファイル削除4個"), std::string::npos)
            << outcome.summary;
    }
}

TEST_F(JobDeletion, AProtectedOriginalIsKeptAndReported) {
    // The camera protected the fifth photo (no write permission): it stays on the card.
    fs::permissions(Dcim() / "IMG_0005.JPG", fs::perms::owner_write | fs::perms::group_write,
                    fs::perm_options::remove);
    const JobOutcome outcome = Run();
    EXPECT_EQ(outcome.counters.copied_count, 7u);
    EXPECT_EQ(outcome.counters.deleted_count, 6u);
    EXPECT_EQ(test::FilesBelow(Dcim()), std::vector<std::string>{"IMG_0005.JPG"});
    EXPECT_EQ(m_recorder.With("failure original not deleted: "),
              std::vector<std::string>{"failure original not deleted: " + Dcim().string() +
                                       "/IMG_0005.JPG -> " + Out("230214_123517.JPG") +
                                       ": the original is protected (read-only); kept"});
}

// A cancel as the second file of a shot is copied: the shot's third file is not copied, so its
// first two keep their originals beside it; the shot before is deleted.
TEST_F(JobDeletion, ACancelInTheMiddleOfAShotKeepsItsOriginals) {
    test::WriteTextFile(Dcim() / "IMG_0002.CR2", "raw of the second photo");
    test::WriteTextFile(Dcim() / "IMG_0002.XMP", "its sidecar");
    m_settings.m_extensions = "JPG,CR2";
    m_recorder.on_file = [&](const FileProgress& f) {
        if (f.source.ends_with("/IMG_0002.CR2")) m_cancel = true;
    };
    const JobOutcome outcome = Run();
    EXPECT_TRUE(outcome.cancelled);
    EXPECT_EQ(outcome.counters.copied_count, 3u);  // IMG_0001.JPG, IMG_0002.JPG and its CR2
    EXPECT_EQ(outcome.counters.deleted_count, 1u);
    EXPECT_FALSE(fs::exists(Dcim() / "IMG_0001.JPG"));
    for (const char* kept : {"IMG_0002.JPG", "IMG_0002.CR2", "IMG_0002.XMP"})
        EXPECT_TRUE(fs::exists(Dcim() / kept)) << kept;
    EXPECT_TRUE(fs::exists(Out("230214_123503.CR2")));
}

TEST_F(JobDeletion, ACopyThatDoesNotReadBackWholeKeepsItsOriginal) {
    struct Case {
        const char* name;
        bool turn;         // b_orientation: the fourth photo (orientation 6) is turned
        bool mirror;       // a second output folder
        const char* copy;  // the copy hit between its copy and its read-back, relative to the
                           // temporary folder; nullptr for none
        test::FaultyDisk::ReadBackFault fault;
        const char* kept;  // the original that stays
        // Another file takes the copy's name before its read-back: that one is not the job's to
        // remove.
        bool replaced = false;
    } cases[] = {
        {"a byte of a copy turned", false, false, "out/230214_123456.JPG",
         test::FaultyDisk::ReadBackFault::kFlipByte, "IMG_0001.JPG"},
        {"a copy that cannot be read", false, false, "out/230214_133456.MOV",
         test::FaultyDisk::ReadBackFault::kRemove, "MVI_0001.MOV"},
        {"a byte of the second output's copy", false, true, "mirror/230214_123517.JPG",
         test::FaultyDisk::ReadBackFault::kFlipByte, "IMG_0005.JPG"},
        {"a byte of a turned copy", true, false, "out/230214_123510.JPG",
         test::FaultyDisk::ReadBackFault::kFlipByte, "IMG_0004.JPG"},
        {"a turned copy read back whole", true, false, nullptr,
         test::FaultyDisk::ReadBackFault::kNone, nullptr},
        {"another file under the copy's name", false, false, "out/230214_123524.JPG",
         test::FaultyDisk::ReadBackFault::kNone, "IMG_0006.JPG", true},
    };
    UseTurnTool();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreshCard();
        m_settings.b_orientation = c.turn;
        m_settings.outdir = m_temp.Folder("out") + (c.mirror ? "," + m_temp.Folder("mirror") : "");
        const std::string hit = c.copy ? m_temp / c.copy : std::string();
        m_disk.read_back_fault = [&](const std::string& path) {
            if (path == hit && c.replaced) {
                std::ofstream(hit + ".other") << "another photo";
                fs::rename(hit + ".other", hit);
            }
            return path == hit ? c.fault : test::FaultyDisk::ReadBackFault::kNone;
        };

        const JobOutcome outcome = Run();
        EXPECT_EQ(outcome.counters.rotated_count, c.turn ? 1u : 0u);
        if (!c.kept) {
            EXPECT_EQ(outcome.counters.deleted_count, 7u);
            EXPECT_TRUE(fs::is_empty(Dcim()));
            EXPECT_TRUE(outcome.failures.empty());
            continue;
        }
        EXPECT_EQ(test::FilesBelow(Dcim()), std::vector<std::string>{c.kept});
        EXPECT_EQ(outcome.counters.deleted_count, 6u);
        EXPECT_EQ(outcome.counters.copied_count, 6u);
        EXPECT_EQ(outcome.counters.error_count, 1u);
        ASSERT_EQ(outcome.failures.size(), 1u);
        EXPECT_EQ(outcome.failures[0].step, FailureStep::kVerification);
        EXPECT_EQ(outcome.failures[0].path, hit);
        EXPECT_EQ(outcome.failures[0].source, (Dcim() / c.kept).string());
        EXPECT_TRUE(outcome.failures[0].reason.ends_with("kept")) << outcome.failures[0].reason;
        // The bad copy is gone, so that a rerun copies the photo again; the file's other copies
        // and a file that took the copy's name stay.
        EXPECT_EQ(fs::exists(hit), c.replaced);
        if (c.replaced) {
            EXPECT_EQ(test::ReadTextFile(hit), "another photo");
        }
        EXPECT_EQ(test::FilesBelow(m_temp / "out").size(), c.mirror || c.replaced ? 7u : 6u);
    }
}

std::uint64_t InodeOf(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

// The photos of the card whose bytes are neither on the card nor in the output: lost.
std::vector<std::string> Lost(const std::map<std::string, std::string>& card_before,
                              const fs::path& card, const fs::path& out) {
    std::set<std::string> kept;
    for (const std::string& name : test::FilesBelow(out))
        kept.insert(test::ReadTextFile(out / name));
    for (const std::string& name : test::FilesBelow(card))
        kept.insert(test::ReadTextFile(card / name));
    std::vector<std::string> lost;
    for (const auto& [name, bytes] : card_before)
        if (!kept.contains(bytes)) lost.push_back(name);
    return lost;
}

// Overwrite mode: five photos of one second replace one another's copy in turn. Only the last
// one's original may go, and its copy, read back whole, stays, whatever file system reuses the
// replaced copies' inodes for the new ones; the others' originals stay on the card.
TEST_F(JobDeletion, OverwriteModeNeverRemovesTheCopyOfAnOriginalItDeleted) {
    m_settings.b_add_serial = 0;
    m_settings.b_nocopy = 0;
    for (const bool history : {false, true}) {
        SCOPED_TRACE(history ? "with the history" : "without the history");
        FreshCard();
        fs::remove_all(m_temp / "data");
        m_context.history_path = history ? m_temp / "data/history.sqlite" : std::string();
        const std::string third = test::ReadTextFile(Dcim() / "IMG_0003.JPG");
        for (const char* name : {"IMG_0007.JPG", "IMG_0008.JPG", "IMG_0009.JPG"})
            test::WriteTextFile(Dcim() / name, third + name);
        std::map<std::string, std::string> before;
        for (const std::string& name : test::FilesBelow(Dcim()))
            before[name] = test::ReadTextFile(Dcim() / name);

        const JobOutcome outcome = Run();
        EXPECT_EQ(Lost(before, Dcim(), m_temp / "out"), std::vector<std::string>{});
        EXPECT_TRUE(test::ReadTextFile(Out("230214_123503.JPG")) == before["IMG_0009.JPG"]);
        EXPECT_FALSE(fs::exists(Dcim() / "IMG_0009.JPG"));
        for (const char* kept : {"IMG_0002.JPG", "IMG_0003.JPG", "IMG_0007.JPG", "IMG_0008.JPG"})
            EXPECT_TRUE(fs::exists(Dcim() / kept)) << kept;
        EXPECT_EQ(outcome.counters.deleted_count, 6u);
    }
}

// The copy into a further output folder, on both paths: a fresh copy, and a rerun that finds the
// copy in the first folder already (a run stopped there). What lies under its name there decides,
// in each clash mode: nothing (copied), the same bytes (that is the copy, which overwrite mode
// may write again), other bytes (kept and the file fails, unless overwrite mode replaces them), or
// the copy of a photo whose original a
// job deleted (kept even in overwrite mode).
TEST_F(JobDeletion, EachRuleOfAFurtherOutputFolderHoldsOnBothPaths) {
    enum class There { kNothing, kSame, kOther, kDeletedOriginalsCopy };
    struct Mode {
        const char* name;
        int add_serial, nocopy;
    } modes[] = {{"serial", 1, 0}, {"do not copy", 0, 1}, {"overwrite", 0, 0}};
    for (const Mode& mode : modes) {
        for (const bool rerun : {false, true}) {
            for (const There there :
                 {There::kNothing, There::kSame, There::kOther, There::kDeletedOriginalsCopy}) {
                SCOPED_TRACE(std::string(mode.name) + (rerun ? ", rerun" : ", fresh copy") +
                             ", there " + std::to_string(static_cast<int>(there)));
                FreshCard();
                fs::remove_all(m_temp / "data");
                m_settings.b_add_serial = mode.add_serial;
                m_settings.b_nocopy = mode.nocopy;
                m_settings.outdir = m_temp.Folder("out") + "," + m_temp.Folder("mirror");
                m_settings.video_dir = m_settings.outdir;
                m_context.history_path = m_temp / "data/history.sqlite";
                for (const std::string& name : test::FilesBelow(Dcim()))
                    if (name != "IMG_0001.JPG") fs::remove(Dcim() / name);
                const std::string source = (Dcim() / "IMG_0001.JPG").string();
                const std::string bytes = test::ReadTextFile(source);
                const std::string mirror = m_temp / "mirror/230214_123456.JPG";
                if (rerun) {
                    fs::create_directories(m_temp / "out");
                    fs::copy_file(source, Out("230214_123456.JPG"));
                }
                const std::string other = "another photo";
                if (there == There::kSame) test::WriteTextFile(mirror, bytes);
                if (there == There::kOther || there == There::kDeletedOriginalsCopy)
                    test::WriteTextFile(mirror, other);
                if (there == There::kDeletedOriginalsCopy) {
                    ImportHistory history;
                    std::string error;
                    ASSERT_TRUE(history.Open(m_context.history_path, &error)) << error;
                    ImportRecord r;
                    r.source = m_temp / "another card/IMG_0009.JPG";
                    r.size = other.size();
                    r.hash = *HashFile(mirror);
                    r.targets = {{m_temp / "elsewhere/x.JPG", r.hash}, {mirror, r.hash}};
                    r.original_deleted = true;
                    ASSERT_TRUE(history.Add({r}, &error)) << error;
                }
                const std::uint64_t inode_before = there == There::kSame ? InodeOf(mirror) : 0;

                const JobOutcome outcome = Run();
                const bool overwrite = mode.add_serial == 0 && mode.nocopy == 0;
                const bool replaced = there == There::kOther && overwrite;
                const bool fails =
                    (there == There::kOther && !replaced) || there == There::kDeletedOriginalsCopy;
                EXPECT_EQ(test::ReadTextFile(Out("230214_123456.JPG")) == bytes, true);
                EXPECT_EQ(test::ReadTextFile(mirror) == (fails ? other : bytes), true);
                EXPECT_EQ(fs::exists(source), fails);
                EXPECT_EQ(outcome.counters.deleted_count, fails ? 0u : 1u);
                EXPECT_EQ(outcome.counters.error_count, fails ? 1u : 0u);
                if (there == There::kSame && !overwrite) {
                    EXPECT_EQ(InodeOf(mirror), inode_before) << "rewritten";
                }
                if (fails) {
                    EXPECT_EQ(outcome.failures.size(), 1u);
                    for (const JobFailure& f : outcome.failures) {
                        EXPECT_EQ(f.step, FailureStep::kFurtherCopy);
                        EXPECT_EQ(f.path, mirror);
                    }
                } else {
                    EXPECT_TRUE(outcome.failures.empty());
                }
                EXPECT_EQ(test::FilesBelow(m_temp / "out").size(), 1u);
                EXPECT_EQ(test::FilesBelow(m_temp / "mirror").size(), 1u);
            }
        }
    }
}

// A copy that an earlier run wrote and that fails its read-back now (edited by the user since, or
// a disk gone bad) stays: only a copy this job wrote is removed. Its original stays too.
TEST_F(JobDeletion, ACopyAnEarlierRunWroteStaysWhenItFailsItsReadBack) {
    for (const std::string& name : test::FilesBelow(Dcim()))
        if (name != "IMG_0001.JPG") fs::remove(Dcim() / name);
    const std::string source = (Dcim() / "IMG_0001.JPG").string();
    const std::string copy = Out("230214_123456.JPG");
    fs::create_directories(m_temp / "out");
    fs::copy_file(source, copy);
    m_disk.read_back_fault = [&](const std::string& path) {
        return path == copy ? test::FaultyDisk::ReadBackFault::kFlipByte
                            : test::FaultyDisk::ReadBackFault::kNone;
    };
    const JobOutcome outcome = Run();
    EXPECT_TRUE(fs::exists(copy));
    EXPECT_TRUE(fs::exists(source));
    EXPECT_EQ(outcome.counters.deleted_count, 0u);
    ASSERT_EQ(outcome.failures.size(), 1u);
    EXPECT_EQ(outcome.failures[0].step, FailureStep::kVerification);
    EXPECT_EQ(outcome.failures[0].path, copy);
    EXPECT_TRUE(outcome.failures[0].reason.ends_with("; the original was kept"))
        << outcome.failures[0].reason;
}

// A shot's files are deleted in the reverse of the order in which it takes its time: sidecars,
// then videos and RAW files, then JPEGs. A job killed in between leaves the files that date and
// name the shot, which a rerun finds imported and deletes; never a sidecar alone (no rerun
// collects it), nor a RAW without the JPEG that dated it (named anew by its own time, it would be
// copied twice). The disk here is slow to delete all but JPEGs, so that a file deleted beside
// those before it would go first.
TEST_F(JobDeletion, AShotsFilesGoSidecarsFirstJpegsLast) {
    // Each file, with the files of its shot that must be gone before it.
    const std::vector<std::pair<std::string, std::vector<std::string>>> before = {
        {"IMG_0001.JPG", {"IMG_0001.XMP"}},
        {"IMG_0002.JPG", {"IMG_0002.XMP", "IMG_0002.CR2"}},
        {"IMG_0002.CR2", {"IMG_0002.XMP"}},
        {"IMG_0005.JPG", {"IMG_0005.WAV"}},
        {"MVI_0001.MOV", {"MVI_0001.THM"}}};
    for (const char* name :
         {"IMG_0001.XMP", "IMG_0002.XMP", "IMG_0002.CR2", "IMG_0005.WAV", "MVI_0001.THM"})
        test::WriteTextFile(Dcim() / name, std::string("part of a shot: ") + name);
    m_settings.m_extensions = "JPG,CR2";
    struct SlowDisk : test::FaultyDisk {
        bool Delete(const std::string& path) override {
            const std::string ext = fs::path(path).extension().string();
            if (ext != ".JPG")
                std::this_thread::sleep_for(std::chrono::milliseconds(ext == ".CR2" ? 30 : 60));
            return FaultyDisk::Delete(path);
        }
    } disk;
    std::mutex mutex;
    std::vector<std::string> early;  // "X before Y": X went while Y was still there
    disk.after_delete = [&](const std::string& path) {
        for (const auto& [file, earlier] : before) {
            if (fs::path(path).filename() != file) continue;
            for (const std::string& e : earlier) {
                if (!fs::exists(Dcim() / e)) continue;
                std::lock_guard<std::mutex> lock(mutex);
                early.push_back(file + " before " + e);
            }
        }
    };
    m_context.disk = &disk;
    const JobOutcome outcome = Run();
    m_context.disk = &m_disk;
    EXPECT_TRUE(fs::is_empty(Dcim()));
    EXPECT_EQ(early, std::vector<std::string>{});
    EXPECT_EQ(outcome.counters.deleted_count, 12u);
}

}  // namespace
}  // namespace tavio
