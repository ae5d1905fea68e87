/*
 * Shows a job's planned copies in a modeless window and passes the user's choice to the job
 * through a shared atomic. Create builds the window once and ties its buttons to that atomic. For
 * each job Fill then loads the rows and sets the answer to waiting, Show brings the window up and
 * Hide puts it away. The window owns the model, and the view reads its cells from there on demand.
 */
#include "ui/confirm_list.h"

#include <QDialog>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeView>

#include "resources/resource_library.h"
#include "ui/dialog_builder.h"

namespace tavio {

namespace {

const int kColumnTexts[] = {142, 143, 144, 145};
const int kColumnWidths[] = {220, 170, 220, 170};

}  // namespace

PlanModel::PlanModel(QObject* parent) : QAbstractTableModel(parent) {
    for (int id : kColumnTexts)
        m_headers << QString::fromStdString(ResourceString(id));
}

void PlanModel::Fill(std::vector<PlanRow> plan) {
    // The view drops its old indexes on a reset, so the rows may change only between the begin and
    // end calls.
    beginResetModel();
    m_rows = std::move(plan);
    endResetModel();
}

int PlanModel::rowCount(const QModelIndex& parent) const {
    // Rows have no children; without the zero for a valid parent the tree view would find the
    // whole plan again beneath each row.
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int PlanModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 4;
}

QVariant PlanModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rowCount()) return {};
    const PlanRow& row = m_rows[static_cast<std::size_t>(index.row())];
    const std::string* cells[] = {&row.src_dir, &row.src_name, &row.dst_dir, &row.dst_name};
    return QString::fromStdString(*cells[index.column()]);
}

QVariant PlanModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= 4)
        return {};
    return m_headers[section];
}

std::unique_ptr<CCofirmDialog> CCofirmDialog::Create(const ResourceSet& resources, QWidget* parent,
                                                     std::atomic<int>& answer) {
    std::unique_ptr<QDialog> window = BuildDialog(resources, 104, parent);
    if (!window) return nullptr;
    auto* list = FindControlAs<QTreeView>(window.get(), 1067);
    if (!list) return nullptr;
    // list stays valid after the move, since only the ownership of the window changes hands.
    return std::unique_ptr<CCofirmDialog>(new CCofirmDialog(std::move(window), list, answer));
}

CCofirmDialog::CCofirmDialog(std::unique_ptr<QDialog> window, QTreeView* list,
                             std::atomic<int>& answer)
    : m_window(std::move(window)),
      m_list(list),
      m_model(new PlanModel(m_window.get())),
      m_answer(answer) {
    m_window->setModal(false);
    // The columns, once: the model's four, at their widths; later fills keep them.
    m_list->setModel(m_model);
    // Sections exist only once the model is set, so the widths must come after it.
    for (int i = 0; i < 4; ++i)
        m_list->header()->resizeSection(i, kColumnWidths[i]);
    // 続行 answers 1; 中止, Escape and the close box answer 0.
    QObject::connect(m_window.get(), &QDialog::accepted, m_window.get(), [this] { m_answer = 1; });
    QObject::connect(m_window.get(), &QDialog::rejected, m_window.get(), [this] { m_answer = 0; });
    if (auto* go = FindControlAs<QPushButton>(m_window.get(), 1)) {
        go->setDefault(true);
        QObject::connect(go, &QPushButton::clicked, m_window.get(), &QDialog::accept);
    }
    if (auto* stop = FindControlAs<QPushButton>(m_window.get(), 2))
        QObject::connect(stop, &QPushButton::clicked, m_window.get(), &QDialog::reject);
}

CCofirmDialog::~CCofirmDialog() = default;

void CCofirmDialog::Fill(std::vector<PlanRow> plan) {
    m_model->Fill(std::move(plan));
    // Clears the 1 or 0 left by the previous job, which would otherwise count as the answer to
    // this one.
    m_answer = -1;
}

void CCofirmDialog::Show() {
    m_window->showNormal();
    m_window->raise();
    m_window->activateWindow();
    m_list->setFocus();
    m_window->repaint();
}

void CCofirmDialog::Hide() {
    // Hiding emits neither accepted nor rejected, so the answer stays as it is.
    m_window->hide();
}

}  // namespace tavio
