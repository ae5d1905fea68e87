/*
 * Checks the export list on disk: a signature line, then one path per line, which grows from job
 * to job. A job loads the old list into memory, deletes the file, adds its copies and writes
 * everything back, so loading has to come before deleting. The tests run that sequence or parts of
 * it in a temporary folder, then compare the file's exact bytes and the folder's listing. The
 * failure cases check that a refused load, path or write leaves no damage or stray files behind.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/lumex_export.h"
#include "support/files.h"
#include "support/temp_folder.h"

namespace tavio {
namespace {

namespace fs = std::filesystem;
using test::ListFolder;
using test::ReadTextFile;
using test::TempFolder;
using test::WriteTextFile;
using Paths = std::vector<std::string>;

// One job's steps on the export file: load, delete, add the copies, write.
void RunJob(const std::string& folder, const Paths& copied) {
    // The results of Load and Delete are ignored because a first job finds no file and a foreign
    // file does not load; neither may stop the job. Only Write has to succeed.
    CLumexExport exporter(folder, "tavio");
    exporter.Load();
    exporter.Delete();
    for (const auto& path : copied)
        exporter.Add(path);
    EXPECT_TRUE(exporter.Write());
}

TEST(LumexExport, JobsAccumulateTheirPathsWithCrLfLines) {
    TempFolder dir;
    RunJob(dir.Folder(), {"/home/u/Pictures/2302/a.JPG", "/home/u/Pictures/2302/写真_01.JPG"});
    const std::string file = dir / "lumex_exp_tavio.dat";
    EXPECT_EQ(ReadTextFile(file),
              "LUMEXEXPORT_001\r\n/home/u/Pictures/2302/a.JPG\r\n"
              "/home/u/Pictures/2302/写真_01.JPG\r\n");
    // The new paths follow the loaded ones in the order they were added, c before a, without
    // sorting. The UTF-8 name from the first job must also survive being loaded and written again.
    RunJob(dir.Folder(), {"/x/c.JPG", "/x/a.JPG"});
    RunJob(dir.Folder(), {});  // a job that copied nothing keeps what it loaded
    EXPECT_EQ(ReadTextFile(file),
              "LUMEXEXPORT_001\r\n/home/u/Pictures/2302/a.JPG\r\n"
              "/home/u/Pictures/2302/写真_01.JPG\r\n/x/c.JPG\r\n/x/a.JPG\r\n");
    EXPECT_EQ(ListFolder(dir.path().string()), "lumex_exp_tavio.dat");
}

TEST(LumexExport, LoadsCrLfAndLfLinesAlikeAndDropsBlankLines) {
    struct Row {
        const char* name;
        std::string content;
        // Loading needs the exact signature and a line end after it; the last path may do without
        // one, as in the Lf row.
        bool loads;
        Paths paths;
    };
    const Row rows[] = {
        {"CrLf", "LUMEXEXPORT_001\r\n/a/1.JPG\r\n\r\n/a/2.JPG\r\n", true, {"/a/1.JPG", "/a/2.JPG"}},
        {"Lf", "LUMEXEXPORT_001\n/a/1.JPG\n\n\n/a/2.JPG", true, {"/a/1.JPG", "/a/2.JPG"}},
        {"Mixed", "LUMEXEXPORT_001\n\r\n/a/1.JPG\n/a/2.JPG\r\n", true, {"/a/1.JPG", "/a/2.JPG"}},
        {"OnlySignature", "LUMEXEXPORT_001\r\n", true, {}},
        {"ForeignFirstLine", "LUMEXEXPORT_002\r\n/a/1.JPG\r\n", false, {"kept"}},
        {"SignatureWithoutLineEnd", "LUMEXEXPORT_001", false, {"kept"}},
        {"SignatureWithTrailingText", "LUMEXEXPORT_001 \r\n/a/1.JPG\r\n", false, {"kept"}},
        {"Empty", "", false, {"kept"}},
        // A file left by the Windows program: code page 932 (写真 is 0x8E 0xCA 0x90 0x5E).
        {"CodePage932",
         "LUMEXEXPORT_001\r\nC:\\\x8E\xCA\x90\x5E\\a.JPG\r\n",
         true,
         {"C:\\写真\\a.JPG"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TempFolder dir;
        WriteTextFile(dir / "lumex_exp_tavio.dat", row.content);
        CLumexExport exporter(dir.Folder(), "tavio");
        // Shows what Load does to a list already in memory: success replaces it, even with an
        // empty one as in OnlySignature, while failure leaves it untouched.
        exporter.Add("kept");
        EXPECT_EQ(exporter.Load(), row.loads);
        EXPECT_EQ(exporter.Paths(), row.paths);
    }
}

TEST(LumexExport, APathWithALineBreakIsLeftOutAndReported) {
    // Written, such a path would read back as two entries naming files that do not exist.
    TempFolder dir;
    CLumexExport exporter(dir.Folder(), "tavio");
    EXPECT_TRUE(exporter.Add("/out/a.JPG"));
    // A line feed, a lone carriage return and a break at the very end are each refused. Refusing
    // one path does not spoil the list: the good paths before and after it are still written.
    for (const char* broken : {"/out/b\n/etc/passwd", "/out/c\r.JPG", "/out/d.JPG\r\n"})
        EXPECT_FALSE(exporter.Add(broken)) << broken;
    EXPECT_TRUE(exporter.Add("/out/e\t\x1b.JPG"));  // one line still: kept as it is
    ASSERT_TRUE(exporter.Write());
    EXPECT_EQ(ReadTextFile(dir / "lumex_exp_tavio.dat"),
              "LUMEXEXPORT_001\r\n/out/a.JPG\r\n/out/e\t\x1b.JPG\r\n");
    // A second exporter reads the file back, to show that the tab and the escape character survive
    // the round trip.
    CLumexExport reader(dir.Folder(), "tavio");
    ASSERT_TRUE(reader.Load());
    EXPECT_EQ(reader.Paths(), (Paths{"/out/a.JPG", "/out/e\t\x1b.JPG"}));
}

TEST(LumexExport, AForeignFileIsReplacedByOneWithOnlyThisJobsPaths) {
    TempFolder dir;
    // The first line is not the signature, so Load takes nothing over and /old.JPG is gone after
    // the write.
    WriteTextFile(dir / "lumex_exp_tavio.dat", "something else\r\n/old.JPG\r\n");
    RunJob(dir.Folder(), {"/new.JPG"});
    EXPECT_EQ(ReadTextFile(dir / "lumex_exp_tavio.dat"), "LUMEXEXPORT_001\r\n/new.JPG\r\n");
}

TEST(LumexExport, ReplacesTheOldFileAndLeavesNoTemporaryFile) {
    TempFolder dir;
    WriteTextFile(dir / "lumex_exp_tavio.dat", "LUMEXEXPORT_001\r\n/old.JPG\r\n");
    // Delete is left out here, unlike in RunJob, so Write itself has to replace a file that still
    // exists.
    CLumexExport exporter(dir.Folder(), "tavio");
    ASSERT_TRUE(exporter.Load());
    exporter.Add("/new.JPG");
    EXPECT_TRUE(exporter.Write());
    EXPECT_EQ(ListFolder(dir.path().string()), "lumex_exp_tavio.dat");
    EXPECT_EQ(ReadTextFile(dir / "lumex_exp_tavio.dat"),
              "LUMEXEXPORT_001\r\n/old.JPG\r\n/new.JPG\r\n");
}

TEST(LumexExport, AMissingFolderFailsQuietlyAndIsNotCreated) {
    TempFolder dir;
    CLumexExport exporter(dir / "no/such/Lumex/", "tavio");
    EXPECT_FALSE(exporter.Load());
    EXPECT_FALSE(exporter.Delete());
    // Adding works without the folder, as it only changes the list in memory; the failure shows at
    // Write.
    exporter.Add("/a.JPG");
    EXPECT_FALSE(exporter.Write());
    // Looks at the topmost missing folder, so creating even a part of the path would fail the
    // test.
    EXPECT_FALSE(fs::exists(dir / "no"));
    EXPECT_EQ(exporter.Path(), dir / "no/such/Lumex/lumex_exp_tavio.dat");
}

TEST(LumexExport, AFailedRenameLeavesNoTemporaryFile) {
    TempFolder dir;
    // A file cannot be renamed over a folder, so Write gets as far as its last step and fails
    // there. The single name listed afterwards is this folder, which shows that the temporary file
    // was removed.
    fs::create_directories(dir / "lumex_exp_tavio.dat/occupied");  // a folder takes the name
    CLumexExport exporter(dir.Folder(), "tavio");
    exporter.Add("/a.JPG");
    EXPECT_FALSE(exporter.Write());
    EXPECT_EQ(ListFolder(dir.path().string()), "lumex_exp_tavio.dat");
}

}  // namespace
}  // namespace tavio
