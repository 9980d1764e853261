#include "analyser/AnalyserWindow.h"

#include <QListView>

#include "data/DataStores.h"
#include "platform/MessageBox.h"
#include "platform/Twips.h"

namespace quillamet::analyser {

namespace {

using platform::ControlKind;
using platform::ControlSpec;

constexpr int kTitleBlue = 0x0000C0;

// The analyser's controls in the frame, in twips.
const ControlSpec kLayout[] = {
    {.name = "Label27", .kind = ControlKind::Label, .left = 4320, .top = 210, .width = 2430, .height = 330,
     .family = platform::kArial, .points = 14.25, .bold = true, .text = "Analyze A Recipe", .colour = kTitleBlue},
    // The open list takes the rectangle of PositionFrame, over the lower left part.
    {.name = "IngLst", .kind = ControlKind::ListBox, .left = 120, .top = 1680, .width = 7600, .height = 5895,
     .family = platform::kArial, .points = 9},
};

}  // namespace

AnalyserWindow::AnalyserWindow(data::DataStores& stores, platform::Help& help, QWidget* parent)
    : TaskWindow(QStringLiteral("CalcFrm"), QStringLiteral("CalcFrame"), platform::kTaskFrameSizeTwips, parent),
      m_stores(stores),
      m_help(help),
      m_controls(platform::ApplyLayout(frame(), kLayout)),
      m_ingLst(m_controls.get<QListView>(QStringLiteral("IngLst"))) {
    resizeTwips(QSizeF(kDesignedWidthTwips, platform::kTaskFrameHeightTwips));
    m_ingLst->setModel(m_stores.ingredientNames());
    m_ingLst->hide();
}

void AnalyserWindow::Load(double commandBarHeightTwips) {
    const QSizeF screen = platform::ScreenSizeTwips();
    if (kDesignedWidthTwips > screen.width()) {
        platform::ShowMessage(window(),
                              QStringLiteral("This program runs best at screen resolutions ") +
                                  QStringLiteral("of 800x600 or greater.") + QLatin1Char('\n') +
                                  QStringLiteral("If you don't know how to change to this, ") +
                                  QStringLiteral("consult Windows Help under SCREEN ") +
                                  QStringLiteral("RESOLUTION, CHANGING."),
                              QStringLiteral("Helpful Tip"), platform::MsgIcon::Information);
    }
    const QSizeF frameSize = platform::kTaskFrameSizeTwips;
    resizeTwips(frameSize);
    moveTwips(QPointF((screen.width() - frameSize.width()) / 2.0,
                      (screen.height() - frameSize.height()) / 2.0 - commandBarHeightTwips));
    moveFrameTwips(QPointF(0, -90));
    resizeTwips(QSizeF(frameSize.width(), frameSize.height() - 90));
}

}  // namespace quillamet::analyser
