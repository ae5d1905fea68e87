#include "progress/thumbnail_strip.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/folders.h"
#include "progress/frame_rect.h"
#include "progress/strip_font.h"

namespace tavio {

namespace {

// Entry fills, given as 0x00BBGGRR in the design.
const QColor kSkipFill(0x40, 0x80, 0x40);
const QColor kFileFill(0x40, 0x40, 0x80);
const QColor kGrey(128, 128, 128);

// The 24-bit picture as 32-bit pixels, converted here on the window's thread. Drawn as it comes,
// Qt would convert a picture of this size on its thread pool and the window's thread would
// wait for the pool's threads, which a busy job can leave without a core for a third of a
// second.
QImage Rgb32Of(const RgbPicture& pic) {
    QImage image(pic.width, pic.height, QImage::Format_RGB32);
    for (int y = 0; y < pic.height; ++y) {
        const std::uint8_t* from = pic.rgb.data() + static_cast<size_t>(y) * pic.width * 3;
        auto* to = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < pic.width; ++x, from += 3)
            to[x] = qRgb(from[0], from[1], from[2]);
    }
    return image;
}

// The same for the end picture, as far as it is shown. Pictures with alpha are drawn as they
// are: they blend with the surface.
QImage Rgb32Of(const QImage& picture, QSize shown) {
    if (picture.format() == QImage::Format_RGB32 || picture.hasAlphaChannel()) return picture;
    const int width = std::min(picture.width(), shown.width());
    const int height = std::min(picture.height(), shown.height());
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto* to = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            to[x] = picture.pixel(x, y) | 0xFF000000u;
    }
    return image;
}

}  // namespace

int StripScrollDistance(int pending) {
    if (pending <= 0) return 0;
    return std::max(1, static_cast<int>(pending * 0.2));
}

ThumbnailStrip::ThumbnailStrip(QSize client, const QImage& pattern)
    : client_(client.expandedTo(QSize(1, 1))),
      surface_(client_.width(), client_.height() + kExtraHeight, QImage::Format_RGB32),
      font_(StripFont()) {
    QPainter p(&surface_);
    if (pattern.isNull())
        p.fillRect(surface_.rect(), kGrey);
    else
        p.fillRect(surface_.rect(), QBrush(pattern));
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
    DrawStripText(p, QPoint(1, top + fm.ascent()), text);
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
                p.drawImage(rect, Rgb32Of(entry.picture));
            }
            FrameRect(p, rect, Qt::black);
            break;
        case StripEntry::Kind::kLoadError:
            break;
    }
    DrawLabel(p, QString::fromStdString(entry.text), top);
}

void ThumbnailStrip::AddEntry(const StripEntry& entry) {
    ScrollUp(pending_);
    DrawEntry(entry, client_.height());
    pending_ = std::max(0, entry.height);
}

void ThumbnailStrip::DrawEndPicture(const QImage& picture) {
    ScrollUp(pending_);
    {
        QPainter p(&surface_);
        const QRect below(0, client_.height(), client_.width(), kExtraHeight);
        p.setClipRect(below);
        if (picture.isNull())
            p.fillRect(below, kGrey);
        else
            p.drawImage(below.topLeft(), Rgb32Of(picture, below.size()));
    }
    pending_ = client_.height();
}

bool ThumbnailStrip::ScrollTick() {
    const int distance = StripScrollDistance(pending_);
    if (distance == 0) return false;
    ScrollUp(distance);
    pending_ -= distance;
    return true;
}

QImage ThumbnailStrip::Visible() const {
    // A deep copy: the surface is scrolled in place and must never be shared.
    return surface_.copy(0, 0, client_.width(), client_.height());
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
