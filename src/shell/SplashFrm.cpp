/*
 * Builds a frameless, fixed-size splash widget: a picture scaled to the twip area, two labels
 * placed in twips over it, and a one-shot timer. Load centres and shows the window and starts the
 * timer; the timer's timeout is passed on as timeUp, which Program uses to load the main window.
 */
#include "shell/SplashFrm.h"

#include <QLabel>

#include "platform/Fonts.h"
#include "platform/Twips.h"
#include "platform/CenterWindow.h"
#include "platform/Pictures.h"

namespace quillamet::shell {

SplashFrm::SplashFrm(int milliseconds, QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("SplashFrm"));
    // Closing the splash must not end the program; main.cpp also turns off quitting on the last
    // window closed.
    setAttribute(Qt::WA_QuitOnClose, false);
    setCursor(Qt::WaitCursor);
    // The twip size becomes pixels once, and the window, the picture and its scaling all use that
    // one size.
    const QRect area = platform::TwipsRect(0, 0, kWidthTwips, kHeightTwips);
    setFixedSize(area.size());

    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("SplashImg"));
    picture->setPixmap(platform::SplashPicture(area.size()));
    picture->setGeometry(area);

    auto* product = new QLabel(QStringLiteral("Quillamet\nversion 2.0"), this);
    product->setObjectName(QStringLiteral("ProductLbl"));
    product->setFont(platform::LayoutFont(QStringLiteral("Arial"), 20.25, true));
    product->setStyleSheet(QStringLiteral("color: white;"));
    platform::PlaceTwips(product, 360, 300, 5800, 1000);

    // The platform label names the system the program runs on.
    auto* platformLabel = new QLabel(QStringLiteral("for Linux"), this);
    platformLabel->setObjectName(QStringLiteral("PlatformLbl"));
    platformLabel->setFont(platform::LayoutFont(QStringLiteral("Arial"), 12, true, false));
    platformLabel->setStyleSheet(QStringLiteral("color: rgb(255, 255, 192);"));
    platform::PlaceTwips(platformLabel, 360, 3780, 3000, 360);

    // Single shot, so timeUp is emitted once; the timer does not run until Load starts it.
    m_timer.setSingleShot(true);
    m_timer.setInterval(milliseconds);
    connect(&m_timer, &QTimer::timeout, this, &SplashFrm::timeUp);
}

void SplashFrm::Load() {
    platform::CenterWindow(this);
    show();
    m_timer.start();
}

}  // namespace quillamet::shell
