/*
 * Builds the ingredient wizard's task window with a fixed frame size in twips and a bold blue
 * title label placed inside that frame. On load, the window takes its position from the analyser
 * window by the shared child-window rule.
 */
#include "wizard/frmIngrediant.h"

#include <QLabel>

#include "analyser/CalcFrm.h"
#include "platform/Fonts.h"

namespace quillamet::wizard {

frmIngrediant::frmIngrediant(shell::DataStores& stores, platform::Help& help, QWidget* parent)
    : TaskWindow(QStringLiteral("frmIngrediant"), QStringLiteral("WizardFrame"),
                 QSizeF(kFrameWidthTwips, kFrameHeightTwips), parent),
      m_stores(stores),
      m_help(help),
      m_title(new QLabel(QStringLiteral(" Add a New Ingredient"))) {
    m_title->setObjectName(QStringLiteral("Label1"));
    m_title->setFont(platform::LayoutFont(QStringLiteral("Arial"), 15.75, true));
    m_title->setStyleSheet(QStringLiteral("color: rgb(0, 0, 255);"));
    placeInFrame(m_title, 120, 240, 4500, 420);
}

void frmIngrediant::Load(const analyser::CalcFrm& analyser) { placeLikeChildWindow(analyser.positionTwips()); }

}  // namespace quillamet::wizard
