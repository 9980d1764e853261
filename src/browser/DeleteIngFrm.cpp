/*
 * Lays out a task window holding a blue bold heading and an ingredient list, both placed in the
 * window's frame in twips by placeInFrame. The constructor only builds and places these two
 * widgets, and Load positions the window by the shared child-window rule.
 */
#include "browser/DeleteIngFrm.h"

#include <QLabel>
#include <QListWidget>

#include "platform/Fonts.h"

namespace quillamet::browser {

DeleteIngFrm::DeleteIngFrm(shell::DataStores& stores, platform::Help& help, QWidget* parent)
    : TaskWindow(QStringLiteral("DeleteIngFrm"), QStringLiteral("DeleteFra"),
                 QSizeF(kFrameWidthTwips, kFrameHeightTwips), parent),
      m_stores(stores),
      m_help(help),
      m_heading(new QLabel(QStringLiteral("Select Ingredient "))),
      m_ingLst(new QListWidget) {
    m_heading->setObjectName(QStringLiteral("Label1"));
    m_heading->setFont(platform::LayoutFont(QStringLiteral("Arial"), 15.75, true));
    m_heading->setStyleSheet(QStringLiteral("color: rgb(0, 0, 192);"));
    m_heading->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    placeInFrame(m_heading, 1560, 315, 6135, 420);

    m_ingLst->setObjectName(QStringLiteral("IngLst"));
    m_ingLst->setFont(platform::LayoutFont(QStringLiteral("Arial"), 9.75));
    placeInFrame(m_ingLst, 1440, 840, 6255, 5820);
}

void DeleteIngFrm::Load(QPointF analyserPosition) { placeLikeChildWindow(analyserPosition); }

}  // namespace quillamet::browser
