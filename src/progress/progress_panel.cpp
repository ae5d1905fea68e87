#include "progress/progress_panel.h"

#include "progress/counter_display.h"
#include "progress/percentage_bar.h"

namespace tavio {

namespace {

QImage BlackSurface(QSize size) {
    QImage image(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    image.fill(Qt::black);
    return image;
}

QSize ClientOf(const SurfaceView* view) {
    return view ? view->ClientSize() : QSize(1, 1);
}

}  // namespace

ProgressPanel::ProgressPanel(QSize counterClient, QSize barClient, QSize stripClient, QImage digits,
                             const QImage& stripPattern)
    : digits_(std::move(digits)),
      counter_(BlackSurface(counterClient)),
      bar_(BlackSurface(barClient)),
      strip_(stripClient, stripPattern) {}

ProgressPanel::ProgressPanel(const Views& views, QImage digits, const QImage& stripPattern)
    : ProgressPanel(ClientOf(views.counter), ClientOf(views.bar), ClientOf(views.strip),
                    std::move(digits), stripPattern) {
    views_ = views;
}

void ProgressPanel::DrawCounter() {
    tavio::DrawCounter(counter_, digits_, remaining_);
    if (views_.counter) views_.counter->Show(counter_);
}

void ProgressPanel::DrawPercentageBar() {
    tavio::DrawPercentageBar(bar_, gauge_);
}

void ProgressPanel::ShowPercentageBar() {
    if (views_.bar) views_.bar->Show(bar_);
}

void ProgressPanel::ShowStrip() {
    if (views_.strip) views_.strip->Show(strip_.Visible());
}

void ProgressPanel::StripTick() {
    if (strip_.ScrollTick()) ShowStrip();
}

void ProgressPanel::GaugeTick() {
    if (!EaseGauge(gauge_)) return;
    DrawPercentageBar();
    ShowPercentageBar();
}

}  // namespace tavio
