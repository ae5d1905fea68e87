// What tavio-cli shows while it copies: a line per file when its output is no terminal, a live
// bar on a terminal that never stays on screen, and the summary and final message at the end.

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

#include "cli_driver.h"

namespace tavio::test {
namespace {

namespace fs = std::filesystem;

// The lines a terminal shows for `raw` output: "\r" returns to the line's start, "ESC [K" clears
// from there to its end, "\n" ends the line. The last, unfinished line is the last entry.
std::vector<std::string> ScreenLines(const std::string& raw) {
    std::vector<std::string> lines(1);
    std::size_t column = 0;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        std::string& line = lines.back();
        if (raw.compare(i, 3, "\x1b[K") == 0) {
            line.resize(column);
            i += 2;
        } else if (raw[i] == '\r') {
            column = 0;
        } else if (raw[i] == '\n') {
            lines.emplace_back();
            column = 0;
        } else {
            if (column < line.size())
                line[column] = raw[i];
            else
                line += raw[i];
            ++column;
        }
    }
    return lines;
}

// A progress bar ("[###...] 1/4 ...") or a stage's running count ("2/4 (50%)").
bool ShowsProgress(const std::string& line) {
    static const std::regex progress(R"(\[[#.]+\] \d+/\d+|\d+/\d+ \(\d+%\))");
    return std::regex_search(line, progress);
}

class TerminalOutput : public ::testing::Test {
protected:
    void SetUp() override {
        if (!MakeSampleCard(world.Path("card"), 3, 1)) GTEST_SKIP() << "no sample-card tool";
    }
    std::vector<std::string> Args() const {
        return {"-autodetect",       "off",      "-indir", world.Folder("card/DCIM"), "-outdir",
                world.Folder("out"), "-ow_addsn"};
    }
    std::string Source(const std::string& name) const {
        return (world.Path("card/DCIM/100TAVIO") / name).string();
    }
    // The end of every run: the summary and the final message, in this order.
    static void ExpectSummaryAtTheEnd(const std::vector<std::string>& lines) {
        const auto done = std::find(lines.begin(), lines.end(), "終了しました");
        ASSERT_NE(done, lines.end());
        ASSERT_NE(done + 1, lines.end());
        EXPECT_EQ(done[1], "正常4個 元ファイル削除0個 サムネイル0個 回転0個 エラー0個");
        const auto message = std::find_if(done, lines.end(), [](const std::string& l) {
            return l.rfind("終了しました(", 0) == 0;
        });
        ASSERT_NE(message, lines.end());
        EXPECT_EQ(message + 2, lines.end());  // then only the empty rest after the last line break
        EXPECT_EQ(lines.back(), "");
    }

    CliWorld world;
};

TEST_F(TerminalOutput, WithoutATerminalEachFileHasALineAndNothingIsRedrawn) {
    const auto r = world.Run(Args());
    ASSERT_TRUE(r.finished);
    ASSERT_EQ(r.code, 0) << r.out << r.err;
    EXPECT_EQ(r.out.find_first_of("\r\x1b"), std::string::npos) << r.out;
    const std::vector<std::string> lines = ScreenLines(r.out);
    const std::string out = world.Folder("out");
    const std::vector<std::string> files = {
        "[1/4] " + Source("IMG_0001.JPG") + " -> " + out + "230214_123456.JPG",
        "[2/4] " + Source("IMG_0002.JPG") + " -> " + out + "230214_123503.JPG",
        "[3/4] " + Source("IMG_0003.JPG") + " -> " + out + "230214_123503_01.JPG",
        "[4/4] " + Source("MVI_0001.MOV") + " -> " + out + "230214_133456.MOV"};  // beside them
    auto at = lines.begin();
    for (const std::string& file : files) {
        at = std::find(at, lines.end(), file);
        ASSERT_NE(at, lines.end()) << "missing or out of order: " << file << "\n" << r.out;
    }
    // Each stage once, however many folders or files it goes through.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "ファイル存在情報を収集中..."), 1) << r.out;
    for (const std::string& line : lines)
        EXPECT_FALSE(ShowsProgress(line)) << line;
    ExpectSummaryAtTheEnd(lines);
}

TEST_F(TerminalOutput, OnATerminalTheBarNeverStaysOnScreen) {
    // `script` gives tavio-cli a terminal of its own and records what it wrote there.
    std::string command = "'" + std::string(TAVIO_CLI) + "'";
    for (const std::string& arg : Args())
        command += " '" + arg + "'";
    const SpawnOptions options = world.Options("terminal");
    const auto exit = RunToEnd("/usr/bin/script", {"-qec", command, "/dev/null"}, options,
                               std::chrono::seconds(120));
    ASSERT_TRUE(exit && exit->exited && exit->code == 0);
    std::string raw = ReadTextFile(options.output_path);
    ASSERT_NE(raw.find("] 1/4 "), std::string::npos) << "no bar drawn:\n" << raw;
    std::vector<std::string> lines = ScreenLines(raw);
    for (std::string& line : lines) {
        if (!line.empty() && line.back() == '\r') line.pop_back();  // the terminal's CR LF
        EXPECT_FALSE(ShowsProgress(line)) << "left on screen: " << line;
    }
    ExpectSummaryAtTheEnd(lines);
}

}  // namespace
}  // namespace tavio::test
