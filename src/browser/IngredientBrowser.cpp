#include "browser/IngredientBrowser.h"

#include <QListView>

#include "data/DataStores.h"

namespace quillamet::browser {

namespace {

using platform::ControlKind;
using platform::ControlSpec;

const ControlSpec kLayout[] = {
    {.name = "Label1", .kind = ControlKind::Label, .left = 1560, .top = 315, .width = 6135, .height = 420,
     .family = platform::kArial, .points = 15.75, .bold = true, .text = "Select Ingredient ", .colour = 0x0000C0,
     .align = Qt::AlignHCenter | Qt::AlignTop},
    {.name = "IngLst", .kind = ControlKind::ListBox, .left = 1440, .top = 840, .width = 6255, .height = 5820,
     .family = platform::kArial, .points = 9.75},
};

}  // namespace

IngredientBrowser::IngredientBrowser(data::DataStores& stores, platform::Help& help, QWidget* parent)
    : TaskWindow(QStringLiteral("DeleteIngFrm"), QStringLiteral("DeleteFra"), platform::kTaskFrameSizeTwips, parent),
      m_stores(stores),
      m_help(help),
      m_controls(platform::ApplyLayout(frame(), kLayout)),
      m_ingLst(m_controls.get<QListView>(QStringLiteral("IngLst"))) {
    m_ingLst->setModel(m_stores.ingredientNames());
}

void IngredientBrowser::Load(QPointF analyserPosition) { placeLikeChildWindow(analyserPosition); }

}  // namespace quillamet::browser
