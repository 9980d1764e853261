#pragma once
// The settings dialog (SettingsFrm), opened by File, Settings…: how the labels count
// calories and which label the windows show, which apply at once, and the size of the windows, which applies at the
// next start. The choices come in through the constructor and go out through typed
// queries once the user pressed OK.

#include <QDialog>

#include "nutrition/current_labels.h"
#include "nutrition/totals.h"

class QComboBox;
class QRadioButton;

namespace quillamet::shell {

class SettingsDialog final : public QDialog {
    Q_OBJECT

public:
    SettingsDialog(CaloriesMode calories, int windowSizePercent, LabelKind label = LabelKind::Classic,
                   QWidget* parent = nullptr);

    CaloriesMode caloriesMode() const;
    LabelKind labelKind() const;
    int windowSizePercent() const;

private:
    QRadioButton* m_derived;
    QRadioButton* m_entered;
    QRadioButton* m_classic;
    QRadioButton* m_us;
    QRadioButton* m_eu;
    QComboBox* m_windowSize;
};

}  // namespace quillamet::shell
