#pragma once
// Long work done for a window: a progress dialog with Cancel that shows once the work
// has lasted a moment, and the window kept drawn in the meantime (it is answered about
// once a frame; the cook's input waits until the dialog shows and can take it).

#include <QElapsedTimer>
#include <QProgressDialog>
#include <QString>

#include <chrono>
#include <future>

class QWidget;

namespace quillamet::platform {

class WorkProgress {
public:
    WorkProgress(QWidget* parent, const QString& objectName, const QString& title, const QString& label,
                 int maximum, int delayMs);

    // How far the work is: false once the cook has pressed Cancel.
    bool step(int done);
    // Waits for work done on another thread, the window answered meanwhile: false
    // when the cook pressed Cancel (the work is still waited for; it cannot be cut).
    template <typename T>
    bool wait(std::future<T>& work) {
        while (work.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready) answer();
        return !m_dialog.wasCanceled();
    }
    // Past this point the work cannot be taken back: Cancel goes from the dialog.
    void noLongerCancellable();
    void setLabelText(const QString& label);
    void setMaximum(int maximum);
    bool canceled() const { return m_dialog.wasCanceled(); }

private:
    void answer();

    QProgressDialog m_dialog;
    QElapsedTimer m_started;
    QElapsedTimer m_sinceAnswered;
    int m_delayMs;
};

}  // namespace quillamet::platform
