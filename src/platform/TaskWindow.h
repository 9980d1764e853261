#pragma once
// A task window: a borderless child window of the main window, without caption or
// control box, holding one frame with all its controls. It is loaded once, then only
// shown and hidden, and keeps its state while hidden. Places and sizes are in twips.

#include <QList>
#include <QPointF>
#include <QSizeF>
#include <QWidget>

#include <QFrame>
class QMdiArea;
class QMdiSubWindow;

namespace quillamet::platform {

// Every task window's frame is this size, in twips.
inline constexpr double kTaskFrameWidthTwips = 10515;
inline constexpr double kTaskFrameHeightTwips = 7575;
inline constexpr QSizeF kTaskFrameSizeTwips{kTaskFrameWidthTwips, kTaskFrameHeightTwips};

class TaskWindow : public QWidget {
    Q_OBJECT

public:
    // The window's object name, its frame's object name and the frame's size.
    TaskWindow(const QString& name, const QString& frameName, QSizeF frameTwips = kTaskFrameSizeTwips,
               QWidget* parent = nullptr);

    QFrame* frame() const { return m_frame; }
    QSizeF frameSizeTwips() const { return m_frameSize; }

    // Makes the window a borderless child window of the area, hidden.
    void attachTo(QMdiArea* area);
    QMdiSubWindow* subWindow() const { return m_sub; }

    void showWindow();
    void hideWindow();
    bool isWindowShown() const;

    QPointF positionTwips() const { return m_position; }
    QSizeF sizeTwips() const { return m_size; }
    void moveTwips(QPointF position);
    // The designed size; the extra height, if any, is added to it.
    void resizeTwips(QSizeF size);
    void moveFrameTwips(QPointF position);

    // The viewer's, the browser's and the wizard's placement: the frame's size less 10
    // twips of width and 90 of height, the analyser window's position, and the frame
    // moved to (-5, -90) so that its own border and caption lie outside the window.
    void placeLikeChildWindow(QPointF analyserPosition);

    // The controls Tab goes through, in reading order; without an order of its own,
    // the window's focus chain as it stands.
    void setReadingOrder(const QList<QWidget*>& controls);
    QList<QWidget*> readingOrder() const;
    // The focus to the window's first field in reading order (its bars' tools passed
    // over), as the window comes forward.
    void focusFirstField();

    // Makes the frame and the window taller by this much than they are designed (0:
    // as designed), so that a taller label fits; the area around scrolls to it.
    void setExtraHeight(double twips);
    double extraHeight() const { return m_extraHeight; }
    // The extra height that makes a control ending at `bottom` (frame twips) fit
    // above the frame's bottom edge with the designed margin.
    void growToHold(double bottom, double margin = 120);

    // Places a control inside the frame, in the frame's twips.
    void placeInFrame(QWidget* control, double left, double top, double width, double height);

private:
    void applyGeometry();

    QFrame* m_frame;
    QSizeF m_frameSize;
    QMdiSubWindow* m_sub = nullptr;
    QPointF m_position;
    QSizeF m_size;
    QList<QWidget*> m_readingOrder;
    double m_extraHeight = 0;
};

}  // namespace quillamet::platform
