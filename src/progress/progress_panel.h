#pragma once

#include <QImage>

#include "progress/gauge.h"
#include "progress/surface_view.h"
#include "progress/thumbnail_strip.h"

namespace tavio {

// The three displays of the main window's progress panel: the remaining-files counter
// (control 1075), the percentage bar (1023) and the thumbnail strip (1018). Each is drawn into
// its own surface and shown on its control in one copy. It lives on the window's thread.
class ProgressPanel {
public:
    struct Views {
        SurfaceView* counter = nullptr;
        SurfaceView* bar = nullptr;
        SurfaceView* strip = nullptr;
    };

    // Surfaces of the given client sizes. `digits` is the digit picture (bitmap 151);
    // `stripPattern` the picture file tiled over the strip (null: grey).
    ProgressPanel(QSize counterClient, QSize barClient, QSize stripClient, QImage digits,
                  const QImage& stripPattern);
    // Surfaces sized after the views' client areas; the displays are shown on them.
    ProgressPanel(const Views& views, QImage digits, const QImage& stripPattern);

    // m_remaining and DrawCounter: draws the counter and shows it.
    void SetRemaining(int remaining) { remaining_ = remaining; }
    int Remaining() const { return remaining_; }
    void DrawCounter();

    // m_gaugeTarget, m_gaugeShown, m_barPhase and m_running as the bar sees them.
    GaugeState& Gauge() { return gauge_; }
    void DrawPercentageBar();
    void ShowPercentageBar();

    ThumbnailStrip& Strip() { return strip_; }
    // Shows the visible top of the strip.
    void ShowStrip();

    // Timer 101: one scroll step of the strip, shown when it moved.
    void StripTick();
    // Timer 102: one easing step of the bar, drawn and shown while a job runs.
    void GaugeTick();

    const QImage& CounterImage() const { return counter_; }
    const QImage& BarImage() const { return bar_; }

private:
    Views views_;
    QImage digits_;
    QImage counter_;
    QImage bar_;
    ThumbnailStrip strip_;
    GaugeState gauge_;
    int remaining_ = 0;
};

}  // namespace tavio
