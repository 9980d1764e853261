/*
 * Shows a message box with OK or Yes/No, or passes the question to a handler set by
 * ScopedMessageHandler. That object sets the handler for its lifetime and restores the one before
 * it, so handlers nest.
 */
#include "platform/MessageBox.h"

#include <QApplication>

#include <QMessageBox>

namespace quillamet::platform {

namespace {

MessageHandler* g_handler = nullptr;

QMessageBox::Icon BoxIcon(MsgIcon icon) {
    switch (icon) {
        case MsgIcon::Information: return QMessageBox::Information;
        case MsgIcon::Exclamation: return QMessageBox::Warning;
        case MsgIcon::Stop: return QMessageBox::Critical;
        case MsgIcon::Question: return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

}  // namespace

MsgAnswer SafestAnswer(MsgButtons buttons) {
    // No is the cautious answer to a Yes/No question; every other box can only answer OK.
    return buttons == MsgButtons::YesNo ? MsgAnswer::No : MsgAnswer::Ok;
}

MsgAnswer ShowMessage(QWidget* parent, const QString& text, const QString& title, MsgIcon icon,
                      MsgButtons buttons, MsgAnswer defaultAnswer) {
    // A box without Yes/No always defaults to OK, so a handler sees the same request the dialog
    // would.
    if (buttons != MsgButtons::YesNo) defaultAnswer = MsgAnswer::Ok;
    if (g_handler != nullptr) {
        return g_handler->answer(MessageRequest{text, title, icon, buttons, defaultAnswer});
    }
    QMessageBox box(BoxIcon(icon), title, text, QMessageBox::NoButton, parent);
    if (buttons == MsgButtons::YesNo) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        // Any default other than No selects Yes; Escape answers No.
        box.setDefaultButton(defaultAnswer == MsgAnswer::No ? QMessageBox::No : QMessageBox::Yes);
        box.setEscapeButton(QMessageBox::No);
    } else {
        box.setStandardButtons(QMessageBox::Ok);
    }
    // A box asks for the user's answer, so it shows the normal pointer even inside
    // busy work (the start-up's "Helpful Tip").
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    const int pressed = box.exec();
    QApplication::restoreOverrideCursor();
    if (buttons == MsgButtons::YesNo) {
        // Ending a Yes/No box any way other than Yes counts as No.
        return pressed == QMessageBox::Yes ? MsgAnswer::Yes : MsgAnswer::No;
    }
    return MsgAnswer::Ok;
}

ScopedMessageHandler::ScopedMessageHandler(MessageHandler& handler) : m_previous(g_handler) {
    g_handler = &handler;
}

ScopedMessageHandler::~ScopedMessageHandler() { g_handler = m_previous; }

}  // namespace quillamet::platform
