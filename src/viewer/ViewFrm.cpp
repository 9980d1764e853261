/*
 * Builds the stored-recipe viewer's window: a heading and a read-only drop-down list of recipe
 * names, which is handed to the data stores. Load asks the stores for the recipe index and places
 * the window beside the analyser. Each change of the list's current entry to a real index is
 * passed on as recipeChosen, and selectFirstRecipe raises that signal itself when entry 0 is
 * already current.
 */
#include "viewer/ViewFrm.h"

#include <QComboBox>
#include <QLabel>

#include "platform/Fonts.h"
#include "shell/DataStores.h"

namespace quillamet::viewer {

ViewFrm::ViewFrm(shell::DataStores& stores, platform::Help& help, QWidget* parent)
    : TaskWindow(QStringLiteral("ViewFrm"), QStringLiteral("ViewFrame"), QSizeF(kFrameWidthTwips, kFrameHeightTwips),
                 parent),
      m_stores(stores),
      m_help(help),
      m_heading(new QLabel(QStringLiteral("Select A Recipe"))),
      m_recipeLst(new QComboBox) {
    m_heading->setObjectName(QStringLiteral("Label1"));
    m_heading->setFont(platform::LayoutFont(QStringLiteral("Arial"), 14.25, true));
    m_heading->setStyleSheet(QStringLiteral("color: rgb(0, 0, 192);"));
    placeInFrame(m_heading, 3465, 360, 3000, 360);

    m_recipeLst->setObjectName(QStringLiteral("RecipeLst"));
    m_recipeLst->setEditable(false);
    m_recipeLst->setFont(platform::LayoutFont(QStringLiteral("Arial"), 12));
    placeInFrame(m_recipeLst, 1320, 870, 6390, 405);
    m_stores.setRecipeList(m_recipeLst);
    connect(m_recipeLst, &QComboBox::currentIndexChanged, this, [this](int index) {
        // Clearing the list moves its current index to -1, and that change is not passed on.
        if (index >= 0) emit recipeChosen(index);
    });
}

StoreResult ViewFrm::Load(QPointF analyserPosition) {
    StoreResult result = m_stores.BuildRecipeIndex();
    placeLikeChildWindow(analyserPosition);
    return result;
}

void ViewFrm::selectFirstRecipe() {
    if (m_recipeLst->count() == 0) return;
    // Setting the index that is already current raises no currentIndexChanged, so the signal is
    // emitted directly.
    if (m_recipeLst->currentIndex() == 0) {
        emit recipeChosen(0);
    } else {
        m_recipeLst->setCurrentIndex(0);
    }
}

}  // namespace quillamet::viewer
