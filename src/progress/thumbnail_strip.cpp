#include "progress/thumbnail_strip.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cstring>

#include "platform/folders.h"
#include "progress/frame_rect.h"

namespace tavio {

namespace {

// Entry fills, given as 0x00BBGGRR in the design.
const QColor kSkipFill(0x40, 0x80, 0x40);
const QColor kFileFill(0x40, 0x40, 0x80);
const QColor kGrey(128, 128, 128);

QFont StripFont() {
    // The job's strip font: 10 pixels high, fixed pitch, the fixed-width Japanese Gothic.
    QFont font;
    font.setFamilies({QString::fromUtf8("ＭＳゴシック"), QString::fromUtf8("ＭＳ ゴシック")});
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    font.setPixelSize(10);
    font.setWeight(QFont::Normal);
    // Crisp white pixels on black, as small bitmap text on the strip looks.
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

}  // namespace

int StripScrollDistance(int pending) {
    if (pending <= 0) return 0;
    return std::max(1, static_cast<int>(pending * 0.2));
}

ThumbnailStrip::ThumbnailStrip(QSize client, const QImage& pattern, Sleeper sleeper)
    : client_(client.expandedTo(QSize(1, 1))),
      surface_(client_.width(), client_.height() + kExtraHeight, QImage::Format_RGB32),
      font_(StripFont()),
      sleeper_(std::move(sleeper)) {
    QPainter p(&surface_);
    if (pattern.isNull())
        p.fillRect(surface_.rect(), kGrey);
    else
        p.fillRect(surface_.rect(), QBrush(pattern));
}

bool ThumbnailStrip::TryTake() {
    bool idle = true;
    return idle_.compare_exchange_strong(idle, false, std::memory_order_acquire);
}

void ThumbnailStrip::Release() {
    idle_.store(true, std::memory_order_release);
}

void ThumbnailStrip::TakeWaiting() {
    for (int i = 0; i < kGuardTries; ++i) {
        if (TryTake()) return;
        sleeper_(std::chrono::milliseconds(1));
    }
    // Held for a whole second: the design draws regardless. The surface is never reallocated,
    // so the worst outcome is one garbled frame.
    idle_.exchange(false, std::memory_order_acquire);
}

void ThumbnailStrip::ScrollUp(int dy) {
    const int height = surface_.height();
    if (dy <= 0 || dy >= height) return;
    const qsizetype line = surface_.bytesPerLine();
    uchar* bits = surface_.bits();
    // Rows below the moved part keep what they held.
    std::memmove(bits, bits + line * dy, static_cast<size_t>(line) * (height - dy));
}

void ThumbnailStrip::DrawLabel(QPainter& p, const QString& text, int top) {
    if (text.isEmpty()) return;
    // Text is drawn opaque: white on a black box, as on the job's strip surface.
    const QFontMetrics fm(font_);
    const QRect box(1, top, fm.horizontalAdvance(text), fm.height());
    p.fillRect(box, Qt::black);
    p.setPen(Qt::white);
    p.drawText(QPoint(1, top + fm.ascent()), text);
}

void ThumbnailStrip::DrawEntry(const StripEntry& entry, int top) {
    QPainter p(&surface_);
    p.setFont(font_);
    const QRect rect(0, top, client_.width(), entry.height);
    switch (entry.kind) {
        case StripEntry::Kind::kSkip:
        case StripEntry::Kind::kFile:
            p.fillRect(rect, entry.kind == StripEntry::Kind::kSkip ? kSkipFill : kFileFill);
            FrameRect(p, rect, Qt::black);
            break;
        case StripEntry::Kind::kPicture:
            if (entry.picture.IsValid()) {
                const RgbPicture& pic = entry.picture;
                const QImage image(pic.rgb.data(), pic.width, pic.height, pic.width * 3,
                                   QImage::Format_RGB888);
                p.drawImage(rect, image);
            }
            FrameRect(p, rect, Qt::black);
            break;
        case StripEntry::Kind::kLoadError:
            break;
    }
    DrawLabel(p, QString::fromStdString(entry.text), top);
}

void ThumbnailStrip::AddEntry(const StripEntry& entry) {
    TakeWaiting();
    ScrollUp(pending_.load(std::memory_order_relaxed));
    DrawEntry(entry, client_.height());
    pending_.store(std::max(0, entry.height), std::memory_order_release);
    Release();
}

void ThumbnailStrip::DrawEndPicture(const QImage& picture) {
    TakeWaiting();
    ScrollUp(pending_.load(std::memory_order_relaxed));
    {
        QPainter p(&surface_);
        const QRect below(0, client_.height(), client_.width(), kExtraHeight);
        p.setClipRect(below);
        if (picture.isNull())
            p.fillRect(below, kGrey);
        else
            p.drawImage(below.topLeft(), picture);
    }
    pending_.store(client_.height(), std::memory_order_release);
    Release();
}

bool ThumbnailStrip::ScrollTick() {
    if (Pending() == 0 || !TryTake()) return false;
    const int pending = pending_.load(std::memory_order_relaxed);
    const int distance = StripScrollDistance(pending);
    ScrollUp(distance);
    pending_.store(pending - distance, std::memory_order_release);
    Release();
    return distance > 0;
}

bool ThumbnailStrip::CopyVisible(QImage* out) {
    if (!TryTake()) return false;
    *out = surface_.copy(0, 0, client_.width(), client_.height());
    Release();
    return true;
}

QImage LoadStripPicture() {
    const std::optional<std::string> folder = CurrentFolder();
    if (!folder) return QImage();
    std::string path = *folder;
    if (path.empty() || path.back() != '/') path += '/';
    path += "Tavio.bmp";
    QImage image;
    if (!image.load(QString::fromStdString(path))) return QImage();
    return image;
}

}  // namespace tavio
