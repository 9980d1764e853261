#include "wizard/IngredientWizard.h"

#include "data/DataStores.h"

namespace quillamet::wizard {

namespace {

using platform::ControlKind;
using platform::ControlSpec;

const ControlSpec kLayout[] = {
    {.name = "Label1", .kind = ControlKind::Label, .left = 120, .top = 240, .width = 4500, .height = 420,
     .family = platform::kArial, .points = 15.75, .bold = true, .text = " Add a New Ingredient", .colour = 0x0000FF},
};

}  // namespace

IngredientWizard::IngredientWizard(data::DataStores& stores, platform::Help& help, QWidget* parent)
    : TaskWindow(QStringLiteral("frmIngrediant"), QStringLiteral("WizardFrame"), platform::kTaskFrameSizeTwips,
                 parent),
      m_stores(stores),
      m_help(help),
      m_controls(platform::ApplyLayout(frame(), kLayout)) {}

void IngredientWizard::Load(QPointF analyserPosition, QPointF analyserPanelPosition) {
    m_analyserPanelPosition = analyserPanelPosition;
    placeLikeChildWindow(analyserPosition);
}

}  // namespace quillamet::wizard
