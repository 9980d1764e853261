#pragma once
// Test ends of the platform's seams: message boxes answered from a queue and recorded,
// and the program's modal dialogs handed to the test while they are open. A box or a
// dialog that finds its queue empty is recorded as unexpected and answered safely; an
// expected one that never came is a problem too. Check problems() at cleanup.

#include <QList>
#include <QString>
#include <QStringList>
#include <QTest>
#include <deque>
#include <memory>
#include <functional>

#include "platform/Dialogs.h"
#include "platform/MessageBox.h"

class QDialog;

namespace quillamet::testing {

class MessageScript final : public platform::MessageHandler {
public:
    using Check = std::function<void(const platform::MessageRequest&)>;
    struct Record {
        platform::MessageRequest request;
        platform::MsgAnswer answer;
        bool unexpected;
    };

    MessageScript();

    // The next box gets this answer; the check, if any, runs when it appears.
    void expect(platform::MsgAnswer answer, Check check = {});

    const QList<Record>& records() const { return m_records; }
    // Unexpected boxes and expected boxes that never appeared.
    QStringList problems() const;

    platform::MsgAnswer answer(const platform::MessageRequest& request) override;

private:
    struct Expected {
        platform::MsgAnswer answer;
        Check check;
    };
    platform::ScopedMessageHandler m_scope;
    std::deque<Expected> m_expected;
    QList<Record> m_records;
};

class DialogScript final : public platform::DialogHandler {
public:
    // Runs while the dialog is open (after it is shown, before exec() returns); it
    // should close the dialog, which is otherwise rejected and reported.
    using Action = std::function<void(QDialog&)>;

    DialogScript();

    void expect(Action action);

    // Object names of the dialogs opened, in order.
    const QStringList& opened() const { return m_opened; }
    QStringList problems() const;

    int exec(QDialog& dialog) override;

private:
    platform::ScopedDialogHandler m_scope;
    std::deque<Action> m_expected;
    QStringList m_opened;
    QStringList m_problems;
};

QString Describe(const platform::MessageRequest& request);

// A check of a box's title alone.
inline MessageScript::Check Titled(const char* title) {
    return [title](const platform::MessageRequest& r) { QCOMPARE(r.title, QString::fromUtf8(title)); };
}

// Makes both scripts anew for the next test: the old ones go before the new ones come,
// as one handler of each is installed at a time.
inline void RenewScripts(std::unique_ptr<MessageScript>& messages, std::unique_ptr<DialogScript>& dialogs) {
    dialogs.reset();
    messages.reset();
    messages = std::make_unique<MessageScript>();
    dialogs = std::make_unique<DialogScript>();
}

}  // namespace quillamet::testing

// Fails the current test when a seam has problems.
#define QUILLAMET_VERIFY_SEAM(script)                                                               \
    do {                                                                                            \
        const QStringList seamProblems_ = (script).problems();                                      \
        QVERIFY2(seamProblems_.isEmpty(), qPrintable(seamProblems_.join(QStringLiteral("\n")))); \
    } while (false)

// Both scripts of a test, checked at its cleanup.
#define QUILLAMET_VERIFY_SEAMS(messages, dialogs) \
    do {                                          \
        QUILLAMET_VERIFY_SEAM(messages);          \
        QUILLAMET_VERIFY_SEAM(dialogs);           \
    } while (false)
