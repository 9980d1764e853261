/*
 * Builds the analyser window and places it on the screen. The constructor lays the window out at
 * its designed width, then adds the blue title and the ingredient list, which starts hidden. Load
 * narrows the window to its frame, centres it and sets it higher on the screen by the command
 * bar's height.
 */
#include "analyser/CalcFrm.h"

#include <QFrame>
#include <QLabel>
#include <QListWidget>

#include "platform/Fonts.h"
#include "platform/MessageBox.h"
#include "platform/Twips.h"

namespace quillamet::analyser {

CalcFrm::CalcFrm(shell::DataStores& stores, platform::Help& help, QWidget* parent)
    : TaskWindow(QStringLiteral("CalcFrm"), QStringLiteral("CalcFrame"), QSizeF(kFrameWidthTwips, kFrameHeightTwips),
                 parent),
      m_stores(stores),
      m_help(help),
      m_title(new QLabel(QStringLiteral("Analyze A Recipe"))),
      m_ingLst(new QListWidget) {
    // The window begins wider than its frame. Load narrows it to the frame width, so only the
    // constructor's layout uses the designed width.
    resizeTwips(QSizeF(kDesignedWidthTwips, kFrameHeightTwips));

    m_title->setObjectName(QStringLiteral("Label27"));
    m_title->setFont(platform::LayoutFont(QStringLiteral("Arial"), 14.25, true));
    m_title->setStyleSheet(QStringLiteral("color: rgb(0, 0, 192);"));
    placeInFrame(m_title, 4320, 210, 2430, 330);

    // The open list takes the rectangle of PositionFrame, over the lower left part.
    m_ingLst->setObjectName(QStringLiteral("IngLst"));
    m_ingLst->setFont(platform::LayoutFont(QStringLiteral("Arial"), 9));
    placeInFrame(m_ingLst, 120, 1680, 7600, 5895);
    m_ingLst->hide();
}

void CalcFrm::Load(double commandBarHeightTwips) {
    const QSizeF screen = platform::ScreenSizeTwips();
    // Only a screen narrower than the designed width gets the tip. Load goes on either way, and
    // the window still takes the frame's size.
    if (kDesignedWidthTwips > screen.width()) {
        platform::ShowMessage(window(),
                              QStringLiteral("This program runs best at screen resolutions ") +
                                  QStringLiteral("of 800x600 or greater.") + QLatin1Char('\n') +
                                  QStringLiteral("If you don't know how to change to this, ") +
                                  QStringLiteral("consult Windows Help under SCREEN ") +
                                  QStringLiteral("RESOLUTION, CHANGING."),
                              QStringLiteral("Helpful Tip"), platform::MsgIcon::Information);
    }
    resizeTwips(QSizeF(kFrameWidthTwips, kFrameHeightTwips));
    // The horizontal position is half the free width. For example, a frame 9000 twips wide on a
    // screen 15360 twips wide sits at x = 3180. Vertically, half the free height is then reduced
    // by the command bar's height.
    moveTwips(QPointF((screen.width() - kFrameWidthTwips) / 2.0,
                      (screen.height() - kFrameHeightTwips) / 2.0 - commandBarHeightTwips));
    // The frame moves up by 90 twips and the window is 90 twips shorter, so the caption row goes
    // out of sight while the frame's lower edge stays at the window's.
    moveFrameTwips(QPointF(0, -90));
    resizeTwips(QSizeF(kFrameWidthTwips, kFrameHeightTwips - 90));
}

}  // namespace quillamet::analyser
