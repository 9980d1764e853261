#include "controls/QuantityEntry.h"

#include <QButtonGroup>
#include <QKeyEvent>
#include <QSignalBlocker>
#include <QTimer>
#include <QApplication>
#include <QPalette>
#include <QToolTip>

#include <functional>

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

// Typed text as the core reads it.
std::string Utf8(const QString& text) { return text.toUtf8().toStdString(); }

// A vertical scroll bar whose up arrow increases the value: Qt's top arrow always
// decreases, so the bar holds the negated value.
QScrollBar* MakeSpinner(const char* name, int maximum, QWidget* parent) {
    auto* bar = new QScrollBar(Qt::Vertical, parent);
    bar->setObjectName(QString::fromLatin1(name));
    bar->setRange(-maximum, 0);
    bar->setSingleStep(1);
    bar->setPageStep(1);
    bar->setValue(0);
    // The keyboard works the entry through its displays (digits, Up/Down, Page Up/Down).
    bar->setFocusPolicy(Qt::NoFocus);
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

    // The displays: centred boxes that show the spinners' values and take a quantity
    // typed as a cook writes it; what they cannot take is said in place.
    auto makeDisplay = [&](const char* name, QLineEdit*& box) -> QWidget* {
        box = new QLineEdit(this);
        box->setObjectName(QString::fromLatin1(name));
        box->setAlignment(Qt::AlignCenter);
        box->setFont(displayFont);
        box->setMaxLength(24);
        box->installEventFilter(this);
        return box;
    };
    QWidget* wholeDisplay = makeDisplay(names.wholeDisplay, m_wholeBox);
    QWidget* fractionDisplay = makeDisplay(names.fractionDisplay, m_fractionBox);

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

    connect(m_wholeBox, &QLineEdit::textEdited, this,
            [this](const QString& text) { typed(EntryDisplay::Whole, text); });
    connect(m_fractionBox, &QLineEdit::textEdited, this,
            [this](const QString& text) { typed(EntryDisplay::Fraction, text); });
    setFocusProxy(m_wholeBox);
    setTabOrder(m_wholeBox, m_fractionBox);
    setTabOrder(m_fractionBox, m_options[0]);
    connect(m_wholeSpinner, &QScrollBar::valueChanged, this, [this] { onWholeChanged(); });
    connect(m_fractionSpinner, &QScrollBar::valueChanged, this, [this] { onFractionChanged(); });
    // Only a click (the user's, or chooseMode) runs the mode handling, not the
    // group's own toggling.
    connect(m_options[0], &QRadioButton::clicked, this, [this] { chooseMode(QuantityMode::Fractions); });
    connect(m_options[1], &QRadioButton::clicked, this, [this] { chooseMode(QuantityMode::Decimals); });

    Reset();
}

QString QuantityEntry::wholeText() const {
    // The whole part as the spinner holds it, whatever was typed there ("007", "1 1/2");
    // a blank display stays blank (it reads as 0).
    if (m_wholeBox->text().isEmpty()) return QString();
    return FromStd(WholeDisplayText(whole(), m_mode));
}
QString QuantityEntry::fractionText() const {
    // A display that shows a step of the mode counts as shown; anything else (a step
    // half typed, "1/") as the step the spinner holds.
    const QString shown = m_fractionBox->text();
    if (shown.isEmpty() || shown == QLatin1String("0")) return shown;
    for (int index = 1; index < kFractionStepCount; ++index) {
        if (shown == FromStd(FractionDisplayText(index, m_mode))) return shown;
    }
    return FromStd(FractionDisplayText(fractionIndex(), m_mode));
}

void QuantityEntry::setWholeText(const QString& text) {
    // The display the cook is typing in keeps the cook's text until the cook leaves it.
    if (m_typing && m_typingIn == m_wholeBox) return;
    if (m_wholeBox->text() != text) m_wholeBox->setText(text);
}

void QuantityEntry::setFractionText(const QString& text) {
    if (m_typing && m_typingIn == m_fractionBox) return;
    if (m_fractionBox->text() != text) m_fractionBox->setText(text);
}

