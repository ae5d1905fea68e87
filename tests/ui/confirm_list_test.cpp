// The confirmation list (dialog 104) in real jobs from the window: its rows and columns, its
// answers, the main window's Cancel during the wait, and two jobs in a row.

#include <QHeaderView>
#include <QPushButton>
#include <QTest>
#include <QTreeView>
#include <filesystem>

#include "main_window_fixture.h"
#include "support/job_card.h"
#include "ui/confirm_list.h"
#include "ui/dialog_builder.h"

namespace tavio {
namespace {

namespace fs = std::filesystem;
using test::WaitUntil;

// A root that does not exist counts as 0, so a job that never made its output folder reads the
// same as one that left it empty. Folders themselves are not counted.
int FilesBelow(const fs::path& root) {
    int n = 0;
    if (fs::exists(root))
        for (const auto& e : fs::recursive_directory_iterator(root))
            n += e.is_regular_file();
    return n;
}

// The helpers are meant to run in one order: ConfirmingWindow, StartAndWaitForList, an answer to
// the list, then WaitForEnd. The answer has to come before WaitForEnd, because the job thread
// stays alive while the list waits.
class ConfirmListTest : public test::MainWindowFixture {
protected:
    // A window whose job copies `card` into `out` after confirmation.
    std::unique_ptr<CTavioDlg> ConfirmingWindow(const std::string& card, const std::string& out) {
        // Written before the window is made, so that it starts from these values.
        WriteSettings("[ProgramData]\nb_eject=0\nm_glPicture=0\nvideo_dir=" + out + "/\n");
        // Callers pass both folders without a trailing "/"; it is added here.
        auto window = MakeWindow({"-autodetect", "off", "-indir", card + "/DCIM/", "-outdir",
                                  out + "/", "-confirm", "on", "-deleteorg", "off", "-ow_addsn"});
        window->OnInitDialog();
        window->show();
        return window;
    }
    // Starts the job and waits for the list to be shown with `rows` rows.
    void StartAndWaitForList(CTavioDlg& window, int rows) {
        // The list object must exist as soon as click() returns, but it is shown later, so its
        // visibility is polled. The status line must also show string 113 by then. ASSERT_ macros
        // return without a value, so this helper has to stay void.
        window.Controls().execute->click();
        CCofirmDialog* list = window.ConfirmList();
        ASSERT_TRUE(list);
        const QString waiting = QString::fromStdString(ResourceString(113));
        ASSERT_TRUE(WaitUntil([&] {
            return list->Window()->isVisible() && window.Controls().status->text() == waiting;
        }));
        EXPECT_EQ(list->Model().rowCount(), rows);
    }
    void WaitForEnd(CTavioDlg& window) {
        // A real job copies files here, so the limit is raised to 60 seconds. Once the thread has
        // ended, the list must be hidden again, whichever answer was given.
        ASSERT_TRUE(WaitUntil([&] { return !window.JobThreadAlive(); }, 60000));
        EXPECT_FALSE(window.ConfirmList()->Window()->isVisible());
    }
};

// Runs one whole job for each of the five ways to answer: two let the copy go ahead and three stop
// it.
TEST_F(ConfirmListTest, ListsThePlanInFourColumnsAndEachAnswerDecidesTheJob) {
    struct Answer {
        const char* name;
        std::function<void(CTavioDlg&)> give;
        bool copies;
    };
    // The number is captured by value, because the returned function is called long after this
    // lambda has returned.
    const auto button = [](int id) {
        return [id](CTavioDlg& w) {
            FindControlAs<QPushButton>(w.ConfirmList()->Window(), id)->click();
        };
    };
    // Keys go to the list view itself, not to the dialog or its buttons, so Return and Escape must
    // work while the rows have the focus.
    const auto key = [](Qt::Key k) {
        return [k](CTavioDlg& w) { QTest::keyClick(w.ConfirmList()->List(), k); };
    };
    const Answer answers[] = {
        {"続行", button(1), true},
        {"Enter", key(Qt::Key_Return), true},
        {"中止", button(2), false},
        {"Escape", key(Qt::Key_Escape), false},
        {"Cancel in the main window", [](CTavioDlg& w) { w.Controls().cancel->click(); }, false},
    };
    int run = 0;
    for (const Answer& a : answers) {
        SCOPED_TRACE(a.name);
        // The fixture is shared by all runs; without this, back() below could read a message from
        // an earlier run.
        m_messages.clear();
        const std::string card = m_home / ("card" + std::to_string(run));
        // The number goes up only after both names are built, so the first run uses card0 and
        // out0, the next card1 and out1. With a shared output folder, files copied by one run
        // would be counted in the next.
        const std::string out = m_home / ("out" + std::to_string(run++));
        ASSERT_TRUE(test::MakeSampleCard(card, 3, 0));
        auto window = ConfirmingWindow(card, out);
        StartAndWaitForList(*window, 3);

        CCofirmDialog& list = *window->ConfirmList();
        QHeaderView* header = list.List()->header();
        ASSERT_EQ(list.Model().columnCount(), 4);
        const int widths[] = {220, 170, 220, 170};
        for (int i = 0; i < 4; ++i) {
            // The titles are strings 142 to 145, one for each column from left to right.
            EXPECT_EQ(list.Model()
                          .headerData(i, Qt::Horizontal, Qt::DisplayRole)
                          .toString()
                          .toStdString(),
                      ResourceString(142 + i));
            EXPECT_EQ(header->sectionSize(i), widths[i]);
        }
        const QAbstractItemModel& m = list.Model();
        // Row 0 in full: source folder, source name, target folder and new name. Both folders end
        // in "/".
        EXPECT_EQ(m.data(m.index(0, 0), Qt::DisplayRole).toString().toStdString(),
                  card + "/DCIM/100TAVIO/");
        EXPECT_EQ(m.data(m.index(0, 1), Qt::DisplayRole).toString(), "IMG_0001.JPG");
        EXPECT_EQ(m.data(m.index(0, 2), Qt::DisplayRole).toString().toStdString(), out + "/");
        EXPECT_EQ(m.data(m.index(0, 3), Qt::DisplayRole).toString(), "230214_123456.JPG");
        // Nothing is copied while the list waits.
        QTest::qWait(250);
        EXPECT_EQ(FilesBelow(out), 0);

        a.give(*window);
        WaitForEnd(*window);
        EXPECT_EQ(FilesBelow(out), a.copies ? 3 : 0);
        // Every run must leave at least one message, which also makes back() valid. Its text is
        // compared only for the stopped runs, where it has to be string 126.
        ASSERT_FALSE(m_messages.empty());
        if (!a.copies) {
            EXPECT_EQ(m_messages.back().first, ResourceString(126));
        }
        EXPECT_EQ(FilesBelow(card + "/DCIM"), 3);  // deletion is off: the card is whole
    }
}

// Two jobs run in one window, first with 5 rows (4 + 1) and then with 2. Rows left over from the
// first would give a count of 7.
TEST_F(ConfirmListTest, TheNextJobShowsOnlyItsOwnRows) {
    const std::string first = m_home / "first", second = m_home / "second";
    ASSERT_TRUE(test::MakeSampleCard(first, 4, 1));
    ASSERT_TRUE(test::MakeSampleCard(second, 2, 0));
    auto window = ConfirmingWindow(first, m_home / "out");
    StartAndWaitForList(*window, 5);
    FindControlAs<QPushButton>(window->ConfirmList()->Window(), 2)->click();
    WaitForEnd(*window);

    // Only the source field changes between the jobs, so the second one must read it afresh when
    // it starts.
    window->Controls().sourceFolders->setText(QString::fromStdString(second + "/DCIM/"));
    StartAndWaitForList(*window, 2);
    const QAbstractItemModel& m = window->ConfirmList()->Model();
    EXPECT_EQ(m.columnCount(), 4);
    // A row kept from the first job would show the other card's folder here.
    for (int row = 0; row < 2; ++row)
        EXPECT_EQ(m.data(m.index(row, 0), Qt::DisplayRole).toString().toStdString(),
                  second + "/DCIM/100TAVIO/");
    EXPECT_EQ(window->ConfirmList()->List()->header()->count(), 4);
    FindControlAs<QPushButton>(window->ConfirmList()->Window(), 2)->click();
    WaitForEnd(*window);
}

// The time is recorded and printed but has no limit, so a slow machine does not fail the test.
TEST(ConfirmListFill, TenThousandRowsReportTheirFillTime) {
    // 7 is a marker: the final check for -1 proves that the dialog itself reset the answer by the
    // time it was shown.
    std::atomic<int> answer{7};
    auto list = CCofirmDialog::Create(AppResources().module.Set(), nullptr, answer);
    ASSERT_TRUE(list);
    std::vector<PlanRow> plan(10000);
    for (size_t i = 0; i < plan.size(); ++i)
        plan[i] = {"/media/card/DCIM/100TAVIO/", "IMG_" + std::to_string(i) + ".JPG",
                   "/home/user/Pictures/202302/", "230214_" + std::to_string(i) + ".JPG"};
    QElapsedTimer clock;
    clock.start();
    list->Fill(plan);
    list->Show();
    // Handles the events that showing the list has queued, so that their cost falls inside the
    // measured time.
    QCoreApplication::processEvents();
    const qint64 ms = clock.elapsed();
    RecordProperty("fill_and_show_ms_10000_rows", static_cast<int>(ms));
    std::printf("confirmation list: 10000 rows filled and shown in %lld ms\n",
                static_cast<long long>(ms));
    EXPECT_EQ(list->Model().rowCount(), 10000);
    EXPECT_EQ(answer.load(), -1);
}

}  // namespace
}  // namespace tavio
