#include "platform/process.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "support/files.h"
#include "support/temp_folder.h"

namespace tavio {
namespace {

TEST(Process, ArgumentsArriveVerbatimInTheGivenFolder) {
    test::TempFolder dir;
    // Each argument on a line of its own, then the working folder.
    ProcessResult r = RunProcess(
        "/bin/sh",
        {"-c", "for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done > out.txt; pwd >> out.txt", "sh",
         "two words", "\"quoted\" 'single'", "-leading dash", "$HOME;`id`|*"},
        dir.path().string());
    ASSERT_TRUE(r.Succeeded()) << r.error;
    std::string real = std::filesystem::canonical(dir.path()).string();
    EXPECT_EQ(
        test::ReadTextFile(dir / "out.txt"),
        "[two words]\n[\"quoted\" 'single']\n[-leading dash]\n[$HOME;`id`|*]\n" + real + "\n");
}

TEST(Process, ReportsExitStatusSignalsAndStartFailures) {
    ProcessResult three = RunProcess("/bin/sh", {"-c", "echo 'no way' >&2; exit 3"}, "");
    EXPECT_TRUE(three.started);
    EXPECT_TRUE(three.exited);
    EXPECT_EQ(three.exit_code, 3);
    EXPECT_FALSE(three.Succeeded());
    EXPECT_EQ(three.error_output, "no way\n");

    // A chatty program is neither blocked on a full pipe nor kept whole.
    ProcessResult chatty = RunProcess("/bin/sh", {"-c", "head -c 300000 /dev/zero >&2"}, "");
    EXPECT_TRUE(chatty.Succeeded());
    EXPECT_EQ(chatty.error_output.size(), ChildProcess::kErrorOutputLimit);

    ProcessResult killed = RunProcess("/bin/sh", {"-c", "kill -9 $$"}, "");
    EXPECT_TRUE(killed.started);
    EXPECT_FALSE(killed.exited);
    EXPECT_EQ(killed.signal, 9);

    test::TempFolder dir;
    ProcessResult missing = RunProcess(dir / "no-such-program", {"90", "x"}, "");
    EXPECT_FALSE(missing.started);
    EXPECT_FALSE(missing.error.empty());

    ProcessResult bad_folder = RunProcess("/bin/sh", {"-c", "exit 0"}, dir / "no-such-folder");
    EXPECT_FALSE(bad_folder.Succeeded());
}

TEST(Process, DestructorReapsAChildThatWasNotWaitedFor) {
    test::TempFolder dir;
    {
        ChildProcess child;
        std::string error;
        ASSERT_TRUE(child.Start("/bin/sh", {"-c", "sleep 0.2; echo done > late.txt"},
                                dir.path().string(), &error));
        EXPECT_TRUE(child.Running());
    }
    // The destructor waited, so the child has finished its work.
    EXPECT_EQ(test::ReadTextFile(dir / "late.txt"), "done\n");
}

void IgnoreSignal(int) {}

// A terminal sends Ctrl-C (SIGINT) and its hang-up (SIGHUP) to the whole foreground process
// group. A front end catches them to cancel at a safe point; the program it runs must not see
// them, or it dies half-way through its work.
TEST(Process, TheTerminalsSignalsDoNotReachTheChild) {
    for (const int signal_number : {SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal_number);
        test::TempFolder dir;
        const pid_t job = fork();
        ASSERT_GE(job, 0);
        if (job == 0) {
            setpgid(0, 0);  // a foreground job of its own, as a shell makes one
            struct sigaction action {};
            action.sa_handler = IgnoreSignal;  // caught, as tavio-cli catches them
            sigaction(SIGINT, &action, nullptr);
            sigaction(SIGHUP, &action, nullptr);
            const ProcessResult r =
                RunProcess("/bin/sh", {"-c", "touch started; sleep 1; echo done > finished"},
                           dir.path().string());
            _exit(r.Succeeded() ? 0 : 100 + r.signal);
        }
        setpgid(job, job);  // no race with the child's own call
        for (int i = 0; i < 1000 && !std::filesystem::exists(dir / "started"); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ASSERT_TRUE(std::filesystem::exists(dir / "started"));
        ASSERT_EQ(kill(-job, signal_number), 0);
        int status = 0;
        ASSERT_EQ(waitpid(job, &status, 0), job);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0)
            << "the child ended by signal " << WEXITSTATUS(status) - 100;
        EXPECT_EQ(test::ReadTextFile(dir / "finished"), "done\n");
    }
}

}  // namespace
}  // namespace tavio
