// The three displays as pixels: counter glyphs out of the digit picture, the bar's colours,
// and strip entries sliding in.

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QPainter>

#include "progress/counter_display.h"
#include "progress/percentage_bar.h"
#include "progress/progress_panel.h"
#include "progress/thumbnail_strip.h"
#include "resources/resource_library.h"
#include "ui/dialog_builder.h"

namespace tavio {
namespace {

QImage Digits() {
    return ResourceImage(AppResources().module.Set(), 151);
}

QImage GlyphAt(const QImage& image, int x, int y) {
    return image.copy(x, y, kGlyphWidth, kGlyphHeight).convertToFormat(QImage::Format_RGB32);
}

QRgb Px(const QImage& image, int x, int y) {
    return image.pixel(x, y) & 0xFFFFFF;
}
QRgb Rgb(int r, int g, int b) {
    return qRgb(r, g, b) & 0xFFFFFF;
}

TEST(CounterDisplay, CopiesTheChosenGlyphColumnsOfTheDigitPicture) {
    const QImage digits = Digits();
    ASSERT_FALSE(digits.isNull());
    // The glyphs must differ, or a wrong choice would go unseen.
    ASSERT_NE(GlyphAt(digits, 20 * 7, 0), GlyphAt(digits, kBlankGlyphX, 0));
    ASSERT_NE(GlyphAt(digits, 20 * 2, 0), GlyphAt(digits, 20 * 3, 0));

    struct Case {
        int remaining;
        int glyphs[3];  // digit, or -1 for the blank glyph
    };
    const Case cases[] = {{7, {-1, -1, 7}}, {1234, {2, 3, 4}}, {-1, {-1, -1, -1}}};
    for (const Case& c : cases) {
        QImage surface(64, 40, QImage::Format_RGB32);
        surface.fill(Qt::black);
        DrawCounter(surface, digits, c.remaining);
        for (int i = 0; i < 3; ++i) {
            const int from = c.glyphs[i] < 0 ? kBlankGlyphX : 20 * c.glyphs[i];
            EXPECT_EQ(GlyphAt(surface, 4 + 20 * i, 4), GlyphAt(digits, from, 0))
                << "remaining " << c.remaining << " character " << i;
        }
        EXPECT_EQ(Px(surface, 2, 2), 0u);  // outside the glyphs: left as it was
    }
}

TEST(PercentageBarDisplay, ColoursAtZeroHalfAndFull) {
    QImage surface(100, 10, QImage::Format_RGB32);
    // Without a job: full saturation, no pulse.
    GaugeState empty{0, 0, 0, false};
    DrawPercentageBar(surface, empty);
    for (int x : {0, 1, 50, 99})
        EXPECT_EQ(Px(surface, x, 5), 0u) << x;

    GaugeState half{50, 50, 0, false};
    DrawPercentageBar(surface, half);
    EXPECT_EQ(Px(surface, 20, 5), Rgb(233, 0, 255));   // hue 295
    EXPECT_EQ(Px(surface, 1, 5), Rgb(244, 127, 255));  // frame: half saturation
    EXPECT_EQ(Px(surface, 48, 5), Rgb(244, 127, 255));
    EXPECT_EQ(Px(surface, 20, 1), Rgb(244, 127, 255));
    EXPECT_EQ(Px(surface, 20, 8), Rgb(244, 127, 255));
    EXPECT_EQ(Px(surface, 49, 5), 0u);  // beyond the bar's end
    EXPECT_EQ(Px(surface, 0, 5), 0u);
    EXPECT_EQ(Px(surface, 20, 0), 0u);
    EXPECT_EQ(Px(surface, 20, 9), 0u);

    GaugeState full{100, 100, 0, false};
    DrawPercentageBar(surface, full);
    EXPECT_EQ(Px(surface, 50, 5), Rgb(255, 0, 42));  // hue 350
    EXPECT_EQ(Px(surface, 98, 5), Rgb(255, 127, 148));
    EXPECT_EQ(Px(surface, 99, 5), 0u);

    // Back to 0 after a job: the old bar is gone.
    GaugeState again{0, 0, 0, false};
    DrawPercentageBar(surface, again);
    EXPECT_EQ(Px(surface, 50, 5), 0u);
}

constexpr QSize kClient(64, 100);
const QRgb kGrey = Rgb(128, 128, 128);
const QRgb kFileFill = Rgb(0x40, 0x40, 0x80);

StripEntry FileEntry(int height, std::string text = "") {
    StripEntry e;
    e.kind = StripEntry::Kind::kFile;
    e.height = height;
    e.text = std::move(text);
    return e;
}

QImage Visible(const ThumbnailStrip& strip) {
    return strip.Visible();
}

TEST(ThumbnailStripDisplay, AnEntrySlidesInFromBelow) {
    ThumbnailStrip strip(kClient, QImage());
    strip.AddEntry(FileEntry(48));
    EXPECT_EQ(strip.Pending(), 48);
    // Drawn below the visible part: nothing shows yet.
    QImage v = Visible(strip);
    EXPECT_EQ(Px(v, 32, 99), kGrey);

    ASSERT_TRUE(strip.ScrollTick());  // 48 / 5 -> 9 pixels
    EXPECT_EQ(strip.Pending(), 39);
    v = Visible(strip);
    EXPECT_EQ(Px(v, 32, 90), kGrey);
    EXPECT_EQ(Px(v, 32, 91), 0u);  // the entry's top frame
    EXPECT_EQ(Px(v, 32, 95), kFileFill);

    int ticks = 1;
    while (strip.ScrollTick())
        ++ticks;
    EXPECT_EQ(strip.Pending(), 0);
    EXPECT_GT(ticks, 5);
    v = Visible(strip);
    EXPECT_EQ(Px(v, 32, 51), kGrey);
    EXPECT_EQ(Px(v, 32, 52), 0u);
    EXPECT_EQ(Px(v, 32, 75), kFileFill);
    EXPECT_EQ(Px(v, 0, 75), 0u);
    EXPECT_EQ(Px(v, 63, 75), 0u);
    EXPECT_EQ(Px(v, 32, 99), 0u);  // bottom frame on the client's last row
}

TEST(ThumbnailStripDisplay, PendingDistanceIsScrolledAtOnceBeforeTheNextEntry) {
    ThumbnailStrip strip(kClient, QImage());
    StripEntry skip = FileEntry(100);
    skip.kind = StripEntry::Kind::kSkip;
    strip.AddEntry(skip);
    for (int want : {80, 64, 52}) {
        ASSERT_TRUE(strip.ScrollTick());
        EXPECT_EQ(strip.Pending(), want);
    }
    // A picture entry: the rest of the skip entry jumps into view, the picture waits below.
    StripEntry pic;
    pic.kind = StripEntry::Kind::kPicture;
    pic.height = 32;
    pic.picture = {8, 4, std::vector<uint8_t>(8 * 4 * 3, 0)};
    for (size_t i = 0; i < pic.picture.rgb.size(); i += 3)
        pic.picture.rgb[i] = 255;  // red
    strip.AddEntry(pic);
    EXPECT_EQ(strip.Pending(), 32);
    QImage v = Visible(strip);
    EXPECT_EQ(Px(v, 32, 50), Rgb(0x40, 0x80, 0x40));  // the whole skip entry is in view
    while (strip.ScrollTick()) {
    }
    v = Visible(strip);
    EXPECT_EQ(Px(v, 32, 84), Rgb(255, 0, 0));  // stretched over the strip's width
    EXPECT_EQ(Px(v, 0, 84), 0u);
    EXPECT_EQ(Px(v, 32, 50), Rgb(0x40, 0x80, 0x40));
}

TEST(ThumbnailStripDisplay, AnEighthScalePictureIsShrunkAsQtDrawsItsPixels) {
    // 500 x 375 (a 4000 x 3000 photo at an eighth) into a 64 x 48 entry: the strip converts the
    // pixels itself; the result is what painting the 24-bit picture gives.
    StripEntry pic;
    pic.kind = StripEntry::Kind::kPicture;
    pic.height = 48;
    pic.picture = {500, 375, std::vector<uint8_t>(500 * 375 * 3)};
    for (size_t i = 0; i < pic.picture.rgb.size(); ++i)
        pic.picture.rgb[i] = static_cast<uint8_t>(i * 7 + i / 1500);
    ThumbnailStrip strip(kClient, QImage());
    strip.AddEntry(pic);
    while (strip.ScrollTick()) {
    }
    QImage want(64, 48, QImage::Format_RGB32);
    {
        QPainter p(&want);
        p.drawImage(want.rect(),
                    QImage(pic.picture.rgb.data(), 500, 375, 500 * 3, QImage::Format_RGB888));
    }
    const QImage shown = Visible(strip).copy(0, 52, 64, 48);
    // Inside the entry's frame.
    EXPECT_EQ(shown.copy(1, 1, 62, 46), want.copy(1, 1, 62, 46));
}

TEST(ThumbnailStripDisplay, LabelsAreWhiteOnBlackAtTheEntrysTopLeft) {
    ThumbnailStrip strip(kClient, QImage());
    strip.AddEntry(FileEntry(48, "IMG_0001.JPG"));
    while (strip.ScrollTick()) {
    }
    const QImage v = Visible(strip);
    int white = 0, black = 0;
    for (int y = 53; y < 62; ++y)
        for (int x = 1; x < 40; ++x) {
            white += Px(v, x, y) == 0xFFFFFFu;
            black += Px(v, x, y) == 0u;
        }
    EXPECT_GT(white, 10);
    EXPECT_GT(black, 10);
    EXPECT_EQ(Px(v, 60, 80), kFileFill);
}

TEST(ThumbnailStripDisplay, PatternTilesTheSurfaceAndTheEndPictureSlidesIn) {
    QImage pattern(2, 2, QImage::Format_RGB32);
    pattern.setPixel(0, 0, qRgb(10, 20, 30));
    pattern.setPixel(1, 0, qRgb(200, 0, 0));
    pattern.setPixel(0, 1, qRgb(0, 200, 0));
    pattern.setPixel(1, 1, qRgb(0, 0, 200));
    ThumbnailStrip strip(kClient, pattern);
    QImage v = Visible(strip);
    EXPECT_EQ(Px(v, 0, 0), Rgb(10, 20, 30));
    EXPECT_EQ(Px(v, 3, 1), Rgb(0, 0, 200));
    EXPECT_EQ(Px(v, 62, 99), Rgb(0, 200, 0));

    strip.AddEntry(FileEntry(48));  // left pending: the end picture scrolls it in at once
    QImage end(10, 2000, QImage::Format_RGB32);
    end.fill(qRgb(250, 250, 0));
    strip.DrawEndPicture(end);
    EXPECT_EQ(strip.Pending(), kClient.height());
    v = Visible(strip);
    EXPECT_EQ(Px(v, 32, 75), kFileFill);
    while (strip.ScrollTick()) {
    }
    v = Visible(strip);
    EXPECT_EQ(Px(v, 5, 0), Rgb(250, 250, 0));
    EXPECT_EQ(Px(v, 5, 99), Rgb(250, 250, 0));
    EXPECT_NE(Px(v, 32, 50), Rgb(250, 250, 0));  // clipped to its own width

    strip.DrawEndPicture(QImage());  // no picture file: grey
    while (strip.ScrollTick()) {
    }
    v = Visible(strip);
    EXPECT_EQ(Px(v, 5, 10), kGrey);
    EXPECT_EQ(Px(v, 40, 90), kGrey);
}

TEST(ProgressPanelViews, EachDisplayIsShownAsItsOwnImage) {
    SurfaceView counter, bar, stripView;
    counter.resize(64, 40);
    bar.resize(100, 10);
    stripView.setFrameStyle(QFrame::Box | QFrame::Plain);
    stripView.resize(66, 102);
    ProgressPanel panel({&counter, &bar, &stripView}, Digits(), QImage());
    EXPECT_EQ(panel.Strip().ClientSize(), QSize(64, 100));  // inside the frame

    panel.SetRemaining(1234);
    panel.DrawCounter();
    EXPECT_EQ(counter.Shown(), panel.CounterImage());

    panel.Gauge().running = true;
    panel.Gauge().target = 50;
    panel.GaugeTick();
    EXPECT_DOUBLE_EQ(panel.Gauge().shown, 5);
    // 5 % of 100 px: a short bar in the colour of the reported 50 %.
    EXPECT_EQ(Px(bar.Shown(), 2, 5), Rgb(233, 0, 255));
    EXPECT_EQ(Px(bar.Shown(), 10, 5), 0u);

    panel.Strip().AddEntry(FileEntry(48));
    panel.StripTick();
    EXPECT_EQ(Px(stripView.Shown(), 32, 95), kFileFill);
}

}  // namespace
}  // namespace tavio
