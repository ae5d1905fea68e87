#include "ui/dialog_builder.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSlider>
#include <QStyle>
#include <QTreeWidget>
#include <algorithm>
#include <vector>

#include "ui/template_controls.h"

namespace tavio {

namespace {

const char kControlIdProperty[] = "tavioControlId";
const char kCharWidthProperty[] = "tavioCharWidth";
const char kCharHeightProperty[] = "tavioCharHeight";

QString ObjectNameFor(int id) {
    return QStringLiteral("ctl%1").arg(id);
}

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

// Read-only edits show the window colour behind their text, as Windows draws them.
void MarkReadOnly(QWidget* edit) {
    QPalette pal = edit->palette();
    pal.setColor(QPalette::Base, pal.color(QPalette::Window));
    edit->setPalette(pal);
}

// Whether `text` fits into `box` with `font`: on one line each (explicit breaks kept), or
// wrapped at word and character boundaries when `wrap`.
bool TextFits(const QFont& font, const QString& text, const QSize& box, bool wrap) {
    if (text.isEmpty()) return true;
    const QFontMetrics fm(font);
    const int flags = Qt::TextShowMnemonic | (wrap ? Qt::TextWordWrap : 0);
    const QRect need = fm.boundingRect(QRect(0, 0, box.width(), 1 << 20), flags, text);
    return need.width() <= box.width() && need.height() <= box.height();
}

// The font with which a caption fits its box: the dialog font where it fits, else a
// horizontally condensed and, as a last resort, smaller one. The Gothic fonts available here
// run wider than the ones the layouts were drawn with; condensing keeps every caption whole
// without moving any control.
QFont FitCaptionFont(const QFont& base, const QString& text, const QSize& box, bool wrap) {
    if (TextFits(base, text, box, wrap)) return base;
    const int size = base.pixelSize();
    QFont best = base;
    double bestArea = -1;
    for (int px = size; px >= std::max(8, size - 4); --px) {
        for (int stretch = 95; stretch >= 60; stretch -= 5) {
            const double area = double(px) * px * stretch;
            if (area <= bestArea) continue;
            QFont f = base;
            f.setPixelSize(px);
            f.setStretch(stretch);
            if (TextFits(f, text, box, wrap)) {
                best = f;
                bestArea = area;
            }
        }
    }
    if (bestArea < 0) {  // nothing fits: the smallest candidate shows the most
        best.setPixelSize(std::max(8, size - 4));
        best.setStretch(60);
    }
    return best;
}

// Room a control leaves for its caption.
QSize CaptionBox(QWidget* w, const QSize& size) {
    QStyle* st = w->style();
    if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)) {
        const bool radio = qobject_cast<QRadioButton*>(w) != nullptr;
        const int indicator =
            st->pixelMetric(radio ? QStyle::PM_ExclusiveIndicatorWidth : QStyle::PM_IndicatorWidth,
                            nullptr, w) +
            st->pixelMetric(
                radio ? QStyle::PM_RadioButtonLabelSpacing : QStyle::PM_CheckBoxLabelSpacing,
                nullptr, w);
        return QSize(size.width() - indicator - 1, size.height());
    }
    if (qobject_cast<QPushButton*>(w)) {
        const int margin = st->pixelMetric(QStyle::PM_ButtonMargin, nullptr, w);
        return QSize(size.width() - margin, size.height() - 4);
    }
    if (qobject_cast<QGroupBox*>(w)) return QSize(size.width() - 16, size.height());
    return size;
}

void FitCaption(QWidget* w, const TavioControl& c, const QString& text) {
    if (text.isEmpty()) return;
    const bool wrap = qobject_cast<QLabel*>(w) || (c.flags & TAVIO_MULTI_LINE);
    const QFont base = w->font();
    const QFont fitted = FitCaptionFont(base, text, CaptionBox(w, w->size()), wrap);
    if (fitted != base) w->setFont(fitted);
}

// A drop-down list shows its longest item whole in the closed box.
void FitComboItems(QComboBox* combo) {
    QString longest;
    for (int i = 0; i < combo->count(); ++i)
        if (combo->itemText(i).size() > longest.size()) longest = combo->itemText(i);
    const int arrow = combo->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, combo);
    const QSize box(combo->width() - arrow - 10, combo->height());
    const QFont fitted = FitCaptionFont(combo->font(), longest, box, false);
    if (fitted != combo->font()) combo->setFont(fitted);
}

struct BuildState {
    QDialog& dialog;
    const ResourceSet& set;
    int dialogId;
    DialogUnits units;
    QButtonGroup* radioGroup = nullptr;
    QWidget* previous = nullptr;
};

