#include "shell/SettingsDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/CenterWindow.h"
#include "platform/Fonts.h"
#include "platform/UserSettings.h"

namespace quillamet::shell {

SettingsDialog::SettingsDialog(CaloriesMode calories, int windowSizePercent, QWidget* parent)
    : QDialog(parent),
      m_derived(new QRadioButton(QStringLiteral("worked out from fat, carbohydrate and protein"))),
      m_entered(new QRadioButton(QStringLiteral("as entered for each ingredient"))),
      m_windowSize(new QComboBox) {
    setObjectName(QStringLiteral("SettingsFrm"));
    setWindowTitle(QStringLiteral("Settings"));
    setFont(platform::LayoutFont(QString::fromLatin1(platform::kArial), 9));

    auto* caloriesBox = new QGroupBox(QStringLiteral("Calories:"));
    caloriesBox->setObjectName(QStringLiteral("fraCalories"));
    m_derived->setObjectName(QStringLiteral("optCaloriesDerived"));
    m_entered->setObjectName(QStringLiteral("optCaloriesEntered"));
    (calories == CaloriesMode::Entered ? m_entered : m_derived)->setChecked(true);
    auto* caloriesColumn = new QVBoxLayout(caloriesBox);
    caloriesColumn->addWidget(m_derived);
    caloriesColumn->addWidget(m_entered);

    auto* sizeBox = new QGroupBox(QStringLiteral("Window size"));
    sizeBox->setObjectName(QStringLiteral("fraWindowSize"));
    m_windowSize->setObjectName(QStringLiteral("cboWindowSize"));
    for (const int percent : platform::UserSettings::kWindowSizes) {
        m_windowSize->addItem(QStringLiteral("%1 %").arg(percent), percent);
    }
    const int chosen = m_windowSize->findData(windowSizePercent);
    m_windowSize->setCurrentIndex(chosen >= 0 ? chosen : 0);
    auto* nextStart = new QLabel(QStringLiteral("The window size takes effect at the next start."));
    nextStart->setObjectName(QStringLiteral("lblNextStart"));
    nextStart->setWordWrap(true);
    auto* sizeColumn = new QVBoxLayout(sizeBox);
    sizeColumn->addWidget(m_windowSize);
    sizeColumn->addWidget(nextStart);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("OkCmd"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("CancelCmd"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* column = new QVBoxLayout(this);
    column->addWidget(caloriesBox);
    column->addWidget(sizeBox);
    column->addWidget(buttons);
    column->setSizeConstraint(QLayout::SetFixedSize);
    adjustSize();
    platform::CenterWindow(this);
}

CaloriesMode SettingsDialog::caloriesMode() const {
    return m_entered->isChecked() ? CaloriesMode::Entered : CaloriesMode::Derived;
}

int SettingsDialog::windowSizePercent() const { return m_windowSize->currentData().toInt(); }

}  // namespace quillamet::shell
