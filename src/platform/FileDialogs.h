#pragma once
// The question for a file name to save under. It goes through AskSaveFileName, so a
// test can answer it and see what was asked (see SaveFileHandler).

#include <QString>

class QWidget;

namespace quillamet::platform {

struct SaveFileRequest {
    QString caption;
    QString defaultPath;  // folder and proposed name
    QString filter;       // "PDF files (*.pdf)"
};

// Shows the desktop's save-file dialog (or hands the question to the installed
// handler). Empty when the user cancels.
QString AskSaveFileName(QWidget* parent, const SaveFileRequest& request);

class SaveFileHandler {
public:
    virtual ~SaveFileHandler() = default;
    virtual QString answer(const SaveFileRequest& request) = 0;
};

// Installs a handler for its lifetime; the previous one comes back afterwards.
class ScopedSaveFileHandler {
public:
    explicit ScopedSaveFileHandler(SaveFileHandler& handler);
    ~ScopedSaveFileHandler();
    ScopedSaveFileHandler(const ScopedSaveFileHandler&) = delete;
    ScopedSaveFileHandler& operator=(const ScopedSaveFileHandler&) = delete;

private:
    SaveFileHandler* m_previous;
};

}  // namespace quillamet::platform
