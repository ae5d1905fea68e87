// The media regression folder: one small file per fixed fault or quirk of the readers of video
// and HEIC files, and what ReadShootingInfo must make of it in expectations.tsv.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "naming/shooting_info.h"
#include "support/files.h"
#include "support/naming_time.h"
#include "support/scoped_environment.h"

namespace tavio {
namespace {

using test::ClockText;

namespace fs = std::filesystem;

const fs::path kFolder = fs::path(TAVIO_TESTS_DIR) / "naming" / "media_regressions";

TEST(MediaRegressions, EachFileReadsAsExpected) {
    const test::ScopedEnvironment zone("TZ", "Asia/Tokyo");
    std::vector<std::string> listed;
    std::istringstream lines(test::ReadTextFile(kFolder / "expectations.tsv"));
    for (std::string line; std::getline(lines, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> f;
        std::istringstream in(line);
        for (std::string field; std::getline(in, field, '\t');)
            f.push_back(field);
        ASSERT_GE(f.size(), 3u) << line;
        SCOPED_TRACE(f[0]);
        listed.push_back(f[0]);
        const ShootingInfo info = ReadShootingInfo((kFolder / f[0]).string());
        if (f[1] == "none") {
            EXPECT_FALSE(info.hasTime);
            continue;
        }
        ASSERT_TRUE(info.hasTime);
        EXPECT_EQ(ClockText(info.time.clock), f[1]);
        EXPECT_EQ(ClockText(*ToUtcTime(info.time.instant)), f[2]);
    }
    std::vector<std::string> present;
    for (const auto& entry : fs::directory_iterator(kFolder)) {
        const std::string name = entry.path().filename();
        if (name != "expectations.tsv" && name != "make_regressions.py") present.push_back(name);
    }
    std::sort(listed.begin(), listed.end());
    std::sort(present.begin(), present.end());
    EXPECT_EQ(listed, present);
}

}  // namespace
}  // namespace tavio
