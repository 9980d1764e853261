/*
 * Keeps a task window's place and size in twips and turns them into pixels whenever they change,
 * on the MDI sub-window once attached and on the widget itself before that. The frame is a child
 * whose height follows the extra height together with the window's.
 */
#include "platform/TaskWindow.h"

#include <QFrame>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QToolButton>

#include <algorithm>

#include "platform/Keyboard.h"
#include "platform/Twips.h"

namespace quillamet::platform {

TaskWindow::TaskWindow(const QString& name, const QString& frameName, QSizeF frameTwips, QWidget* parent)
    : QWidget(parent), m_frame(new QFrame(this)), m_frameSize(frameTwips), m_size(frameTwips) {
    setObjectName(name);
    m_frame->setObjectName(frameName);
    m_frame->setFrameShape(QFrame::Box);
    m_frame->setFrameShadow(QFrame::Sunken);
    m_frame->setAutoFillBackground(true);
    m_frame->setGeometry(TwipsRect(0, 0, frameTwips.width(), frameTwips.height()));
    applyGeometry();
}

void TaskWindow::attachTo(QMdiArea* area) {
    m_sub = area->addSubWindow(this, Qt::SubWindow | Qt::FramelessWindowHint);
    m_sub->setObjectName(objectName() + QStringLiteral("Window"));
    // Closing the sub-window must not delete it, since the window is loaded once and only shown
    // and hidden.
    m_sub->setAttribute(Qt::WA_DeleteOnClose, false);
    m_sub->hide();
    applyGeometry();
}

void TaskWindow::showWindow() {
    if (m_sub != nullptr) {
        m_sub->show();
        m_sub->raise();
    } else {
        show();
    }
}

void TaskWindow::hideWindow() {
    if (m_sub != nullptr) {
        m_sub->hide();
    } else {
        hide();
    }
}

bool TaskWindow::isWindowShown() const { return m_sub != nullptr ? m_sub->isVisible() : isVisible(); }

void TaskWindow::moveTwips(QPointF position) {
    m_position = position;
    applyGeometry();
}

void TaskWindow::resizeTwips(QSizeF size) {
    m_size = QSizeF(size.width(), size.height() + m_extraHeight);
    applyGeometry();
}

void TaskWindow::moveFrameTwips(QPointF position) {
    m_frame->move(TwipsToPixels(position.x()), TwipsToPixels(position.y()));
}

void TaskWindow::placeLikeChildWindow(QPointF analyserPosition) {
    // With the standard 10515 × 7575 frame the window becomes 10505 × 7485; the frame, moved to
    // (−5, −90), then ends exactly at the window's bottom edge.
    resizeTwips(QSizeF(m_frameSize.width() - 10, m_frameSize.height() - 90));
    moveTwips(analyserPosition);
    moveFrameTwips(QPointF(-5, -90));
}

void TaskWindow::setExtraHeight(double twips) {
    twips = std::max(0.0, twips);
    if (twips == m_extraHeight) return;
    // Changes the height by the difference only, so a size set by resizeTwips keeps its designed
    // part.
    m_size.setHeight(m_size.height() + twips - m_extraHeight);
    m_extraHeight = twips;
    const QPoint at = m_frame->pos();
    m_frame->setGeometry(QRect(at, TwipsRect(0, 0, m_frameSize.width(), m_frameSize.height() + twips).size()));
    applyGeometry();
}

void TaskWindow::growToHold(double bottom, double margin) {
    // With the default margin, a control ending at 7600 needs 7600 + 120 − 7575 = 145 twips; one
    // ending at 7000 gives a negative value, clamped to 0.
    setExtraHeight(bottom + margin - m_frameSize.height());
}

void TaskWindow::placeInFrame(QWidget* control, double left, double top, double width, double height) {
    control->setParent(m_frame);
    PlaceTwips(control, left, top, width, height);
}

void TaskWindow::setReadingOrder(const QList<QWidget*>& controls) {
    m_readingOrder = controls;
    ChainTabOrder(controls);
}

QList<QWidget*> TaskWindow::readingOrder() const {
    return m_readingOrder.isEmpty() ? TabOrderOf(const_cast<TaskWindow*>(this)) : m_readingOrder;
}

void TaskWindow::focusFirstField() {
    QWidget* first = nullptr;
    for (QWidget* control : readingOrder()) {
        // Hidden, disabled and non-Tab controls are skipped; the first eligible control is kept in
        // case all that follow are tool buttons, and the first that is not a tool button wins.
        if (!control->isVisible() || !control->isEnabled() || (control->focusPolicy() & Qt::TabFocus) == 0) continue;
        if (first == nullptr) first = control;
        if (qobject_cast<QToolButton*>(control) == nullptr) {
            first = control;
            break;
        }
    }
    if (first != nullptr) first->setFocus(Qt::ActiveWindowFocusReason);
}

void TaskWindow::applyGeometry() {
    const QRect rect = TwipsRect(m_position.x(), m_position.y(), m_size.width(), m_size.height());
    if (m_sub != nullptr) {
        m_sub->setGeometry(rect);
    } else {
        setGeometry(rect);
    }
    // The widget itself is fixed at that size in both cases, so no layout can stretch or shrink
    // it.
    setFixedSize(rect.size());
}

}  // namespace quillamet::platform
