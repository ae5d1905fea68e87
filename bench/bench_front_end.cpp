// tavio-cli-bench: tavio-cli built for the benchmarks, with what they ask for in its environment.
// The shipped tavio-cli reads none of these.
//
//   TAVIO_BENCH_NO_READBACK       copies are synced but not read back before their originals go:
//                                 the price of the read-back, measured against a normal run
//   TAVIO_BENCH_STRIP_PICTURES    the strip's pictures are made as the window's job makes them

#include "cli/front_end.h"
#include "engine/copy_job.h"
#include "platform/disk.h"
#include "platform/environment.h"

namespace {

// The system's disk, but the job deletes originals once their copies are synced, unread.
class UnreadDisk : public tavio::Disk {
public:
    bool ReadsBack() override { return false; }
};

}  // namespace

int main(int argc, char** argv) {
    using namespace tavio;
    static UnreadDisk unread;
    const bool no_read_back = GetEnvironment("TAVIO_BENCH_NO_READBACK").has_value();
    const bool strip_pictures = GetEnvironment("TAVIO_BENCH_STRIP_PICTURES").has_value();
    FrontEndSeams seams;
    seams.adjust_job = [no_read_back, strip_pictures](JobContext& context) {
        if (no_read_back) context.disk = &unread;
        context.wants_strip_pictures = strip_pictures;
    };
    return RunFrontEnd(argc, argv, seams);
}
