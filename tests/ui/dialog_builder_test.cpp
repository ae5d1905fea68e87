// Dialogs built from the templates of both layouts.

#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSlider>
#include <QStyle>
#include <QTreeView>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "layout_params.h"
#include "resources/normal_layout.h"
#include "resources/resource_library.h"
#include "ui/caption_fit.h"
#include "ui/dialog_builder.h"
#include "ui/template_controls.h"

namespace tavio {
namespace {

// Every resource set: the built-in one and the libraries as built.
class Layouts : public ::testing::TestWithParam<test::LayoutParam> {
protected:
    void SetUp() override { ASSERT_TRUE(test::LoadLayout(m_module, GetParam())); }
    ResourceSet Set() const { return m_module.Set(); }
    std::unique_ptr<QDialog> Build(int id) {
        auto dialog = BuildDialog(Set(), id);
        EXPECT_NE(dialog, nullptr) << "dialog " << id;
        return dialog;
    }

    ResourceModule m_module;
    std::string m_error;
};

INSTANTIATE_TEST_SUITE_P(AllLayouts, Layouts, ::testing::ValuesIn(test::kLayoutParams),
                         test::LayoutParamName);

constexpr int kDialogIds[] = {100, 102, 103, 104, 153, 154};

// Dialog units convert as MulDiv does: to the nearest pixel, halves away from zero.
TEST(DialogUnits, ConvertToTheNearestPixelHalvesAwayFromZero) {
    const DialogUnits units{6, 13};
    for (const auto& [x, px] : {std::pair{171, 257}, {65, 98}, {4, 6}, {0, 0}, {-3, -5}})
        EXPECT_EQ(units.ToPixelsX(x), px) << x;  // 256.5, 97.5, 6, 0, -4.5
    for (const auto& [y, px] : {std::pair{423, 687}, {14, 23}, {8, 13}, {4, 7}, {-4, -7}})
        EXPECT_EQ(units.ToPixelsY(y), px) << y;  // 687.375, 22.75, 13, 6.5, -6.5
    EXPECT_EQ(units.ToPixels(171, 423, 65, 14), QRect(257, 687, 98, 23));
}

// In a font whose letters are all equally wide, the average character is one letter.
TEST(DialogUnits, AverageCharacterOfAFixedPitchFont) {
    QFont font(QStringLiteral("monospace"));
    font.setStyleHint(QFont::Monospace);
    font.setPixelSize(12);
    const QFontMetrics fm(font);
    ASSERT_EQ(fm.horizontalAdvance(QChar('W')), fm.horizontalAdvance(QChar('i')))
        << QFontInfo(font).family().toStdString() << " is not of fixed pitch";
    const DialogUnits units = DialogUnits::ForFont(font);
    EXPECT_EQ(units.charWidth, fm.horizontalAdvance(QChar('x')));
    EXPECT_EQ(units.charHeight, fm.height());
}

TEST_P(Layouts, ExecuteButtonSitsAtItsDialogUnits) {
    auto dialog = Build(102);
    ASSERT_TRUE(dialog);
    const DialogUnits units = DialogUnits::ForFont(dialog->font());
    ASSERT_GT(units.charWidth, 0);
    // 1001 and the window, in dialog units, with the button's caption.
    const struct {
        QRect execute;
        QSize window;
        const char* caption;
    } want = GetParam().small
                 ? (GetParam().japanese ? decltype(want){{250, 324, 65, 14}, {383, 343}, "実行(&C)"}
                                        : decltype(want){{250, 324, 65, 14}, {383, 343}, "&Copy"})
                 : (GetParam().japanese ? decltype(want){{171, 423, 65, 14}, {327, 442}, "実行(&C)"}
                                        : decltype(want){{171, 423, 65, 14}, {327, 442}, "&Copy"});
    QWidget* execute = FindControl(dialog.get(), 1001);
    ASSERT_NE(execute, nullptr);
    EXPECT_EQ(execute->geometry(), units.ToPixels(want.execute.x(), want.execute.y(),
                                                  want.execute.width(), want.execute.height()));
    EXPECT_EQ(dialog->size(),
              units.ToPixels(0, 0, want.window.width(), want.window.height()).size());
    auto* button = qobject_cast<QPushButton*>(execute);
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isDefault());
    EXPECT_EQ(button->text(), QString::fromUtf8(want.caption));
    EXPECT_FALSE(FindControlAs<QPushButton>(dialog.get(), 1)->isDefault());
    EXPECT_EQ(dialog->windowTitle(), "Tavio");
    EXPECT_TRUE(dialog->acceptDrops());
}

TEST_P(Layouts, DialogFontIsAJapaneseGothic) {
    for (int id : kDialogIds) {
        auto dialog = Build(id);
        ASSERT_TRUE(dialog);
        const QFontInfo info(dialog->font());
        EXPECT_TRUE(info.family().contains("Gothic") || info.family().contains("CJK"))
            << id << " resolved to " << info.family().toStdString();
        EXPECT_TRUE(QFontMetrics(dialog->font()).inFont(QChar(0x5B9F)));  // 実
        EXPECT_EQ(dialog->font().pixelSize(), 12);                        // 9 points at 96 dpi
    }
}

// What Qt class each template kind must become.
bool IsKind(const QWidget* w, const TavioControl& c) {
    switch (c.kind) {
        case TAVIO_PUSH_BUTTON:
        case TAVIO_DEF_PUSH_BUTTON:
            return qobject_cast<const QPushButton*>(w) &&
                   qobject_cast<const QPushButton*>(w)->isDefault() ==
                       (c.kind == TAVIO_DEF_PUSH_BUTTON);
        case TAVIO_CHECK_BOX:
            return qobject_cast<const QCheckBox*>(w) &&
                   (qobject_cast<const WrappingCheckBox*>(w) != nullptr) ==
                       bool(c.flags & TAVIO_MULTI_LINE);
        case TAVIO_RADIO_BUTTON:
            return qobject_cast<const QRadioButton*>(w);
        case TAVIO_EDIT:
            if (c.flags & TAVIO_MULTI_LINE) {
                auto* e = qobject_cast<const QPlainTextEdit*>(w);
                return e && e->isReadOnly() == bool(c.flags & TAVIO_READ_ONLY) &&
                       (e->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn) ==
                           bool(c.flags & TAVIO_VSCROLL);
            } else {
                auto* e = qobject_cast<const QLineEdit*>(w);
                return e && e->isReadOnly() == bool(c.flags & TAVIO_READ_ONLY);
            }
        case TAVIO_DROP_DOWN_LIST:
            return qobject_cast<const QComboBox*>(w) &&
                   !qobject_cast<const QComboBox*>(w)->isEditable();
        case TAVIO_FRAME:
        case TAVIO_GREY_FRAME: {
            auto* s = qobject_cast<const TemplateStatic*>(w);
            return s && s->SendsClicks() == bool(c.flags & TAVIO_SENDS_CLICKS);
        }
        case TAVIO_LEFT_TEXT:
        case TAVIO_RIGHT_TEXT: {
            auto* l = qobject_cast<const QLabel*>(w);
            return l && l->wordWrap() &&
                   bool(l->alignment() & Qt::AlignRight) == (c.kind == TAVIO_RIGHT_TEXT);
        }
        case TAVIO_PROGRESS_BAR:
            return qobject_cast<const QProgressBar*>(w);
        case TAVIO_SLIDER: {
            auto* s = qobject_cast<const QSlider*>(w);
            return s && s->orientation() == Qt::Horizontal && s->minimum() == 0 &&
                   s->maximum() == 100;
        }
        case TAVIO_SPIN:
            return qobject_cast<const SpinArrows*>(w);
        case TAVIO_LIST_VIEW: {
            auto* l = qobject_cast<const QTreeView*>(w);
            return l && !l->rootIsDecorated() && !l->header()->isHidden() &&
                   !l->header()->sectionsClickable() && !l->isSortingEnabled();
        }
        default:
            return false;
    }
}

TEST_P(Layouts, EveryControlIsFoundByItsNumber) {
    for (int id : kDialogIds) {
        auto dialog = Build(id);
        ASSERT_TRUE(dialog);
        const TavioDialog& tpl = *Set().FindDialog(id);
        const DialogUnits units = DialogUnitsOf(dialog.get());
        int numbered = 0;
        for (int i = 0; i < tpl.control_count; ++i) {
            const TavioControl& c = tpl.controls[i];
            if (c.id == TAVIO_ID_STATIC) continue;
            ++numbered;
            SCOPED_TRACE("dialog " + std::to_string(id) + " control " + std::to_string(c.id));
            QWidget* w = FindControl(dialog.get(), c.id);
            ASSERT_NE(w, nullptr);
            EXPECT_EQ(ControlId(w), c.id);
            EXPECT_TRUE(IsKind(w, c)) << w->metaObject()->className();
            EXPECT_EQ(w->isHidden(), bool(c.flags & TAVIO_HIDDEN));
            EXPECT_EQ(w->isEnabled(), !(c.flags & TAVIO_DISABLED));
            const QRect want = units.ToPixels(c.x, c.y, c.cx, c.cy);
            EXPECT_EQ(w->pos(), want.topLeft());
            EXPECT_EQ(w->width(), want.width());
            // A drop-down list's template height is that of its open list.
            if (c.kind == TAVIO_DROP_DOWN_LIST) {
                EXPECT_LE(w->height(), want.height());
            } else {
                EXPECT_EQ(w->height(), want.height());
            }
        }
        EXPECT_EQ(FindControl(dialog.get(), 4242), nullptr);
        EXPECT_EQ(FindControl(dialog.get(), TAVIO_ID_STATIC), nullptr);
        EXPECT_GT(numbered, 0);
    }
}

// A press at the centre of a control reaches that control: no group box, label or other
// control listed before or after it in the template lies on top of it.
TEST_P(Layouts, EveryVisibleControlTakesThePressAtItsCentre) {
    for (int id : kDialogIds) {
        auto dialog = Build(id);
        ASSERT_TRUE(dialog);
        const TavioDialog& tpl = *Set().FindDialog(id);
        for (int i = 0; i < tpl.control_count; ++i) {
            const TavioControl& c = tpl.controls[i];
            if (c.id == TAVIO_ID_STATIC || (c.flags & TAVIO_HIDDEN)) continue;
            QWidget* w = FindControl(dialog.get(), c.id);
            ASSERT_NE(w, nullptr);
            QWidget* hit = dialog->childAt(w->geometry().center());
            EXPECT_TRUE(hit == w || w->isAncestorOf(hit))
                << "dialog " << id << ": the centre of " << c.id << " belongs to "
                << (hit ? hit->metaObject()->className() : "nothing") << " "
                << (hit ? ControlId(hit) : 0);
        }
    }
}

TEST_P(Layouts, GroupStartsMakeExclusiveRadioGroups) {
    auto main = Build(102);
    auto options = Build(103);
    ASSERT_TRUE(main && options);
    auto radio = [](QDialog* d, int id) { return FindControlAs<QRadioButton>(d, id); };
    const struct {
        QDialog* dialog;
        std::vector<int> ids;
    } groups[] = {{main.get(), {1035, 1036}},
                  {main.get(), {1030, 1031, 1039}},
                  {options.get(), {1079, 1080, 1081}}};
    for (const auto& g : groups) {
        QButtonGroup* group = radio(g.dialog, g.ids[0])->group();
        ASSERT_NE(group, nullptr);
        EXPECT_TRUE(group->exclusive());
        EXPECT_EQ(group->buttons().size(), int(g.ids.size()));
        for (int id : g.ids) {
            EXPECT_EQ(radio(g.dialog, id)->group(), group);
            EXPECT_EQ(group->id(radio(g.dialog, id)), id);
        }
    }
    EXPECT_NE(radio(main.get(), 1035)->group(), radio(main.get(), 1030)->group());

    // Clicking within one group leaves the other group alone.
    radio(main.get(), 1035)->setChecked(true);
    radio(main.get(), 1030)->setChecked(true);
    radio(main.get(), 1031)->click();
    EXPECT_TRUE(radio(main.get(), 1031)->isChecked());
    EXPECT_FALSE(radio(main.get(), 1030)->isChecked());
    EXPECT_TRUE(radio(main.get(), 1035)->isChecked());
    radio(main.get(), 1036)->click();
    EXPECT_FALSE(radio(main.get(), 1035)->isChecked());
    EXPECT_TRUE(radio(main.get(), 1031)->isChecked());
}

TEST_P(Layouts, SpinStepsTheEditBeforeIt) {
    auto options = Build(103);
    ASSERT_TRUE(options);
    auto* spin = FindControlAs<SpinArrows>(options.get(), 1070);
    ASSERT_NE(spin, nullptr);
    auto* edit = FindControlAs<QLineEdit>(options.get(), 1071);
    ASSERT_EQ(spin->Buddy(), edit);
    edit->setText("3");
    spin->StepBy(1);
    EXPECT_EQ(edit->text(), "4");
    spin->StepBy(-10);
    EXPECT_EQ(edit->text(), QString::number(spin->Minimum()));
}

TEST_P(Layouts, ThumbnailMethodListHoldsItsItems) {
    auto main = Build(102);
    ASSERT_TRUE(main);
    auto* combo = FindControlAs<QComboBox>(main.get(), 1094);
    ASSERT_NE(combo, nullptr);
    ASSERT_EQ(combo->count(), 3);
    const bool japanese = GetParam().japanese, small = GetParam().small;
    EXPECT_EQ(combo->itemText(0), QString::fromUtf8(japanese ? "幅を統一" : "Width"));
    EXPECT_EQ(combo->itemText(2),
              QString::fromUtf8(japanese ? (small ? "幅x高さを統一して埋色" : "幅x高さを統一")
                                         : (small ? "Padded to box" : "Width x height")));
}

TEST_P(Layouts, WindowKindsFollowTheStyles) {
    auto confirm = Build(104);
    auto rules = Build(154);
    auto about = Build(100);
    ASSERT_TRUE(confirm && rules && about);
    EXPECT_FALSE(confirm->windowFlags() & Qt::WindowCloseButtonHint);  // no system menu
    EXPECT_TRUE(about->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(rules->windowFlags() & Qt::WindowType_Mask, Qt::Tool);
    EXPECT_EQ(rules->windowTitle(), QString::fromUtf8(!GetParam().japanese ? "Naming rules"
                                                      : GetParam().small   ? "命名規則とは"
                                                                         : "命名規則とは?"));
    for (QDialog* d : {confirm.get(), rules.get(), about.get()})
        EXPECT_EQ(d->minimumSize(), d->maximumSize());  // no sizing border
}

// Every caption shows whole inside its control, with the font the control ended up with.
TEST_P(Layouts, CaptionsFitTheirControls) {
    for (int id : kDialogIds) {
        auto dialog = Build(id);
        ASSERT_TRUE(dialog);
        for (QWidget* w : dialog->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            QString text;
            int room = w->width();
            bool wrap = false;
            if (auto* label = qobject_cast<QLabel*>(w)) {
                text = label->text();
                room = label->contentsRect().width();
                wrap = true;
            } else if (auto* box = qobject_cast<QAbstractButton*>(w)) {
                text = box->text();
                wrap = qobject_cast<WrappingCheckBox*>(w) != nullptr;
                if (!qobject_cast<QPushButton*>(w))
                    room -= w->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, w);
            }
            if (text.isEmpty()) continue;
            const QFontMetrics fm(w->font());
            const QRect need =
                fm.boundingRect(QRect(0, 0, room, 1 << 20),
                                Qt::TextShowMnemonic | (wrap ? Qt::TextWordWrap : 0), text);
            EXPECT_LE(need.width(), room) << id << ": " << text.toStdString();
            EXPECT_LE(need.height(), w->contentsRect().height())
                << id << ": " << text.toStdString();
        }
    }
}

// Captions that do not fit are condensed at the dialog's size before any is made smaller, and a
// caption made smaller takes its group box's captions with it: neighbours never show at two
// sizes, and the options dialog, whose captions all fit when condensed, shows one size.
TEST_P(Layouts, NeighbouringCaptionsShowAtOneSize) {
    for (int id : kDialogIds) {
        auto dialog = Build(id);
        ASSERT_TRUE(dialog);
        const QList<QWidget*> controls = dialog->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        std::map<const QWidget*, std::set<int>> sizes;  // by group box, nullptr outside any
        std::set<int> all;
        for (QWidget* w : controls) {
            QString text;
            if (auto* label = qobject_cast<QLabel*>(w)) text = label->text();
            if (auto* button = qobject_cast<QAbstractButton*>(w)) text = button->text();
            if (auto* group = qobject_cast<QGroupBox*>(w)) text = group->title();
            if (text.isEmpty() || qobject_cast<FittedText*>(w)) continue;
            const QWidget* in = nullptr;
            int area = 0;
            for (QWidget* other : controls) {
                const auto* box = qobject_cast<TemplateGroupBox*>(other);
                if (!box || box == w) continue;
                const QRect frame = box->FrameRect().translated(box->pos());
                if (frame.contains(w->geometry().center()) &&
                    (!in || frame.width() * frame.height() < area)) {
                    in = box;
                    area = frame.width() * frame.height();
                }
            }
            sizes[in].insert(w->font().pixelSize());
            all.insert(w->font().pixelSize());
        }
        for (const auto& [group, px] : sizes)
            EXPECT_EQ(px.size(), 1u)
                << "dialog " << id << ", group "
                << (group ? qobject_cast<const QGroupBox*>(group)->title().toStdString() : "-")
                << ": " << px.size() << " sizes, from " << *px.begin() << " px";
        if (id == 103) {
            EXPECT_EQ(all, std::set<int>{dialog->font().pixelSize()}) << "options dialog";
        }
    }
}

// The summary wraps where its counts meet, at a blank, never inside a count ("エラー" on one
// line and "1個" on the next), whatever the counts.
TEST_P(Layouts, TheSummaryWrapsAtTheEdgesOfItsCounts) {
    auto dialog = Build(102);
    ASSERT_TRUE(dialog);
    auto* status = FindControlAs<FittedText>(dialog.get(), 1006);
    ASSERT_NE(status, nullptr);
    int wrapped = 0;
    const std::string formats[] = {Set().String(117), Set().String(117) + Set().String(119),
                                   Set().String(117) + Set().String(118) + Set().String(119)};
    for (const std::string& format : formats) {
        for (const int n : {1, 12, 1234, 99999}) {
            char buffer[1024];
            std::snprintf(buffer, sizeof buffer, format.c_str(), n, n, n, n, n, 12.3, 0, 1, 2, n, n,
                          n);
            const QString summary = QString::fromUtf8(buffer);
            SCOPED_TRACE(summary.toStdString());
            status->setText(summary);
            const QStringList lines =
                WrappedLines(status->ShownFont(), summary, status->contentsRect().width());
            const QStringList items = summary.split(QRegularExpression("\\s+"), Qt::SkipEmptyParts);
            QStringList shown;
            for (const QString& line : lines)
                shown << line.split(QRegularExpression("\\s+"), Qt::SkipEmptyParts);
            EXPECT_EQ(shown, items) << lines.join(" | ").toStdString();
            wrapped += lines.size() > summary.count('\n') + 1;
        }
    }
    // The counts did need wrapping somewhere, or this would show nothing.
    EXPECT_GT(wrapped, 0);
}

// The end-of-job summary with every addition and large counts: each of its lines shows whole in
// the status text 1006, and the whole text is the tool tip.
TEST_P(Layouts, TheLongestSummaryShowsWholeInTheStatusText) {
    auto dialog = Build(102);
    ASSERT_TRUE(dialog);
    auto* status = FindControlAs<FittedText>(dialog.get(), 1006);
    ASSERT_NE(status, nullptr);
    char buffer[1024];
    std::snprintf(buffer, sizeof buffer,
                  (Set().String(117) + Set().String(118) + Set().String(119)).c_str(), 9999, 9999,
                  9999, 9999, 9999, 99999.9, 99, 59, 59, 9999, 9999, 9999);
    const QString summary = QString::fromUtf8(buffer);
    ASSERT_EQ(summary.count('\n'), 5);
    ASSERT_TRUE(summary.endsWith(
        QString::fromUtf8(GetParam().japanese ? "スキップ9999個" : "Skipped 9999")));
    status->setText(summary);
    const QImage shown = status->grab().toImage();
    const QFont font = status->ShownFont();
    const QSize room = status->contentsRect().size();
    const QSize need = WrappedTextSize(font, summary, room.width());
    EXPECT_LE(need.width(), room.width());
    EXPECT_LE(need.height(), room.height()) << "at " << font.pixelSize() << " px";
    EXPECT_GE(font.pixelSize(), 8);
    EXPECT_EQ(status->toolTip(), summary);
    // Ink lies on the label, and not on its last row, where a cut line would run out.
    const QRgb background = shown.pixel(0, 0);
    int inkRows = 0;
    for (int y = 0; y < shown.height(); ++y) {
        bool ink = false;
        for (int x = 0; x < shown.width(); ++x)
            ink = ink || shown.pixel(x, y) != background;
        inkRows += ink;
        if (y == shown.height() - 1) {
            EXPECT_FALSE(ink);
        }
    }
    EXPECT_GT(inkRows, 6 * 4);
    // A short text keeps the dialog font.
    const QString saved = QString::fromStdString(Set().String(129));
    ASSERT_FALSE(saved.isEmpty());
    status->setText(saved);
    EXPECT_EQ(status->ShownFont(), status->font());
    EXPECT_EQ(status->toolTip(), saved);
}

// No other control covers a label's text and no group box's frame line runs through it.
TEST_P(Layouts, LabelTextsKeepClearOfOtherControlsAndFrameLines) {
    for (int id : kDialogIds) {
        auto dialog = Build(id);
        ASSERT_TRUE(dialog);
        const auto children = dialog->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        for (QWidget* w : children) {
            auto* label = qobject_cast<QLabel*>(w);
            if (!label || label->text().isEmpty() || label->isHidden()) continue;
            const QRect text = label->contentsRect().translated(label->pos());
            SCOPED_TRACE(std::to_string(id) + ": " + label->text().toStdString());
            for (QWidget* other : children) {
                if (other == w || other->isHidden() || qobject_cast<QLabel*>(other)) continue;
                if (auto* group = qobject_cast<TemplateGroupBox*>(other)) {
                    const QRect f = group->FrameRect().translated(group->pos());
                    const int line = TemplateGroupBox::kFrameLineWidth;
                    for (const QRect& band : {QRect(f.left(), f.top(), line, f.height() + line),
                                              QRect(f.right(), f.top(), line, f.height() + line),
                                              QRect(f.left(), f.top(), f.width() + line, line),
                                              QRect(f.left(), f.bottom(), f.width() + line, line)})
                        EXPECT_FALSE(band.intersects(text))
                            << "the frame of " << group->title().toStdString();
                } else {
                    // Two pixels in common are the rounding of controls that abut.
                    const QRect overlap = other->geometry().intersected(text);
                    EXPECT_TRUE(overlap.width() <= 2 || overlap.height() <= 2)
                        << "control " << ControlId(other);
                }
            }
        }
    }
}

// The number and separator edits show their widest values whole: the line does not scroll.
TEST_P(Layouts, NarrowEditsShowTheirWholeValue) {
    auto main = Build(102);
    auto options = Build(103);
    ASSERT_TRUE(main && options);
    const struct {
        QDialog* dialog;
        int id;
        const char* value;
    } cases[] = {{main.get(), 1010, "3200"},
                 {main.get(), 1013, "3200"},
                 {main.get(), 1010, "16"},
                 {options.get(), 1071, "6"},
                 {options.get(), 1072, "_"}};
    for (const auto& c : cases) {
        auto* edit = FindControlAs<QLineEdit>(c.dialog, c.id);
        ASSERT_NE(edit, nullptr);
        edit->setText(c.value);
        const auto cursorX = [edit](int position) {
            edit->setCursorPosition(position);
            edit->grab();  // the edit scrolls its line when it paints
            return edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
        };
        const int start = cursorX(0);
        const int end = cursorX(int(edit->text().size()));
        const int again = cursorX(0);
        const int width = QFontMetrics(edit->font()).horizontalAdvance(edit->text());
        EXPECT_EQ(start, again) << c.id << ": the line scrolled";
        EXPECT_GE(end - start, width - 1) << c.id;
        EXPECT_GE(start, 0) << c.id;
        EXPECT_LT(end, edit->width()) << c.id;
    }
}

TEST(DialogBuilder, ControlTextsAreSetByNumber) {
    const ResourceSet set(NormalLayoutResources());
    auto rules = BuildDialog(set, 154);
    auto main = BuildDialog(set, 102);
    ASSERT_TRUE(rules && main);
    // The naming-rules text uses CR LF line ends; the edit shows plain line breaks.
    ASSERT_TRUE(SetControlText(rules.get(), 1091, QString::fromUtf8(set.String(147).c_str())));
    const QString shown = ControlText(rules.get(), 1091);
    EXPECT_FALSE(shown.contains('\r'));
    EXPECT_TRUE(shown.startsWith(QString::fromUtf8("%Y 4桁の年号\n%y 2桁の年号\n")));
    for (int id : {1006, 1004, 1037, 1001}) {
        ASSERT_TRUE(SetControlText(main.get(), id, "a & b"));
        EXPECT_EQ(ControlText(main.get(), id), "a & b") << id;
    }
    EXPECT_FALSE(SetControlText(main.get(), 4242, "x"));
    EXPECT_EQ(ControlText(main.get(), 4242), "");
}

TEST(DialogBuilder, MissingDialogBuildsNothing) {
    EXPECT_EQ(BuildDialog(ResourceSet(NormalLayoutResources()), 999), nullptr);
}

TEST(DialogBuilder, PicturesBecomeIndexedImages) {
    const ResourceSet set(NormalLayoutResources());
    const QImage icon = ResourceImage(set, 128);
    EXPECT_EQ(icon.size(), QSize(48, 48));
    EXPECT_EQ(icon.format(), QImage::Format_Indexed8);
    const QImage digits = ResourceImage(set, 151);
    ASSERT_EQ(digits.size(), QSize(256, 128));
    EXPECT_EQ(digits.pixel(0, 0), qRgb(0, 0, 0));
    EXPECT_TRUE(ResourceImage(set, 7).isNull());
}

TEST(DialogBuilder, ReplacedControlKeepsNumberAndPlace) {
    auto main = BuildDialog(ResourceSet(NormalLayoutResources()), 102);
    ASSERT_TRUE(main);
    const QRect where = FindControl(main.get(), 1048)->geometry();
    auto* surface = new QWidget;
    EXPECT_EQ(ReplaceControl(main.get(), 1048, surface), surface);
    EXPECT_EQ(FindControl(main.get(), 1048), surface);
    EXPECT_EQ(ControlId(surface), 1048);
    EXPECT_EQ(surface->geometry(), where);
    EXPECT_EQ(main->findChildren<QWidget*>(QStringLiteral("ctl1048")).size(), 1);
}

TEST(DialogBuilder, ResolverTypesEveryControlAndNamesEachMismatch) {
    auto main = BuildDialog(ResourceSet(NormalLayoutResources()), 102);
    ASSERT_TRUE(main);
    ControlResolver complete(main.get());
    QPushButton* execute = complete.Take<QPushButton>(1001);
    QLineEdit* indir = complete.Take<QLineEdit>(1004);
    EXPECT_EQ(execute, FindControl(main.get(), 1001));
    EXPECT_EQ(indir, FindControl(main.get(), 1004));
    EXPECT_TRUE(complete.Complete());
    EXPECT_EQ(complete.Problems(), "");

    ControlResolver broken(main.get());
    EXPECT_EQ(broken.Take<QLineEdit>(1001), nullptr);  // a button, not an edit
    EXPECT_NE(broken.Take<QLineEdit>(1004), nullptr);
    EXPECT_EQ(broken.Take<QPushButton>(4242), nullptr);
    EXPECT_FALSE(broken.Complete());
    EXPECT_EQ(broken.Problems(), "control 1001 is of another kind; control 4242 is missing");
}

// The English layouts are laid out for their own texts: every caption, list item and title
// shows whole in the dialog font itself, where the Japanese layouts condense a few (hidden
// controls aside: nobody reads them).
TEST(EnglishLayouts, EveryCaptionShowsInTheDialogFont) {
    for (const char* library : {TAVIO_EN_LIBRARY, TAVIO_EN_SMALL_LIBRARY}) {
        ResourceModule module;
        std::string error;
        ASSERT_TRUE(module.LoadLibrary(library, &error)) << error;
        for (int id : kDialogIds) {
            auto dialog = BuildDialog(module.Set(), id);
            ASSERT_TRUE(dialog);
            for (QWidget* w : dialog->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                QString text;
                if (auto* label = qobject_cast<QLabel*>(w)) text = label->text();
                if (auto* button = qobject_cast<QAbstractButton*>(w)) text = button->text();
                if (auto* group = qobject_cast<QGroupBox*>(w)) text = group->title();
                if (auto* combo = qobject_cast<QComboBox*>(w)) text = combo->itemText(0);
                if (text.isEmpty() || w->isHidden()) continue;
                EXPECT_EQ(w->font(), dialog->font())
                    << library << " dialog " << id << ": " << text.toStdString() << " at "
                    << w->font().pixelSize() << " px, stretch " << w->font().stretch();
            }
        }
    }
}

}  // namespace
}  // namespace tavio
