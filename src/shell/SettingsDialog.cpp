/*
 * Builds the settings dialog as a fixed-size column: two groups of radio buttons and a combo box,
 * each preset from the constructor's arguments, followed by OK and Cancel, then centred on screen.
 * The three queries read the widgets' current state, so they give the user's choice only when read
 * after the dialog was accepted, as Program::openSettings does once ExecDialog returns Accepted.
 */
#include "shell/SettingsDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/CenterWindow.h"
#include "platform/Dialogs.h"
#include "platform/Fonts.h"
#include "platform/UserSettings.h"

namespace quillamet::shell {

SettingsDialog::SettingsDialog(CaloriesMode calories, int windowSizePercent, LabelKind label, QWidget* parent)
    : QDialog(parent),
      m_derived(new QRadioButton(QStringLiteral("worked out from fat, carbohydrate and protein"))),
      m_entered(new QRadioButton(QStringLiteral("as entered for each ingredient"))),
      m_classic(new QRadioButton(QStringLiteral("As designed (the classic label, default)"))),
      m_us(new QRadioButton(QStringLiteral("US (2016)"))),
      m_eu(new QRadioButton(QStringLiteral("EU"))),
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

    auto* labelBox = new QGroupBox(QStringLiteral("Label:"));
    labelBox->setObjectName(QStringLiteral("fraLabel"));
    m_classic->setObjectName(QStringLiteral("optLabelClassic"));
    m_us->setObjectName(QStringLiteral("optLabelUs"));
    m_eu->setObjectName(QStringLiteral("optLabelEu"));
    (label == LabelKind::Us ? m_us : label == LabelKind::Eu ? m_eu : m_classic)->setChecked(true);
    auto* labelColumn = new QVBoxLayout(labelBox);
    labelColumn->addWidget(m_classic);
    labelColumn->addWidget(m_us);
    labelColumn->addWidget(m_eu);

    auto* sizeBox = new QGroupBox(QStringLiteral("Window size"));
    sizeBox->setObjectName(QStringLiteral("fraWindowSize"));
    m_windowSize->setObjectName(QStringLiteral("cboWindowSize"));
    // Each entry shows "p %" and keeps the bare percent p as its item data, which findData below
    // and windowSizePercent read back.
    for (const int percent : platform::UserSettings::kWindowSizes) {
        m_windowSize->addItem(QStringLiteral("%1 %").arg(percent), percent);
    }
    // A percent that is not in the list (findData gives -1) shows the first entry instead, and
    // that first size is what OK then stores.
    const int chosen = m_windowSize->findData(windowSizePercent);
    m_windowSize->setCurrentIndex(chosen >= 0 ? chosen : 0);
    auto* nextStart = new QLabel(QStringLiteral("The window size takes effect at the next start."));
    nextStart->setObjectName(QStringLiteral("lblNextStart"));
    nextStart->setWordWrap(true);
    auto* sizeColumn = new QVBoxLayout(sizeBox);
    sizeColumn->addWidget(m_windowSize);
    sizeColumn->addWidget(nextStart);

    QDialogButtonBox* buttons = platform::OkCancelButtons(*this);

    auto* column = new QVBoxLayout(this);
    column->addWidget(caloriesBox);
    column->addWidget(labelBox);
    column->addWidget(sizeBox);
    column->addWidget(buttons);
    // The fixed size constraint pins the dialog to its layout's size, and adjustSize applies it
    // before CenterWindow, so the centring uses the final size.
    column->setSizeConstraint(QLayout::SetFixedSize);
    adjustSize();
    platform::CenterWindow(this);
}

// Anything but the entered button counts as Derived, which matches the constructor's default.
CaloriesMode SettingsDialog::caloriesMode() const {
    return m_entered->isChecked() ? CaloriesMode::Entered : CaloriesMode::Derived;
}

LabelKind SettingsDialog::labelKind() const {
    return m_us->isChecked() ? LabelKind::Us : m_eu->isChecked() ? LabelKind::Eu : LabelKind::Classic;
}

// Reads the item data, not the shown text, so the " %" never has to be parsed away.
int SettingsDialog::windowSizePercent() const { return m_windowSize->currentData().toInt(); }

}  // namespace quillamet::shell
