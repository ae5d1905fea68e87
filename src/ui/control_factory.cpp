#include "ui/control_factory.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTreeView>
#include <algorithm>

#include "ui/caption_fit.h"
#include "ui/dialog_builder.h"
#include "ui/template_controls.h"

namespace tavio {

namespace {

// Edits narrower than this many dialog units (eight average characters) are the number and
// separator fields.
constexpr int kNarrowEditWidth = 32;

// Read-only edits show the window colour behind their text, as Windows draws them.
void MarkReadOnly(QWidget* edit) {
    QPalette pal = edit->palette();
    pal.setColor(QPalette::Base, pal.color(QPalette::Window));
    edit->setPalette(pal);
}

QWidget* MakeButton(const TavioControl& c, const QString& text, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    if (c.kind == TAVIO_DEF_PUSH_BUTTON) b->setDefault(true);
    return b;
}

QWidget* MakeCheckBox(const TavioControl& c, const QString& text, QWidget* parent) {
    if (c.flags & TAVIO_MULTI_LINE) return new WrappingCheckBox(text, parent);
    return new QCheckBox(text, parent);
}

QWidget* MakeRadioButton(ControlFactory& f, const TavioControl& c, const QString& text) {
    auto* b = new QRadioButton(text, &f.dialog);
    // Exclusivity comes from the template's groups, not from sharing a parent.
    b->setAutoExclusive(false);
    if ((c.flags & TAVIO_GROUP_START) || !f.radioGroup) {
        f.radioGroup = new QButtonGroup(&f.dialog);
        f.radioGroup->setExclusive(true);
    }
    f.radioGroup->addButton(b, c.id);
    return b;
}

QWidget* MakeEdit(const TavioControl& c, QWidget* parent) {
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
    // A narrow edit holds a number or a separator, which it shows whole whatever its width.
    if (c.cx < kNarrowEditWidth)
        QObject::connect(e, &QLineEdit::textChanged, e,
                         [e, base = e->font()] { FitEditText(e, base); });
    return e;
}

QWidget* MakeDropDownList(ControlFactory& f, const TavioControl& c, QRect& geometry) {
    auto* combo = new QComboBox(&f.dialog);
    for (const std::string& item : f.set.ListItems(f.dialogId, c.id))
        combo->addItem(QString::fromUtf8(item.c_str()));
    combo->setMaxVisibleItems(std::max(
        1, (geometry.height() - combo->sizeHint().height()) / std::max(1, f.units.charHeight)));
    // The template height is that of the dropped list; the closed box is one line.
    geometry.setHeight(std::min(geometry.height(), combo->sizeHint().height()));
    return combo;
}

QWidget* MakeText(const TavioControl& c, const QString& text, QWidget* parent) {
    // A numbered label shows what the program writes into it, of any length.
    auto* label = c.id == TAVIO_ID_STATIC ? new QLabel(parent) : new FittedText(parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignTop |
                        (c.kind == TAVIO_RIGHT_TEXT ? Qt::AlignRight : Qt::AlignLeft));
    label->setText(text);
    return label;
}

QWidget* MakeIcon(ControlFactory& f, QRect& geometry) {
    auto* label = new QLabel(&f.dialog);
    const QImage icon = ResourceImage(f.set, 128);
    // An icon static takes the standard icon size, whatever the template says.
    if (!icon.isNull())
        label->setPixmap(
            QPixmap::fromImage(icon.scaled(32, 32, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    geometry.setSize(QSize(32, 32));
    return label;
}

QWidget* MakeFrame(const TavioControl& c, QWidget* parent) {
    TemplateStatic::Look look = c.kind == TAVIO_GREY_FRAME ? TemplateStatic::Look::GreyFrame
                                                           : TemplateStatic::Look::BlackFrame;
    if (c.flags & TAVIO_SUNKEN) look = TemplateStatic::Look::Sunken;
    return new TemplateStatic(look, c.flags & TAVIO_SENDS_CLICKS, c.flags & TAVIO_BORDER, parent);
}

QWidget* MakeProgressBar(QWidget* parent) {
    auto* bar = new QProgressBar(parent);
    bar->setRange(0, 100);
    bar->setValue(0);
    bar->setTextVisible(false);
    return bar;
}

QWidget* MakeSlider(QWidget* parent) {
    auto* slider = new QSlider(Qt::Horizontal, parent);
    slider->setRange(0, 100);  // the platform's default range
    return slider;
}

QWidget* MakeSpin(ControlFactory& f, const TavioControl& c) {
    auto* buddy =
        (c.flags & TAVIO_ATTACH_TO_PREVIOUS) ? qobject_cast<QLineEdit*>(f.previous) : nullptr;
    return new SpinArrows(buddy, &f.dialog);
}

QWidget* MakeListView(const TavioControl& c, QWidget* parent) {
    // A view: its rows come from a model of the window that fills it.
    auto* list = new QTreeView(parent);
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setAllColumnsShowFocus(true);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setSortingEnabled(false);
    list->header()->setVisible(c.flags & TAVIO_REPORT_VIEW);
    list->header()->setSectionsClickable(!(c.flags & TAVIO_NO_SORT_HEADER));
    list->header()->setStretchLastSection(false);
    return list;
}

}  // namespace

QWidget* ControlFactory::Make(const TavioControl& c, QRect& geometry) {
    const QString text = QString::fromUtf8(c.text);
    QWidget* parent = &dialog;
    switch (c.kind) {
        case TAVIO_PUSH_BUTTON:
        case TAVIO_DEF_PUSH_BUTTON:
            return MakeButton(c, text, parent);
        case TAVIO_CHECK_BOX:
            return MakeCheckBox(c, text, parent);
        case TAVIO_RADIO_BUTTON:
            return MakeRadioButton(*this, c, text);
        case TAVIO_EDIT:
            return MakeEdit(c, parent);
        case TAVIO_DROP_DOWN_LIST:
            return MakeDropDownList(*this, c, geometry);
        case TAVIO_LEFT_TEXT:
        case TAVIO_RIGHT_TEXT:
            return MakeText(c, text, parent);
        case TAVIO_GROUP_BOX:
            return new TemplateGroupBox(text, parent);
        case TAVIO_ICON:
            return MakeIcon(*this, geometry);
        case TAVIO_FRAME:
        case TAVIO_GREY_FRAME:
            return MakeFrame(c, parent);
        case TAVIO_PROGRESS_BAR:
            return MakeProgressBar(parent);
        case TAVIO_SLIDER:
            return MakeSlider(parent);
        case TAVIO_SPIN:
            return MakeSpin(*this, c);
        case TAVIO_LIST_VIEW:
            return MakeListView(c, parent);
        default:
            return nullptr;
    }
}

}  // namespace tavio
