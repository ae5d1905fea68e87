// tavio-cli --plan says what the job then does: both run over the same card and output, in every
// clash mode, on a fresh output, after a finished job and after a killed one, and are compared
// file by file.

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "cli_driver.h"

namespace tavio::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// What happens to one source: "copy", "skip" or "fail", and the target it names.
struct Row {
    std::string what;
    std::string target;
    bool operator==(const Row&) const = default;
};
using Rows = std::map<std::string, Row>;  // by source path

void PrintTo(const Row& row, std::ostream* out) {
    *out << row.what << " " << row.target;
}

// The plan's lines: source folder, name, target folder, name, what the job does, further folders.
Rows PlanRows(const std::string& out) {
    Rows rows;
    std::stringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        std::vector<std::string> fields;
        std::stringstream row(line);
        for (std::string field; std::getline(row, field, '\t');)
            fields.push_back(field);
        if (fields.size() < 5) continue;
        const std::string what = fields[4].substr(0, fields[4].find(':'));
        rows[fields[0] + fields[1]] = {
            what.rfind("copy", 0) == 0 || what == "replace the file there" ? "copy" : what,
            fields[2] + fields[3]};
    }
    return rows;
}

// The job's lines: "[k/n] source -> target" as a copy starts, "スキップ:\nsource -> target" for a
// skip; a copy that fails says so on the error stream, naming its source.
Rows JobRows(const CliWorld::Result& r) {
    Rows rows;
    std::stringstream lines(r.out);
    bool skip = false;
    for (std::string line; std::getline(lines, line);) {
        const auto arrow = line.find(" -> ");
        if (line == "スキップ:") {
            skip = true;
            continue;
        }
        if (arrow != std::string::npos && (skip || line.rfind("[", 0) == 0)) {
            const auto start = skip ? 0 : line.find("] ") + 2;
            rows[line.substr(start, arrow - start)] = {skip ? "skip" : "copy",
                                                       line.substr(arrow + 4)};
        }
        skip = false;
    }
    std::stringstream errors(r.err);
    for (std::string line; std::getline(errors, line);) {
        if (line.rfind("tavio-cli: copy failed: ", 0) != 0) continue;
        const std::string paths = line.substr(std::string("tavio-cli: copy failed: ").size());
        const auto arrow = paths.find(" -> ");
        const auto colon = paths.find(": ", arrow);
        if (arrow == std::string::npos || colon == std::string::npos) continue;
        rows[paths.substr(0, arrow)] = {"fail", paths.substr(arrow + 4, colon - arrow - 4)};
    }
    return rows;
}

struct Mode {
    const char* what;
    std::map<std::string, std::string> settings;
    std::vector<std::string> args;
};

class PlanAgrees : public ::testing::Test {
protected:
    void SetUp() override {
        if (!MakeSampleCard(world.Path("card"))) GTEST_SKIP() << "sample-card tool not built";
    }
    // The card afresh, holding its folder twice, and no output nor import history.
    void Fresh() {
        for (const char* folder : {"card", "out", "home/.local/share"})
            fs::remove_all(world.Path(folder));
        ASSERT_TRUE(MakeSampleCard(world.Path("card")));
        fs::copy(world.Path("card/DCIM/100TAVIO"), world.Path("card/DCIM/101A"));
    }
    std::vector<std::string> Args(const Mode& mode, std::vector<std::string> more) const {
        std::vector<std::string> args = {"-autodetect", "off",
                                         "-indir",      world.Folder("card/DCIM"),
                                         "-outdir",     world.Folder("out") + "%Y%m/"};
        args.insert(args.end(), mode.args.begin(), mode.args.end());
        args.insert(args.end(), more.begin(), more.end());
        return args;
    }

    CliWorld world;
};

TEST_F(PlanAgrees, ThePlanSaysWhatTheJobDoesInEveryClashMode) {
    const std::map<std::string, std::string> overwrite = {
        {"b_add_serial", "0"}, {"b_nocopy", "0"}, {"b_overwrite", "1"}};
    const Mode modes[] = {
        {"do not copy", {}, {"-ow_nocopy"}},
        {"do not copy, smart copy", {}, {"-ow_nocopy", "-smartcopy", "on"}},
        {"serial numbers", {}, {"-ow_addsn"}},
        {"serial numbers, smart copy", {}, {"-ow_addsn", "-smartcopy", "on"}},
        {"serial numbers always", {{"m_ALWAYSSN", "1"}}, {"-ow_addsn"}},
        {"overwrite", overwrite, {}},
        {"overwrite, smart copy", overwrite, {"-smartcopy", "on"}},
    };
    const char* const states[] = {"a fresh output", "after a finished job", "after a killed job"};
    for (const Mode& mode : modes) {
        for (const std::string state : states) {
            for (const char* deleting : {"off", "on"}) {
                SCOPED_TRACE(std::string(mode.what) + ", " + state + ", deletion " + deleting);
                Fresh();
                world.WriteSettings(mode.settings);
                const std::vector<std::string> args =
                    Args(mode, {"-rotatebyexif", "on", "-deleteorg", deleting});
                if (state == "after a finished job") {
                    ASSERT_TRUE(world.Run(args).finished);
                    // A new photo of the same second arrives on the card since.
                    ASSERT_TRUE(WriteTextFile(
                        world.Path("card/DCIM/101A/IMG_0009.JPG"),
                        ReadTextFile(world.Path("card/DCIM/101A/IMG_0002.JPG")) + "9"));
                } else if (state == "after a killed job") {
                    SpawnedProcess job;
                    ASSERT_TRUE(world.StartHooked(
                        job, Args(mode, {"-rotatebyexif", "on", "-deleteorg", "on"}),
                        {{"TAVIO_TEST_FILE_DELAY_MS", "150"},
                         {"TAVIO_TEST_KILL_AT_SYNC", "230214_123510.JPG"}}));
                    ASSERT_TRUE(job.WaitFor(60s).has_value());
                }
                std::vector<std::string> plan_args = args;
                plan_args.push_back("--plan");
                const auto plan = world.Run(plan_args);
                ASSERT_TRUE(plan.finished);
                const Rows planned = PlanRows(plan.out);
                EXPECT_EQ(planned.size(), FilesBelow(world.Path("card")).size()) << plan.out;
                const auto job = world.Run(args);
                ASSERT_TRUE(job.finished);
                EXPECT_EQ(JobRows(job), planned) << plan.out << job.out << job.err;
            }
        }
    }
}

}  // namespace
}  // namespace tavio::test
