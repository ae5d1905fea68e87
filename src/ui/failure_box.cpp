#include "ui/failure_box.h"

#include <QPointer>
#include <optional>
#include <string>

#include "platform/error_text.h"

namespace tavio {

namespace {

// What the user was about to get, in the window's language.
QString StepText(FailureStep step) {
    switch (step) {
        case FailureStep::kCopy:
            return QStringLiteral("コピーできませんでした");
        case FailureStep::kFurtherCopy:
            return QStringLiteral("2番目以降の出力先にコピーできませんでした");
        case FailureStep::kDeletion:
            return QStringLiteral("元ファイルを削除できませんでした");
        case FailureStep::kRotation:
            return QStringLiteral("回転できませんでした");
        case FailureStep::kThumbnail:
            return QStringLiteral("サムネイルを作成できませんでした");
        case FailureStep::kFolderCreation:
            return QStringLiteral("フォルダを作成できませんでした");
        case FailureStep::kUnreadableSource:
            return QStringLiteral("入力元を読み取れませんでした");
        case FailureStep::kMissingSource:
            return QStringLiteral("入力元がありません");
        case FailureStep::kExport:
            return QStringLiteral("Lumex への引き渡しファイルを書き込めませんでした");
        case FailureStep::kVerification:
            return QStringLiteral("コピーを読み戻して照合できませんでした(元ファイルは残しました)");
        case FailureStep::kNotReplaced:
            return QStringLiteral("元ファイルを削除した写真のコピーなので上書きしませんでした");
        case FailureStep::kHistory:
            return QStringLiteral("取り込み履歴を使えませんでした");
    }
    return QString::fromUtf8(FailureStepName(step));
}

// The reason of a failure with the system's error text in Japanese. The reason holds the text
// as the system gave it under the process's locale, which the C locale leaves English.
QString ReasonText(const JobFailure& failure, const MessageCatalogue* systemTexts) {
    const std::string& reason = failure.reason;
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

QString FailureLine(const JobFailure& failure, const MessageCatalogue* systemTexts) {
    // A name may hold a line break; it must not split the failure over two lines.
    QString path = QString::fromStdString(FailurePaths(failure));
    path.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    return path + QStringLiteral(": ") + StepText(failure.step) + QStringLiteral(" (") +
           ReasonText(failure, systemTexts) + QStringLiteral(")");
}

QString FailureDetails(const std::vector<JobFailure>& failures) {
    const std::optional<MessageCatalogue> systemTexts = LoadSystemCatalogue("ja");
    QStringList lines;
    for (const JobFailure& failure : failures)
        lines << FailureLine(failure, systemTexts ? &*systemTexts : nullptr);
    return lines.join(QLatin1Char('\n'));
}

void ShowTavioBox(QWidget* parent, const QString& text, MessageIcon icon, const QString& details) {
    QPointer<QMessageBox> box =
        new QMessageBox(BoxIcon(icon), QStringLiteral("Tavio"), text, QMessageBox::Ok, parent);
    if (!details.isEmpty()) box->setDetailedText(details);
    box->exec();
    delete box.data();
}

}  // namespace tavio
