#include "controls/QuantityEntry.h"

#include <QButtonGroup>
#include <QSignalBlocker>

#include "platform/Fonts.h"
#include "platform/Twips.h"

namespace quillamet::controls {

namespace {

struct Names {
    const char* whole;
    const char* fraction;
    const char* wholeDisplay;
    const char* fractionDisplay;
    const char* point;
    const char* options;
};

Names NamesOf(QuantityEntry::Instance instance) {
    switch (instance) {
        case QuantityEntry::Instance::Analyser:
            return {"OnesVs", "FracVs", "OnesTxt", "FracTxt", "DLbl", "F_DOpt"};
        case QuantityEntry::Instance::WizardFirst:
            return {"vsOnes", "vsFrac", "txtOnes", "txtFrac", "lblDecimal", "optForD"};
        case QuantityEntry::Instance::WizardSecond:
            break;
    }
    return {"vsOnes2", "vsFrac2", "txtOnes2", "txtFrac2", "lblDecimal2", "optForD2"};
}

QString FromStd(const std::string& text) { return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())); }

// A vertical scroll bar whose up arrow increases the value: Qt's top arrow always
// decreases, so the bar holds the negated value.
QScrollBar* MakeSpinner(const char* name, int maximum, QWidget* parent) {
    auto* bar = new QScrollBar(Qt::Vertical, parent);
    bar->setObjectName(QString::fromLatin1(name));
    bar->setRange(-maximum, 0);
    bar->setSingleStep(1);
    bar->setPageStep(1);
    bar->setValue(0);
    return bar;
}

}  // namespace

QuantityEntry::QuantityEntry(Instance instance, QWidget* parent) : QWidget(parent), m_instance(instance) {
    using platform::PlaceTwips;
    const Names names = NamesOf(instance);
    const bool analyser = instance == Instance::Analyser;
    const QFont font = platform::LayoutFont(QStringLiteral("Arial"), 9);
    const QFont displayFont = platform::LayoutFont(QStringLiteral("Arial"), 12, true);

    m_wholeSpinner = MakeSpinner(names.whole, kMaxWhole, this);
    m_fractionSpinner = MakeSpinner(names.fraction, kFractionStepCount - 1, this);

    auto makeDisplay = [&](const char* name, QLabel*& label, QLineEdit*& box) -> QWidget* {
        if (analyser) {
            label = new QLabel(this);
            label->setObjectName(QString::fromLatin1(name));
            label->setAlignment(Qt::AlignCenter);
            label->setFrameShape(QFrame::Panel);
            label->setFrameShadow(QFrame::Sunken);
            label->setAutoFillBackground(true);
            label->setBackgroundRole(QPalette::Base);
            label->setFont(displayFont);
            return label;
        }
        box = new QLineEdit(this);
        box->setObjectName(QString::fromLatin1(name));
        box->setReadOnly(true);
        box->setAlignment(Qt::AlignCenter);
        box->setFocusPolicy(Qt::NoFocus);
        box->setFont(displayFont);
        return box;
    };
    QWidget* wholeDisplay = makeDisplay(names.wholeDisplay, m_wholeLabel, m_wholeBox);
    QWidget* fractionDisplay = makeDisplay(names.fractionDisplay, m_fractionLabel, m_fractionBox);

    m_point = new QLabel(QStringLiteral("."), this);
    m_point->setObjectName(QString::fromLatin1(names.point));
    m_point->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    m_point->setFont(displayFont);

    auto* group = new QButtonGroup(this);
    const char* captions[] = {"Fractions", "Decimals"};
    for (int i = 0; i < 2; ++i) {
        auto* option = new QRadioButton(QString::fromLatin1(captions[i]), this);
        option->setObjectName(QString::fromLatin1(names.options) + QString::number(i));
        option->setProperty("index", i);
        option->setFont(font);
        group->addButton(option, i);
        m_options[static_cast<std::size_t>(i)] = option;
    }

    // One row: whole spinner, whole display, point, fraction display, fraction
    // spinner; the mode options beside (analyser) or above (wizard) the fraction.
    if (analyser) {
        setFixedSize(platform::TwipsToPixels(3135), platform::TwipsToPixels(615));
        PlaceTwips(m_wholeSpinner, 0, 0, 255, 495);
        PlaceTwips(wholeDisplay, 285, 60, 615, 375);
        PlaceTwips(m_point, 900, 60, 120, 375);
        PlaceTwips(fractionDisplay, 1020, 60, 615, 375);
        PlaceTwips(m_fractionSpinner, 1665, 0, 255, 495);
        PlaceTwips(m_options[0], 2010, 0, 1125, 255);
        PlaceTwips(m_options[1], 2010, 285, 1125, 255);
    } else {
        setFixedSize(platform::TwipsToPixels(2640), platform::TwipsToPixels(900));
        PlaceTwips(m_options[0], 120, 0, 1185, 255);
        PlaceTwips(m_options[1], 1350, 0, 1185, 255);
        PlaceTwips(m_wholeSpinner, 0, 330, 255, 495);
        PlaceTwips(wholeDisplay, 300, 390, 855, 375);
        PlaceTwips(m_point, 1155, 390, 120, 375);
        PlaceTwips(fractionDisplay, 1275, 390, 855, 375);
        PlaceTwips(m_fractionSpinner, 2175, 330, 255, 495);
    }

    connect(m_wholeSpinner, &QScrollBar::valueChanged, this, [this] { onWholeChanged(); });
    connect(m_fractionSpinner, &QScrollBar::valueChanged, this, [this] { onFractionChanged(); });
    // Only a click (the user's, or chooseMode) runs the mode handling, not the
    // group's own toggling.
    connect(m_options[0], &QRadioButton::clicked, this, [this] { chooseMode(QuantityMode::Fractions); });
    connect(m_options[1], &QRadioButton::clicked, this, [this] { chooseMode(QuantityMode::Decimals); });

    Reset();
}

