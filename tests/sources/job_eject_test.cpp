/*
 * Runs a complete automatic copy job on a sample card in a fake USB volume and checks how the card
 * is ejected at the end. SetUp mounts and fills the volume, lets card detection find it, then
 * swaps entries of the shared eject hooks for ones that record or fake the system calls. Each test
 * calls CopyJobThread and compares the outcome, the recorded messages and the unmounted paths. The
 * value of as_root when the job runs decides whether the unmount can succeed.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <string>
#include <vector>

#include "app/settings.h"
#include "engine/copy_job.h"
#include "platform/volume_eject.h"
#include "resources/resource_library.h"
#include "sources/card_list.h"
#include "sources/eject_cards.h"
#include "sources/system_card_ejector.h"
#include "support/job_card.h"
#include "support/job_recorder.h"
#include "support/sources_fake_system.h"

namespace tavio {
namespace {

using test::FakeSystem;

// A copy job in automatic mode from a card detected on a fake removable volume, ejected at its
// end through the system ejector (the root fallback, with its unmount recorded).
class JobEject : public ::testing::Test {
protected:
    void SetUp() override {
        const auto volume = FakeSystem::Volume{
            FakeSystem::Kind::kUsbRemovable, "sdb", "sdb1", 8, 17, "CARD", false, false};
        mount_point = sys.Mount(volume);
        // A skip leaves SetUp here and the test body does not run, but TearDown still does. The 2
        // passed here agrees with the copied_count of 2 that both tests expect.
        if (!test::MakeSampleCard(mount_point, 2, 0)) GTEST_SKIP() << "sample-card tool not built";
        RefreshCardList(context.sources.carddir, false);
        ASSERT_EQ(context.sources.carddir, mount_point + "/DCIM/");

        EjectHooks& h = CurrentEjectHooks();
        h = DefaultEjectHooks();
        h.sleep = [](std::chrono::milliseconds) {};
        h.bus_address = "unix:path=/nonexistent/tavio-test-bus";
        // The lambda reads as_root when it is called, not when it is installed, so a test can
        // still change it after SetUp.
        h.is_root = [this] { return as_root; };
        h.kernel_unmount = [this](const std::string& mp) {
            unmounted.push_back(mp);
            return 0;
        };
        h.kernel_eject = [](const std::string&) { return true; };

        settings.b_auto_detect = 1;
        settings.b_manual_detect = 0;
        settings.b_eject = 1;
        settings.outdir = temp.Folder("out") + "%Y%m/";
        settings.video_dir = temp.Folder("videos") + "%Y%m/";
        settings.thumbdir = temp.Folder("thumbs");
        context.cancel = &cancel;
        context.confirm_answer = &recorder.answer;
        context.observer = &recorder;
        context.ejector = &ejector;
    }
    // The hooks capture this fixture, so they must be replaced before its members are destroyed.
    void TearDown() override { CurrentEjectHooks() = DefaultEjectHooks(); }

    FakeSystem sys;
    std::string mount_point;
    test::TempFolder temp;
    JobSettings settings;
    std::atomic<bool> cancel{false};
    test::JobRecorder recorder;
    SystemCardEjector ejector;
    JobContext context;
    bool as_root = true;
    std::vector<std::string> unmounted;
};

TEST_F(JobEject, EjectedCardIsAnnouncedInTheFinalMessage) {
    const JobOutcome outcome = CopyJobThread(settings, context);
    EXPECT_EQ(outcome.counters.copied_count, 2u);
    EXPECT_EQ(outcome.eject_result, 0);
    // Comparing the whole list also proves that the card was unmounted once and not repeatedly.
    EXPECT_EQ(unmounted, std::vector<std::string>{mount_point});
    EXPECT_NE(outcome.final_message.find(ResourceString(121)), std::string::npos);
    EXPECT_GE(recorder.Find("refresh cards"), 0);
    EXPECT_TRUE(recorder.With("message warning").empty());
}

TEST_F(JobEject, CardThatCannotBeEjectedIsReportedAndNotAnnounced) {
    as_root = false;  // no udisks2 on this bus and not root: the unmount is impossible
    const JobOutcome outcome = CopyJobThread(settings, context);
    EXPECT_EQ(outcome.counters.copied_count, 2u);
    EXPECT_EQ(outcome.eject_result, 1);
    EXPECT_TRUE(unmounted.empty());
    // The exact list allows this one warning and no other.
    EXPECT_EQ(recorder.With("message warning"),
              std::vector<std::string>{"message warning: " + FormatEjectFailure('D')});
    EXPECT_EQ(outcome.final_message.find(ResourceString(121)), std::string::npos);
}

}  // namespace
}  // namespace tavio
