#pragma once
// Today's label (the US label of 2016 or the EU panel) as the windows show it, in the
// classic label's place: it draws the core's layout of the label, measured with the
// screen's fonts, and takes the layout's height, so the window around it can grow to
// hold it.

#include <QWidget>

#include "recipe/label_drawing.h"
#include "recipe/recipe_page.h"

namespace quillamet::controls {

class CurrentLabelPanel final : public QWidget {
    Q_OBJECT

public:
    explicit CurrentLabelPanel(QWidget* parent = nullptr);

    // Lays the label out and resizes the panel to it.
    void showLabel(const CurrentLabelPage& page);
    // An empty label of the kind: every figure unknown, as before anything is shown.
    void clearLabel(LabelKind kind);

    const LabelDrawing& drawing() const { return m_drawing; }
    const CurrentLabelPage& page() const { return m_page; }
    // Every text of the label, top to bottom, in UTF-8 (for reading it back).
    QStringList texts() const;

    // A text's width in the screen's fonts, in twips.
    static FontTextWidth ScreenMeasure();
    // Draws a layout with its top-left corner at the painter's origin, in pixels of
    // the screen the panel is measured on.
    static void Paint(QPainter& painter, const LabelDrawing& drawing);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CurrentLabelPage m_page;
    LabelDrawing m_drawing;
};

}  // namespace quillamet::controls
