/*
 * Turns store results into message boxes and asks the user before a write replaces a file another
 * program changed. FailureBoxFor picks the title and icon from the error kind, ShowStoreFailure
 * joins the lead, the store's error and its notices, and WriteAskingOnChange wraps a write with
 * the question.
 */
#include "platform/StoreMessages.h"

#include "platform/TextEdge.h"

namespace quillamet::platform {

FailureBox FailureBoxFor(ErrorKind kind) {
    switch (kind) {
        case ErrorKind::DiskFull:
            return {QStringLiteral("Disk Full"), MsgIcon::Stop};
        case ErrorKind::NotWritable:
            return {QStringLiteral("Could Not Save"), MsgIcon::Stop};
        case ErrorKind::ReadFailed:
            return {QStringLiteral("Could Not Read"), MsgIcon::Stop};
        case ErrorKind::Damaged:
            return {QStringLiteral("Damaged Data File"), MsgIcon::Exclamation};
        case ErrorKind::LimitReached:
            return {QStringLiteral("List Full"), MsgIcon::Exclamation};
        case ErrorKind::RefusedText:
            return {Text(kCharacterNotAllowedTitle), MsgIcon::Exclamation};
        case ErrorKind::NotFound:
            return {QStringLiteral("Not Found"), MsgIcon::Exclamation};
        case ErrorKind::ChangedOnDisk:
            return {QStringLiteral("File Changed on Disk"), MsgIcon::Exclamation};
        // None has no box of its own and shares the fallback below with any value not listed.
        case ErrorKind::None:
            break;
    }
    return {QStringLiteral("Problem"), MsgIcon::Exclamation};
}

void ShowStoreFailure(QWidget* parent, const QString& lead, const StoreResult& result) {
    const FailureBox box = FailureBoxFor(result.kind);
    QString text = lead;
    if (!result.error.empty()) {
        // The blank line goes in only between two texts, so an empty lead does not start the box
        // with blank lines.
        if (!text.isEmpty()) text += QStringLiteral("\n\n");
        text += QString::fromStdString(result.error);
    }
    // What happened on the way is told too (a damaged file's copy kept aside).
    for (const std::string& notice : result.notices) text += QStringLiteral("\n\n") + QString::fromStdString(notice);
    ShowMessage(parent, text, box.title, box.icon);
}

std::optional<std::string> StorableText(QWidget* parent, const QString& text, TextUse use, const QString& what) {
    // Converted to UTF-32 so each character reaches the check as one code point.
    const std::u32string wide = text.toStdU32String();
    // A true result from the check refuses the text.
    if (CheckStorable(wide, use)) {
        ShowMessage(parent, Text(UnstorableText(wide, use, what.toStdString())), Text(kCharacterNotAllowedTitle),
                    MsgIcon::Exclamation);
        return std::nullopt;
    }
    return ToCp1252(text);
}

StoreResult WriteAskingOnChange(QWidget* parent, const ChangedFileChoices& choices,
                                const std::function<StoreResult()>& write) {
    StoreResult result = write();
    if (result.kind != ErrorKind::ChangedOnDisk) return result;
    const MsgAnswer answer = ShowMessage(
        parent,
        QStringLiteral("\"%1\" was changed by another program since Quillamet read it.").arg(choices.fileName) +
            QStringLiteral("\n\nYes: write your change over it (the other program's change is lost).") +
            QStringLiteral("\nNo: keep the file as it is on disk. Quillamet reads it again; your change is not "
                           "saved, and what you typed stays on screen."),
        QStringLiteral("File Changed on Disk"), MsgIcon::Question, MsgButtons::YesNo, MsgAnswer::No);
    // Any answer but Yes reads again, and the refused result is handed over to come back with what
    // the reading found.
    if (answer != MsgAnswer::Yes) return choices.readAgain(std::move(result));
    choices.writeOver();
    // The write runs a second time after writeOver; its result is returned as it comes, without
    // asking again.
    return write();
}

}  // namespace quillamet::platform
