/*
 * Asks for a file name to save or to open, either from the installed SaveFileHandler, which gets
 * the request with toOpen telling which, or from Qt's file dialogs.
 */
#include "platform/FileDialogs.h"

#include <QApplication>
#include <QFileDialog>

namespace quillamet::platform {

namespace {
SaveFileHandler* g_handler = nullptr;
}

QString AskSaveFileName(QWidget* parent, const SaveFileRequest& request) {
    if (g_handler != nullptr) return g_handler->answer(request);
    // The dialog asks for the user's answer: the normal pointer, even inside busy work.
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    const QString name = QFileDialog::getSaveFileName(parent, request.caption, request.defaultPath, request.filter);
    // Popping the arrow right after the dialog brings back whatever pointer was showing before,
    // such as a busy pointer.
    QApplication::restoreOverrideCursor();
    return name;
}

QString AskOpenFileName(QWidget* parent, SaveFileRequest request) {
    // The request is taken by value, so toOpen is set for the handler without touching the
    // caller's copy.
    request.toOpen = true;
    if (g_handler != nullptr) return g_handler->answer(request);
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    const QString name = QFileDialog::getOpenFileName(parent, request.caption, request.defaultPath, request.filter);
    QApplication::restoreOverrideCursor();
    return name;
}

ScopedSaveFileHandler::ScopedSaveFileHandler(SaveFileHandler& handler) : m_previous(g_handler) {
    g_handler = &handler;
}

ScopedSaveFileHandler::~ScopedSaveFileHandler() { g_handler = m_previous; }

}  // namespace quillamet::platform