QString QuantityEntry::wholeText() const { return m_wholeLabel ? m_wholeLabel->text() : m_wholeBox->text(); }
QString QuantityEntry::fractionText() const { return m_fractionLabel ? m_fractionLabel->text() : m_fractionBox->text(); }

void QuantityEntry::setWholeText(const QString& text) {
    if (m_wholeLabel) {
        m_wholeLabel->setText(text);
    } else {
        m_wholeBox->setText(text);
    }
}

void QuantityEntry::setFractionText(const QString& text) {
    if (m_fractionLabel) {
        m_fractionLabel->setText(text);
    } else {
        m_fractionBox->setText(text);
    }
}

void QuantityEntry::updateComposed() {
    if (m_instance == Instance::Analyser) m_composed = static_cast<float>(whole()) + m_fractionValue;
}

void QuantityEntry::onWholeChanged() {
    setWholeText(FromStd(WholeDisplayText(whole(), m_mode)));
    updateComposed();
    emit changed();
}

void QuantityEntry::onFractionChanged() {
    setFractionText(FromStd(FractionDisplayText(fractionIndex(), m_mode)));
    m_fractionValue = FractionValue(fractionIndex(), m_mode);
    updateComposed();
    emit changed();
}

void QuantityEntry::chooseMode(QuantityMode mode) {
    const bool wasAtZero = fractionIndex() == 0;
    m_mode = mode;
    {
        // The option shows the mode; its own toggling runs nothing.
        const QSignalBlocker blocker(m_options[mode == QuantityMode::Fractions ? 0 : 1]);
        m_options[mode == QuantityMode::Fractions ? 0 : 1]->setChecked(true);
    }
    {
        // The fraction returns to index 0 without a spinner event; what the event
        // would do is decided below, per instance.
        const QSignalBlocker blocker(m_fractionSpinner);
        m_fractionSpinner->setValue(0);
    }
    m_fractionValue = 0.0f;
    m_point->setVisible(mode == QuantityMode::Decimals);
    const QString zeroText = FromStd(FractionDisplayText(0, mode));
    switch (m_instance) {
        case Instance::Analyser:
            setFractionText(zeroText);
            m_composed = static_cast<float>(whole());
            // The fraction spinner moved back to 0: a spinner change, which the
            // owner hears as any other.
            if (!wasAtZero) emit changed();
            break;
        case Instance::WizardFirst:
            setFractionText(zeroText);
            emit changed();
            break;
        case Instance::WizardSecond:
            // Only a fraction that actually moved back to 0 refreshes its display.
            if (!wasAtZero) {
                setFractionText(zeroText);
                emit changed();
            }
            break;
    }
}

void QuantityEntry::stepWhole(int delta) { m_wholeSpinner->setValue(m_wholeSpinner->value() - delta); }
void QuantityEntry::stepFraction(int delta) { m_fractionSpinner->setValue(m_fractionSpinner->value() - delta); }

QString QuantityEntry::QuantityText() const {
    const std::string text = quillamet::QuantityText(wholeText().toStdString(), fractionText().toStdString(),
                                                     m_mode == QuantityMode::Fractions);
    return FromStd(text);
}

void QuantityEntry::ShowQuantity(float quantity) {
    const ShownQuantity shown = quillamet::ShowQuantity(quantity);
    setWholeText(FromStd(shown.wholeText));
    m_wholeSpinner->setValue(-shown.whole);
    chooseMode(shown.mode);
    setFractionText(FromStd(shown.fractionText));
    m_fractionSpinner->setValue(-shown.fractionIndex);
}

void QuantityEntry::Reset() {
    const QSignalBlocker wholeBlocker(m_wholeSpinner);
    const QSignalBlocker fractionBlocker(m_fractionSpinner);
    m_wholeSpinner->setValue(0);
    m_fractionSpinner->setValue(0);
    m_fractionValue = 0.0f;
    m_composed = 0.0f;
    m_mode = m_instance == Instance::Analyser ? QuantityMode::Fractions : QuantityMode::Decimals;
    const QSignalBlocker optionBlocker(m_options[m_mode == QuantityMode::Fractions ? 0 : 1]);
    m_options[m_mode == QuantityMode::Fractions ? 0 : 1]->setChecked(true);
    const bool analyser = m_instance == Instance::Analyser;
    setWholeText(analyser ? QString() : QStringLiteral("0"));
    setFractionText(analyser ? QString() : QStringLiteral("0"));
    m_point->setVisible(!analyser);
}

void QuantityEntry::EmptyZeroDisplays() {
    if (m_mode != QuantityMode::Fractions) return;
    if (wholeText() == QLatin1String("0")) setWholeText(QString());
    if (fractionText() == QLatin1String("0")) setFractionText(QString());
}

}  // namespace quillamet::controls
