#pragma once

#include <QObject>
#include <functional>
#include <vector>

#include "app/settings.h"
#include "resources/resource_set.h"

class QMenu;
class QWidget;

namespace tavio {

// One entry of the main window's context menu, which carries the design's system-menu entries.
struct ContextMenuEntry {
    int command = 0;                // the command number RunCommand takes; 0 for a separator
    int text = 0;                   // string number of its text
    const char* literal = nullptr;  // its text when no string holds it
    // A check-mark entry: shows this setting, and choosing it flips the setting before the
    // command runs.
    int JobSettings::*checkedBy = nullptr;
};

// The entries in their order, separators included.
const std::vector<ContextMenuEntry>& ContextMenuEntries();

// The context menu of `window`: shown by a right click on the window's background, the Menu key
// and Shift+F10. Each entry runs its command through `run`. Without string 101 in `set` the
// menu holds none of the program's entries, as the system menu would keep only its own.
class ContextMenu : public QObject {
    Q_OBJECT
public:
    ContextMenu(QWidget* window, const ResourceSet& set, JobSettings& settings,
                std::function<void(int command)> run);

    QMenu* Menu() const { return m_menu; }
    // Shows the menu at a point of the screen, with the check marks taken from the settings.
    void Popup(const QPoint& globalPos);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_window;
    QMenu* m_menu;
    JobSettings& m_settings;
};

}  // namespace tavio
