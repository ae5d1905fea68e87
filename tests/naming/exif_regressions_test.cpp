// The EXIF regression folder: one small file per fixed fault or quirk of the shooting-
// information reader, and what Read must make of it in expectations.tsv.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "naming/exif_info.h"
#include "support/files.h"
#include "support/naming_time.h"
#include "support/scoped_environment.h"

namespace tavio {
namespace {

namespace fs = std::filesystem;

const fs::path kFolder = fs::path(TAVIO_TESTS_DIR) / "naming" / "exif_regressions";

struct Expectation {
    std::string file;
    bool read = false;
    int status = 0;
    std::string time;  // "YYYY-MM-DD hh:mm:ss" in Tokyo, or "none"
    int orientation = 0;
    std::string maker, model;
};

std::vector<std::string> SplitTabs(const std::string& line) {
    std::vector<std::string> fields;
    std::istringstream in(line);
    for (std::string field; std::getline(in, field, '\t');)
        fields.push_back(field);
    return fields;
}

// The lines of expectations.tsv, without the heading and comment lines.
std::vector<Expectation> LoadExpectations() {
    std::vector<Expectation> table;
    std::istringstream lines(test::ReadTextFile(kFolder / "expectations.tsv"));
    for (std::string line; std::getline(lines, line);) {
        if (line.empty() || line[0] == '#') continue;
        const auto f = SplitTabs(line);
        if (f.size() < 7) {
            ADD_FAILURE() << "short line: " << line;
            continue;
        }
        table.push_back({f[0], f[1] == "1", std::stoi(f[2]), f[3], std::stoi(f[4]),
                         f[5] == "-" ? "" : f[5], f[6] == "-" ? "" : f[6]});
    }
    return table;
}

// Seconds since 1970 of "YYYY-MM-DD hh:mm:ss" in Tokyo; nothing for "none".
std::optional<std::int64_t> ExpectedTime(const std::string& text) {
    if (text == "none") return std::nullopt;
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    if (std::sscanf(text.c_str(), "%d-%d-%d %d:%d:%d", &y, &mo, &d, &h, &mi, &s) != 6) {
        ADD_FAILURE() << "bad time: " << text;
    }
    return test::TokyoSeconds(y, mo, d, h, mi, s);
}

TEST(ExifRegressions, EachFileReadsAsExpected) {
    const test::ScopedEnvironment zone("TZ", "Asia/Tokyo");
    const std::vector<Expectation> table = LoadExpectations();
    std::vector<std::string> listed;
    for (const Expectation& e : table) {
        SCOPED_TRACE(e.file);
        listed.push_back(e.file);
        ExifInfo info;
        const bool ok = info.Read((kFolder / e.file).string());
        EXPECT_EQ(ok, e.read);
        EXPECT_EQ(info.status, e.status);
        EXPECT_EQ(info.hasTime ? std::optional(info.time) : std::nullopt, ExpectedTime(e.time));
        EXPECT_EQ(info.orientation, e.orientation);
        EXPECT_EQ(info.maker, e.maker);
        EXPECT_EQ(info.model, e.model);
    }
    // Every input has its expectation, and every expectation its input.
    std::vector<std::string> present;
    for (const auto& entry : fs::directory_iterator(kFolder)) {
        if (entry.path().extension() == ".jpg") present.push_back(entry.path().filename());
    }
    std::sort(listed.begin(), listed.end());
    std::sort(present.begin(), present.end());
    EXPECT_EQ(listed, present);
}

}  // namespace
}  // namespace tavio
