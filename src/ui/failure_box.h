#pragma once

#include <QMessageBox>
#include <QString>
#include <vector>

#include "engine/job_observer.h"

class QWidget;

namespace tavio {

// The message box icon of the design's icon.
QMessageBox::Icon BoxIcon(MessageIcon icon);

// One line for one failure: the file or folder, the step that failed, and why.
QString FailureLine(const JobFailure& failure);

// The failures of a job, one line each, in the order they happened.
QString FailureDetails(const std::vector<JobFailure>& failures);

// A message box captioned "Tavio" with an OK button. The final message of a job that met
// failures passes them in `details`: the message stays above as designed, the failures unfold
// under the box's "details" button. Returns when the box was dismissed; the box may outlive a
// parent that goes while it runs.
void ShowTavioBox(QWidget* parent, const QString& text, MessageIcon icon,
                  const QString& details = QString());

}  // namespace tavio
