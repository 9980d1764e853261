#include "platform/Dialogs.h"

#include <QDialog>

namespace quillamet::platform {

namespace {
DialogHandler* g_handler = nullptr;
}

int ExecDialog(QDialog& dialog) {
    if (g_handler != nullptr) {
        return g_handler->exec(dialog);
    }
    return dialog.exec();
}

ScopedDialogHandler::ScopedDialogHandler(DialogHandler& handler) : m_previous(g_handler) {
    g_handler = &handler;
}

ScopedDialogHandler::~ScopedDialogHandler() { g_handler = m_previous; }

}  // namespace quillamet::platform
