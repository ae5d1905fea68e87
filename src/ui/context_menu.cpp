#include "ui/context_menu.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QWidget>

#include "resources/own_texts.h"

namespace tavio {

const std::vector<ContextMenuEntry>& ContextMenuEntries() {
    static const std::vector<ContextMenuEntry> entries = {
        {},
        {32, 103},  // オプション...
        {48, 104},  // 設定保存(&S)
        {64, 105},  // 中止
        {80, 106},  // 実行(&C)
        {},
        {81, 146},  // ウィンドウサイズ変更...
        {},
        // Entry 82, whose address the design leaves open, opens Tavio's help page.
        {82, kTextWebPage},
        {16, 101},  // Tavio について(&A)...
        // Beyond the designed entries: skip files whose content the import history knows.
        {},
        {83, kTextSkipImportedEntry, nullptr, &JobSettings::m_SKIP_IMPORTED},
    };
    return entries;
}

ContextMenu::ContextMenu(QWidget* window, const ResourceSet& set, JobSettings& settings,
                         std::function<void(int)> run)
    : QObject(window), m_window(window), m_menu(new QMenu(window)), m_settings(settings) {
    window->installEventFilter(this);
    if (set.String(101).empty()) return;
    for (const ContextMenuEntry& e : ContextMenuEntries()) {
        if (e.command == 0) {
            m_menu->addSeparator();
            continue;
        }
        const QString text =
            e.literal ? QString::fromUtf8(e.literal) : QString::fromStdString(set.String(e.text));
        QAction* action = m_menu->addAction(text);
        action->setData(e.command);
        action->setCheckable(e.checkedBy != nullptr);
        connect(action, &QAction::triggered, this,
                [this, run, command = e.command, flag = e.checkedBy] {
                    if (flag) m_settings.*flag = m_settings.*flag ? 0 : 1;
                    run(command);
                });
    }
}

void ContextMenu::Popup(const QPoint& globalPos) {
    const auto& entries = ContextMenuEntries();
    for (QAction* action : m_menu->actions()) {
        if (!action->isCheckable()) continue;
        for (const ContextMenuEntry& e : entries)
            if (e.command == action->data().toInt() && e.checkedBy)
                action->setChecked(m_settings.*e.checkedBy != 0);
    }
    m_menu->popup(globalPos);
}

bool ContextMenu::eventFilter(QObject* watched, QEvent* event) {
    // Children that have no menu of their own pass these events on to the window.
    if (watched != m_window) return QObject::eventFilter(watched, event);
    if (event->type() == QEvent::ContextMenu) {
        Popup(static_cast<QContextMenuEvent*>(event)->globalPos());
        event->accept();
        return true;
    }
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool menuKey = key->key() == Qt::Key_Menu && key->modifiers() == Qt::NoModifier;
        const bool shiftF10 = key->key() == Qt::Key_F10 && key->modifiers() == Qt::ShiftModifier;
        if (menuKey || shiftF10) {
            // From the keyboard the menu opens over the focused control.
            const QWidget* at = m_window->focusWidget() ? m_window->focusWidget() : m_window;
            Popup(at->mapToGlobal(at->rect().center()));
            event->accept();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace tavio
