/*
 * A modal dialog that edits a RecipeExtras: it fills two boxes from the given extras, and the
 * value read back through extras() is only replaced when accept passes its checks. The serving
 * size must convert to CP1252. The cooked weight may be left empty; otherwise it must be a number
 * of grams above 0 and at most kHeaviest. A failed check shows a message, puts focus on the
 * offending box and keeps the dialog open.
 */
#include "controls/RecipeExtrasDialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

#include "platform/CenterWindow.h"
#include "platform/Dialogs.h"
#include "platform/Fonts.h"
#include "platform/MessageBox.h"
#include "platform/TextEdge.h"

namespace quillamet::controls {

namespace {

// No recipe weighs more: a figure past it is a slip of the keyboard.
constexpr double kHeaviest = 1000000;

// Up to ten significant digits with no trailing zeros: 850 shows as "850", 850.5 as "850.5".
QString GramsText(double grams) { return QString::number(grams, 'g', 10); }

}  // namespace

RecipeExtrasDialog::RecipeExtrasDialog(const RecipeExtras& extras, QWidget* parent)
    : QDialog(parent), m_servingSize(new QLineEdit), m_cookedWeight(new QLineEdit), m_extras(extras) {
    setObjectName(QStringLiteral("ServingFrm"));
    setWindowTitle(QStringLiteral("Serving Size and Weight"));
    setFont(platform::LayoutFont(QString::fromLatin1(platform::kArial), 9));

    m_servingSize->setObjectName(QStringLiteral("txtServingSize"));
    m_servingSize->setMaxLength(kServingSizeLength);
    m_servingSize->setPlaceholderText(QStringLiteral("1 serving"));
    m_servingSize->setText(platform::FromCp1252(extras.servingSize));
    m_cookedWeight->setObjectName(QStringLiteral("txtCookedWeight"));
    m_cookedWeight->setPlaceholderText(QStringLiteral("the sum of the lines"));
    // With no stored weight the box stays empty, so its placeholder shows.
    if (extras.cookedGrams) m_cookedWeight->setText(GramsText(*extras.cookedGrams));

    auto* about = new QLabel(QStringLiteral(
        "The serving size is shown on the label as you write it, with its grams: \"1 slice (80g)\". The weight when "
        "cooked is what the whole recipe weighs once cooked; the amounts per 100 g and the grams of a serving "
        "then use it, and the amounts per serving stay as they are."));
    about->setObjectName(QStringLiteral("lblAbout"));
    about->setWordWrap(true);
    about->setMinimumWidth(360);

    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("&Serving size:"), m_servingSize);
    fields->addRow(QStringLiteral("&Weight when cooked (g):"), m_cookedWeight);

    QDialogButtonBox* buttons = platform::OkCancelButtons(*this);

    auto* column = new QVBoxLayout(this);
    column->addWidget(about);
    column->addLayout(fields);
    column->addWidget(buttons);
    // The dialog takes the layout's size and cannot be resized.
    column->setSizeConstraint(QLayout::SetFixedSize);
    adjustSize();
    platform::CenterWindow(this);
}

void RecipeExtrasDialog::accept() {
    RecipeExtras entered;
    // An empty optional means the trimmed text has a character CP1252 cannot hold.
    const auto size = platform::ToCp1252(m_servingSize->text().trimmed());
    if (!size) {
        platform::ShowMessage(this,
                              QStringLiteral("The serving size holds a character Quillamet cannot keep. Write it "
                                             "with plain letters."),
                              QStringLiteral("Serving Size"), platform::MsgIcon::Exclamation);
        m_servingSize->setFocus();
        return;
    }
    entered.servingSize = *size;
    const QString weight = m_cookedWeight->text().trimmed();
    if (!weight.isEmpty()) {
        bool number = false;
        // The C locale is tried first, so "850.5" reads the same everywhere; then the user's
        // locale, so "850,5" works where a comma is the decimal mark.
        double grams = QLocale::c().toDouble(weight, &number);
        if (!number) grams = QLocale().toDouble(weight, &number);
        // !(grams > 0) also turns away NaN; "0", "-5" and "2000000" are all refused.
        if (!number || !std::isfinite(grams) || !(grams > 0) || grams > kHeaviest) {
            platform::ShowMessage(this,
                                  QStringLiteral("The weight when cooked must be a number of grams above 0 and up "
                                                 "to 1000000, such as 850. Leave it empty to use the sum of the "
                                                 "lines' grams."),
                                  QStringLiteral("Weight When Cooked"), platform::MsgIcon::Exclamation);
            m_cookedWeight->setFocus();
            m_cookedWeight->selectAll();
            return;
        }
        entered.cookedGrams = grams;
    }
    // Reached only when both checks pass; an empty weight leaves cookedGrams unset, and a cancel
    // keeps the constructor's extras.
    m_extras = entered;
    QDialog::accept();
}

}  // namespace quillamet::controls
