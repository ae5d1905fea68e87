#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <string>
#include <vector>

#include "platform/volume_eject.h"
#include "sources/eject_cards.h"
#include "sources/system_card_ejector.h"
#include "support/job_recorder.h"
#include "support/sources_fake_system.h"
#include "support/sources_udisks_mock.h"

namespace tavio {
namespace {

using test::FakeSystem;
using test::UdisksMock;
using Kind = FakeSystem::Kind;
using namespace std::chrono_literals;

class RecordingMessages : public EjectMessages {
public:
    void ShowEjectWarning(const std::string& text) override { shown.push_back(text); }
    std::vector<std::string> shown;
};

FakeSystem::Volume Usb(const std::string& disk, unsigned minor, const std::string& label) {
    return {Kind::kUsbRemovable, disk, disk + "1", 8, minor, label, true, false};
}

// Every test runs on a fake system with recorded pauses, never as root unless it says so, and
// with no udisks2 unless it starts the mock.
class Eject : public ::testing::Test {
protected:
    void SetUp() override {
        EjectHooks& h = CurrentEjectHooks();
        h = DefaultEjectHooks();
        h.sleep = [this](std::chrono::milliseconds d) { sleeps.push_back(d); };
        h.bus_address = "unix:path=/nonexistent/tavio-test-bus";
        h.is_root = [this] { return as_root; };
        h.kernel_unmount = [this](const std::string& mp) {
            unmounted.push_back(mp);
            if (busy_unmounts != 0) {
                if (busy_unmounts > 0) --busy_unmounts;
                return EBUSY;
            }
            return 0;
        };
        h.kernel_eject = [this](const std::string& node) {
            ejected.push_back(node);
            return true;
        };
    }
    void TearDown() override { CurrentEjectHooks() = DefaultEjectHooks(); }

    // Starts the mock and points ejection at it; false (test skipped) without python3-dbusmock.
    bool StartMock(const std::vector<UdisksMock::Device>& devices) {
        if (auto why = UdisksMock::Unavailable(); !why.empty()) {
            skip_reason = why;
            return false;
        }
        mock = std::make_unique<UdisksMock>(devices);
        if (!mock->ok()) {
            ADD_FAILURE() << "mock UDisks2 failed to start: " << mock->error();
            return false;
        }
        CurrentEjectHooks().bus_address = mock->address();
        return true;
    }