void QuantityEntry::typed(EntryDisplay display, const QString& text) {
    QLineEdit* box = display == EntryDisplay::Whole ? m_wholeBox : m_fractionBox;
    m_typingIn = box;
    if (display == EntryDisplay::Fraction) m_fractionTyped = true;
    // What the entry held before the cook began typing here: a refused text takes
    // nothing, not even what its first keystrokes read as ("1.2" on the way to "1.25").
    if (!m_before) m_before = Held{whole(), fractionIndex(), m_mode};
    const TypedQuantity quantity = ReadTypedQuantity(Utf8(text), display, m_mode);
    if (quantity.kind == TypedQuantity::Kind::Refused) {
        // Back to the last quantity taken whose text the refused one does not merely
        // continue ("3/4" taken, then "1/5" typed over it: 3/4 stays; "120" taken, then
        // "1200": not 120, which the cook did not mean).
        Held before = *m_before;
        for (auto taken = m_taken.rbegin(); taken != m_taken.rend(); ++taken) {
            if (!text.startsWith(taken->first)) {
                before = taken->second;
                break;
            }
        }
        m_typing = true;
        if (before.mode != m_mode) chooseMode(before.mode);
        if (before.whole != whole()) m_wholeSpinner->setValue(-before.whole);
        if (before.fractionIndex != fractionIndex()) m_fractionSpinner->setValue(-before.fractionIndex);
        m_typing = false;
        if (box->text() != text) box->setText(text);
        showRefusal(box, QString::fromStdString(quantity.why));
        return;
    }
    showRefusal(nullptr, QString());
    if (quantity.kind == TypedQuantity::Kind::Partial) return;
    m_typing = true;
    // The mode first: choosing it takes the fraction back to its first step.
    if (quantity.mode && *quantity.mode != m_mode) chooseMode(*quantity.mode);
    if (quantity.whole && *quantity.whole != whole()) m_wholeSpinner->setValue(-*quantity.whole);
    if (quantity.fractionIndex && *quantity.fractionIndex != fractionIndex()) {
        m_fractionSpinner->setValue(-*quantity.fractionIndex);
    }
    m_typing = false;
    m_taken.emplace_back(text, Held{whole(), fractionIndex(), m_mode});
}

void QuantityEntry::showRefusal(QLineEdit* box, const QString& why) {
    m_refusal = why;
    for (QLineEdit* display : {m_wholeBox, m_fractionBox}) {
        const bool refused = display == box;
        display->setToolTip(refused ? why : QString());
        QPalette palette = display->palette();
        palette.setColor(QPalette::Text, refused ? QColor(Qt::red) : QApplication::palette(display).color(QPalette::Text));
        display->setPalette(palette);
    }
    if (box != nullptr) {
        QToolTip::showText(box->mapToGlobal(QPoint(0, box->height())), why, box);
    } else {
        QToolTip::hideText();
    }
}

void QuantityEntry::settleDisplays() {
    m_before.reset();
    m_taken.clear();
    if (!m_refusal.isEmpty()) showRefusal(nullptr, QString());
    setWholeText(FromStd(WholeDisplayText(whole(), m_mode)));
    // The second wizard measure may show a text its spinner has not refreshed yet;
    // only a display the cook typed in is put right.
    if (m_fractionTyped) setFractionText(FromStd(FractionDisplayText(fractionIndex(), m_mode)));
    m_fractionTyped = false;
}

bool QuantityEntry::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_wholeBox && watched != m_fractionBox) return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::FocusOut) settleDisplays();
    // A display taken by a click or by Tab has its value selected, so that what is
    // typed replaces it ("0" in the wizard's boxes) rather than joining it.
    if (event->type() == QEvent::FocusIn) {
        auto* box = static_cast<QLineEdit*>(watched);
        QTimer::singleShot(0, box, [box] { box->selectAll(); });
    }
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool onWhole = watched == m_wholeBox;
        switch (key->key()) {
            case Qt::Key_Up:
            case Qt::Key_Down: {
                const int delta = key->key() == Qt::Key_Up ? 1 : -1;
                onWhole ? stepWhole(delta) : stepFraction(delta);
                return true;
            }
            case Qt::Key_PageUp:
                stepWhole(10);
                return true;
            case Qt::Key_PageDown:
                stepWhole(-10);
                return true;
            default:
                break;
        }
    }
    return QWidget::eventFilter(watched, event);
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
    if (!m_typing) {
        m_before.reset();
        m_taken.clear();
    }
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

void QuantityEntry::stepWhole(int delta) {
    m_before.reset();
    m_taken.clear();
    m_wholeSpinner->setValue(m_wholeSpinner->value() - delta);
}
void QuantityEntry::stepFraction(int delta) {
    m_before.reset();
    m_taken.clear();
    m_fractionSpinner->setValue(m_fractionSpinner->value() - delta);
}

void QuantityEntry::enterQuantity(int whole, int fractionIndex, QuantityMode mode) {
    m_before.reset();
    m_taken.clear();
    if (mode != m_mode) chooseMode(mode);
    m_wholeSpinner->setValue(-whole);
    m_fractionSpinner->setValue(-fractionIndex);
}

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
    m_before.reset();
    m_taken.clear();
    if (!m_refusal.isEmpty()) showRefusal(nullptr, QString());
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
