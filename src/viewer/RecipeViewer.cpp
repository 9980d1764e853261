#include "viewer/RecipeViewer.h"

#include <QComboBox>
#include <QListView>
#include <QSignalBlocker>

#include "data/DataStores.h"

namespace quillamet::viewer {

namespace {

using platform::ControlKind;
using platform::ControlSpec;

const ControlSpec kLayout[] = {
    {.name = "Label1", .kind = ControlKind::Label, .left = 3465, .top = 360, .width = 3000, .height = 360,
     .family = platform::kArial, .points = 14.25, .bold = true, .text = "Select A Recipe", .colour = 0x0000C0},
    {.name = "RecipeLst", .kind = ControlKind::DropDownList, .left = 1320, .top = 870, .width = 6390, .height = 405,
     .family = platform::kArial, .points = 12},
};

}  // namespace

RecipeViewer::RecipeViewer(data::DataStores& stores, platform::Help& help, QWidget* parent)
    : TaskWindow(QStringLiteral("ViewFrm"), QStringLiteral("ViewFrame"), platform::kTaskFrameSizeTwips, parent),
      m_stores(stores),
      m_help(help),
      m_controls(platform::ApplyLayout(frame(), kLayout)),
      m_recipeLst(m_controls.get<QComboBox>(QStringLiteral("RecipeLst"))) {
    m_recipeLst->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    if (auto* view = qobject_cast<QListView*>(m_recipeLst->view())) view->setUniformItemSizes(true);
    m_recipeLst->setModel(m_stores.recipeNames());
    m_recipeLst->setCurrentIndex(-1);
    keepChoiceThroughModelChanges();
    connect(m_recipeLst, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0 && !m_namesChanging) emit recipeChosen(index);
    });
}

void RecipeViewer::keepChoiceThroughModelChanges() {
    // A combo box chooses its first entry when names arrive in an empty list, and
    // another entry when the chosen one goes: neither is the user's choice. While the
    // names change, no choice is raised, and "nothing chosen" stays so.
    const QAbstractItemModel* names = m_stores.recipeNames();
    const auto before = [this] {
        m_namesChanging = true;
        m_hadChoice = m_recipeLst->currentIndex() >= 0;
    };
    const auto after = [this] {
        if (!m_hadChoice) {
            const QSignalBlocker blocker(m_recipeLst);
            m_recipeLst->setCurrentIndex(-1);
        }
        m_namesChanging = false;
    };
    connect(names, &QAbstractItemModel::rowsAboutToBeInserted, this, before);
    connect(names, &QAbstractItemModel::rowsInserted, this, after);
    connect(names, &QAbstractItemModel::rowsAboutToBeRemoved, this, before);
    connect(names, &QAbstractItemModel::rowsRemoved, this, after);
    connect(names, &QAbstractItemModel::modelAboutToBeReset, this, before);
    connect(names, &QAbstractItemModel::modelReset, this, after);
}

StoreResult RecipeViewer::Load(QPointF analyserPosition) {
    StoreResult result = m_stores.BuildRecipeIndex();
    m_recipeLst->setCurrentIndex(-1);
    placeLikeChildWindow(analyserPosition);
    return result;
}

void RecipeViewer::selectFirstRecipe() {
    if (m_recipeLst->count() == 0) return;
    if (m_recipeLst->currentIndex() == 0) {
        emit recipeChosen(0);
    } else {
        m_recipeLst->setCurrentIndex(0);
    }
}

}  // namespace quillamet::viewer
