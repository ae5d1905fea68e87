// The import history as jobs use it: what a job records, skipping content imported before, the
// size prefilter, and a history that cannot be used.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include "app/settings.h"
#include "engine/copy_job.h"
#include "engine/job_history.h"
#include "engine/job_report.h"
#include "engine/job_texts.h"
#include "history/import_history.h"
#include "support/fake_time.h"
#include "support/files.h"
#include "support/job_card.h"
#include "support/sample_card_job.h"

namespace tavio {
namespace {

namespace fs = std::filesystem;

class JobHistoryTest : public test::SampleCardJob {
protected:
    void SetUp() override {
        SampleCardJob::SetUp();
        UseTurnTool();
        m_context.history_path = m_temp / "data/zuv/Tavio/history.sqlite";
        m_context.sleeper = m_time.sleeper();  // a locked history is waited for in no time
    }

    std::chrono::milliseconds Waited() const {
        std::chrono::milliseconds total{0};
        for (const auto wait : m_time.Waits())
            total += wait;
        return total;
    }

    test::FakeTime m_time;

    std::vector<ImportRecord> Records() {
        ImportHistory history;
        std::string error;
        EXPECT_TRUE(history.Open(m_context.history_path, &error)) << error;
        std::vector<ImportRecord> records;
        history.ForEach(
            [&](const ImportRecord& r) {
                records.push_back(r);
                return true;
            },
            &error);
        return records;
    }
};

TEST_F(JobHistoryTest, RecordsEachCopyWithTheContentItKeeps) {
    m_settings.b_orientation = 1;  // the fourth photo's copy is turned: it differs from its source
    const JobOutcome outcome = Run();
    ASSERT_EQ(outcome.counters.copied_count, 7u);
    ASSERT_EQ(outcome.counters.rotated_count, 1u);
    const std::vector<ImportRecord> records = Records();
    ASSERT_EQ(records.size(), 7u);
    EXPECT_EQ(records.front().source, (Dcim() / "MVI_0001.MOV").string());  // newest first
    for (const ImportRecord& r : records) {
        SCOPED_TRACE(r.source);
        EXPECT_EQ(r.hash, HashFile(r.source));
        EXPECT_EQ(r.size, fs::file_size(r.source));
        ASSERT_EQ(r.targets.size(), 1u);
        EXPECT_EQ(r.targets[0].hash, HashFile(r.targets[0].path));
        EXPECT_EQ(r.targets[0].hash == r.hash, r.targets[0].path != Out("230214_123510.JPG"));
    }
}

TEST_F(JobHistoryTest, KnownContentIsSkippedWhereverItsEarlierCopyWent) {
    m_settings.b_orientation = 1;
    ASSERT_EQ(Run().counters.copied_count, 7u);
    // Since then the user renamed one copy and deleted another.
    fs::rename(Out("230214_123456.JPG"), Out("renamed.JPG"));
    fs::remove(Out("230214_123503.JPG"));

    m_settings.m_SKIP_IMPORTED = 1;
    m_settings.b_deleteok = 1;
    m_recorder.failures.clear();
    const JobOutcome outcome = Run();
    EXPECT_EQ(outcome.counters.copied_count, 0u);
    EXPECT_EQ(outcome.counters.skip_count, 7u);
    EXPECT_EQ(
        test::FilesBelow(m_temp.path() / "out"),
        (std::vector<std::string>{"230214_123503_01.JPG", "230214_123510.JPG", "230214_123517.JPG",
                                  "230214_123524.JPG", "230214_133456.MOV", "renamed.JPG"}));
    // Skipped with the earlier target named.
    EXPECT_GE(m_recorder.Find("status: " + SkipStatusText(m_context.texts,
                                                          (Dcim() / "IMG_0001.JPG").string(),
                                                          Out("230214_123456.JPG"))),
              0);
    // An original goes only where its earlier copy still lies whole, the turned one included.
    EXPECT_EQ(test::FilesBelow(Dcim()), (std::vector<std::string>{"IMG_0001.JPG", "IMG_0002.JPG"}));
    EXPECT_EQ(outcome.counters.deleted_count, 5u);
    // Nothing new recorded: the history still holds the first job's seven.
    EXPECT_EQ(Records().size(), 7u);
}

TEST_F(JobHistoryTest, OnlyFilesOfAKnownSizeAreHashedToLookThemUp) {
    ASSERT_EQ(Run().counters.copied_count, 7u);
    // New photos: every file of the card changes its size.
    for (const std::string& name : test::FilesBelow(Dcim()))
        std::ofstream(Dcim() / name, std::ios::app) << 'x';
    m_settings.m_SKIP_IMPORTED = 1;
    const JobOutcome fresh = Run();
    EXPECT_EQ(fresh.lookup_hashes, 0);
    EXPECT_EQ(fresh.counters.copied_count, 7u);
    // The same card again: now every size is known, and every file is looked up and skipped.
    const JobOutcome again = Run();
    EXPECT_EQ(again.lookup_hashes, 7);
    EXPECT_EQ(again.counters.skip_count, 7u);
}

TEST_F(JobHistoryTest, EveryOriginalIsRecordedBeforeItIsDeleted) {
    // Four videos of 17 MB: the job closes its groups of copies one after another while the
    // checks and deletions of earlier ones still run.
    fs::remove_all(m_temp / "card");
    ASSERT_TRUE(test::MakeSampleCard(m_temp / "card", 20, 4));
    std::map<std::string, ContentHash> contents;
    for (const std::string& name : test::FilesBelow(Dcim())) {
        if (name.starts_with("MVI_")) fs::resize_file(Dcim() / name, std::uintmax_t{17} << 20);
        contents[(Dcim() / name).string()] = *HashFile(Dcim() / name);
    }
    // At the moment each original goes, the history (read as another process would) holds it.
    std::mutex mutex;
    std::vector<std::string> deleted;
    std::vector<std::string> unrecorded;
    m_disk.after_delete = [&](const std::string& path) {
        ImportHistory history;
        bool recorded = false;
        if (history.Open(m_context.history_path, nullptr))
            history.ForEach(
                [&](const ImportRecord& r) {
                    recorded = recorded || r.source == path;
                    return !recorded;
                },
                nullptr);
        const std::lock_guard lock(mutex);
        deleted.push_back(path);
        if (!recorded) unrecorded.push_back(path);
    };
    m_settings.b_deleteok = 1;
    const JobOutcome outcome = Run();

    EXPECT_EQ(outcome.counters.copied_count, 24u);
    EXPECT_EQ(outcome.counters.deleted_count, 24u);
    EXPECT_TRUE(outcome.failures.empty());
    EXPECT_EQ(deleted.size(), 24u);
    EXPECT_EQ(unrecorded, std::vector<std::string>{});
    EXPECT_TRUE(fs::is_empty(Dcim()));
    const std::vector<ImportRecord> records = Records();
    EXPECT_EQ(records.size(), 24u);
    for (const ImportRecord& r : records)  // each copy holds its original's bytes
        EXPECT_EQ(HashFile(r.targets.at(0).path), contents.at(r.source)) << r.source;
}

TEST_F(JobHistoryTest, ALookupWaitsForTheCommitsHandedOverBeforeIt) {
    // A group's records are committed on another thread; a lookup made after the hand-over must
    // see them, however late the commit comes.
    JobOutcome outcome;
    JobReport report(*m_context.observer, outcome.failures);
    JobHistory history;
    history.Open(report, m_context.history_path);
    ASSERT_TRUE(history.Active());
    const auto record = [](std::uint64_t size, const ContentHash& hash) {
        ImportRecord r;
        r.hash = hash;
        r.size = size;
        r.source = "/card/" + std::to_string(size);
        r.targets.push_back({"/out/" + std::to_string(size), hash});
        return r;
    };
    const ContentHash hash = *HashFile(Dcim() / "IMG_0001.JPG");
    for (const std::uint64_t size : {1000u, 2000u}) {
        SCOPED_TRACE(size);
        history.HandOver();
        std::jthread committer([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            EXPECT_EQ(history.Commit({record(size, hash)}, {}).English(), "");
        });
        if (size == 1000u) {
            EXPECT_TRUE(history.KnowsSize(size));
        } else {
            const std::optional<ImportRecord> found = history.Find(report, hash, size);
            ASSERT_TRUE(found.has_value());
            EXPECT_EQ(found->source, "/card/2000");
        }
    }
    EXPECT_TRUE(outcome.failures.empty());
}

TEST_F(JobHistoryTest, AHistoryThatFailsToCommitIsReportedOnceAndTheOriginalsStillGo) {
    // Several groups (four videos of 17 MB); once the first original goes, another writer holds
    // the database, so that the next group's commit fails (after the busy timeout).
    fs::remove_all(m_temp / "card");
    ASSERT_TRUE(test::MakeSampleCard(m_temp / "card", 20, 4));
    for (const std::string& name : test::FilesBelow(Dcim()))
        if (name.starts_with("MVI_")) fs::resize_file(Dcim() / name, std::uintmax_t{17} << 20);
    const fs::path db = m_context.history_path;
    std::once_flag once;
    sqlite3* other = nullptr;
    m_disk.after_delete = [&](const std::string&) {
        std::call_once(once, [&] {
            if (sqlite3_open(db.c_str(), &other) == SQLITE_OK)
                sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        });
    };
    m_settings.b_deleteok = 1;
    const JobOutcome outcome = Run();
    ASSERT_NE(other, nullptr);
    sqlite3_close(other);

    EXPECT_EQ(outcome.counters.copied_count, 24u);
    EXPECT_EQ(outcome.counters.deleted_count, 24u);
    EXPECT_TRUE(fs::is_empty(Dcim()));
    ASSERT_EQ(outcome.failures.size(), 1u);
    EXPECT_EQ(outcome.failures[0].step, FailureStep::kHistory);
    EXPECT_EQ(outcome.failures[0].path, db.string());
    // The groups committed before stay; the failed one and those after left nothing.
    const std::size_t recorded = Records().size();
    EXPECT_GT(recorded, 0u);
    EXPECT_LT(recorded, 24u);
    // The commit gave up only after waiting 2 s for the other writer.
    EXPECT_EQ(Waited(), std::chrono::milliseconds(2000));
}

TEST_F(JobHistoryTest, AnUnusableHistoryIsReportedOnceAndTheJobGoesOn) {
    struct Case {
        const char* name;
        std::function<void(const fs::path& db)> spoil;
    } cases[] = {
        {"a damaged file",
         [](const fs::path& db) {
             fs::create_directories(db.parent_path());
             std::ofstream(db) << std::string(8192, '\x5a');
         }},
        {"a folder in its place", [](const fs::path& db) { fs::create_directories(db); }},
        {"locked by another writer", [](const fs::path&) {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path db = m_context.history_path;
        fs::remove_all(m_temp / "data");
        fs::remove_all(m_temp / "out");
        c.spoil(db);
        sqlite3* other = nullptr;
        if (std::string(c.name) == "locked by another writer") {
            ImportHistory created;
            ASSERT_TRUE(created.Open(db, nullptr));
            ASSERT_EQ(sqlite3_open(db.c_str(), &other), SQLITE_OK);
            ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
        }
        m_recorder.failures.clear();
        const JobOutcome outcome = Run();
        if (other) sqlite3_close(other);
        EXPECT_EQ(outcome.counters.copied_count, 7u);
        EXPECT_EQ(test::FilesBelow(m_temp.path() / "out").size(), 7u);
        ASSERT_EQ(outcome.failures.size(), 1u);
        EXPECT_EQ(outcome.failures[0].step, FailureStep::kHistory);
        EXPECT_EQ(outcome.failures[0].path, db.string());
    }
}

TEST_F(JobHistoryTest, ACopyIsRecordedAsItGetsItsNameAndATurnedOneBeforeItsTurn) {
    m_settings.b_orientation = 1;  // the fourth photo is turned
    const std::string turned = Out("230214_123510.JPG");
    std::vector<ImportRecord> before_turned_settles;
    m_recorder.on_file = [&](const FileProgress& p) {
        if (p.index != 4) return;
        ImportHistory history;
        std::string error;
        ASSERT_TRUE(history.Open(m_context.history_path, &error)) << error;
        before_turned_settles = history.FindByTarget(turned, &error);
    };
    ASSERT_EQ(Run().counters.copied_count, 7u);
    // While the job went on, the turned copy was already known with its source's content: a
    // rerun after a kill takes it for this photo's copy.
    ASSERT_FALSE(before_turned_settles.empty());
    EXPECT_FALSE(before_turned_settles.front().verified);
    EXPECT_EQ(before_turned_settles.front().hash, HashFile(Dcim() / "IMG_0004.JPG"));
    // Once settled, every record is verified, the turned copy with the bytes it holds.
    ImportHistory history;
    std::string error;
    ASSERT_TRUE(history.Open(m_context.history_path, &error)) << error;
    std::size_t records = 0;
    history.ForEach(
        [&](const ImportRecord& r) {
            ++records;
            EXPECT_TRUE(r.verified) << r.source;
            return true;
        },
        &error, true);
    EXPECT_EQ(records, 7u);
    const std::vector<ImportRecord> settled = history.FindByTarget(turned, &error);
    ASSERT_EQ(settled.size(), 1u);
    EXPECT_EQ(settled[0].targets[0].hash, HashFile(turned));
}

TEST_F(JobHistoryTest, ARecordTakesTheCopysOwnHashOrSaysItIsNotRecorded) {
    struct Case {
        const char* name;
        bool copy_gone;  // besides the original
        bool recorded;
    } cases[] = {
        {"the card pulled after the copy", false, true},
        {"the card pulled and the copy deleted", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreshCard();
        fs::remove_all(m_temp / "data");
        const fs::path source = Dcim() / "IMG_0001.JPG";
        const std::string copy = Out("230214_123456.JPG");
        const std::optional<ContentHash> content = HashFile(source);
        m_recorder.on_file = [&](const FileProgress& p) {
            if (p.index != 2) return;
            fs::remove(source);
            if (c.copy_gone) fs::remove(copy);
        };
        const JobOutcome outcome = Run();
        EXPECT_EQ(outcome.counters.copied_count, 7u);
        std::optional<ImportRecord> record;
        for (const ImportRecord& r : Records())
            if (r.source == source.string()) record = r;
        EXPECT_EQ(record.has_value(), c.recorded);
        if (c.recorded) {
            EXPECT_EQ(record->hash, content);
            EXPECT_TRUE(outcome.failures.empty());
        } else {
            ASSERT_EQ(outcome.failures.size(), 1u);
            EXPECT_EQ(outcome.failures[0].step, FailureStep::kHistory);
            EXPECT_EQ(outcome.failures[0].source, source.string());
            EXPECT_NE(outcome.failures[0].reason.find("not recorded"), std::string::npos);
        }
    }
}

TEST_F(JobHistoryTest, AHistoryDeletedOrReplacedDuringTheJobIsReported) {
    struct Case {
        const char* name;
        std::function<void(const fs::path& db)> spoil;
    } cases[] = {
        {"deleted", [](const fs::path& db) { fs::remove(db); }},
        {"replaced",
         [](const fs::path& db) {
             std::ofstream(db.string() + ".new") << "another file";
             fs::rename(db.string() + ".new", db);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreshCard();
        fs::remove_all(m_temp / "data");
        m_recorder.on_file = [&](const FileProgress& p) {
            if (p.index == 2) c.spoil(m_context.history_path);
        };
        const JobOutcome outcome = Run();
        EXPECT_EQ(outcome.counters.copied_count, 7u);
        ASSERT_EQ(outcome.failures.size(), 1u);
        EXPECT_EQ(outcome.failures[0].step, FailureStep::kHistory);
        EXPECT_EQ(outcome.failures[0].path, m_context.history_path);
        EXPECT_NE(outcome.failures[0].reason.find("deleted, moved or replaced"), std::string::npos)
            << outcome.failures[0].reason;
    }
}

}  // namespace
}  // namespace tavio

namespace tavio {
namespace {

// Overwrite mode, a later job: a photo of the same second never replaces the copy of a photo
// whose original a job deleted (it may be the only one left); it takes a serial number, and one
// line says why. A copy whose original is still on the card, or one the user changed since, is
// replaced as designed.
TEST_F(JobHistoryTest, OverwriteModeNeverReplacesTheCopyOfADeletedOriginal) {
    struct Case {
        const char* name;
        bool first_deletes;  // the first job deleted its original
        bool edited;         // the user changed the copy since
        bool replaced;
    } cases[] = {
        {"the original deleted", true, false, false},
        {"the original kept", false, false, true},
        {"the copy edited since", true, true, true},
    };
    m_settings.b_add_serial = 0;
    m_settings.b_nocopy = 0;
    const std::string copy = Out("230214_123456.JPG");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreshCard();
        fs::remove_all(m_temp / "data");
        for (const std::string& name : test::FilesBelow(Dcim()))
            if (name != "IMG_0001.JPG") fs::remove(Dcim() / name);
        const std::string a = test::ReadTextFile(Dcim() / "IMG_0001.JPG");
        m_settings.b_deleteok = c.first_deletes;
        ASSERT_EQ(Run().counters.copied_count, 1u);
        ASSERT_EQ(fs::exists(Dcim() / "IMG_0001.JPG"), !c.first_deletes);
        if (c.edited) test::WriteTextFile(copy, a + "edited");
        const std::string before = test::ReadTextFile(copy);

        // A second card: another photo of the same second.
        fs::remove(Dcim() / "IMG_0001.JPG");
        const std::string b = a + "another photo";
        test::WriteTextFile(Dcim() / "IMG_0101.JPG", b);
        m_settings.b_deleteok = 1;
        m_recorder.failures.clear();
        const JobOutcome outcome = Run();
        EXPECT_EQ(outcome.counters.copied_count, 1u);
        EXPECT_FALSE(fs::exists(Dcim() / "IMG_0101.JPG"));
        if (c.replaced) {
            EXPECT_TRUE(test::ReadTextFile(copy) == b);
            EXPECT_EQ(test::FilesBelow(m_temp / "out").size(), 1u);
            for (const JobFailure& f : outcome.failures)
                ADD_FAILURE() << f.path << ": " << f.reason;
            continue;
        }
        EXPECT_TRUE(test::ReadTextFile(copy) == before);
        EXPECT_TRUE(test::ReadTextFile(Out("230214_123456_01.JPG")) == b);
        EXPECT_EQ(outcome.counters.serial_count, 1u);
        ASSERT_EQ(outcome.failures.size(), 1u);
        EXPECT_EQ(outcome.failures[0].step, FailureStep::kNotReplaced);
        EXPECT_EQ(outcome.failures[0].path, copy);
        EXPECT_NE(outcome.failures[0].reason.find("230214_123456_01.JPG"), std::string::npos)
            << outcome.failures[0].reason;
    }
}

}  // namespace
}  // namespace tavio

namespace tavio {
namespace {

// Serial mode without smart copy: a re-import makes numbered copies, as designed, while a rerun
// after a stop takes the stopped run's own copies, told apart by what the history holds of them.
TEST_F(JobHistoryTest, WithoutSmartCopyOnlyAStoppedRunsOwnCopiesCountAsImported) {
    struct Case {
        const char* name;
        bool always;  // m_ALWAYSSN: the copies are numbered from 1
        // What the history holds of the copy there: nothing (the run stopped before its record
        // was committed), an unverified record, a verified one with the original to be deleted
        // (stopped before the deletion), or a finished import's.
        enum class Record { kNone, kUnverified, kDeleting, kFinished } record;
        bool numbered_again;
    } cases[] = {
        {"no record", false, Case::Record::kNone, false},
        {"an unverified record", false, Case::Record::kUnverified, false},
        {"stopped before the deletion", false, Case::Record::kDeleting, false},
        {"an earlier import", false, Case::Record::kFinished, true},
        {"an earlier import, always numbered", true, Case::Record::kFinished, true},
        {"an unverified record, always numbered", true, Case::Record::kUnverified, false},
    };
    m_settings.b_deleteok = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreshCard();
        fs::remove_all(m_temp / "data");
        for (const std::string& name : test::FilesBelow(Dcim()))
            if (name != "IMG_0001.JPG") fs::remove(Dcim() / name);
        m_settings.m_ALWAYSSN = c.always;
        const std::string source = (Dcim() / "IMG_0001.JPG").string();
        const std::string there = Out(c.always ? "230214_123456_01.JPG" : "230214_123456.JPG");
        fs::create_directories(m_temp / "out");
        fs::copy_file(source, there);
        if (c.record != Case::Record::kNone) {
            ImportHistory history;
            std::string error;
            ASSERT_TRUE(history.Open(m_context.history_path, &error)) << error;
            ImportRecord r;
            r.size = fs::file_size(source);
            r.source = source;
            r.hash = *HashFile(source);
            r.targets = {{there, r.hash}};
            r.original_deleted = c.record == Case::Record::kDeleting;
            ASSERT_TRUE(c.record == Case::Record::kUnverified ? history.AddUnverified({r}, &error)
                                                              : history.Add({r}, &error))
                << error;
        }
        const std::string bytes = test::ReadTextFile(source);

        const JobOutcome outcome = Run();
        EXPECT_TRUE(outcome.failures.empty());
        EXPECT_FALSE(fs::exists(source));
        EXPECT_EQ(outcome.counters.copied_count, c.numbered_again ? 1u : 0u);
        EXPECT_EQ(outcome.counters.imported_count, c.numbered_again ? 0u : 1u);
        const std::string numbered =
            Out(c.always ? "230214_123456_02.JPG" : "230214_123456_01.JPG");
        EXPECT_EQ(fs::exists(numbered), c.numbered_again);
        if (c.numbered_again) {
            EXPECT_TRUE(test::ReadTextFile(numbered) == bytes);
        }
        EXPECT_EQ(test::FilesBelow(m_temp / "out").size(), c.numbered_again ? 2u : 1u);
    }
}

// A copy to be turned that still holds the card's bytes was left by a run stopped before its
// turn: the rerun turns it before the original goes, in every clash mode, rather than taking the
// sideways copy for the photo.
TEST_F(JobHistoryTest, ACopyLeftBeforeItsTurnIsTurnedOnTheRerun) {
    struct Case {
        const char* name;
        int add_serial, nocopy, smart;
        bool recorded;  // the stopped run committed the record it makes before the turn
    } cases[] = {
        {"serial", 1, 0, 0, false},          {"serial, smart copy", 1, 0, 1, false},
        {"do not copy", 0, 1, 0, false},     {"overwrite", 0, 0, 0, false},
        {"serial, recorded", 1, 0, 0, true},
    };
    m_settings.b_deleteok = 1;
    m_settings.b_orientation = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreshCard();
        fs::remove_all(m_temp / "data");
        for (const std::string& name : test::FilesBelow(Dcim()))
            if (name != "IMG_0004.JPG") fs::remove(Dcim() / name);  // orientation 6
        m_settings.b_add_serial = c.add_serial;
        m_settings.b_nocopy = c.nocopy;
        m_settings.m_SMARTREPLACE = c.smart;
        const std::string source = (Dcim() / "IMG_0004.JPG").string();
        const std::string copy = Out("230214_123510.JPG");
        fs::create_directories(m_temp / "out");
        fs::copy_file(source, copy);
        if (c.recorded) {
            ImportHistory history;
            std::string error;
            ASSERT_TRUE(history.Open(m_context.history_path, &error)) << error;
            ImportRecord r;
            r.size = fs::file_size(source);
            r.source = source;
            r.hash = *HashFile(source);
            r.targets = {{copy, ContentHash{}}};
            ASSERT_TRUE(history.AddUnverified({r}, &error)) << error;
        }
        const std::string bytes = test::ReadTextFile(source);

        const JobOutcome outcome = Run();
        EXPECT_TRUE(outcome.failures.empty());
        EXPECT_EQ(outcome.counters.rotated_count, 1u);
        EXPECT_FALSE(fs::exists(source));
        EXPECT_EQ(test::FilesBelow(m_temp / "out"), std::vector<std::string>{"230214_123510.JPG"});
        EXPECT_FALSE(test::ReadTextFile(copy) == bytes) << "still sideways";
    }
}

}  // namespace
}  // namespace tavio

namespace tavio {
namespace {

// A sidecar named after its RAW's whole name keeps the RAW's extension whole when the shot is
// numbered, and a rerun finds it under that name: not copied again, its history row not orphaned.
TEST_F(JobHistoryTest, ARawNamedSidecarIsFoundUnderItsSerialNameOnTheRerun) {
    for (const bool history : {false, true}) {
        SCOPED_TRACE(history ? "with the history" : "without the history");
        FreshCard();
        fs::remove_all(m_temp / "data");
        m_context.history_path = history ? m_temp / "data/history.sqlite" : std::string();
        for (const std::string& name : test::FilesBelow(Dcim()))
            if (name != "IMG_0001.JPG") fs::remove(Dcim() / name);
        test::WriteTextFile(Dcim() / "IMG_0001.CR2", "raw of the first photo");
        test::WriteTextFile(Dcim() / "IMG_0001.CR2.xmp", "its sidecar");
        m_settings.m_extensions = "JPG,CR2";
        test::WriteTextFile(Out("230214_123456.JPG"), "another photo");  // the shot is numbered
        const std::vector<std::string> numbered = {"230214_123456.JPG", "230214_123456_01.CR2",
                                                   "230214_123456_01.CR2.xmp",
                                                   "230214_123456_01.JPG"};
        m_settings.b_deleteok = 0;
        ASSERT_EQ(Run().counters.copied_count, 3u);
        ASSERT_EQ(test::FilesBelow(m_temp / "out"), numbered);

        // The rerun of a job stopped before it deleted the originals: with the history, its
        // records say the originals were going.
        if (history) {
            ImportHistory h;
            std::string error;
            ASSERT_TRUE(h.Open(m_context.history_path, &error)) << error;
            std::vector<ImportRecord> records;
            h.ForEach(
                [&](const ImportRecord& r) {
                    records.push_back(r);
                    return true;
                },
                &error);
            for (ImportRecord& r : records)
                r.original_deleted = true;
            ASSERT_TRUE(h.Add(records, &error)) << error;
        }
        m_settings.b_deleteok = 1;
        const JobOutcome outcome = Run();
        EXPECT_EQ(outcome.counters.copied_count, 0u);
        EXPECT_EQ(outcome.counters.imported_count, 3u);
        EXPECT_EQ(test::FilesBelow(m_temp / "out"), numbered);
        EXPECT_TRUE(fs::is_empty(Dcim()));
    }
}

}  // namespace
}  // namespace tavio
