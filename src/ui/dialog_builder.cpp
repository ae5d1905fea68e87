#include "ui/dialog_builder.h"

#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <vector>

#include "ui/caption_fit.h"
#include "ui/control_factory.h"
#include "ui/template_controls.h"

namespace tavio {

namespace {

const char kCharWidthProperty[] = "tavioCharWidth";
const char kCharHeightProperty[] = "tavioCharHeight";

Qt::WindowFlags WindowFlagsFor(uint32_t style) {
    Qt::WindowFlags flags = Qt::CustomizeWindowHint;
    if (style & TAVIO_DS_TOOL_WINDOW) {
        flags |= Qt::Tool;
    } else if (style & TAVIO_DS_APP_WINDOW) {
        flags |= Qt::Window;
    } else {
        flags |= Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint;
    }
    if (style & TAVIO_DS_CAPTION) flags |= Qt::WindowTitleHint;
    if (style & TAVIO_DS_SYSMENU) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (style & TAVIO_DS_MINIMIZE_BOX) flags |= Qt::WindowMinimizeButtonHint;
    return flags;
}

// The first control of a template is topmost, as dialogs stack them. A group box only
// frames what it surrounds: it lets every click through and lies beneath all other controls,
// wherever the template lists it, so neither its area nor its frame covers a control.
void StackAsTemplated(const std::vector<QWidget*>& made) {
    for (auto it = made.rbegin(); it != made.rend(); ++it)
        if (!qobject_cast<QGroupBox*>(*it)) (*it)->raise();
    for (QWidget* w : made)
        if (qobject_cast<QGroupBox*>(w)) {
            w->setAttribute(Qt::WA_TransparentForMouseEvents);
            w->lower();
        }
}

}  // namespace

bool PopulateDialog(QDialog& dialog, const ResourceSet& set, int dialogId) {
    const TavioDialog* tpl = set.FindDialog(dialogId);
    if (!tpl) return false;

    const QFont font = DialogFont(*tpl);
    const DialogUnits units = DialogUnits::ForFont(font);
    dialog.setWindowFlags(WindowFlagsFor(tpl->style));
    dialog.setWindowTitle(QString::fromUtf8(tpl->title));
    dialog.setFont(font);
    dialog.setProperty(kCharWidthProperty, units.charWidth);
    dialog.setProperty(kCharHeightProperty, units.charHeight);
    dialog.setFixedSize(units.ToPixelsX(tpl->cx), units.ToPixelsY(tpl->cy));
    if (tpl->style & TAVIO_DS_ACCEPT_FILES) dialog.setAcceptDrops(true);
    if (tpl->style & TAVIO_DS_CENTER) {
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            QRect r(QPoint(), dialog.size());
            r.moveCenter(screen->availableGeometry().center());
            dialog.move(r.topLeft());
        }
    }

    ControlFactory factory{dialog, set, dialogId, units};
    std::vector<QWidget*> made;
    made.reserve(size_t(tpl->control_count));
    for (int i = 0; i < tpl->control_count; ++i) {
        const TavioControl& c = tpl->controls[i];
        QRect geometry = units.ToPixels(c.x, c.y, c.cx, c.cy);
        QWidget* w = factory.Make(c, geometry);
        if (!w) continue;
        NumberControl(w, c.id);
        w->setGeometry(geometry);
        if (auto* combo = qobject_cast<QComboBox*>(w)) {
            FitComboItems(combo);
        } else if (c.kind != TAVIO_ICON && !qobject_cast<FittedText*>(w)) {
            FitCaption(w, c, QString::fromUtf8(c.text));
        }
        if (c.flags & TAVIO_HIDDEN) w->setHidden(true);
        if (c.flags & TAVIO_DISABLED) w->setEnabled(false);
        made.push_back(w);
        factory.previous = w;
    }
    StackAsTemplated(made);
    return true;
}

std::unique_ptr<QDialog> BuildDialog(const ResourceSet& set, int dialogId, QWidget* parent) {
    auto dialog = std::make_unique<QDialog>(parent);
    if (!PopulateDialog(*dialog, set, dialogId)) return nullptr;
    return dialog;
}

DialogUnits DialogUnitsOf(const QWidget* dialog) {
    DialogUnits units;
    units.charWidth = dialog->property(kCharWidthProperty).toInt();
    units.charHeight = dialog->property(kCharHeightProperty).toInt();
    return units;
}

QImage ResourceImage(const ResourceSet& set, int id) {
    const TavioImage* im = set.FindImage(id);
    if (!im) return QImage();
    QImage image(im->width, im->height, QImage::Format_Indexed8);
    QList<QRgb> colours(im->palette, im->palette + im->palette_size);
    image.setColorTable(colours);
    for (int y = 0; y < im->height; ++y)
        std::copy_n(im->pixels + size_t(y) * im->width, im->width, image.scanLine(y));
    return image;
}

}  // namespace tavio
