#pragma once
// The question for a file name to save under, or of a file to open. It goes through
// AskSaveFileName or AskOpenFileName, so a test can answer it and see what was asked
// (see SaveFileHandler).

#include <QString>

class QWidget;

namespace quillamet::platform {

struct SaveFileRequest {
    QString caption;
    QString defaultPath;  // folder and proposed name
    QString filter;       // "PDF files (*.pdf)"
    bool toOpen = false;  // a file to open, not a name to save under
};

// Shows the desktop's save-file dialog (or hands the question to the installed
// handler). Empty when the user cancels.
QString AskSaveFileName(QWidget* parent, const SaveFileRequest& request);

// The desktop's open-file dialog, the same way.
QString AskOpenFileName(QWidget* parent, SaveFileRequest request);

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
