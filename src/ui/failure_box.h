#pragma once

#include <QMessageBox>
#include <QString>
#include <vector>

#include "engine/job_observer.h"
#include "platform/message_catalogue.h"
#include "resources/resource_library.h"

class QWidget;

namespace tavio {

// The message box icon of the design's icon.
QMessageBox::Icon BoxIcon(MessageIcon icon);

// One line for one failure: the file or folder, the step that failed, and why, in the words of
// `texts` (the layout's language). The system's error texts in the reason are given in Japanese
// from `systemTexts` (the C library's catalogue) where it has them; as the system gave them
// otherwise.
QString FailureLine(const JobFailure& failure, const MessageCatalogue* systemTexts = nullptr,
                    const TextTable& texts = AppResources().texts);

// The failures of a job, one line each, in the order they happened, with the system's error
// texts from its Japanese catalogue where one is installed and the texts are Japanese.
QString FailureDetails(const std::vector<JobFailure>& failures);

// The box ShowTavioBox shows, not yet shown: OK is its default button, which Return and Enter
// click wherever the focus is, on the button that unfolds the details and in their text too.
QMessageBox* MakeTavioBox(QWidget* parent, const QString& text, MessageIcon icon,
                          const QString& details = QString());

// A message box captioned "Tavio" with an OK button. The final message of a job that met
// failures passes them in `details`: the message stays above as designed, the failures unfold
// under the box's "details" button. Returns when the box was dismissed; the box may outlive a
// parent that goes while it runs.
void ShowTavioBox(QWidget* parent, const QString& text, MessageIcon icon,
                  const QString& details = QString());

}  // namespace tavio
