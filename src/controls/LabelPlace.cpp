/*
 * Switches a window's label area between the classic facts panel and a current-label panel made in
 * the same parent at the same position, with an optional button beneath the current panel.
 * setKind, offerExtras and showCurrent each update their state, then call placeButton and then
 * tellBottom. placeButton is run after the panel's geometry is settled because it positions the
 * button from that geometry. tellBottom reports the lowest edge in twips through bottomChanged so
 * the window can grow to hold the label.
 */
#include "controls/LabelPlace.h"

#include "platform/Twips.h"

namespace quillamet::controls {

LabelPlace::LabelPlace(FactsPanel* classic)
    : QObject(classic),
      m_classic(classic),
      m_current(new CurrentLabelPanel(classic->parentWidget())),
      m_extrasButton(new QPushButton(QStringLiteral("Serving Size and Weight..."), classic->parentWidget())) {
    // The current panel starts hidden on the classic panel's spot; setKind moves it there again
    // each time.
    m_current->move(classic->pos());
    m_current->hide();
    m_extrasButton->setObjectName(QStringLiteral("cmdServingSize"));
    m_extrasButton->hide();
    connect(m_extrasButton, &QPushButton::clicked, this, &LabelPlace::extrasRequested);
}

QWidget* LabelPlace::currentPanel() const { return m_current; }

void LabelPlace::offerExtras(bool offered) {
    m_extrasOffered = offered;
    placeButton();
    tellBottom();
}

void LabelPlace::placeButton() {
    // The button shows only when offered and a current kind is chosen, so in Classic it stays
    // hidden whatever was offered.
    const bool shown = m_extrasOffered && m_kind != LabelKind::Classic;
    if (shown) {
        const QRect label = m_current->geometry();
        // geometry().bottom() is the panel's last pixel row, so +1 is the first row below it, and
        // the button sits 60 twips lower.
        m_extrasButton->setGeometry(label.left(), label.bottom() + 1 + platform::TwipsToPixels(60), label.width(),
                                    m_extrasButton->sizeHint().height());
        m_extrasButton->raise();
    }
    m_extrasButton->setVisible(shown);
}

void LabelPlace::setKind(LabelKind kind) {
    m_kind = kind;
    const bool classic = kind == LabelKind::Classic;
    m_classic->setVisible(classic);
    if (QWidget* block = m_classic->additionalBlock()) block->setVisible(classic);
    m_current->move(m_classic->pos());
    if (!classic) m_current->clearLabel(kind);
    m_current->setVisible(!classic);
    placeButton();
    tellBottom();
}

void LabelPlace::showCurrent(const CurrentLabelPage& page) {
    if (m_kind == LabelKind::Classic) return;
    // The kind chosen here overrides whatever kind the page carries.
    CurrentLabelPage shown = page;
    shown.kind = m_kind;
    m_current->showLabel(shown);
    placeButton();
    tellBottom();
}

double LabelPlace::bottomTwips() const {
    if (m_kind == LabelKind::Classic) return 0;
    // Visibility is checked against the parent, so the answer holds even while the window itself
    // is not yet shown.
    const QWidget* lowest = m_extrasButton->isVisibleTo(m_current->parentWidget()) ? static_cast<QWidget*>(m_extrasButton)
                                                                                  : static_cast<QWidget*>(m_current);
    return platform::PixelsToTwips(lowest->geometry().bottom() + 1);
}

void LabelPlace::tellBottom() { emit bottomChanged(bottomTwips()); }

}  // namespace quillamet::controls
