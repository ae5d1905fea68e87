// The main window's two modeless windows: the confirmation list (dialog 104) and the
// naming-rules window (dialog 154), made once at start and kept hidden until needed.

#include <QPlainTextEdit>
#include <QScrollBar>

#include "resources/resource_library.h"
#include "ui/dialog_builder.h"
#include "ui/job_runner.h"
#include "ui/main_window.h"
#include "ui/naming_rules_window.h"

namespace tavio {

void CTavioDlg::CreateModelessWindows() {
    m_job->CreateConfirmList(m_start.resources, this);
    auto namingRules = std::make_unique<CNamigRulesDlg>(m_start.resources, this);
    if (namingRules->Valid()) m_namingRulesWindow = std::move(namingRules);
}

void CTavioDlg::ShowPlan(const std::vector<PlanRow>& plan) {
    m_job->ShowPlan(plan);
}

void CTavioDlg::HidePlan() {
    m_job->HidePlan();
}

void CTavioDlg::ShowNamingRules() {
    if (!m_namingRulesWindow) return;
    if (auto* text = FindControlAs<QPlainTextEdit>(m_namingRulesWindow.get(), 1091)) {
        QString rules = QString::fromStdString(ResourceString(147));
        rules.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        text->setPlainText(rules);
        text->verticalScrollBar()->setValue(0);
    }
    m_namingRulesWindow->repaint();
    m_namingRulesWindow->showNormal();
}

}  // namespace tavio