    FakeSystem sys;
    RecordingMessages messages;
    std::vector<std::chrono::milliseconds> sleeps;
    std::vector<std::string> unmounted;
    std::vector<std::string> ejected;
    int busy_unmounts = 0;
    bool as_root = false;
    std::unique_ptr<UdisksMock> mock;
    std::string skip_reason;
};

#define START_MOCK_OR_SKIP(...)                                                    \
    if (!StartMock(__VA_ARGS__)) {                                                 \
        if (!skip_reason.empty()) GTEST_SKIP() << "mock UDisks2: " << skip_reason; \
        return;                                                                    \
    }

TEST(EjectText, FillsTheLetterTwice) {
    EXPECT_EQ(FormatEjectFailure('E'),
              "E ドライブをイジェクトできませんでした\n"
              "現在他のプログラムで E ドライブを参照してはいないでしょうか");
}

TEST_F(Eject, NothingRemovableGivesMinusOneAndNoMessage) {
    sys.Mount({Kind::kFixedDisk, "sdb", "sdb1", 8, 17, "FIXED", true, false});
    const std::string fixed = sys.mounts().string() + "/FIXED/DCIM/";
    for (const std::string& list : std::vector<std::string>{"", "  ", ",,", "/home/u/Pictures/",
                                                            "E:\\DCIM\\,relative/x/", fixed}) {
        EXPECT_EQ(EjectCards(list, messages), -1) << list;
    }
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_TRUE(unmounted.empty());
}

TEST_F(Eject, TwoCardsEjectedWithoutTrouble) {
    const auto d = sys.Mount(Usb("sdb", 17, "CARD1"));
    const auto e = sys.Mount(Usb("sdc", 33, "CARD2"));
    START_MOCK_OR_SKIP({{"sdb1", "ReaderA", 8, 17}, {"sdc1", "ReaderB", 8, 33}});

    EXPECT_EQ(EjectCards(" " + d + "/DCIM/," + e + "/DCIM/ ", messages), 0);
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_TRUE(sleeps.empty());
    EXPECT_EQ(mock->Count("unmount-ok", "sdb1"), 1);
    EXPECT_EQ(mock->Count("unmount-ok", "sdc1"), 1);
    EXPECT_EQ(mock->Count("eject-ok", "ReaderA"), 1);
    EXPECT_EQ(mock->Count("eject-ok", "ReaderB"), 1);
    EXPECT_TRUE(unmounted.empty()) << "udisks2 answered; the kernel path is not taken";
}

TEST_F(Eject, BusyCardFailsAfterTenTriesAndIsReportedOnce) {
    const auto d = sys.Mount(Usb("sdb", 17, "FREE"));
    const auto e = sys.Mount(Usb("sdc", 33, "BUSY"));
    START_MOCK_OR_SKIP({{"sdb1", "ReaderA", 8, 17}, {"sdc1", "ReaderB", 8, 33, /*busy=*/-1}});

    EXPECT_EQ(EjectCards(d + "/DCIM/," + e + "/DCIM/", messages), 1);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0], FormatEjectFailure('E'));
    EXPECT_EQ(mock->Count("unmount-busy", "sdc1"), 10);
    EXPECT_EQ(mock->Count("eject-ok", "ReaderB"), 0) << "never eject a mounted volume";
    EXPECT_EQ(mock->Count("eject-ok", "ReaderA"), 1);
    EXPECT_EQ(sleeps, std::vector<std::chrono::milliseconds>(10, 500ms));
}

TEST_F(Eject, BusyForAWhileThenUnmounted) {
    const auto d = sys.Mount(Usb("sdb", 17, "CARD"));
    START_MOCK_OR_SKIP({{"sdb1", "Reader", 8, 17, /*busy=*/3}});

    EXPECT_EQ(EjectCards(d + "/DCIM/", messages), 0);
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(mock->Count("unmount-busy", "sdb1"), 3);
    EXPECT_EQ(mock->Count("unmount-ok", "sdb1"), 1);
    EXPECT_EQ(sleeps.size(), 3u);
}

TEST_F(Eject, TwoItemsOnOneDriveMakeTwoAttempts) {
    const auto e = sys.Mount(Usb("sdb", 17, "CARD"));
    START_MOCK_OR_SKIP({{"sdb1", "Reader", 8, 17}});

    EXPECT_EQ(EjectCards(e + "/one/," + e + "/two/", messages), 0);
    EXPECT_TRUE(messages.shown.empty())
        << "the second attempt meets a volume already unmounted: still safe to pull";
    EXPECT_EQ(mock->Count("unmount-ok", "sdb1"), 1);
    EXPECT_EQ(mock->Count("unmount-notmounted", "sdb1"), 1);
    EXPECT_EQ(mock->Count("eject-ok", "Reader"), 2);
}

TEST_F(Eject, EjectRefusedAfterUnmountIsNoFailure) {
    const auto d = sys.Mount(Usb("sdb", 17, "CARD"));
    START_MOCK_OR_SKIP({{"sdb1", "Reader", 8, 17, 0, true, false, /*eject_fails=*/true}});

    EXPECT_EQ(EjectCards(d + "/DCIM/", messages), 0);
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(mock->Count("eject-failed", "Reader"), 1);
}

TEST_F(Eject, FixedMediaDrivePowersOffWhenItCan) {
    const auto d = sys.Mount(Usb("sdb", 17, "POWER"));
    const auto e = sys.Mount(Usb("sdc", 33, "NOPOWER"));
    START_MOCK_OR_SKIP({{"sdb1", "Camera", 8, 17, 0, /*media_removable=*/false, true},
                        {"sdc1", "Stick", 8, 33, 0, false, false}});

    EXPECT_EQ(EjectCards(d + "/DCIM/," + e + "/DCIM/", messages), 0);
    EXPECT_EQ(mock->Count("poweroff-ok", "Camera"), 1);
    EXPECT_EQ(mock->Count("eject-ok", "Camera"), 0);
    EXPECT_EQ(mock->Count("poweroff-ok", "Stick"), 0);
    EXPECT_EQ(mock->Count("eject-ok", "Stick"), 0);
    EXPECT_EQ(mock->Count("unmount-ok", "sdc1"), 1);
}

