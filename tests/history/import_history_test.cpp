// Copies recorded before they are checked: what a rerun finds of a job that was stopped, how such a
// record is settled, older histories, and a database file that goes away while it is open.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>

#include "history/import_history.h"
#include "support/temp_folder.h"

namespace tavio {
namespace {

namespace fs = std::filesystem;

ImportRecord RecordOf(const std::string& source, const std::string& target, std::uint64_t size,
                      std::uint64_t seed) {
    ImportRecord r;
    r.hash = {seed, seed + 1};
    r.size = size;
    r.source = source;
    r.imported_at = 1700000000;
    r.targets.push_back({target, r.hash});
    return r;
}

std::vector<ImportRecord> All(ImportHistory& history, bool unverified) {
    std::vector<ImportRecord> records;
    std::string error;
    EXPECT_TRUE(history.ForEach(
        [&](const ImportRecord& r) {
            records.push_back(r);
            return true;
        },
        &error, unverified))
        << error;
    return records;
}

class ImportHistoryTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(history.Open(path, &error)) << error; }

    test::TempFolder temp;
    std::string path = temp / "history.sqlite";
    ImportHistory history;
    std::string error;
};

TEST_F(ImportHistoryTest, AnUnverifiedCopyIsFoundBySourceOnlyAndSettlesIntoOneRecord) {
    const ImportRecord a = RecordOf("/card/A.JPG", "/out/A.JPG", 100, 7);
    const ImportRecord b = RecordOf("/card/B.JPG", "/out/B.JPG", 200, 9);
    ASSERT_TRUE(history.AddUnverified({a, b}, &error)) << error;
    // Recorded again by a rerun that copies it anew: still one record.
    ASSERT_TRUE(history.AddUnverified({a}, &error)) << error;

    // Unverified, its content is unknown: no lookup by content finds it, no size is known.
    EXPECT_FALSE(history.Find(a.hash, a.size, &error).has_value());
    EXPECT_FALSE(history.KnowsSize(100));
    EXPECT_TRUE(All(history, false).empty());
    ASSERT_EQ(All(history, true).size(), 2u);
    const std::vector<ImportRecord> found = history.FindUnverified("/card/A.JPG", 100, &error);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_FALSE(found[0].verified);
    EXPECT_EQ(found[0].targets[0].path, "/out/A.JPG");
    EXPECT_TRUE(history.FindUnverified("/card/A.JPG", 101, &error).empty());
    // Hashes known before the check (a turned copy's) are kept, unknown ones stay zero.
    ImportRecord turned = RecordOf("/card/T.JPG", "/out/T.JPG", 50, 3);
    turned.hash = {};
    ASSERT_TRUE(history.AddUnverified({turned}, &error)) << error;
    const std::vector<ImportRecord> by_target = history.FindByTarget("/out/T.JPG", &error);
    ASSERT_EQ(by_target.size(), 1u);
    EXPECT_EQ(by_target[0].hash, ContentHash{});
    EXPECT_EQ(by_target[0].targets[0].hash, (ContentHash{3, 4}));
    ASSERT_TRUE(history.Settle({}, {turned}, &error)) << error;

    // A settles verified, B's copy turned out bad and is dropped; C was never recorded before.
    const ImportRecord c = RecordOf("/card/C.JPG", "/out/C.JPG", 300, 11);
    ASSERT_TRUE(history.Settle({a, c}, {b}, &error)) << error;
    const std::vector<ImportRecord> all = All(history, true);
    ASSERT_EQ(all.size(), 2u);
    for (const ImportRecord& r : all)
        EXPECT_TRUE(r.verified) << r.source;
    const std::optional<ImportRecord> known = history.Find(a.hash, a.size, &error);
    ASSERT_TRUE(known.has_value());
    EXPECT_EQ(known->targets[0].hash, a.hash);
    EXPECT_TRUE(history.KnowsSize(100));
    EXPECT_TRUE(history.FindUnverified("/card/A.JPG", 100, &error).empty());
    EXPECT_TRUE(history.FindUnverified("/card/B.JPG", 200, &error).empty());

    // Settled once more (a rerun takes the same copies as imported): still one record.
    ASSERT_TRUE(history.Settle({a}, {}, &error)) << error;
    EXPECT_EQ(All(history, true).size(), 2u);

    // What was committed is there for the next job.
    history.Close();
    ASSERT_TRUE(history.Open(path, &error)) << error;
    EXPECT_EQ(All(history, true).size(), 2u);
    EXPECT_TRUE(history.KnowsSize(300));
}

TEST_F(ImportHistoryTest, AHistoryWrittenBeforeUnverifiedRecordsKeepsItsRecordsVerified) {
    history.Close();
    fs::remove(path);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TABLE imports (id INTEGER PRIMARY KEY, hash TEXT NOT NULL,"
                           " size INTEGER NOT NULL, shot_time INTEGER NOT NULL, source TEXT NOT "
                           "NULL, volume_label TEXT NOT NULL, imported_at INTEGER NOT NULL);"
                           "CREATE TABLE targets (import_id INTEGER NOT NULL REFERENCES "
                           "imports(id), position INTEGER NOT NULL, path TEXT NOT NULL, hash TEXT "
                           "NOT NULL, PRIMARY KEY (import_id, position));"
                           "INSERT INTO imports VALUES (1, '00000000000000070000000000000008', 100,"
                           " 0, '/card/A.JPG', '', 1);"
                           "INSERT INTO targets VALUES (1, 0, '/out/A.JPG', "
                           "'00000000000000070000000000000008');",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);

    ASSERT_TRUE(history.Open(path, &error)) << error;
    EXPECT_TRUE(history.KnowsSize(100));
    const std::optional<ImportRecord> known = history.Find({7, 8}, 100, &error);
    ASSERT_TRUE(known.has_value()) << error;
    EXPECT_TRUE(known->verified);
    ASSERT_TRUE(history.AddUnverified({RecordOf("/card/B.JPG", "/out/B.JPG", 5, 1)}, &error))
        << error;
}

TEST_F(ImportHistoryTest, ADatabaseDeletedOrReplacedWhileOpenIsNoticed) {
    EXPECT_TRUE(history.StillAtPath());
    ASSERT_TRUE(history.AddUnverified({RecordOf("/card/A.JPG", "/out/A.JPG", 1, 1)}, &error));
    EXPECT_TRUE(history.StillAtPath());

    fs::rename(path, temp / "moved.sqlite");
    EXPECT_FALSE(history.StillAtPath());
    // Another file under its name is not the database in use either.
    std::ofstream(path) << "x";
    EXPECT_FALSE(history.StillAtPath());
    fs::remove(path);
    fs::rename(temp / "moved.sqlite", path);
    EXPECT_TRUE(history.StillAtPath());
    fs::remove(path);
    EXPECT_FALSE(history.StillAtPath());
}

}  // namespace
}  // namespace tavio
