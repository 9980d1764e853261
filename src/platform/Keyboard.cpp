/*
 * Adds keyboard behaviour to controls through event filters. It provides a Ctrl+Tab filter shared
 * by every box that Tab leaves, one small hook object per reaction, a filter per owner that cycles
 * Tab through a list, and one focus ring driven by QApplication::focusChanged. Hook and cycle
 * objects are children of the object they serve and are deleted with it. The ring sits in a
 * QPointer and moves between windows with the focus.
 */
#include "platform/Keyboard.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPlainTextEdit>

namespace quillamet::platform {

void ChainTabOrder(const QList<QWidget*>& controls) {
    // Links each pair in turn, so the list becomes one run of the Tab chain; fewer than two
    // controls change nothing.
    for (qsizetype i = 1; i < controls.size(); ++i) QWidget::setTabOrder(controls[i - 1], controls[i]);
}

QList<QWidget*> TabOrderOf(QWidget* window) {
    QList<QWidget*> order;
    // Walks the focus chain once round, stopping on returning to the window; only descendants that
    // take Tab focus are kept, each once.
    for (QWidget* w = window->nextInFocusChain(); w != nullptr && w != window; w = w->nextInFocusChain()) {
        if (window->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) != 0 && !order.contains(w)) order << w;
    }
    return order;
}

namespace {

// Ctrl+Tab in a box that Tab leaves types a tab. The multiple-window area takes
// Ctrl+Tab for itself in an application-wide filter; this one is put in front of it
// whenever such a box takes the focus.
class CtrlTabTypesTab final : public QObject {
public:
    using QObject::QObject;

    static CtrlTabTypesTab& instance() {
        // Made once, as a child of the application, and lives as long as it.
        static auto* filter = new CtrlTabTypesTab(qApp);
        return *filter;
    }
    void putInFront() {
        // Qt calls the most recently installed application filter first, so removing and
        // installing again moves this one ahead of the multiple-window area's filter.
        qApp->removeEventFilter(this);
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // This object is both the application filter and each marked box's own filter; a marked
        // box gaining focus moves it to the front again and lets the focus event through.
        if (event->type() == QEvent::FocusIn && watched->property(kTypesTab).toBool()) {
            putInFront();
            return false;
        }
        if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Tab || key->modifiers() != Qt::ControlModifier) return false;
        auto* box = qobject_cast<QPlainTextEdit*>(watched);
        if (box == nullptr || !box->property(kTypesTab).toBool()) return false;
        // Accepting the override makes Qt deliver Ctrl+Tab to the box as a key press instead of
        // firing a shortcut. The key press then types the tab, or nothing in a read-only box, and
        // is taken either way so the focus stays put.
        if (event->type() == QEvent::ShortcutOverride) {
            event->accept();  // the box's own key, before any shortcut
            return true;
        }
        if (!box->isReadOnly()) box->insertPlainText(QStringLiteral("\t"));
        return true;
    }

private:
    static constexpr const char* kTypesTab = "quillametCtrlTabTypesTab";
    friend void quillamet::platform::TabLeavesBox(QPlainTextEdit* box);
};

class EventHook final : public QObject {
public:
    EventHook(QObject* watched, std::function<bool(QEvent*)> handle) : QObject(watched), m_handle(std::move(handle)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // A hook that returns false lets the event go on to the object.
        return m_handle(event) || QObject::eventFilter(watched, event);
    }

private:
    std::function<bool(QEvent*)> m_handle;
};

// The ring lives inside a window and goes with it; a new one is made when needed.
QPointer<FocusRing> g_ring;
bool g_installed = false;

}  // namespace

void TabLeavesBox(QPlainTextEdit* box) {
    box->setTabChangesFocus(true);
    box->setProperty(CtrlTabTypesTab::kTypesTab, true);
    box->installEventFilter(&CtrlTabTypesTab::instance());
    CtrlTabTypesTab::instance().putInFront();
}

void HookEvents(QObject* watched, std::function<bool(QEvent*)> handle) {
    watched->installEventFilter(new EventHook(watched, std::move(handle)));
}

void ActOnEnterOrSpace(QWidget* control, std::function<void()> action) {
    // A control with no focus policy, such as a label, gets Tab focus so the keyboard can reach
    // it.
    if (control->focusPolicy() == Qt::NoFocus) control->setFocusPolicy(Qt::TabFocus);
    HookEvents(control, [action = std::move(action)](QEvent* event) {
        if (event->type() != QEvent::KeyPress) return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter && key != Qt::Key_Space) return false;
        action();
        return true;
    });
}

