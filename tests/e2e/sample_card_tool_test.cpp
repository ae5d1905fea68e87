// The sample-card tool takes --help as a request for its usage, never as a folder to fill.

#include <gtest/gtest.h>

#include "support/files.h"
#include "support/job_card.h"
#include "support/spawned_process.h"
#include "support/temp_folder.h"

namespace tavio::test {
namespace {

using namespace std::chrono_literals;

TEST(SampleCardTool, HelpPrintsTheUsageAndMakesNoCard) {
    const std::string tool = SampleCardTool();
    if (tool.empty()) GTEST_SKIP() << "sample-card tool not built";
    struct Case {
        std::vector<std::string> args;
        int code;
        bool usage_on_output;
    };
    const Case cases[] = {
        {{"--help"}, 0, true},
        {{"-h"}, 0, true},
        {{"--photos", "3"}, 2, false},  // an option where the folder belongs
    };
    for (const Case& c : cases) {
        const TempFolder folder;
        SpawnOptions options;
        options.working_folder = folder.path().string();
        options.output_path = folder / "out.txt";
        options.error_path = folder / "err.txt";
        const auto exit = RunToEnd(tool, c.args, options, 60s);
        ASSERT_TRUE(exit.has_value()) << c.args[0];
        EXPECT_EQ(exit->code, c.code) << c.args[0];
        const std::string usage =
            ReadTextFile(c.usage_on_output ? options.output_path : options.error_path);
        EXPECT_EQ(usage.rfind("usage: tavio-sample-card FOLDER", 0), 0u) << c.args[0] << usage;
        EXPECT_EQ(FilesBelow(folder.path()), (std::vector<std::string>{"err.txt", "out.txt"}))
            << c.args[0];
    }
}

}  // namespace
}  // namespace tavio::test
