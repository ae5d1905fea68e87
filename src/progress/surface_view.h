#pragma once

#include <QFrame>
#include <QImage>

namespace tavio {

// A control that shows one display's drawing surface: it keeps the last image it was handed
// and paints it in one copy into its client area (inside its frame). Window thread only.
class SurfaceView : public QFrame {
    Q_OBJECT
public:
    explicit SurfaceView(QWidget* parent = nullptr);

    // The client area: what a surface for this control must cover.
    QSize ClientSize() const { return contentsRect().size(); }
    void Show(const QImage& image);
    const QImage& Shown() const { return shown_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage shown_;
};

}  // namespace tavio
