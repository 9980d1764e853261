#pragma once
// Message boxes: a text, a title, one of the four standard icons, OK or Yes/No, and
// the answer back. Every box of the program goes through ShowMessage, so a test can
// answer and record them (see MessageHandler).

#include <QString>

class QWidget;

namespace quillamet::platform {

enum class MsgIcon { Information, Exclamation, Stop, Question };
enum class MsgButtons { Ok, YesNo };
enum class MsgAnswer { Ok, Yes, No };

struct MessageRequest {
    QString text;
    QString title;
    MsgIcon icon = MsgIcon::Information;
    MsgButtons buttons = MsgButtons::Ok;
    MsgAnswer defaultAnswer = MsgAnswer::Ok;  // what Enter answers
};

// Shows a modal box (or hands it to the installed handler) and returns the answer.
// `defaultAnswer` is the button Enter presses in a Yes/No box: No for every question
// whose Yes discards or replaces the cook's work, so Enter never loses it.
MsgAnswer ShowMessage(QWidget* parent, const QString& text, const QString& title, MsgIcon icon,
                      MsgButtons buttons = MsgButtons::Ok, MsgAnswer defaultAnswer = MsgAnswer::Yes);

// The answer that changes least: No where there is a choice, otherwise OK.
MsgAnswer SafestAnswer(MsgButtons buttons);

// Receives every box in place of the screen while installed.
class MessageHandler {
public:
    virtual ~MessageHandler() = default;
    virtual MsgAnswer answer(const MessageRequest& request) = 0;
};

// Installs a handler for its lifetime; the previous one comes back afterwards.
class ScopedMessageHandler {
public:
    explicit ScopedMessageHandler(MessageHandler& handler);
    ~ScopedMessageHandler();
    ScopedMessageHandler(const ScopedMessageHandler&) = delete;
    ScopedMessageHandler& operator=(const ScopedMessageHandler&) = delete;

private:
    MessageHandler* m_previous;
};

}  // namespace quillamet::platform