TEST_F(Eject, UnmountRefusedByUdisksFallsBackToTheKernelOnlyAsRoot) {
    const auto d = sys.Mount(Usb("sdb", 17, "CARD"));
    START_MOCK_OR_SKIP({{"sdb1", "Reader", 8, 17, 0, true, false, false, /*unmount_fails=*/true}});

    EXPECT_EQ(EjectCards(d + "/DCIM/", messages), 1);
    EXPECT_EQ(messages.shown.size(), 1u);
    EXPECT_TRUE(unmounted.empty());

    as_root = true;
    EXPECT_EQ(EjectCards(d + "/DCIM/", messages), 0);
    EXPECT_EQ(unmounted, std::vector<std::string>{d});
    EXPECT_EQ(ejected, std::vector<std::string>{sys.root().string() + "/dev/sdb"});
}

TEST_F(Eject, WithoutUdisksOnlyRootCanUnmount) {
    const auto d = sys.Mount(Usb("sdb", 17, "CARD"));
    EXPECT_EQ(EjectCards(d + "/DCIM/", messages), 1);
    EXPECT_EQ(messages.shown, std::vector<std::string>{FormatEjectFailure('D')});
    EXPECT_TRUE(unmounted.empty());
    EXPECT_TRUE(ejected.empty());

    as_root = true;
    busy_unmounts = 3;
    messages.shown.clear();
    EXPECT_EQ(EjectCards(d + "/DCIM/", messages), 0);
    EXPECT_EQ(unmounted.size(), 4u);
    EXPECT_EQ(sleeps, std::vector<std::chrono::milliseconds>(3, 500ms));
    EXPECT_EQ(ejected.size(), 1u);
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(Eject, KernelUnmountBusyForeverFailsAfterTenTries) {
    const auto d = sys.Mount(Usb("sdb", 17, "CARD"));
    as_root = true;
    busy_unmounts = -1;
    EXPECT_FALSE(EjectVolume('d'));
    EXPECT_EQ(unmounted.size(), 10u);
    EXPECT_EQ(sleeps.size(), 10u);
    EXPECT_TRUE(ejected.empty());
    EXPECT_EQ(EjectCards(d + "/", messages), 1);
    EXPECT_EQ(messages.shown.size(), 1u);
}

TEST_F(Eject, VolumeUnmountedMeanwhileCountsAsEjected) {
    // Another program unmounted it between the listing and the ejection.
    const auto d = sys.Mount(Usb("sdb", 17, "CARD"));
    as_root = true;
    CurrentEjectHooks().kernel_unmount = [&](const std::string&) {
        sys.Unmount(d);
        return EINVAL;
    };
    EXPECT_TRUE(EjectVolume('D'));
    EXPECT_EQ(ejected.size(), 1u);
    EXPECT_FALSE(EjectVolume('E'));  // no such drive
}

TEST_F(Eject, JobEjectorReportsThroughTheObserverWithAWarningIcon) {
    const auto d = sys.Mount(Usb("sdb", 17, "CARD"));
    test::JobRecorder observer;
    SystemCardEjector ejector;
    EXPECT_EQ(ejector.EjectCards("", observer), -1);
    EXPECT_EQ(ejector.EjectCards(d + "/DCIM/", observer), 1);  // not root, no udisks2
    EXPECT_EQ(observer.Lines(),
              std::vector<std::string>{"message warning: " + FormatEjectFailure('D')});
    as_root = true;
    EXPECT_EQ(ejector.EjectCards(d + "/DCIM/", observer), 0);
    EXPECT_EQ(observer.Lines().size(), 1u);
}

}  // namespace
}  // namespace tavio
