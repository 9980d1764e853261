#pragma once
// What Quillamet remembers between runs: how its labels count calories, which label
// the windows show, and the size of its windows. They are kept in one small file under the user's config folder;
// the file is given to the object, so a test keeps its settings in a folder of its
// own and never reads or writes the user's.

#include <QByteArray>
#include <QString>

#include <array>

#include "nutrition/current_labels.h"
#include "nutrition/totals.h"

namespace quillamet::platform {

class UserSettings final {
public:
    // The window sizes offered, in percent of the size the windows are designed in.
    static constexpr std::array<int, 5> kWindowSizes{100, 125, 150, 175, 200};

    // quillamet/quillamet.conf in the user's config folder ($XDG_CONFIG_HOME, else
    // ~/.config). Usable before the application object exists.
    static QString DefaultFile();

    // The settings kept in `file`; an empty name keeps them for this run only. A file
    // that is missing, unreadable or holds something else gives the defaults.
    explicit UserSettings(QString file = {});

    const QString& file() const { return m_file; }
    // The file was there but could not be read as settings (the defaults are used;
    // the next store writes it anew).
    bool unreadable() const { return m_unreadable; }
    CaloriesMode caloriesMode() const { return m_calories; }
    LabelKind labelKind() const { return m_label; }
    // One of kWindowSizes.
    int windowSizePercent() const { return m_windowSize; }

    // Takes them for this run and writes them to the file. False when the file could
    // not be written (the run keeps them all the same).
    bool store(CaloriesMode calories, int windowSizePercent, LabelKind label = LabelKind::Classic);

private:
    QString m_file;
    CaloriesMode m_calories = CaloriesMode::Derived;
    LabelKind m_label = LabelKind::Classic;
    bool m_unreadable = false;
    int m_windowSize = 100;
};

// The Qt scale factor of a window size ("1.25" for 125); empty for 100 %, which
// asks for no scaling.
QByteArray ScaleFactorText(int windowSizePercent);

// Before the application object is made: sets QT_SCALE_FACTOR to the stored window
// size, unless the environment sets it already (the user's own choice wins) or the
// size is 100 %. True when it set the variable.
bool ApplyWindowSize(const UserSettings& settings);

}  // namespace quillamet::platform
