#include "platform/WorkProgress.h"

#include <QCoreApplication>
#include <QEventLoop>

namespace quillamet::platform {

namespace {
constexpr qint64 kFrameMs = 16;
}

WorkProgress::WorkProgress(QWidget* parent, const QString& objectName, const QString& title, const QString& label,
                           int maximum, int delayMs)
    : m_dialog(label, QStringLiteral("Cancel"), 0, maximum, parent), m_delayMs(delayMs) {
    m_dialog.setObjectName(objectName);
    m_dialog.setWindowTitle(title);
    m_dialog.setWindowModality(Qt::WindowModal);
    m_dialog.setAutoReset(false);
    m_dialog.setAutoClose(false);
    // Shown by answer() once the delay has passed, never by the dialog's own timer.
    m_dialog.setMinimumDuration(1 << 30);
    m_dialog.reset();
    m_started.start();
    m_sinceAnswered.start();
}

bool WorkProgress::step(int done) {
    if (done != m_dialog.value()) m_dialog.setValue(done);
    const bool dueToShow = !m_dialog.isVisible() && !m_dialog.wasCanceled() && m_started.elapsed() >= m_delayMs;
    if (dueToShow || m_sinceAnswered.elapsed() >= kFrameMs) answer();
    return !m_dialog.wasCanceled();
}

void WorkProgress::noLongerCancellable() { m_dialog.setCancelButton(nullptr); }

void WorkProgress::setLabelText(const QString& label) { m_dialog.setLabelText(label); }

void WorkProgress::setMaximum(int maximum) { m_dialog.setMaximum(maximum); }

void WorkProgress::answer() {
    if (!m_dialog.isVisible() && !m_dialog.wasCanceled() && m_started.elapsed() >= m_delayMs) m_dialog.show();
    // Until the dialog shows, only drawing and timers: a click then would reach a
    // window in the middle of its work.
    QCoreApplication::processEvents(m_dialog.isVisible() ? QEventLoop::AllEvents
                                                         : QEventLoop::ExcludeUserInputEvents);
    m_sinceAnswered.restart();
}

}  // namespace quillamet::platform
