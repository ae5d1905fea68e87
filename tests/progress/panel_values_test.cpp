// The progress panel's arithmetic: colours, counter glyphs, gauge easing, bar snaps and the
// strip's scroll steps.

#include <gtest/gtest.h>

#include <vector>

#include "progress/counter_display.h"
#include "progress/gauge.h"
#include "progress/hsv_color.h"
#include "progress/thumbnail_strip.h"

namespace tavio {
namespace {

struct Rgb {
    int r, g, b;
};

Rgb Split(ColorRef c) {
    return {RedOf(c), GreenOf(c), BlueOf(c)};
}

TEST(HsvToColor, ConvertsTheDesignExamplesAndReducesTheHue) {
    struct Case {
        double h, s, v;
        Rgb want;
    };
    const Case cases[] = {
        {240, 1, 1, {0, 0, 255}},        // pure blue
        {0, 0, 1, {255, 255, 255}},      // white
        {350, 0.5, 1, {255, 127, 148}},  // the bar's frame at 100 %
        {350, 1, 1, {255, 0, 42}},       // the bar at 100 %
        {120, 1, 1, {0, 255, 0}},
        {295, 1, 1, {233, 0, 255}},  // the bar at 50 %: channels truncated
        {-120, 1, 1, {0, 0, 255}},   // negative hues wrap
        {600, 1, 1, {0, 0, 255}},
        {-1e-20, 1, 1, {255, 0, 0}},  // rounds to 360: still red, not out of range
        {60, 1, 0.5, {127, 127, 0}},
    };
    for (const Case& c : cases) {
        const Rgb got = Split(HsvToColor(c.h, c.s, c.v));
        EXPECT_EQ(got.r, c.want.r) << "hue " << c.h << " s " << c.s << " v " << c.v;
        EXPECT_EQ(got.g, c.want.g) << "hue " << c.h << " s " << c.s << " v " << c.v;
        EXPECT_EQ(got.b, c.want.b) << "hue " << c.h << " s " << c.s << " v " << c.v;
    }
    EXPECT_EQ(HsvToColor(240, 1, 1), 0xFF0000u);  // 0x00BBGGRR
}

TEST(CounterGlyphs, ChoosesDigitsAndBlanks) {
    constexpr int B = kBlankGlyphX;
    struct Case {
        int remaining;
        std::array<int, 3> columns;
    };
    const Case cases[] = {
        {7, {B, B, 140}},       {0, {B, B, 0}},      {999, {180, 180, 180}}, {1000, {0, 0, 0}},
        {1234, {40, 60, 80}},   {-1, {B, B, B}},     {42, {B, 80, 40}},      {100, {20, 0, 0}},
        {INT32_MIN, {B, B, B}}, {1005, {0, 0, 100}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CounterGlyphColumns(c.remaining), c.columns) << "remaining " << c.remaining;
}

TEST(GaugeEasing, ClosesATenthOfTheGapAndSnapsWithinATenthOfAPercent) {
    GaugeState g;
    g.running = true;
    g.target = 50;
    std::vector<double> shown;
    for (int i = 0; i < 100 && g.shown != 50; ++i) {
        EXPECT_TRUE(EaseGauge(g));
        shown.push_back(g.shown);
    }
    ASSERT_GE(shown.size(), 4u);
    EXPECT_DOUBLE_EQ(shown[0], 5);
    EXPECT_DOUBLE_EQ(shown[1], 9.5);
    EXPECT_DOUBLE_EQ(shown[2], 13.55);
    EXPECT_EQ(shown.back(), 50);  // exactly the target
    // The step before the snap was still short of the target, by less than 0.1.
    const double before = shown[shown.size() - 2];
    EXPECT_LT(before, 50);
    EXPECT_LT(50 - before, 0.1);
    for (size_t i = 1; i < shown.size(); ++i)
        EXPECT_GT(shown[i], shown[i - 1]);
}

TEST(GaugeEasing, SnapsAtTheEndsAndFollowsTheTargetWithoutAJob) {
    struct Case {
        const char* name;
        bool running;
        double shown, target, want;
        bool draws;
    };
    const Case cases[] = {
        {"near 100 is drawn full", true, 40, 99.95, 100, true},
        {"0 is drawn as 0 at once", true, 70, 0, 0, true},
        {"downward easing", true, 50, 40, 49, true},
        {"without a job the target is taken", false, 10, 60, 60, false},
    };
    for (const Case& c : cases) {
        GaugeState g;
        g.running = c.running;
        g.shown = c.shown;
        g.target = c.target;
        EXPECT_EQ(EaseGauge(g), c.draws) << c.name;
        EXPECT_DOUBLE_EQ(g.shown, c.want) << c.name;
    }
}

TEST(PercentageBarPlan, SnapsNearFullAndNearEmpty) {
    GaugeState full{99.999995, 99.5, 400, true};
    const BarPlan a = PlanPercentageBar(full, 100, 10);
    EXPECT_EQ(full.target, 100);
    EXPECT_EQ(full.shown, 100);
    EXPECT_TRUE(a.bar);
    EXPECT_EQ(a.right, 99);
    EXPECT_EQ(a.fill, HsvToColor(350, 1, 1));  // the pulse restarted at full saturation
    EXPECT_EQ(a.frame, HsvToColor(350, 0.5, 1));
    EXPECT_EQ(full.phase, 20);  // reset, then advanced by this drawing

    GaugeState empty{0.005, 0.004, 60, true};
    const BarPlan b = PlanPercentageBar(empty, 100, 10);
    EXPECT_FALSE(b.bar);
    EXPECT_EQ(empty.target, 0);
    EXPECT_EQ(empty.shown, 0);
    EXPECT_EQ(empty.phase, 60);
}

TEST(PercentageBarPlan, ABarNarrowerThanItsFrameIsNotDrawnAndKeepsThePhase) {
    struct Case {
        double shown;
        bool bar;
        int right;
    };
    // Width 100: the right edge is trunc(shown - 1); the bar needs it beyond 1.
    const Case cases[] = {{1.5, false, 0}, {2.5, false, 1}, {3, true, 2}, {50, true, 49}};
    for (const Case& c : cases) {
        GaugeState g{30, c.shown, 100, true};
        const BarPlan plan = PlanPercentageBar(g, 100, 10);
        EXPECT_EQ(plan.bar, c.bar) << "shown " << c.shown;
        EXPECT_EQ(plan.right, c.right) << "shown " << c.shown;
        EXPECT_EQ(g.phase, c.bar ? 120 : 100) << "shown " << c.shown;
    }
}

TEST(PercentageBarPlan, HueFollowsTheTargetAndOnlyARunningJobPulses) {
    // Colour from the reported value, length from the eased one.
    GaugeState idle{50, 20, 314, false};
    const BarPlan still = PlanPercentageBar(idle, 100, 10);
    EXPECT_EQ(still.right, 19);
    EXPECT_EQ(still.fill, HsvToColor(295, 1, 1));

    GaugeState pulsing{50, 20, 314, true};  // cos(3.14) ~ -1: the palest point of the pulse
    const BarPlan pale = PlanPercentageBar(pulsing, 100, 10);
    const Rgb want = Split(HsvToColor(295, 0.6, 1)), got = Split(pale.fill);
    EXPECT_NEAR(got.r, want.r, 1);
    EXPECT_NEAR(got.g, want.g, 1);
    EXPECT_NEAR(got.b, want.b, 1);
    EXPECT_NE(pale.fill, still.fill);
    EXPECT_EQ(pale.frame, HsvToColor(295, 0.5, 1));
    EXPECT_EQ(pulsing.phase, 334);
}

TEST(StripScroll, MovesAFifthOfWhatIsPendingAndAtLeastOnePixel) {
    struct Case {
        int pending;
        std::vector<int> steps;
    };
    const Case cases[] = {
        {100, {20, 16, 12, 10, 8, 6, 5, 4, 3, 3, 2, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
        {3, {1, 1, 1}},
        {0, {}},
    };
    for (const Case& c : cases) {
        std::vector<int> steps;
        for (int p = c.pending; p > 0;) {
            const int d = StripScrollDistance(p);
            steps.push_back(d);
            p -= d;
        }
        EXPECT_EQ(steps, c.steps) << "pending " << c.pending;
    }
    EXPECT_EQ(StripScrollDistance(-5), 0);  // never negative; nothing to do
}

}  // namespace
}  // namespace tavio
