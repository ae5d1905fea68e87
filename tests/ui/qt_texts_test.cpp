// Qt's own boxes and dialogs as the window shows them: in Japanese, in the dialogs' one font.

#include <gtest/gtest.h>

#include <QAbstractProxyModel>
#include <QApplication>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QFontInfo>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QToolTip>
#include <QTranslator>
#include <QTreeView>
#include <memory>

#include "main_window_fixture.h"
#include "resources/normal_layout.h"
#include "resources/resource_set.h"
#include "ui/dialog_fonts.h"
#include "ui/folder_picker.h"
#include "ui/qt_translations.h"

namespace tavio {
namespace {

bool HasJapanese(const QString& text) {
    for (QChar c : text)
        if (c.unicode() >= 0x3040) return true;
    return false;
}

TEST(QtTexts, QtsOwnDialogsSpeakJapaneseWhateverTheLanguageOfTheEnvironment) {
    const QLocale before;
    const std::unique_ptr<QTranslator> texts = InstallQtTranslations();
    ASSERT_TRUE(texts) << "Qt's Japanese translations (qt6-translations-l10n) are not installed";
    EXPECT_EQ(QLocale().language(), QLocale::Japanese);

    QMessageBox box(QMessageBox::Information, "Tavio", "text", QMessageBox::Ok);
    box.setDetailedText("details");
    QStringList buttons;
    for (QAbstractButton* b : box.buttons())
        if (box.buttonRole(b) == QMessageBox::ActionRole) buttons << b->text();
    ASSERT_EQ(buttons.size(), 1);  // the details button
    EXPECT_TRUE(HasJapanese(buttons[0])) << buttons[0].toStdString();

    // The folder picker, its labels, buttons and the kinds and dates of its list.
    QTemporaryDir folder;
    ASSERT_TRUE(QDir(folder.path()).mkdir("sub"));
    const std::unique_ptr<QFileDialog> picker =
        MakeFolderDialog(nullptr, "title", folder.path().toStdString());
    for (const char* name : {"lookInLabel", "fileNameLabel"}) {
        auto* label = picker->findChild<QLabel*>(name);
        ASSERT_TRUE(label) << name;
        EXPECT_TRUE(HasJapanese(label->text())) << label->text().toStdString();
    }
    auto* choose = picker->findChild<QDialogButtonBox*>("buttonBox");
    ASSERT_TRUE(choose);
    for (QAbstractButton* b : choose->buttons())
        EXPECT_TRUE(HasJapanese(b->text())) << b->text().toStdString();
    auto* files = picker->findChild<QFileSystemModel*>();
    QAbstractItemModel* list = picker->proxyModel();
    ASSERT_TRUE(files && list);
    const QString sub = folder.path() + "/sub";
    ASSERT_TRUE(test::WaitUntil([&] { return files->index(sub).isValid(); }, 5000));
    const QModelIndex row = picker->proxyModel()->mapFromSource(files->index(sub));
    const QString kind = list->index(row.row(), 2, row.parent()).data().toString();
    const QString date = list->index(row.row(), 3, row.parent()).data().toString();
    EXPECT_TRUE(HasJapanese(kind)) << kind.toStdString();
    EXPECT_TRUE(QRegularExpression("^\\d{4}/\\d{2}/\\d{2} \\d{1,2}:\\d{2}$").match(date).hasMatch())
        << date.toStdString();
    // The date column shows a date of two-digit hours whole, as the kind column its kind.
    picker->show();
    auto* view = picker->findChild<QTreeView*>("treeView");
    ASSERT_TRUE(view);
    const QFontMetrics fm(view->font());
    const QString late =
        QLocale().toString(QDateTime(QDate(2027, 12, 28), QTime(23, 58)), QLocale::ShortFormat);
    EXPECT_EQ(late, "2027/12/28 23:58");
    EXPECT_GT(view->header()->sectionSize(3), fm.horizontalAdvance(late) + 6)
        << view->header()->sectionSize(3);
    EXPECT_GT(view->header()->sectionSize(2), fm.horizontalAdvance(kind) + 6);

    QColorDialog colours;
    colours.setOption(QColorDialog::DontUseNativeDialog);
    EXPECT_TRUE(HasJapanese(colours.windowTitle())) << colours.windowTitle().toStdString();
    QLocale::setDefault(before);
}

// With English texts (an English resource library) Qt's own texts stay Qt's English: no
// translation is loaded, though Qt's Japanese one is installed, and dates take the English form.
TEST(QtTexts, QtsOwnDialogsSpeakEnglishBesideEnglishTexts) {
    const QLocale before;
    ASSERT_TRUE(InstallQtTranslations(true)) << "the Japanese translations must be there to skip";
    const std::unique_ptr<QTranslator> texts = InstallQtTranslations(false);
    EXPECT_EQ(texts, nullptr);
    EXPECT_EQ(QLocale().language(), QLocale::English);

    QMessageBox box(QMessageBox::Information, "Tavio", "text", QMessageBox::Ok);
    box.setDetailedText("details");
    for (QAbstractButton* b : box.buttons())
        EXPECT_FALSE(HasJapanese(b->text())) << b->text().toStdString();
    QTemporaryDir folder;
    const std::unique_ptr<QFileDialog> picker =
        MakeFolderDialog(nullptr, "title", folder.path().toStdString());
    auto* choose = picker->findChild<QDialogButtonBox*>("buttonBox");
    ASSERT_TRUE(choose);
    ASSERT_FALSE(choose->buttons().isEmpty());
    for (QAbstractButton* b : choose->buttons())
        EXPECT_FALSE(HasJapanese(b->text())) << b->text().toStdString();
    QColorDialog colours;
    colours.setOption(QColorDialog::DontUseNativeDialog);
    EXPECT_FALSE(HasJapanese(colours.windowTitle())) << colours.windowTitle().toStdString();
    QLocale::setDefault(before);
}

// A line of Latin and Japanese characters is drawn in one font: the dialogs' Japanese one,
// which holds every character of it.
TEST(QtTexts, MessageBoxesAndToolTipsUseTheDialogsFont) {
    const QFont appFont = QApplication::font();
    const QFont tipFont = QToolTip::font();
    const TavioDialog& main = *ResourceSet(NormalLayoutResources()).FindDialog(102);
    UseDialogFontEverywhere(main);
    const QString line = QString::fromUtf8("終了しました(5782.7 Mbytes / 0:00:13)");
    QMessageBox box(QMessageBox::Information, "Tavio", line, QMessageBox::Ok);
    auto* label = box.findChild<QLabel*>("qt_msgbox_label");
    ASSERT_TRUE(label);
    const QString want = QFontInfo(DialogFont(main)).family();
    for (const QFont& used : {label->font(), QToolTip::font()}) {
        EXPECT_EQ(QFontInfo(used).family(), want);
        const QFontMetrics fm(used);
        for (QChar c : line)
            EXPECT_TRUE(fm.inFont(c)) << QString(c).toStdString() << " is not in "
                                      << QFontInfo(used).family().toStdString();
    }
    QApplication::setFont(appFont);
    QToolTip::setFont(tipFont);
}

}  // namespace
}  // namespace tavio
