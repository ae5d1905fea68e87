// The main window's two modeless windows: the confirmation list (dialog 104) and the
// naming-rules window (dialog 154), made once at start and kept hidden until needed.

#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>

#include "resources/resource_library.h"
#include "ui/dialog_builder.h"
#include "ui/main_window.h"
#include "ui/naming_rules_window.h"

namespace tavio {

void CTavioDlg::CreateModelessWindows() {
    m_confirmWindow = BuildDialog(m_start.resources, 104, this);
    if (m_confirmWindow) {
        m_confirmWindow->setModal(false);
        if (auto* list = FindControlAs<QTreeWidget>(m_confirmWindow.get(), 1067)) {
            list->setColumnCount(4);
            QStringList headers;
            for (int id : {142, 143, 144, 145})
                headers << QString::fromStdString(ResourceString(id));
            list->setHeaderLabels(headers);
            const int widths[] = {220, 170, 220, 170};
            for (int i = 0; i < 4; ++i)
                list->setColumnWidth(i, widths[i]);
        }
        // 続行 answers 1; 中止, Escape and the close box answer 0.
        connect(m_confirmWindow.get(), &QDialog::accepted, this, [this] { m_confirmAnswer = 1; });
        connect(m_confirmWindow.get(), &QDialog::rejected, this, [this] { m_confirmAnswer = 0; });
        if (auto* go = FindControlAs<QPushButton>(m_confirmWindow.get(), 1))
            connect(go, &QPushButton::clicked, m_confirmWindow.get(), &QDialog::accept);
        if (auto* stop = FindControlAs<QPushButton>(m_confirmWindow.get(), 2))
            connect(stop, &QPushButton::clicked, m_confirmWindow.get(), &QDialog::reject);
    }
    auto namingRules = std::make_unique<CNamigRulesDlg>(m_start.resources, this);
    if (namingRules->Valid()) m_namingRulesWindow = std::move(namingRules);
}

void CTavioDlg::ShowPlan(const std::vector<PlanRow>& plan) {
    if (!m_confirmWindow) {
        m_confirmAnswer = 0;  // nobody could answer: the plan counts as refused
        return;
    }
    if (auto* list = FindControlAs<QTreeWidget>(m_confirmWindow.get(), 1067)) {
        list->clear();
        QList<QTreeWidgetItem*> items;
        items.reserve(static_cast<qsizetype>(plan.size()));
        for (const PlanRow& row : plan)
            items.append(new QTreeWidgetItem(QStringList{
                QString::fromStdString(row.src_dir), QString::fromStdString(row.src_name),
                QString::fromStdString(row.dst_dir), QString::fromStdString(row.dst_name)}));
        list->addTopLevelItems(items);
    }
    m_confirmWindow->showNormal();
    m_confirmWindow->raise();
    m_confirmWindow->activateWindow();
    m_confirmWindow->repaint();
}

void CTavioDlg::HidePlan() {
    if (m_confirmWindow) m_confirmWindow->hide();
}

}  // namespace tavio
