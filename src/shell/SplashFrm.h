#pragma once
// The splash window shown while the program starts: no border, no title bar, not in
// the task bar, busy pointer, centred, for a fixed time.

#include <QTimer>
#include <QWidget>

class QLabel;

namespace quillamet::shell {

class SplashFrm final : public QWidget {
    Q_OBJECT

public:
    static constexpr double kWidthTwips = 6540;
    static constexpr double kHeightTwips = 4380;
    static constexpr int kDefaultMilliseconds = 3000;

    explicit SplashFrm(int milliseconds = kDefaultMilliseconds, QWidget* parent = nullptr);

    // Shows the window centred and starts its one-shot timer.
    void Load();

signals:
    void timeUp();

private:
    QTimer m_timer;
};

}  // namespace quillamet::shell
