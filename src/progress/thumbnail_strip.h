#pragma once

#include <QFont>
#include <QImage>
#include <QSize>
#include <atomic>

#include "engine/job_observer.h"
#include "platform/sleep.h"

namespace tavio {

// Pixels timer 101 moves the strip up for a pending distance: a fifth, cut toward zero, at
// least 1 (100 gives 20, 16, 12, 10, 8, ...; 3 gives 1, 1, 1). 0 when nothing is pending.
int StripScrollDistance(int pending);

// The thumbnail strip's drawing surface: as wide as the strip's client area and 1200 pixels
// taller. Only its top, the size of the client area, is ever shown. The worker draws each new
// entry just below the visible part and timer 101 scrolls it into view; the surface is moved,
// never redrawn.
//
// The worker and the window's thread share the surface through one guard (m_stripIdle). The
// worker waits for it (at most 1000 tries 1 ms apart, then draws regardless); the window's
// thread never waits: its tick and its copy for the screen skip while the worker holds it.
// Nobody keeps a shallow copy of the surface, so drawing never reallocates it.
class ThumbnailStrip {
public:
    static constexpr int kExtraHeight = 1200;
    static constexpr int kGuardTries = 1000;

    // `pattern` (the picture file "Tavio.bmp") is tiled over the surface; without one the
    // surface is grey (128, 128, 128). `sleeper` waits between the worker's tries.
    ThumbnailStrip(QSize client, const QImage& pattern, Sleeper sleeper = SleepFor);

    QSize ClientSize() const { return client_; }
    // m_stripPending: pixels still to scroll.
    int Pending() const { return pending_.load(std::memory_order_acquire); }

    // Worker side. Scrolls what is pending at once, draws the entry with its top at the client
    // area's bottom and makes its height pending.
    void AddEntry(const StripEntry& entry);
    // Worker side, at the end of a job: scrolls what is pending, draws `picture` at its own size
    // (clipped to the client width and 1200 rows) below the client bottom, or grey when it is
    // null, and makes the client height pending so the picture slides in.
    void DrawEndPicture(const QImage& picture);

    // Timer 101: moves the surface up by StripScrollDistance(Pending()). Answers whether it
    // moved (then the strip is to be shown); false with nothing pending or the guard taken.
    bool ScrollTick();
    // A copy of the visible top for the screen; false (and `out` untouched) while the worker
    // holds the surface.
    bool CopyVisible(QImage* out);

    // The guard itself, for the callers above and for tests that hold it.
    bool TryTake();
    void Release();

private:
    void TakeWaiting();
    void ScrollUp(int dy);
    void DrawEntry(const StripEntry& entry, int top);
    void DrawLabel(class QPainter& p, const QString& text, int top);

    QSize client_;
    QImage surface_;
    QFont font_;
    Sleeper sleeper_;
    std::atomic<bool> idle_{true};
    std::atomic<int> pending_{0};
};

// "Tavio.bmp" from the current folder, null when it cannot be loaded.
QImage LoadStripPicture();

}  // namespace tavio
