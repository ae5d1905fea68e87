#include "ui/failure_box.h"

#include <QPointer>
#include <QPushButton>
#include <optional>
#include <string>

#include "platform/error_text.h"
#include "platform/message_catalogue.h"

namespace tavio {

namespace {

// The reason of a failure with the system's error text in Japanese. The reason holds the text
// as the system gave it under the process's locale, which the C locale leaves English.
QString ReasonText(const JobFailure& failure, const TextTable& texts,
                   const MessageCatalogue* systemTexts) {
    const auto systemText = [systemTexts](int error) {
        if (systemTexts)
            if (auto japanese = systemTexts->Translate(UntranslatedSystemErrorText(error)))
                return *japanese;
        return SystemErrorText(error);
    };
    // A failure made without words of the text table carries its reason as finished text.
    const std::string reason =
        failure.why.Empty() ? failure.reason : failure.why.In(texts, systemText);
    if (failure.error == 0 || !systemTexts) return QString::fromStdString(reason);
    const std::string english = UntranslatedSystemErrorText(failure.error);
    const std::optional<std::string> japanese = systemTexts->Translate(english);
    if (!japanese) return QString::fromStdString(reason);
    for (const std::string& given : {english, SystemErrorText(failure.error)}) {
        const auto at = reason.rfind(given);
        if (given.empty() || at == std::string::npos) continue;
        std::string translated = reason;
        translated.replace(at, given.size(), *japanese);
        return QString::fromStdString(translated);
    }
    return QString::fromStdString(reason);
}

}  // namespace

QMessageBox::Icon BoxIcon(MessageIcon icon) {
    switch (icon) {
        case MessageIcon::kError:
            return QMessageBox::Critical;
        case MessageIcon::kWarning:
            return QMessageBox::Warning;
        case MessageIcon::kInformation:
            return QMessageBox::Information;
    }
    return QMessageBox::NoIcon;
}

QString FailureLine(const JobFailure& failure, const MessageCatalogue* systemTexts,
                    const TextTable& texts) {
    // A name may hold a line break; it must not split the failure over two lines.
    QString path = QString::fromStdString(FailurePaths(failure));
    path.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    const Reason step = Reason::Own(StepTextId(failure.step));
    return path + QStringLiteral(": ") + QString::fromStdString(step.In(texts)) +
           QStringLiteral(" (") + ReasonText(failure, texts, systemTexts) + QStringLiteral(")");
}

QString FailureDetails(const std::vector<JobFailure>& failures) {
    // The system's error texts in Japanese beside Japanese texts only: English texts keep the
    // C library's English.
    const std::optional<MessageCatalogue> systemTexts =
        AppResources().module.Set().TextsAreJapanese() ? LoadSystemCatalogue("ja") : std::nullopt;
    QStringList lines;
    for (const JobFailure& failure : failures)
        lines << FailureLine(failure, systemTexts ? &*systemTexts : nullptr);
    return lines.join(QLatin1Char('\n'));
}

QMessageBox* MakeTavioBox(QWidget* parent, const QString& text, MessageIcon icon,
                          const QString& details) {
    auto* box =
        new QMessageBox(BoxIcon(icon), QStringLiteral("Tavio"), text, QMessageBox::Ok, parent);
    box->setDefaultButton(QMessageBox::Ok);
    if (!details.isEmpty()) {
        box->setDetailedText(details);
        // The button that unfolds the details keeps the focus once clicked; as a default of its
        // own it would take Return from OK and fold the details again.
        for (QAbstractButton* button : box->buttons())
            if (auto* push = qobject_cast<QPushButton*>(button);
                push && box->buttonRole(button) == QMessageBox::ActionRole)
                push->setAutoDefault(false);
    }
    return box;
}

void ShowTavioBox(QWidget* parent, const QString& text, MessageIcon icon, const QString& details) {
    QPointer<QMessageBox> box = MakeTavioBox(parent, text, icon, details);
    box->exec();
    delete box.data();
}

}  // namespace tavio
