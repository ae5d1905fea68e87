#include "progress/surface_view.h"

#include <QPainter>

namespace tavio {

SurfaceView::SurfaceView(QWidget* parent) : QFrame(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void SurfaceView::Show(const QImage& image) {
    shown_ = image;
    update(contentsRect());
}

void SurfaceView::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    QPainter p(this);
    const QRect client = contentsRect();
    if (shown_.size() != client.size()) p.fillRect(client, Qt::black);
    if (!shown_.isNull()) p.drawImage(client.topLeft(), shown_);
}

}  // namespace tavio