QWidget* MakeControl(BuildState& s, const TavioControl& c, QRect& geometry) {
    const QString text = QString::fromUtf8(c.text);
    QWidget* parent = &s.dialog;
    switch (c.kind) {
        case TAVIO_PUSH_BUTTON:
        case TAVIO_DEF_PUSH_BUTTON: {
            auto* b = new QPushButton(text, parent);
            if (c.kind == TAVIO_DEF_PUSH_BUTTON) b->setDefault(true);
            return b;
        }
        case TAVIO_CHECK_BOX:
            if (c.flags & TAVIO_MULTI_LINE) return new WrappingCheckBox(text, parent);
            return new QCheckBox(text, parent);
        case TAVIO_RADIO_BUTTON: {
            auto* b = new QRadioButton(text, parent);
            // Exclusivity comes from the template's groups, not from sharing a parent.
            b->setAutoExclusive(false);
            if ((c.flags & TAVIO_GROUP_START) || !s.radioGroup) {
                s.radioGroup = new QButtonGroup(&s.dialog);
                s.radioGroup->setExclusive(true);
            }
            s.radioGroup->addButton(b, c.id);
            return b;
        }
        case TAVIO_EDIT: {
            if (c.flags & TAVIO_MULTI_LINE) {
                auto* e = new QPlainTextEdit(parent);
                e->setLineWrapMode(QPlainTextEdit::WidgetWidth);
                e->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
                e->setVerticalScrollBarPolicy((c.flags & TAVIO_VSCROLL) ? Qt::ScrollBarAlwaysOn
                                                                        : Qt::ScrollBarAlwaysOff);
                e->setTabChangesFocus(true);
                if (c.flags & TAVIO_READ_ONLY) {
                    e->setReadOnly(true);
                    MarkReadOnly(e);
                }
                return e;
            }
            auto* e = new QLineEdit(parent);
            if (c.flags & TAVIO_READ_ONLY) {
                e->setReadOnly(true);
                MarkReadOnly(e);
            }
            return e;
        }
        case TAVIO_DROP_DOWN_LIST: {
            auto* combo = new QComboBox(parent);
            for (const std::string& item : s.set.ListItems(s.dialogId, c.id))
                combo->addItem(QString::fromUtf8(item.c_str()));
            combo->setMaxVisibleItems(std::max(1, (geometry.height() - combo->sizeHint().height()) /
                                                      std::max(1, s.units.charHeight)));
            // The template height is that of the dropped list; the closed box is one line.
            geometry.setHeight(std::min(geometry.height(), combo->sizeHint().height()));
            return combo;
        }
        case TAVIO_LEFT_TEXT:
        case TAVIO_RIGHT_TEXT: {
            auto* label = new QLabel(parent);
            label->setTextFormat(Qt::PlainText);
            label->setWordWrap(true);
            label->setAlignment(Qt::AlignTop |
                                (c.kind == TAVIO_RIGHT_TEXT ? Qt::AlignRight : Qt::AlignLeft));
            label->setText(text);
            return label;
        }
        case TAVIO_GROUP_BOX:
            return new TemplateGroupBox(text, parent);
        case TAVIO_ICON: {
            auto* label = new QLabel(parent);
            const QImage icon = ResourceImage(s.set, 128);
            // An icon static takes the standard icon size, whatever the template says.
            if (!icon.isNull())
                label->setPixmap(QPixmap::fromImage(
                    icon.scaled(32, 32, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
            geometry.setSize(QSize(32, 32));
            return label;
        }
        case TAVIO_FRAME:
        case TAVIO_GREY_FRAME: {
            TemplateStatic::Look look = c.kind == TAVIO_GREY_FRAME
                                            ? TemplateStatic::Look::GreyFrame
                                            : TemplateStatic::Look::BlackFrame;
            if (c.flags & TAVIO_SUNKEN) look = TemplateStatic::Look::Sunken;
            return new TemplateStatic(look, c.flags & TAVIO_SENDS_CLICKS, c.flags & TAVIO_BORDER,
                                      parent);
        }
        case TAVIO_PROGRESS_BAR: {
            auto* bar = new QProgressBar(parent);
            bar->setRange(0, 100);
            bar->setValue(0);
            bar->setTextVisible(false);
            return bar;
        }
        case TAVIO_SLIDER: {
            auto* slider = new QSlider(Qt::Horizontal, parent);
            slider->setRange(0, 100);  // the platform's default range
            return slider;
        }
        case TAVIO_SPIN: {
            auto* buddy = (c.flags & TAVIO_ATTACH_TO_PREVIOUS)
                              ? qobject_cast<QLineEdit*>(s.previous)
                              : nullptr;
            return new SpinArrows(buddy, parent);
        }
        case TAVIO_LIST_VIEW: {
            auto* list = new QTreeWidget(parent);
            list->setRootIsDecorated(false);
            list->setUniformRowHeights(true);
            list->setAllColumnsShowFocus(true);
            list->setSelectionBehavior(QAbstractItemView::SelectRows);
            list->setSortingEnabled(false);
            list->header()->setVisible(c.flags & TAVIO_REPORT_VIEW);
            list->header()->setSectionsClickable(!(c.flags & TAVIO_NO_SORT_HEADER));
            list->header()->setStretchLastSection(false);
            list->setColumnCount(0);
            return list;
        }
        default:
            return nullptr;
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

    BuildState state{dialog, set, dialogId, units};
    std::vector<QWidget*> made;
    made.reserve(size_t(tpl->control_count));
    for (int i = 0; i < tpl->control_count; ++i) {
        const TavioControl& c = tpl->controls[i];
        QRect geometry = units.ToPixels(c.x, c.y, c.cx, c.cy);
        QWidget* w = MakeControl(state, c, geometry);
        if (!w) continue;
        w->setProperty(kControlIdProperty, c.id);
        if (c.id != TAVIO_ID_STATIC) w->setObjectName(ObjectNameFor(c.id));
        w->setGeometry(geometry);
        if (auto* combo = qobject_cast<QComboBox*>(w)) {
            FitComboItems(combo);
        } else if (c.kind != TAVIO_ICON) {
            FitCaption(w, c, QString::fromUtf8(c.text));
        }
        if (c.flags & TAVIO_HIDDEN) w->setHidden(true);
        if (c.flags & TAVIO_DISABLED) w->setEnabled(false);
        made.push_back(w);
        state.previous = w;
    }
    // The first control of a template is topmost, so group boxes listed after the controls
    // they surround stay beneath them.
    for (auto it = made.rbegin(); it != made.rend(); ++it)
        (*it)->raise();
    return true;
}

std::unique_ptr<QDialog> BuildDialog(const ResourceSet& set, int dialogId, QWidget* parent) {
    auto dialog = std::make_unique<QDialog>(parent);
    if (!PopulateDialog(*dialog, set, dialogId)) return nullptr;
    return dialog;
}

QWidget* FindControl(const QWidget* dialog, int id) {
    if (!dialog || id == TAVIO_ID_STATIC) return nullptr;
    return dialog->findChild<QWidget*>(ObjectNameFor(id), Qt::FindDirectChildrenOnly);
}

int ControlId(const QWidget* control) {
    const QVariant v = control ? control->property(kControlIdProperty) : QVariant();
    return v.isValid() ? v.toInt() : TAVIO_ID_STATIC;
}

DialogUnits DialogUnitsOf(const QWidget* dialog) {
    DialogUnits units;
    units.charWidth = dialog->property(kCharWidthProperty).toInt();
    units.charHeight = dialog->property(kCharHeightProperty).toInt();
    return units;
}

QWidget* ReplaceControl(QWidget* dialog, int id, QWidget* replacement) {
    QWidget* old = FindControl(dialog, id);
    if (!old || !replacement) return nullptr;
    replacement->setParent(dialog);
    replacement->setGeometry(old->geometry());
    replacement->setProperty(kControlIdProperty, id);
    replacement->setEnabled(old->isEnabled());
    replacement->setHidden(old->isHidden());
    replacement->stackUnder(old);
    old->setObjectName(QString());
    delete old;
    replacement->setObjectName(ObjectNameFor(id));
    return replacement;
}

bool SetControlText(QWidget* dialog, int id, const QString& text) {
    QWidget* w = FindControl(dialog, id);
    if (!w) return false;
    QString plain = text;
    plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (auto* label = qobject_cast<QLabel*>(w)) {
        label->setText(plain);
    } else if (auto* line = qobject_cast<QLineEdit*>(w)) {
        line->setText(plain);
    } else if (auto* edit = qobject_cast<QPlainTextEdit*>(w)) {
        edit->setPlainText(plain);
    } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        button->setText(plain);
    } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
        group->setTitle(plain);
    } else {
        w->setWindowTitle(plain);
    }
    return true;
}

QString ControlText(const QWidget* dialog, int id) {
    const QWidget* w = FindControl(dialog, id);
    if (!w) return QString();
    if (auto* label = qobject_cast<const QLabel*>(w)) return label->text();
    if (auto* line = qobject_cast<const QLineEdit*>(w)) return line->text();
    if (auto* edit = qobject_cast<const QPlainTextEdit*>(w)) return edit->toPlainText();
    if (auto* button = qobject_cast<const QAbstractButton*>(w)) return button->text();
    if (auto* group = qobject_cast<const QGroupBox*>(w)) return group->title();
    return w->windowTitle();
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
