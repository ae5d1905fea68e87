// The main window's timers: periods, each tick's rule, automatic start and automatic quit.

#include "ui/window_timers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/settings.h"
#include "fake_timer_clock.h"
#include "sources/card_list.h"
#include "support/sources_fake_system.h"

namespace tavio {
namespace {

class FakeHost : public TimerHost {
public:
    JobSettings settings;
    bool running = false;
    bool newCard = false;
    std::vector<std::string> calls;
    test::FakeTimerClock clock;
    std::int64_t closedAt = -1;

    const JobSettings& TimerSettings() const override { return settings; }
    bool JobRunning() const override { return running; }
    void StripTick() override { calls.push_back("strip"); }
    void GaugeTick() override { calls.push_back("gauge"); }
    void RefreshAndShowCards() override { calls.push_back("refresh"); }
    bool NewCardPresent() override {
        calls.push_back("newcard?");
        return newCard;
    }
    void DrawSceneFrame() override { calls.push_back("frame"); }
    void ShowCaption(const std::string& caption) override { calls.push_back("caption " + caption); }
    void ShowNormalAndPaint() override { calls.push_back("show"); }
    void Execute() override { calls.push_back("execute"); }
    void BringToFront() override { calls.push_back("raise"); }
    void RequestClose() override {
        calls.push_back("close");
        if (closedAt < 0) closedAt = clock.Now();
    }
};

using Calls = std::vector<std::string>;

TEST(WindowTimers, PeriodsComeFromTheSettingsAndARestartReplacesThem) {
    FakeHost host;
    WindowTimers timers(host, host.clock);
    for (int id = 101; id <= 106; ++id)
        EXPECT_FALSE(timers.IsActive(id)) << id;
    timers.RestartTimers();
    EXPECT_EQ(timers.Period(101), 45);
    EXPECT_EQ(timers.Period(102), 45);
    EXPECT_EQ(timers.Period(103), 1500);
    EXPECT_EQ(timers.Period(104), 16);
    EXPECT_FALSE(timers.IsActive(105));
    EXPECT_FALSE(timers.IsActive(106));
    host.clock.Advance(45);  // the scene at 16 and 32, the strip and the gauge at 45
    EXPECT_EQ(host.calls, (Calls{"frame", "frame", "strip", "gauge"}));

    host.settings.m_picbar_time = 100;
    host.settings.m_detect_time = 3000;
    host.settings.m_gl_time = 0;  // from a hand-edited file: used, but not as a busy loop
    timers.RestartTimers();
    EXPECT_EQ(timers.Period(101), 100);
    EXPECT_EQ(timers.Period(102), 100);
    EXPECT_EQ(timers.Period(103), 3000);
    EXPECT_EQ(timers.Period(104), WindowTimers::kMinimumPeriod);
}

TEST(WindowTimers, FastTicksDriveTheStripTheGaugeAndTheScene) {
    FakeHost host;
    WindowTimers timers(host, host.clock);
    timers.Tick(101);
    timers.Tick(102);
    timers.Tick(104);
    timers.Tick(107);  // not one of ours
    EXPECT_EQ(host.calls, (Calls{"strip", "gauge", "frame"}));
}

TEST(WindowTimers, DetectionPollsOnlyInAutomaticModeWithoutAJobAndStartsOnANewCard) {
    struct Case {
        const char* name;
        int autoDetect, autoStart;
        bool running, newCard;
        Calls want;
    };
    const Case cases[] = {
        {"new card, auto start",
         1,
         1,
         false,
         true,
         {"refresh", "newcard?", "caption AUTOSTART", "show", "execute", "raise"}},
        {"same card stays", 1, 1, false, false, {"refresh", "newcard?"}},
        {"auto start off", 1, 0, false, true, {"refresh"}},
        {"manual mode", 0, 1, false, true, {}},
        {"a job runs", 1, 1, true, true, {}},
    };
    for (const Case& c : cases) {
        FakeHost host;
        host.settings.b_auto_detect = c.autoDetect;
        host.settings.b_auto_start = c.autoStart;
        host.running = c.running;
        host.newCard = c.newCard;
        WindowTimers timers(host, host.clock);
        timers.Tick(103);
        EXPECT_EQ(host.calls, c.want) << c.name;
    }
}

TEST(WindowTimers, AutoQuitAnnouncesOnceThenClosesUnlessAJobRuns) {
    FakeHost host;
    host.settings.b_autoquit = 1;
    WindowTimers timers(host, host.clock);

    // A job started within the first 100 ms: 105 ticks once and starts nothing.
    timers.StartAutoQuit();
    EXPECT_EQ(timers.Period(105), 100);
    host.running = true;
    timers.Tick(105);
    EXPECT_FALSE(timers.IsActive(105));
    EXPECT_FALSE(timers.IsActive(106));
    EXPECT_TRUE(host.calls.empty());

    // That job's end starts the pair again.
    host.running = false;
    timers.StartAutoQuit();
    timers.Tick(105);
    EXPECT_FALSE(timers.IsActive(105));
    EXPECT_EQ(timers.Period(106), 1500);
    EXPECT_EQ(host.calls, (Calls{"caption AUTOQUIT"}));

    // A job in between: 106 keeps ticking without effect, then closes once it is over.
    host.running = true;
    timers.Tick(106);
    EXPECT_TRUE(timers.IsActive(106));
    host.running = false;
    host.settings.b_autoquit = 0;  // cleared by a command meanwhile
    timers.Tick(106);
    EXPECT_EQ(host.calls, (Calls{"caption AUTOQUIT"}));
    host.settings.b_autoquit = 1;
    timers.Tick(106);
    EXPECT_EQ(host.calls, (Calls{"caption AUTOQUIT", "close"}));
}

TEST(WindowTimers, AutoQuitClosesOneAndAHalfSecondsAfterItsNotice) {
    FakeHost host;
    host.settings.b_autoquit = 1;
    WindowTimers timers(host, host.clock);
    timers.StartAutoQuit();
    host.clock.Advance(WindowTimers::kAutoQuitNoticePeriod + WindowTimers::kAutoQuitPeriod - 1);
    EXPECT_EQ(host.closedAt, -1);
    host.clock.Advance(1);
    EXPECT_EQ(host.closedAt, 1600);
}

TEST(WindowTimers, AutoQuitWaitsForAJobStartedInBetween) {
    FakeHost host;
    host.settings.b_autoquit = 1;
    WindowTimers timers(host, host.clock);
    timers.StartAutoQuit();
    host.clock.Advance(100);
    ASSERT_TRUE(timers.IsActive(106));
    host.running = true;  // auto-start began another job
    host.clock.Advance(3000);
    EXPECT_EQ(host.closedAt, -1) << "closed during a job";
    host.running = false;
    const std::int64_t ended = host.clock.Now();
    host.clock.Advance(3000);
    EXPECT_EQ(host.closedAt, ended + WindowTimers::kAutoQuitPeriod) << "the next tick of 106";
}

// Detection on a fake system root: the real card list and new-card test behind the timer.
class CardHost : public FakeHost {
public:
    std::string carddir, lastcarddir;
    int jobs = 0;
    void RefreshAndShowCards() override { RefreshCardList(carddir, false); }
    bool NewCardPresent() override { return IsNewCardPresent(carddir, lastcarddir); }
    void Execute() override { ++jobs; }
};

TEST(WindowTimers, CardPollingStartsAJobPerInsertion) {
    test::FakeSystem system;
    test::FakeSystem::Volume card;
    card.disk = "sdb";
    card.partition = "sdb1";
    card.label = "CARD";
    const std::string mountPoint = system.Mount(card);  // present when the window opens

    CardHost host;
    host.settings.b_auto_detect = 1;
    host.settings.b_auto_start = 1;
    WindowTimers timers(host, host.clock);
    timers.Tick(103);
    EXPECT_EQ(host.carddir, mountPoint + "/DCIM/");
    EXPECT_EQ(host.jobs, 1) << "a card present at start counts as new at the first poll";
    timers.Tick(103);
    EXPECT_EQ(host.jobs, 1) << "the same card staying in starts nothing";

    system.Unmount(mountPoint);
    timers.Tick(103);
    EXPECT_EQ(host.carddir, "");
    system.Mount(card);
    timers.Tick(103);
    EXPECT_EQ(host.jobs, 2) << "taken out and put back: another job";

    system.Unmount(mountPoint);
    timers.Tick(103);
    host.settings.b_auto_detect = 0;  // manual mode
    system.Mount(card);
    timers.Tick(103);
    timers.Tick(103);
    EXPECT_EQ(host.jobs, 2);
}

}  // namespace
}  // namespace tavio
