/*
 * Test ends of the message-box and dialog seams. Each script installs itself as the platform's
 * handler for its own lifetime through its scoped member. It takes answers or actions first-in
 * first-out from a queue that expect() fills, and records every call. problems() turns those
 * records, and the queue entries left over, into readable lines for the test's cleanup.
 */
#include "support/gui/Seams.h"

#include <QDialog>
#include <QTimer>

namespace quillamet::testing {

namespace {

// An icon value outside the four cases gives an empty name.
QString IconName(platform::MsgIcon icon) {
    switch (icon) {
        case platform::MsgIcon::Information: return QStringLiteral("information");
        case platform::MsgIcon::Exclamation: return QStringLiteral("exclamation");
        case platform::MsgIcon::Stop: return QStringLiteral("stop");
        case platform::MsgIcon::Question: return QStringLiteral("question");
    }
    return QString();
}

}  // namespace

QString Describe(const platform::MessageRequest& request) {
    return QStringLiteral("[%1, %2, %3] %4")
        .arg(request.title, IconName(request.icon),
             request.buttons == platform::MsgButtons::YesNo ? QStringLiteral("Yes/No") : QStringLiteral("OK"),
             request.text);
}

// Building m_scope from *this installs this script as the handler until the script is destroyed.
MessageScript::MessageScript() : m_scope(*this) {}

void MessageScript::expect(platform::MsgAnswer answer, Check check) {
    m_expected.push_back(Expected{answer, std::move(check)});
}

// With an empty queue, the box gets the safest answer for its buttons and is recorded as
// unexpected. Otherwise the record is appended before the check runs, so a failing check still
// leaves the box recorded with its scripted answer.
platform::MsgAnswer MessageScript::answer(const platform::MessageRequest& request) {
    if (m_expected.empty()) {
        const platform::MsgAnswer safest = platform::SafestAnswer(request.buttons);
        m_records.append(Record{request, safest, true});
        return safest;
    }
    Expected next = std::move(m_expected.front());
    m_expected.pop_front();
    m_records.append(Record{request, next.answer, false});
    if (next.check) {
        next.check(request);
    }
    return next.answer;
}

QStringList MessageScript::problems() const {
    // The questions whose Yes discards or replaces the cook's work: Enter must answer
    // No, in every test that meets one.
    static const QStringList kDiscarding{QStringLiteral("Recipe Not Saved"), QStringLiteral("Ingredient Not Stored"),
                                         QStringLiteral("Delete?"), QStringLiteral("File Changed on Disk"),
                                         QStringLiteral("Duplicate")};
    QStringList out;
    for (const Record& record : m_records) {
        if (record.unexpected) {
            out.append(QStringLiteral("unexpected message box: ") + Describe(record.request));
        }
        // This rule holds for expected boxes too. A "Delete?" Yes/No box whose default is Yes adds
        // a line even when the script answered it.
        if (record.request.buttons == platform::MsgButtons::YesNo && kDiscarding.contains(record.request.title) &&
            record.request.defaultAnswer != platform::MsgAnswer::No) {
            out.append(QStringLiteral("a question that discards work does not default to No: ") +
                       Describe(record.request));
        }
    }
    if (!m_expected.empty()) {
        out.append(QStringLiteral("%1 expected message box(es) never appeared").arg(m_expected.size()));
    }
    return out;
}

DialogScript::DialogScript() : m_scope(*this) {}

void DialogScript::expect(Action action) { m_expected.push_back(std::move(action)); }

int DialogScript::exec(QDialog& dialog) {
    // The name is recorded before the queue is checked, so opened() also lists unexpected dialogs.
    // Those are never shown and come back Rejected.
    m_opened.append(dialog.objectName());
    if (m_expected.empty()) {
        m_problems.append(QStringLiteral("unexpected dialog: ") + dialog.objectName());
        return QDialog::Rejected;
    }
    Action action = std::move(m_expected.front());
    m_expected.pop_front();
    // The zero timer runs the action from the event loop that dialog.exec() starts, once the
    // dialog is shown. Rejecting a dialog the action left open lets exec() return instead of
    // waiting for a click.
    QTimer::singleShot(0, &dialog, [this, &dialog, action] {
        action(dialog);
        if (dialog.isVisible()) {
            m_problems.append(QStringLiteral("dialog left open by the test: ") + dialog.objectName());
            dialog.reject();
        }
    });
    return dialog.exec();
}

QStringList DialogScript::problems() const {
    QStringList out = m_problems;
    if (!m_expected.empty()) {
        out.append(QStringLiteral("%1 expected dialog(s) never opened").arg(m_expected.size()));
    }
    return out;
}

}  // namespace quillamet::testing
