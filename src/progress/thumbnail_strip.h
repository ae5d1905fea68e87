#pragma once

#include <QFont>
#include <QImage>
#include <QSize>

#include "engine/job_observer.h"

namespace tavio {

// Pixels timer 101 moves the strip up for a pending distance: a fifth, cut toward zero, at
// least 1 (100 gives 20, 16, 12, 10, 8, ...; 3 gives 1, 1, 1). 0 when nothing is pending.
int StripScrollDistance(int pending);

// The thumbnail strip's drawing surface: as wide as the strip's client area and 1200 pixels
// taller. Only its top, the size of the client area, is ever shown. Each new entry is drawn
// just below the visible part and timer 101 scrolls it into view; the surface is moved, never
// redrawn. It lives on the window's thread, like the rest of the window.
class ThumbnailStrip {
public:
    static constexpr int kExtraHeight = 1200;

    // `pattern` (the picture file "Tavio.bmp") is tiled over the surface; without one the
    // surface is grey (128, 128, 128).
    ThumbnailStrip(QSize client, const QImage& pattern);

    QSize ClientSize() const { return client_; }
    // m_stripPending: pixels still to scroll.
    int Pending() const { return pending_; }

    // Scrolls what is pending at once, draws the entry with its top at the client area's bottom
    // and makes its height pending.
    void AddEntry(const StripEntry& entry);
    // At the end of a job: scrolls what is pending, draws `picture` at its own size (clipped to
    // the client width and 1200 rows) below the client bottom, or grey when it is null, and
    // makes the client height pending so the picture slides in.
    void DrawEndPicture(const QImage& picture);

    // Timer 101: moves the surface up by StripScrollDistance(Pending()). Answers whether it
    // moved (then the strip is to be shown).
    bool ScrollTick();
    // The visible top, for the screen.
    QImage Visible() const;

private:
    void ScrollUp(int dy);
    void DrawEntry(const StripEntry& entry, int top);
    void DrawLabel(class QPainter& p, const QString& text, int top);

    QSize client_;
    QImage surface_;
    QFont font_;
    int pending_ = 0;
};

// "Tavio.bmp" from the current folder, null when it cannot be loaded.
QImage LoadStripPicture();

}  // namespace tavio
