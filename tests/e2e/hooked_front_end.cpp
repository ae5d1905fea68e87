// tavio-cli-hooked: tavio-cli built for the end-to-end tests, with faults and kill points that the
// tests ask for in its environment. The shipped tavio-cli reads none of these.
//
//   TAVIO_TEST_WRITE_FAULT="bytes:errno"  every copy's writes fail after that many bytes
//   TAVIO_TEST_SLOW_COPY="bytes:ms"       copies move blocks of that size, pausing after each
//   TAVIO_TEST_FILE_DELAY_MS=ms           each file waits that long before it starts
//   TAVIO_TEST_KILL_AT_SYNC=NAME          SIGKILL as a file of that name is about to be synced
//   TAVIO_TEST_KILL_AFTER_DELETE=NAME     SIGKILL right after a file of that name was deleted

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <utility>

#include "cli/front_end.h"
#include "engine/copy_job.h"
#include "platform/environment.h"
#include "platform/interrupt.h"
#include "support/faulty_disk.h"
#include "support/forwarding_observer.h"

namespace tavio {
namespace {

// A "bytes:number" value; `number` when the part after the colon is missing.
std::pair<std::uint64_t, int> BytesAndNumber(const std::string& text, int number) {
    const auto colon = text.find(':');
    return {std::strtoull(text.c_str(), nullptr, 10),
            colon == std::string::npos ? number : std::atoi(text.c_str() + colon + 1)};
}

bool EndsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() &&
           text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// The disk and the observer that the job gets instead of the front end's; they live as long
// as the program.
struct Hooks {
    test::FaultyDisk disk;
    int file_delay_ms = 0;
    std::unique_ptr<test::ForwardingObserver> observer;
};

void ArmFromEnvironment(Hooks& hooks) {
    test::FaultyDisk& disk = hooks.disk;
    if (const auto name = GetEnvironment("TAVIO_TEST_KILL_AT_SYNC")) {
        disk.sync_fault = [name = "/" + *name](const std::string& path) {
            if (EndsWith(path, name)) KillThisProcess();
            return 0;
        };
    }
    if (const auto name = GetEnvironment("TAVIO_TEST_KILL_AFTER_DELETE")) {
        disk.after_delete = [name = "/" + *name](const std::string& path) {
            if (EndsWith(path, name)) KillThisProcess();
        };
    }
    if (const auto fault = GetEnvironment("TAVIO_TEST_WRITE_FAULT")) {
        const auto [bytes, error] = BytesAndNumber(*fault, 28);
        disk.write_fault = test::FaultyDisk::WriteFault{bytes, error};
    }
    if (const auto slow = GetEnvironment("TAVIO_TEST_SLOW_COPY")) {
        const auto [bytes, pause_ms] = BytesAndNumber(*slow, 10);
        disk.slow_copy = test::FaultyDisk::SlowCopy{bytes, std::chrono::milliseconds(pause_ms)};
    }
    if (const auto delay = GetEnvironment("TAVIO_TEST_FILE_DELAY_MS"))
        hooks.file_delay_ms = std::atoi(delay->c_str());
}

}  // namespace
}  // namespace tavio

int main(int argc, char** argv) {
    using namespace tavio;
    Hooks hooks;
    ArmFromEnvironment(hooks);
    FrontEndSeams seams;
    seams.adjust_job = [&hooks](JobContext& context) {
        context.disk = &hooks.disk;
        if (hooks.file_delay_ms <= 0) return;
        hooks.observer =
            std::make_unique<test::ForwardingObserver>(std::vector<JobObserver*>{context.observer});
        hooks.observer->on_file = [delay = hooks.file_delay_ms](const FileProgress&) {
            std::this_thread::sleep_for(std::chrono::milliseconds(delay));
        };
        context.observer = hooks.observer.get();
    };
    return RunFrontEnd(argc, argv, seams);
}