namespace {

class TabCycle final : public QObject {
public:
    TabCycle(QWidget* owner, QList<QWidget*> controls) : QObject(owner), m_owner(owner) {
        for (QWidget* control : controls) m_controls << control;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress || m_owner == nullptr || !m_owner->isVisible()) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool forward = key->key() == Qt::Key_Tab && key->modifiers() == Qt::NoModifier;
        const bool back = key->key() == Qt::Key_Backtab ||
                          (key->key() == Qt::Key_Tab && key->modifiers() == Qt::ShiftModifier);
        if (!forward && !back) return false;
        const qsizetype at = m_controls.indexOf(qobject_cast<QWidget*>(watched));
        if (at < 0) return false;
        const qsizetype count = m_controls.size();
        for (qsizetype step = 1; step < count; ++step) {
            // Counts round the list from the control Tab was pressed in, never back to itself.
            // Example: 4 controls, at 0, Shift+Tab, step 1: (-1 % 4 + 4) % 4 = 3, the last
            // control. Deleted controls are null through their QPointer and passed over; when none
            // qualifies, Tab keeps its usual way.
            QWidget* next = m_controls[((forward ? at + step : at - step) % count + count) % count];
            if (next != nullptr && next->isVisible() && next->isEnabled() && (next->focusPolicy() & Qt::TabFocus)) {
                next->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
                return true;
            }
        }
        return false;
    }

private:
    QPointer<QWidget> m_owner;
    QList<QPointer<QWidget>> m_controls;
};

}  // namespace

void CycleTab(QWidget* owner, const QList<QWidget*>& controls) {
    auto* cycle = new TabCycle(owner, controls);
    for (QWidget* control : controls) control->installEventFilter(cycle);
}

FocusRing::FocusRing(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("FocusRing"));
    // Clicks pass through to the control under the ring, and the ring never takes the focus
    // itself; it stays hidden until it follows a control.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    hide();
}

void FocusRing::install() {
    if (g_installed) return;
    g_installed = true;
    QObject::connect(qApp, &QApplication::focusChanged, qApp, [](QWidget*, QWidget* now) {
        if (g_ring == nullptr) {
            // With no ring and no focus there is nothing to surround; a ring deleted with its
            // window is made anew here.
            if (now == nullptr) return;
            g_ring = new FocusRing(nullptr);
        }
        g_ring->follow(now);
    });
}

FocusRing* FocusRing::current() { return g_ring; }

void FocusRing::follow(QWidget* target) {
    if (m_target != nullptr) m_target->removeEventFilter(this);
    m_target = target;
    // No focus, or a top-level window holding the focus itself, hides the ring and unparents it,
    // so it is not deleted with that window.
    if (target == nullptr || target->window() == nullptr || target->window() == target) {
        hide();
        setParent(nullptr);
        return;
    }
    // Inside a task window the ring lives in its sub-window, so that it moves with it
    // when the main area scrolls; elsewhere in the control's window.
    QWidget* home = target->window();
    for (QWidget* up = target->parentWidget(); up != nullptr && up != home; up = up->parentWidget()) {
        if (qobject_cast<QMdiSubWindow*>(up) != nullptr) {
            home = up;
            break;
        }
    }
    if (parentWidget() != home) {
        setParent(home);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    target->installEventFilter(this);
    placeAround();
}

void FocusRing::placeAround() {
    if (m_target == nullptr || !m_target->isVisible()) {
        hide();
        return;
    }
    const QPoint topLeft = m_target->mapTo(parentWidget(), QPoint(0, 0));
    // Two pixels wider on each side: a control at (10, 20) of 50 by 30 gives a ring at (8, 18) of
    // 54 by 34, and the mask below leaves only the 2-pixel band.
    setGeometry(QRect(topLeft, m_target->size()).adjusted(-2, -2, 2, 2));
    // Only the ring's edge is drawn; the control under it stays reachable and seen.
    const QRect inner = rect().adjusted(2, 2, -2, -2);
    setMask(QRegion(rect()).subtracted(QRegion(inner)));
    raise();
    show();
}

bool FocusRing::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_target) {
        switch (event->type()) {
            case QEvent::Move:
            case QEvent::Resize:
            case QEvent::Show:
            case QEvent::Hide:
                placeAround();
                break;
            default:
                break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void FocusRing::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
    painter.drawRect(rect().adjusted(1, 1, -1, -1));
}

}  // namespace quillamet::platform
