#pragma once
// The spinner group with which a quantity of a household measure is set: a whole part
// of 0 to 1000 and a fraction in ten steps, shown as a kitchen fraction or as one
// decimal digit. The spinners click it up and down; the displays also take typed
// digits or a typed step, Up/Down and Page Up/Down. The figures and texts come from
// the core.

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QWidget>

#include <array>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "nutrition/quantity.h"

namespace quillamet::controls {

class QuantityEntry final : public QWidget {
    Q_OBJECT

public:
    // The three places the entry is used; they differ in names, displays, starting
    // state and the mode click of the second wizard instance.
    enum class Instance { Analyser, WizardFirst, WizardSecond };

    explicit QuantityEntry(Instance instance, QWidget* parent = nullptr);

    Instance instance() const { return m_instance; }

    int whole() const { return -m_wholeSpinner->value(); }
    int fractionIndex() const { return -m_fractionSpinner->value(); }
    QuantityMode mode() const { return m_mode; }
    float fractionValue() const { return m_fractionValue; }
    // The analyser's composed quantity (whole + fraction value); 0 elsewhere.
    float composedQuantity() const { return m_composed; }

    // Why the text typed in a display cannot be taken, or empty.
    QString refusal() const { return m_refusal; }

    QString wholeText() const;
    QString fractionText() const;
    bool decimalPointVisible() const { return !m_point->isHidden(); }

    // The quantity as text for a recipe line, or "Error" when none was entered.
    QString QuantityText() const;

    // Sets a wizard instance from a stored quantity, through the same events as the
    // user's clicks, so value, displays and mode end consistent.
    void ShowQuantity(float quantity);

    // The owner's starting state: blank displays in Fractions (analyser), or "0" and
    // "0" in Decimals (wizard). Runs no events.
    void Reset();

    // A wizard quantity taken in Fractions mode: a display that shows "0" is emptied,
    // as the serving line written from it has no "0" either.
    void EmptyZeroDisplays();

    // Arrow clicks as the user makes them: up increases by one, down decreases.
    void stepWhole(int delta);
    void stepFraction(int delta);
    // A click on a mode option.
    void chooseMode(QuantityMode mode);
    // A quantity set as a cook sets it: the mode, then both spinners, through their
    // events.
    void enterQuantity(int whole, int fractionIndex, QuantityMode mode);

    QScrollBar* wholeSpinner() const { return m_wholeSpinner; }
    QScrollBar* fractionSpinner() const { return m_fractionSpinner; }
    QLineEdit* wholeDisplay() const { return m_wholeBox; }
    QLineEdit* fractionDisplay() const { return m_fractionBox; }
    QRadioButton* modeOption(int index) const { return m_options[static_cast<std::size_t>(index)]; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    // Either spinner changed (the analyser enables its measure list, the wizard its
    // "Next >" button).
    void changed();

private:
    void onWholeChanged();
    void onFractionChanged();
    void setWholeText(const QString& text);
    void setFractionText(const QString& text);
    void updateComposed();
    // A cook's typing in a display: a complete quantity moves the spinners and the mode
    // it gives; a refused one is said in place.
    void typed(EntryDisplay display, const QString& text);
    // Marks `box` as refusing its text, saying why beside it; none: no refusal.
    void showRefusal(QLineEdit* box, const QString& why);
    // Leaving a display shows its value as the spinners hold it (a half-typed "1/"
    // goes back).
    void settleDisplays();

    Instance m_instance;
    QuantityMode m_mode = QuantityMode::Fractions;
    float m_fractionValue = 0.0f;
    float m_composed = 0.0f;
    QScrollBar* m_wholeSpinner = nullptr;
    QScrollBar* m_fractionSpinner = nullptr;
    // Set while a typed value moves a spinner: the display keeps the cook's text
    // when it already reads as that value (a blank for 0).
    bool m_typing = false;
    bool m_fractionTyped = false;
    QLineEdit* m_typingIn = nullptr;  // the display of the last typing
    QString m_refusal;
    struct Held {
        int whole;
        int fractionIndex;
        QuantityMode mode;
    };
    std::optional<Held> m_before;  // the entry before the cook began typing in a display
    std::vector<std::pair<QString, Held>> m_taken;  // each text taken since, and what it set
    QLineEdit* m_wholeBox = nullptr;
    QLineEdit* m_fractionBox = nullptr;
    QLabel* m_point = nullptr;
    std::array<QRadioButton*, 2> m_options{};
};

}  // namespace quillamet::controls
