#pragma once
// The place of a window's label: the classic panel with its additional block, or
// today's panel in the same place when the settings choose the US or EU label. The
// window tells it what to show; it shows the chosen one and says how far down the
// label now reaches, so the window can grow to hold it.

#include <QObject>
#include <QPointer>
#include <QPushButton>

#include "controls/CurrentLabelPanel.h"
#include "controls/FactsPanel.h"

namespace quillamet::controls {

class LabelPlace final : public QObject {
    Q_OBJECT

public:
    // Today's panel is made beside the classic one, in the same parent and place.
    explicit LabelPlace(FactsPanel* classic);

    FactsPanel* classic() const { return m_classic; }
    CurrentLabelPanel* current() const { return m_current; }
    LabelKind kind() const { return m_kind; }
    // The panel today's labels are drawn on (beside the classic one, shown in its place).
    QWidget* currentPanel() const;

    // Shows the classic panel, or today's panel of the kind, emptied.
    void setKind(LabelKind kind);
    // The panel of the kind shown now, shown again emptied.
    void clear() { setKind(m_kind); }
    // Today's label, when one is chosen; the classic panel is filled by the window.
    void showCurrent(const CurrentLabelPage& page);

    // The button under today's label that asks for the recipe's serving size and
    // weight when cooked (cmdServingSize); shown only where the window offers it.
    QPushButton* extrasButton() const { return m_extrasButton; }
    void offerExtras(bool offered);

    // The lowest edge of today's panel, in the parent's twips; 0 for the classic
    // label, which fits the window as designed.
    double bottomTwips() const;

signals:
    // The label reaches down to here now (as bottomTwips).
    void bottomChanged(double bottomTwips);
    void extrasRequested();

private:
    void tellBottom();
    void placeButton();

    QPointer<FactsPanel> m_classic;
    CurrentLabelPanel* m_current;
    QPushButton* m_extrasButton;
    LabelKind m_kind = LabelKind::Classic;
    bool m_extrasOffered = false;
};

}  // namespace quillamet::controls
