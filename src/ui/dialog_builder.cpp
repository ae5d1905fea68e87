#include "ui/dialog_builder.h"

#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <algorithm>
#include <map>
#include <vector>

#include "ui/caption_fit.h"
#include "ui/control_factory.h"
#include "ui/template_controls.h"

namespace tavio {

namespace {

const char kCharWidthProperty[] = "tavioCharWidth";
// Pixels that two controls abutting in dialog units may share once rounded.
constexpr int kAbuttingOverlap = 2;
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

// Something spans first..last across the label's span from..to (columns or rows): the label's
// text keeps clear of it, one pixel apart, on the side it lies nearer, growing the margin
// `before` or `after` that side.
void KeepClear(int first, int last, int from, int to, int& before, int& after) {
    if (last < from || first > to) return;
    if (first - from < to - last)
        before = std::max(before, last + 2 - from);
    else
        after = std::max(after, to + 2 - first);
}

// Gives each label of a dialog the room that no other control and no group box's frame line
// takes: where one lies across the label's edge, the label's text keeps clear of it (its
// contents margins), so that neither covers nor crosses the caption.
void ClearCaptionRooms(const std::vector<QWidget*>& controls) {
    for (QWidget* w : controls) {
        auto* label = qobject_cast<QLabel*>(w);
        if (!label || label->text().isEmpty() || w->isHidden()) continue;
        const QRect r = w->geometry();
        int left = 0, top = 0, right = 0, bottom = 0;
        const auto clearColumns = [&](int x0, int x1) {
            KeepClear(x0, x1, r.left(), r.right(), left, right);
        };
        const auto clearRows = [&](int y0, int y1) {
            KeepClear(y0, y1, r.top(), r.bottom(), top, bottom);
        };
        for (QWidget* other : controls) {
            if (other == w || other->isHidden()) continue;
            if (auto* group = qobject_cast<TemplateGroupBox*>(other)) {
                const QRect f = group->FrameRect().translated(group->pos());
                const int lineWidth = TemplateGroupBox::kFrameLineWidth;
                if (f.top() <= r.bottom() && f.bottom() + lineWidth > r.top()) {
                    clearColumns(f.left(), f.left() + lineWidth - 1);
                    clearColumns(f.right(), f.right() + lineWidth - 1);
                }
                if (f.left() <= r.right() && f.right() + lineWidth > r.left()) {
                    clearRows(f.top(), f.top() + lineWidth - 1);
                    clearRows(f.bottom(), f.bottom() + lineWidth - 1);
                }
            } else if (!qobject_cast<QLabel*>(other)) {
                // Controls that abut in dialog units may share a pixel or two once rounded;
                // neither covers the other then.
                const QRect overlap = other->geometry().intersected(r);
                if (overlap.width() > kAbuttingOverlap && overlap.height() > kAbuttingOverlap)
                    clearColumns(other->geometry().left(), other->geometry().right());
            }
        }
        // A label that would keep too little room keeps all of it.
        if (left + right < r.width() / 2 && top + bottom < r.height() / 2)
            label->setContentsMargins(left, top, right, bottom);
    }
}

// Whether `r` may hold a label's text: it crosses no other control (abutting aside) and no
// group box's frame line.
bool RoomIsFree(const QRect& r, const QWidget* label, const std::vector<QWidget*>& controls) {
    for (const QWidget* other : controls) {
        if (other == label || other->isHidden()) continue;
        if (const auto* group = qobject_cast<const TemplateGroupBox*>(other)) {
            const QRect f = group->FrameRect().translated(group->pos());
            const QRect inner = f.adjusted(TemplateGroupBox::kFrameLineWidth,
                                           TemplateGroupBox::kFrameLineWidth, -1, -1);
            // Wholly inside the frame, or wholly outside it.
            if (!inner.contains(r) && f.intersects(r)) return false;
            continue;
        }
        const QRect overlap = other->geometry().intersected(r);
        if (overlap.width() > kAbuttingOverlap && overlap.height() > kAbuttingOverlap) return false;
    }
    return true;
}

// A label whose lines are taller than its room takes the free rows above and below it (the
// layout's own spacing), centred where it can, before its text is made any smaller.
void MakeRoomForLabels(const std::vector<QWidget*>& controls) {
    for (QWidget* w : controls) {
        auto* label = qobject_cast<QLabel*>(w);
        if (!label || label->text().isEmpty() || w->isHidden()) continue;
        const QRect r = w->geometry();
        const QFontMetrics fm(w->font());
        // Its lines as the template breaks them; a line too wide is condensed, not wrapped.
        const int need =
            fm.boundingRect(QRect(0, 0, 1 << 20, 1 << 20), Qt::TextShowMnemonic, label->text())
                .height();
        const int extra = need - r.height();
        if (extra <= 0 || extra > r.height()) continue;
        for (const int above : {extra / 2 + extra % 2, 0, extra}) {
            const QRect grown = r.adjusted(0, -above, 0, extra - above);
            if (RoomIsFree(grown, w, controls)) {
                w->setGeometry(grown);
                break;
            }
        }
    }
}

// The group box a control lies in (the smallest whose frame holds its centre), or nullptr.
const QWidget* GroupOf(const QWidget* w, const std::vector<QWidget*>& controls) {
    const QWidget* group = nullptr;
    int area = 0;
    for (const QWidget* other : controls) {
        const auto* box = qobject_cast<const TemplateGroupBox*>(other);
        if (!box || box == w) continue;
        const QRect frame = box->FrameRect().translated(box->pos());
        const int a = frame.width() * frame.height();
        if (frame.contains(w->geometry().center()) && (!group || a < area)) {
            group = box;
            area = a;
        }
    }
    return group;
}

// Every caption fits its room, condensed where it must; a caption that must also be smaller
// takes its whole group (the controls of its group box, or those outside any) down to its size
// with it, so that neighbours are never drawn at two sizes.
void FitCaptions(const std::vector<QWidget*>& made,
                 const std::vector<const TavioControl*>& templated) {
    std::vector<size_t> captioned;
    std::vector<QFont> fonts;
    std::map<const QWidget*, int> group_px;
    for (size_t i = 0; i < made.size(); ++i) {
        QWidget* w = made[i];
        if (auto* combo = qobject_cast<QComboBox*>(w)) {
            FitComboItems(combo);
            continue;
        }
        if (templated[i]->kind == TAVIO_ICON || qobject_cast<FittedText*>(w)) continue;
        const QString text = QString::fromUtf8(templated[i]->text);
        if (text.isEmpty()) continue;
        captioned.push_back(i);
        fonts.push_back(CaptionFont(w, *templated[i], text));
        const QWidget* group = GroupOf(w, made);
        const auto [at, fresh] = group_px.emplace(group, fonts.back().pixelSize());
        if (!fresh) at->second = std::min(at->second, fonts.back().pixelSize());
    }
    for (size_t k = 0; k < captioned.size(); ++k) {
        QWidget* w = made[captioned[k]];
        const int px = group_px[GroupOf(w, made)];
        QFont font = fonts[k];
        if (font.pixelSize() > px)
            font = CaptionFont(w, *templated[captioned[k]],
                               QString::fromUtf8(templated[captioned[k]]->text), px);
        if (font != w->font()) w->setFont(font);
    }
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
    std::vector<const TavioControl*> templated;
    made.reserve(size_t(tpl->control_count));
    for (int i = 0; i < tpl->control_count; ++i) {
        const TavioControl& c = tpl->controls[i];
        QRect geometry = units.ToPixels(c.x, c.y, c.cx, c.cy);
        QWidget* w = factory.Make(c, geometry);
        if (!w) continue;
        NumberControl(w, c.id);
        w->setGeometry(geometry);
        if (c.flags & TAVIO_HIDDEN) w->setHidden(true);
        if (c.flags & TAVIO_DISABLED) w->setEnabled(false);
        made.push_back(w);
        templated.push_back(&c);
        factory.previous = w;
    }
    // Captions fit the room the other controls leave them, so all are placed first.
    MakeRoomForLabels(made);
    ClearCaptionRooms(made);
    FitCaptions(made, templated);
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
