#pragma once

#include <QAbstractTableModel>
#include <atomic>
#include <memory>
#include <vector>

#include "engine/job_observer.h"
#include "resources/resource_set.h"

class QDialog;
class QTreeView;

namespace tavio {

// The rows of the confirmation list: its own copy of a job's plan, one row per file with the
// four columns of the list (source folder, source name, first target folder, new name).
class PlanModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit PlanModel(QObject* parent = nullptr);

    // Replaces every row by the plan's.
    void Fill(std::vector<PlanRow> plan);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    std::vector<PlanRow> m_rows;
    QStringList m_headers;  // strings 142..145
};

// The confirmation list (dialog 104): a modeless window made hidden once, filled and shown for
// each job that asks for confirmation. 続行 (Enter) answers 1, 中止 (Escape, the close box)
// answers 0, in the answer the job polls.
class CCofirmDialog {
public:
    // Nothing when the layout has no dialog 104 or its list.
    static std::unique_ptr<CCofirmDialog> Create(const ResourceSet& resources, QWidget* parent,
                                                 std::atomic<int>& answer);
    ~CCofirmDialog();

    // Replaces the rows by the plan's and resets the answer to -1 (waiting).
    void Fill(std::vector<PlanRow> plan);
    // Shows the window normally, raised, with the focus; hides it.
    void Show();
    void Hide();

    QDialog* Window() const { return m_window.get(); }
    QTreeView* List() const { return m_list; }
    const PlanModel& Model() const { return *m_model; }

private:
    CCofirmDialog(std::unique_ptr<QDialog> window, QTreeView* list, std::atomic<int>& answer);

    std::unique_ptr<QDialog> m_window;
    QTreeView* m_list;
    PlanModel* m_model;  // owned by the window
    std::atomic<int>& m_answer;
};

}  // namespace tavio
