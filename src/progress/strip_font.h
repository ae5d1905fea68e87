#pragma once

#include <QFont>
#include <QPoint>
#include <QString>

class QPainter;

namespace tavio {

// The job's strip font: 10 pixels high, fixed pitch, the fixed-width Japanese Gothic, drawn
// without smoothing as small bitmap text is.
QFont StripFont();

// Draws `text` with the painter's font and pen from `baseline` (the left end of the baseline),
// every digit zero as a plain ring. The Gothic's zero carries a dot that, ten pixels high, fills
// its inside and reads as an 8 ("050131" as "858131"); a plain ring resembles no other digit.
void DrawStripText(QPainter& painter, QPoint baseline, const QString& text);

}  // namespace tavio
