#pragma once
// The keyboard's way through the windows: a Tab order set in reading order, boxes of
// several lines that Tab leaves (Ctrl+Tab types a tab), links and buttons that Enter
// and Space act on, and one clear mark around whatever control has the focus.

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>

class QEvent;
class QPlainTextEdit;

namespace quillamet::platform {

// Runs `handle` on every event the object receives, before the object: true takes
// the event. One hook class serves every small reaction a window adds to a control
// (a key, a click, the focus leaving).
void HookEvents(QObject* watched, std::function<bool(QEvent*)> handle);

// Tab goes through the controls in this order (hidden and disabled ones are passed
// over as Tab always does).
void ChainTabOrder(const QList<QWidget*>& controls);

// Tab and Shift+Tab go round these controls, in this order, while `owner` is shown
// (hidden and disabled ones are passed over). A task window sits in a window of its
// own inside the main window; this carries Tab from the main command bar into it
// and round again.
void CycleTab(QWidget* owner, const QList<QWidget*>& controls);

// The controls inside the window that Tab reaches, in the order it reaches them.
QList<QWidget*> TabOrderOf(QWidget* window);

// Tab and Shift+Tab leave the box; Ctrl+Tab types a tab where one is wanted.
void TabLeavesBox(QPlainTextEdit* box);

// The control takes the focus by Tab, and Enter or Space runs the action (a label
// that acts as a link, a list line that opens its dialog).
void ActOnEnterOrSpace(QWidget* control, std::function<void()> action);

// Draws a ring around the control that has the focus, in every window of the
// program, so that the focus can be seen whatever the control draws itself.
class FocusRing final : public QWidget {
    Q_OBJECT

public:
    // Follows the application's focus from now on; one is enough for the program.
    static void install();
    // The ring in use and the control it surrounds (for tests).
    static FocusRing* current();
    QWidget* target() const { return m_target; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit FocusRing(QWidget* parent);
    void follow(QWidget* target);
    void placeAround();

    QPointer<QWidget> m_target;
};

}  // namespace quillamet::platform
