/*
 * Runs the Add a New Ingredient wizard: eleven step panels, two optional pages for household
 * weights and further label figures, and a facts panel that fills in as steps are committed. The
 * controls come from the kLayout table. The constructor looks up the ones it uses, and wire
 * connects them to handlers that mark the entries unsaved and enable Next. Next and Back move
 * m_step, committing each step and noting it in m_done. Finish checks both pages, asks about a
 * duplicate name, commits every step again and stores the record. editIngredient fills every
 * control from a stored record, and the protein box's change completes the edit.
 */
#include "wizard/IngredientWizard.h"

#include <QPlainTextEdit>

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>

#include "controls/FactsPanel.h"
#include "controls/QuantityEntry.h"
#include "data/DataStores.h"
#include "nutrition/facts.h"
#include "nutrition/numbers.h"
#include "platform/Help.h"
#include "platform/Keyboard.h"
#include "platform/MessageBox.h"
#include "platform/StoreMessages.h"
#include "platform/TextEdge.h"
#include "platform/Twips.h"
#include "store/text.h"
#include "wizard/FruitPicture.h"

namespace quillamet::wizard {

namespace {

using platform::ControlKind;
using platform::ControlSpec;

// Every step panel stands at the same place; the step label above it.
constexpr double kPanelLeft = 2640;
constexpr double kPanelTop = 1320;
constexpr double kPanelWidth = 4920;
constexpr double kPanelHeight = 4920;
// The buttons' row stands 180 twips under the bottom of the panels (1320 + 4920 = 6240).
constexpr double kButtonTop = 6420;
// Without the analyser's place the label stands where the browser's does.
constexpr double kBrowserPanelLeft = kLabelLeftTwips;
constexpr double kBrowserPanelTop = kLabelTopTwips;

// One frame name per step, indexed by step number. The constructor finds each panel, and its label
// lblInstruction followed by the same number, by this index.
constexpr const char* kStepFrames[kWizardStepCount] = {"fraStep0", "fraStep1", "fraStep2", "fraStep3",
                                                       "fraStep4", "fraStep5", "fraStep6", "fraStep7",
                                                       "fraStep8", "fraStep9", "fraStep10"};

// Every step panel shares one rectangle; showPanel makes only the panel of the current step
// visible.
constexpr ControlSpec StepFrame(const char* name) {
    return {.name = name, .kind = ControlKind::Frame, .left = kPanelLeft, .top = kPanelTop, .width = kPanelWidth,
            .height = kPanelHeight};
}

// The instruction label fills the panel's width less 120 twips on each side. The constructor sets
// its text from WizardSteps, and the outcome of the step before may replace it.
constexpr ControlSpec Instruction(const char* name, const char* frame) {
    return {.name = name, .kind = ControlKind::Label, .left = 120, .top = 120, .width = kPanelWidth - 240,
            .height = 1500, .family = platform::kArial, .points = 9.75, .bold = true, .colour = 0x000080,
            .wrap = true, .parent = frame};
}

// Text boxes default to 1560 twips wide and 375 high.
constexpr ControlSpec Box(const char* name, const char* frame, double left, double top, double width = 1560) {
    return {.name = name, .kind = ControlKind::TextBox, .left = left, .top = top, .width = width, .height = 375,
            .family = platform::kArial, .points = 9.75, .parent = frame};
}

constexpr ControlSpec Option(const char* name, const char* frame, double left, double top, const char* text,
                             double width = 900) {
    return {.name = name, .kind = ControlKind::OptionButton, .left = left, .top = top, .width = width,
            .height = 285, .family = platform::kArial, .points = 9, .text = text, .parent = frame};
}

constexpr ControlSpec Caption(const char* name, const char* frame, double left, double top, double width,
                              double height, const char* text, bool wrap = false) {
    return {.name = name, .kind = ControlKind::Label, .left = left, .top = top, .width = width, .height = height,
            .family = platform::kArial, .points = 9, .text = text, .wrap = wrap, .parent = frame};
}

constexpr ControlSpec Button(const char* name, double left, double width, const char* text) {
    return {.name = name, .kind = ControlKind::Button, .left = left, .top = kButtonTop, .width = width,
            .height = 420, .family = platform::kArial, .points = 9, .bold = true, .text = text};
}

// The measure options stand in two columns: oz, lb, tsp, tbs, cup, pint, then quart,
// g, ml and Unique (or NONE); the hidden kg and l below them.
constexpr double kColumnA = 240;
constexpr double kColumnB = 2520;
// Rows stand 330 twips apart from 1680. Row(5) is 3330, so an option in the sixth row ends at
// 3615, above picUnique at 3780.
constexpr double Row(int r) { return 1680 + 330 * r; }

// Placed entries give only a place and a parent to widgets the constructor makes itself. The
// constructor gives each such widget the same object name and then hands it to m_controls.place.
const ControlSpec kLayout[] = {
    {.name = "Label1", .kind = ControlKind::Label, .left = 120, .top = 240, .width = 4500, .height = 420,
     .family = platform::kArial, .points = 15.75, .bold = true, .text = " Add a New Ingredient", .colour = 0x0000FF},
    {.name = "Image1", .kind = ControlKind::Picture, .left = 120, .top = 840, .width = 2400, .height = 5640},
    {.name = "lblStep", .kind = ControlKind::Label, .left = kPanelLeft, .top = kPanelTop / 1.2,
     .width = kPanelWidth, .height = 285, .family = platform::kArial, .points = 9.75, .bold = true,
     .align = Qt::AlignHCenter | Qt::AlignTop},

    StepFrame(kStepFrames[0]),
    Instruction("lblInstruction0", "fraStep0"),
    Box("txtName", "fraStep0", 240, 2100, kPanelWidth - 480),

    StepFrame(kStepFrames[1]),
    Instruction("lblInstruction1", "fraStep1"),
    Option("optUnits0", "fraStep1", kColumnA, Row(0), "oz"),
    Caption("lblUnitSide0", "fraStep1", kColumnA + 900, Row(0) + 30, 1320, 255, "(ounces)"),
    Option("optUnits1", "fraStep1", kColumnA, Row(1), "lb"),
    Caption("lblUnitSide1", "fraStep1", kColumnA + 900, Row(1) + 30, 1320, 255, "(pounds)"),
    Option("optUnits2", "fraStep1", kColumnA, Row(2), "tsp "),
    Caption("lblUnitSide2", "fraStep1", kColumnA + 900, Row(2) + 30, 1320, 255, "(teaspoon)"),
    Option("optUnits3", "fraStep1", kColumnA, Row(3), "tbs "),
    Caption("lblUnitSide3", "fraStep1", kColumnA + 900, Row(3) + 30, 1320, 255, "(tablespoon)"),
    Option("optUnits4", "fraStep1", kColumnA, Row(4), "cup"),
    Option("optUnits5", "fraStep1", kColumnA, Row(5), "pint"),
    Option("optUnits6", "fraStep1", kColumnB, Row(0), "quart"),
    Option("optUnits7", "fraStep1", kColumnB, Row(1), "g "),
    Caption("lblUnitSide7", "fraStep1", kColumnB + 900, Row(1) + 30, 1320, 255, "(grams)"),
    Option("optUnits9", "fraStep1", kColumnB, Row(2), "ml "),
    Caption("lblUnitSide9", "fraStep1", kColumnB + 900, Row(2) + 30, 1320, 255, "(milliliter)"),
    Option("optUnits11", "fraStep1", kColumnB, Row(3), "Unique", 1200),
    Option("optUnits8", "fraStep1", kColumnB, Row(4), "kg "),
    Caption("lblUnitSide8", "fraStep1", kColumnB + 900, Row(4) + 30, 1320, 255, " (kilograms)"),
    Option("optUnits10", "fraStep1", kColumnB, Row(5), "l "),
    Caption("lblUnitSide10", "fraStep1", kColumnB + 900, Row(5) + 30, 1320, 255, "(liter)"),
    {.name = "picUnique", .kind = ControlKind::Frame, .left = 240, .top = 3780, .width = kPanelWidth - 480,
     .height = 1080, .parent = "fraStep1"},
    Caption("lblUnique", "picUnique", 60, 60, kPanelWidth - 600, 480, kUniqueUnitPrompt.data(), true),
    Box("txtUnique", "picUnique", 60, 600, 3000),

    StepFrame(kStepFrames[2]),
    Instruction("lblInstruction2", "fraStep2"),

    StepFrame(kStepFrames[3]),
    Instruction("lblInstruction3", "fraStep3"),
    Option("opt2ndM0", "fraStep3", kColumnA, Row(0), "oz"),
    Option("opt2ndM1", "fraStep3", kColumnA, Row(1), "lb"),
    Option("opt2ndM2", "fraStep3", kColumnA, Row(2), "tsp"),
    Option("opt2ndM3", "fraStep3", kColumnA, Row(3), "tbs"),
    Option("opt2ndM4", "fraStep3", kColumnA, Row(4), "cup"),
    Option("opt2ndM5", "fraStep3", kColumnA, Row(5), "pint"),
    Option("opt2ndM6", "fraStep3", kColumnB, Row(0), "quart"),
    Option("opt2ndM7", "fraStep3", kColumnB, Row(1), "g"),
    Option("opt2ndM9", "fraStep3", kColumnB, Row(2), "ml"),
    Option("opt2ndM11", "fraStep3", kColumnB, Row(3), "NONE", 1200),
    Option("opt2ndM8", "fraStep3", kColumnB, Row(4), "kg"),
    Option("opt2ndM10", "fraStep3", kColumnB, Row(5), "l"),

    StepFrame(kStepFrames[4]),
    Instruction("lblInstruction4", "fraStep4"),

    StepFrame(kStepFrames[5]),
    Instruction("lblInstruction5", "fraStep5"),
    Box("txtCal", "fraStep5", 1680, 2400),

    StepFrame(kStepFrames[6]),
    Instruction("lblInstruction6", "fraStep6"),
    Option("optFatCals0", "fraStep6", kColumnA, Row(0), "Use Fat CALORIES", 2160),
    Option("optFatCals1", "fraStep6", kColumnB, Row(0), "Use Fat GRAMS", 2160),
    Box("txtFat", "fraStep6", 1680, 2100),
    {.name = "Line1", .kind = ControlKind::Frame, .left = 120, .top = 2640, .width = kPanelWidth - 240,
     .height = 15, .parent = "fraStep6"},
    Caption("lblSatFat", "fraStep6", 120, 2760, kPanelWidth - 240, 480,
            "  Enter the number of GRAMS of Saturated Fat in the box below.", true),
    Box("txtSatFat", "fraStep6", 1680, 3300),

    StepFrame(kStepFrames[7]),
    Instruction("lblInstruction7", "fraStep7"),
    Box("txtChol", "fraStep7", 1680, 2400),

    StepFrame(kStepFrames[8]),
    Instruction("lblInstruction8", "fraStep8"),
    Box("txtSodium", "fraStep8", 1680, 2400),

    StepFrame(kStepFrames[9]),
    Instruction("lblInstruction9", "fraStep9"),
    Caption("lblCarbs", "fraStep9", 240, 2140, 2280, 285, "Total Grams Carbohydrates"),
    Box("txtTotalCarbs", "fraStep9", 2640, 2100),
    Caption("lblFiber", "fraStep9", 240, 2740, 2280, 285, "Total Grams Fiber"),
    Box("txtFiber", "fraStep9", 2640, 2700),

    StepFrame(kStepFrames[10]),
    Instruction("lblInstruction10", "fraStep10"),
    Box("txtProtein", "fraStep10", 1680, 2400),
    // The page after the eleven steps, counted apart: the cook's own weights.
    {.name = "cmdWeights", .kind = ControlKind::Button, .left = 1200, .top = 3480, .width = 2520, .height = 420,
     .family = platform::kArial, .points = 9, .text = "Weights (optional)...", .parent = "fraStep10"},
    StepFrame("fraWeights"),
    Instruction("lblWeightsInstruction", "fraWeights"),
    {.name = "txtWeights", .kind = ControlKind::Placed, .left = 240, .top = 1680, .width = kPanelWidth - 480,
     .height = 3000, .parent = "fraWeights"},
    // And the figures of today's labels, counted apart too.
    {.name = "cmdMoreFigures", .kind = ControlKind::Button, .left = 1200, .top = 4020, .width = 2520, .height = 420,
     .family = platform::kArial, .points = 9, .text = "More figures (optional)...", .parent = "fraStep10"},
    StepFrame("fraMoreFigures"),
    Instruction("lblMoreFiguresInstruction", "fraMoreFigures"),
    Caption("lblSugars", "fraMoreFigures", 240, 1500, 2400, 285, "Total sugars (g)"),
    Box("txtSugars", "fraMoreFigures", 2760, 1460),
    Caption("lblAddedSugars", "fraMoreFigures", 240, 1920, 2400, 285, "Added sugars (g)"),
    Box("txtAddedSugars", "fraMoreFigures", 2760, 1880),
    Caption("lblTransFat", "fraMoreFigures", 240, 2340, 2400, 285, "Trans fat (g)"),
    Box("txtTransFat", "fraMoreFigures", 2760, 2300),
    Caption("lblVitaminD", "fraMoreFigures", 240, 2760, 2400, 285, "Vitamin D (mcg)"),
    Box("txtVitaminD", "fraMoreFigures", 2760, 2720),
    Caption("lblCalcium", "fraMoreFigures", 240, 3180, 2400, 285, "Calcium (mg)"),
    Box("txtCalcium", "fraMoreFigures", 2760, 3140),
    Caption("lblIron", "fraMoreFigures", 240, 3600, 2400, 285, "Iron (mg)"),
    Box("txtIron", "fraMoreFigures", 2760, 3560),
    Caption("lblPotassium", "fraMoreFigures", 240, 4020, 2400, 285, "Potassium (mg)"),
    Box("txtPotassium", "fraMoreFigures", 2760, 3980),
    {.name = "chkAddedSugar", .kind = ControlKind::CheckBox, .left = 240, .top = 4440, .width = kPanelWidth - 480,
     .height = 285, .family = platform::kArial, .points = 9, .text = kAddedSugarCaption.data(),
     .parent = "fraMoreFigures"},

    Button("cmdBack", kPanelLeft, 900, "< Back"),
    Button("cmdNext", kPanelLeft + 960, 900, "Next >"),
    Button("cmdFinish", kPanelLeft + 1920, 900, "Finish"),
    Button("cmdStartOver", kPanelLeft + 2880, 1020, "Start Over"),
    Button("cmdHelp", kPanelLeft + 3960, 960, "Help !"),

    // Controls the window makes itself: the two quantity entries in their step
    // panels, and the label where the browser has its own until Load places it.
    {.name = "FirstQuantity", .kind = ControlKind::Placed, .left = 1140, .top = 2300, .width = 2640, .height = 900,
     .parent = "fraStep2"},
    {.name = "SecondQuantity", .kind = ControlKind::Placed, .left = 1140, .top = 2300, .width = 2640, .height = 900,
     .parent = "fraStep4"},
    {.name = "Picture1", .kind = ControlKind::Placed, .left = kBrowserPanelLeft, .top = kBrowserPanelTop,
     .width = kLabelWidthTwips, .height = kLabelHeightTwips},
};

using platform::Bytes;
using platform::Text;

// Any icon other than Exclamation shows as Information.
platform::MsgIcon IconOf(WizardMessage::Icon icon) {
    return icon == WizardMessage::Icon::Exclamation ? platform::MsgIcon::Exclamation
                                                    : platform::MsgIcon::Information;
}

// Copies the entry's two texts, its mode and its fraction value into the plain state that
// entries() gathers for the step functions.
QuantityEntryState StateOf(const controls::QuantityEntry& entry) {
    return {entry.wholeText().toStdString(), entry.fractionText().toStdString(), entry.mode(),
            entry.fractionValue()};
}

// The option a stored unit chooses (oz 0 ... ml 9), compared exactly; -1 for any other.
int OptionOfUnit(std::string_view unit) {
    // Options 8 and 10 and the unique option are skipped, so a stored unit is matched only against
    // the other options.
    for (int i = 0; i < kMeasureOptionCount; ++i) {
        if (i == 8 || i == 10 || i == kUniqueOption) continue;  // never stored by the wizard
        // The first measure and the second measure are both matched against the second-measure
        // text of each option.
        if (SecondMeasureOfOption(i) == unit) return i;
    }
    return -1;
}

}  // namespace

IngredientWizard::IngredientWizard(data::DataStores& stores, platform::Help& help, QWidget* parent)
    : TaskWindow(QStringLiteral("frmIngrediant"), QStringLiteral("WizardFrame"), platform::kTaskFrameSizeTwips,
                 parent),
      m_stores(stores),
      m_help(help),
      m_controls(platform::ApplyLayout(frame(), kLayout)),
      m_panel(new controls::FactsPanel(controls::FactsPanel::Variant::Wizard, frame())),
      m_first(new controls::QuantityEntry(controls::QuantityEntry::Instance::WizardFirst)),
      m_second(new controls::QuantityEntry(controls::QuantityEntry::Instance::WizardSecond)),
      m_txtName(control<QLineEdit>("txtName")),
      m_txtUnique(control<QLineEdit>("txtUnique")),
      m_picUnique(control<QFrame>("picUnique")),
      m_txtProtein(control<QLineEdit>("txtProtein")),
      m_lblStep(control<QLabel>("lblStep")),
      m_cmdBack(control<QPushButton>("cmdBack")),
      m_cmdNext(control<QPushButton>("cmdNext")),
      m_cmdFinish(control<QPushButton>("cmdFinish")),
      m_cmdStartOver(control<QPushButton>("cmdStartOver")),
      m_cmdHelp(control<QPushButton>("cmdHelp")),
      m_cmdWeights(control<QPushButton>("cmdWeights")),
      m_fraWeights(control<QFrame>("fraWeights")),
      m_txtWeights(new QPlainTextEdit),
      m_cmdMoreFigures(control<QPushButton>("cmdMoreFigures")),
      m_fraMoreFigures(control<QFrame>("fraMoreFigures")),
      m_chkAddedSugar(control<QCheckBox>("chkAddedSugar")) {
    // m_figureBoxes follows the order of MoreFigureFields. figureTexts and editIngredient index it
    // by that same order.
    for (const MoreFigureField& field : MoreFigureFields()) {
        m_figureBoxes.push_back(m_controls.get<QLineEdit>(QString::fromLatin1(field.box.data(), qsizetype(field.box.size()))));
    }
    // m_boxes maps names to line edits for box(). Besides these two, it holds every number box
    // that a step names.
    m_boxes.emplace("txtName", m_txtName);
    m_boxes.emplace("txtUnique", m_txtUnique);
    for (int i = 0; i < kWizardStepCount; ++i) {
        const auto index = static_cast<std::size_t>(i);
        m_panels[index] = control<QFrame>(kStepFrames[i]);
        m_instructions[index] = m_controls.get<QLabel>(QStringLiteral("lblInstruction") + QString::number(i));
        // The starting instruction of each step comes from its WizardSteps row. applyOutcome may
        // later overwrite it.
        m_instructions[index]->setText(Text(WizardSteps()[index].instruction));
        // The boxes the steps name, looked up once.
        for (std::string_view name : WizardSteps()[index].numberBoxes) {
            // Empty names stand for no box and are skipped wherever a step's box list is read.
            if (!name.empty()) {
                m_boxes.emplace(std::string(name),
                                      m_controls.get<QLineEdit>(QString::fromLatin1(name.data(), qsizetype(name.size()))));
            }
        }
    }
    for (int i = 0; i < kMeasureOptionCount; ++i) {
        const auto index = static_cast<std::size_t>(i);
        m_optUnits[index] = m_controls.get<QRadioButton>(QStringLiteral("optUnits") + QString::number(i));
        m_opt2ndM[index] = m_controls.get<QRadioButton>(QStringLiteral("opt2ndM") + QString::number(i));
        // A hidden option keeps its place in both arrays and in its button group, so an index
        // names the same unit everywhere. Its side caption, where it has one, is hidden with it.
        if (!MeasureOptions()[index].shown) {
            m_optUnits[index]->hide();
            m_opt2ndM[index]->hide();
            if (QWidget* side = m_controls.widget(QStringLiteral("lblUnitSide") + QString::number(i))) side->hide();
        }
    }
    m_optFatCals = {control<QRadioButton>("optFatCals0"), control<QRadioButton>("optFatCals1")};

    m_first->setObjectName(QStringLiteral("FirstQuantity"));
    m_second->setObjectName(QStringLiteral("SecondQuantity"));
    m_txtWeights->setObjectName(QStringLiteral("txtWeights"));
    // Tab moves the focus out of the weights box instead of inserting a tab character.
    m_txtWeights->setTabChangesFocus(true);
    m_txtWeights->setPlaceholderText(QStringLiteral("1 slice = 28 g"));
    m_txtWeights->setFont(platform::LayoutFont(QString::fromLatin1(platform::kArial), 9.75));
    m_controls.place(m_txtWeights);
    m_controls.get<QLabel>(QStringLiteral("lblWeightsInstruction"))->setText(Text(kWeightsInstruction));
    m_controls.get<QLabel>(QStringLiteral("lblMoreFiguresInstruction"))->setText(Text(kMoreFiguresInstruction));
    m_controls.place(m_first);
    m_controls.place(m_second);
    m_controls.place(m_panel);
    // Tab in reading order: the step's own controls (the quantity entries were made
    // last), then the buttons under them.
    QList<QWidget*> order;
    QList<QWidget*> buttons;
    // Push buttons are taken out of the tab chain and put after every other control. Each group
    // keeps its own order.
    for (QWidget* control : platform::TabOrderOf(this)) {
        (qobject_cast<QPushButton*>(control) != nullptr ? buttons : order) << control;
    }
    setReadingOrder(order + buttons);

    auto* picture = control<QLabel>("Image1");
    picture->setPixmap(FruitPicture(picture->size()));
    // The filter turns a mouse release on the picture into pictureClicked.
    picture->installEventFilter(this);

    wire();
    // Enter and F1 are the wizard's own wherever the focus is.
    for (QWidget* child : frame()->findChildren<QWidget*>()) child->installEventFilter(this);
    // Runs last, once every control is wired, so the window opens on step 0 with empty boxes and
    // m_unsaved false.
    ResetWizard();
}

template <typename T>
T* IngredientWizard::control(const char* name) const {
    return m_controls.get<T>(QString::fromLatin1(name));
}

QLineEdit* IngredientWizard::box(std::string_view name) const {
    const auto found = m_boxes.find(name);
    // qFatal stops the program, so a misspelled box name fails at its first lookup rather than as
    // a null pointer later.
    if (found == m_boxes.end()) qFatal("wizard: no box named \"%.*s\"", int(name.size()), name.data());
    return found->second;
}

void IngredientWizard::wire() {
    connect(m_cmdNext, &QPushButton::clicked, this, &IngredientWizard::Next);
    connect(m_cmdBack, &QPushButton::clicked, this, &IngredientWizard::Back);
    connect(m_cmdFinish, &QPushButton::clicked, this, &IngredientWizard::Finish);
    connect(m_cmdStartOver, &QPushButton::clicked, this, &IngredientWizard::startOver);
    connect(m_cmdHelp, &QPushButton::clicked, this, &IngredientWizard::helpClicked);
    connect(m_cmdWeights, &QPushButton::clicked, this, &IngredientWizard::showWeightsPage);
    connect(m_cmdMoreFigures, &QPushButton::clicked, this, &IngredientWizard::showMoreFiguresPage);
    for (QLineEdit* figure : m_figureBoxes) {
        // The optional pages' fields mark the entries unsaved only when code is not filling them.
        connect(figure, &QLineEdit::textChanged, this, [this] {
            if (!m_filling) markUnsaved();
        });
    }
    connect(m_chkAddedSugar, &QCheckBox::toggled, this, [this] {
        if (!m_filling) markUnsaved();
    });
    connect(m_txtWeights, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_filling) markUnsaved();
    });

    // Typing a name enables Next even while code is filling the box. ResetWizard therefore
    // disables Next again after clearing the box.
    connect(m_txtName, &QLineEdit::textChanged, this, [this] {
        markUnsaved();
        m_cmdNext->setEnabled(true);
    });
    connect(m_txtUnique, &QLineEdit::textChanged, this, &IngredientWizard::uniqueNameChanged);

    // Each array of options shares one handler, by index; only clicks run it.
    auto* units = new QButtonGroup(this);
    auto* second = new QButtonGroup(this);
    for (int i = 0; i < kMeasureOptionCount; ++i) {
        units->addButton(m_optUnits[static_cast<std::size_t>(i)], i);
        second->addButton(m_opt2ndM[static_cast<std::size_t>(i)], i);
    }
    connect(units, &QButtonGroup::idClicked, this, &IngredientWizard::firstMeasureClicked);
    connect(second, &QButtonGroup::idClicked, this, &IngredientWizard::secondMeasureClicked);
    for (QRadioButton* option : m_optFatCals) {
        // Either fat option only moves the focus to the fat box. entries() reads which option is
        // checked.
        connect(option, &QRadioButton::clicked, this, [this] { box("txtFat")->setFocus(); });
    }

    connect(m_first, &controls::QuantityEntry::changed, this, &IngredientWizard::quantityChanged);
    connect(m_second, &controls::QuantityEntry::changed, this, &IngredientWizard::quantityChanged);

    for (const WizardStep& step : WizardSteps()) {
        for (std::string_view name : step.numberBoxes) {
            if (name.empty()) continue;
            QLineEdit* numberBox = box(name);
            // Each number box passes itself, so numberChanged can find the other boxes of its
            // step.
            connect(numberBox, &QLineEdit::textChanged, this, [this, numberBox] { numberChanged(numberBox); });
        }
    }
}

bool IngredientWizard::eventFilter(QObject* watched, QEvent* event) {
    // A mouse release on Image1 is consumed here and never reaches the label.
    if (event->type() == QEvent::MouseButtonRelease && watched == m_controls.widget(QStringLiteral("Image1"))) {
        pictureClicked();
        return true;
    }
    // Only key presses are handled beyond this point; every other event goes to the base filter.
    if (event->type() != QEvent::KeyPress) return TaskWindow::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_F1) {
        helpClicked();
        return true;
    }
    // The weights box keeps Enter as a new line. Elsewhere, Enter moves on only from a control
    // that EnterAdvancesFrom accepts, and only while Next is enabled.
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && watched != m_txtWeights) {
        if (m_cmdNext->isEnabled() && EnterAdvancesFrom(watched->objectName().toStdString())) {
            Next();
        }
        return true;  // Enter does nothing else anywhere in the wizard
    }
    return TaskWindow::eventFilter(watched, event);
}

void IngredientWizard::Load(QPointF analyserPosition, QPointF analyserPanelPosition) {
    placeLikeChildWindow(analyserPosition);
    // The label keeps its place on screen when the user switches from the analyser:
    // the analyser's panel position is in its window, and this window's frame stands
    // at (-5, -90). Without an analyser's panel it stands where the browser has its own.
    const QPointF place = analyserPanelPosition.isNull() ? QPointF(kBrowserPanelLeft, kBrowserPanelTop)
                                                         : analyserPanelPosition + QPointF(5, 90);
    platform::PlaceTwips(m_panel, place.x(), place.y(), controls::FactsPanel::kWidthTwips,
                         controls::FactsPanel::kHeightTwips);
    // Each Load starts a fresh entry on step 0.
    ResetWizard();
    // The panels lose their borders. lblStep is then placed over the first panel at its top
    // divided by 1.2, the ratio the layout uses, so a panel top of 1320 twips puts the label at
    // 1100. This follows the panel's geometry in pixels.
    for (QFrame* panel : m_panels) panel->setFrameShape(QFrame::NoFrame);
    const QRect first = m_panels[0]->geometry();
    m_lblStep->move(first.left(), static_cast<int>(first.top() / 1.2));
    m_lblStep->resize(first.width(), m_lblStep->height());
    m_lblStep->show();
}

// --- State ---------------------------------------------------------------------------

void IngredientWizard::markUnsaved() {
    // Nothing counts as unsaved while code fills the controls, or while an edit waits for its
    // protein box.
    if (!m_filling && !m_editPending) m_unsaved = true;
}

// Returns the index of the first checked option, or -1 when none is checked; entries() passes this
// on as it is.
int IngredientWizard::chosenOption(const std::array<QRadioButton*, kMeasureOptionCount>& options) const {
    for (int i = 0; i < kMeasureOptionCount; ++i) {
        if (options[static_cast<std::size_t>(i)]->isChecked()) return i;
    }
    return -1;
}

void IngredientWizard::chooseNoOption(const std::array<QRadioButton*, kMeasureOptionCount>& options) {
    // An exclusive group cannot uncheck its checked button; for a moment it is not.
    QButtonGroup* group = options[0]->group();
    if (group) group->setExclusive(false);
    for (QRadioButton* option : options) {
        // Signals are blocked on each button, so unchecking it runs no handlers.
        const QSignalBlocker blocker(option);
        option->setChecked(false);
    }
    // Exclusivity comes back, so the next click behaves as a radio group again.
    if (group) group->setExclusive(true);
}

// Next and Back use this to skip step 4 when NONE is chosen.
bool IngredientWizard::secondIsNone() const { return m_opt2ndM[kNoneOption]->isChecked(); }

void IngredientWizard::showPanel(int step) {
    // Only the given step's panel stays visible, and both extra pages are hidden.
    for (int i = 0; i < kWizardStepCount; ++i) m_panels[static_cast<std::size_t>(i)]->setVisible(i == step);
    m_fraWeights->setVisible(false);
    m_fraMoreFigures->setVisible(false);
    m_onWeights = false;
    m_shownPanel = step;
}

void IngredientWizard::showExtraPage(QFrame* page, std::string_view title) {
    for (QFrame* panel : m_panels) panel->setVisible(false);
    m_fraWeights->setVisible(page == m_fraWeights);
    m_fraMoreFigures->setVisible(page == m_fraMoreFigures);
    // m_onWeights is set on both extra pages, not only on the weights page. Back reads it to
    // return to the last step.
    m_onWeights = true;
    m_lblStep->setText(Text(title));
    // Next stays off on an extra page; Back leads back to the last step.
    m_cmdNext->setEnabled(false);
    m_cmdBack->setEnabled(true);
}

void IngredientWizard::showWeightsPage() {
    showExtraPage(m_fraWeights, kWeightsPageTitle);
    m_txtWeights->setFocus();
}

void IngredientWizard::showMoreFiguresPage() {
    showExtraPage(m_fraMoreFigures, kMoreFiguresTitle);
    // front() needs MoreFigureFields to hold at least one field.
    m_figureBoxes.front()->setFocus();
}

// The texts in MoreFigureFields order. They are compared with m_editedFigures to tell whether an
// edit changed them.
std::vector<std::string> IngredientWizard::figureTexts() const {
    std::vector<std::string> texts;
    for (const QLineEdit* box : m_figureBoxes) texts.push_back(Bytes(box->text()));
    return texts;
}

void IngredientWizard::showStepLabel() { m_lblStep->setText(Text(StepLabelText(m_step))); }

void IngredientWizard::focusOn(std::string_view name) {
    if (name.empty()) return;
    if (QWidget* target = m_controls.widget(QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())))) {
        target->setFocus();
    }
}

void IngredientWizard::say(const WizardMessage& message) {
    platform::ShowMessage(this, Text(message.text), Text(message.title), IconOf(message.icon));
}

// A snapshot of every control the steps read. store compares it with m_editedEntries to recognise
// an edit left unchanged. The name and the unique name are kept as UTF-32.
WizardEntries IngredientWizard::entries() const {
    WizardEntries e;
    e.name = m_txtName->text().toStdU32String();
    e.firstOption = chosenOption(m_optUnits);
    e.uniqueName = m_txtUnique->text().toStdU32String();
    e.secondOption = chosenOption(m_opt2ndM);
    e.first = StateOf(*m_first);
    e.second = StateOf(*m_second);
    // True when fat is given in calories, false when it is given in grams.
    e.fatAsCalories = m_optFatCals[0]->isChecked();
    e.calories = box("txtCal")->text().toStdString();
    e.fat = box("txtFat")->text().toStdString();
    e.satFat = box("txtSatFat")->text().toStdString();
    e.cholesterol = box("txtChol")->text().toStdString();
    e.sodium = box("txtSodium")->text().toStdString();
    e.carbs = box("txtTotalCarbs")->text().toStdString();
    e.fiber = box("txtFiber")->text().toStdString();
    e.protein = m_txtProtein->text().toStdString();
    return e;
}

void IngredientWizard::ResetWizard() {
    // m_filling stays set for the whole reset, so the clears below mark nothing unsaved. m_unsaved
    // is cleared only after m_filling is released.
    m_filling = true;
    // Drops any edited record. Until another edit begins, store therefore passes everything as new
    // food.
    m_edited.reset();
    m_step = 0;
    m_done.fill(false);
    m_cmdHelp->setEnabled(true);
    // The facts panel empties along with the boxes.
    m_panel->ClearFacts();
    showPanel(0);
    m_cmdBack->setEnabled(false);
    m_cmdFinish->setEnabled(false);
    m_txtName->clear();
    chooseNoOption(m_optUnits);
    m_picUnique->hide();
    m_first->Reset();
    m_second->Reset();
    // Options that a first-measure choice disabled are enabled again before all of them are
    // unchecked.
    for (QRadioButton* option : m_opt2ndM) option->setEnabled(true);
    chooseNoOption(m_opt2ndM);
    for (const WizardStep& step : WizardSteps()) {
        for (std::string_view name : step.numberBoxes) {
            if (!name.empty()) box(name)->clear();
        }
    }
    // Fat is given in calories by default.
    m_optFatCals[0]->setChecked(true);
    m_txtWeights->clear();
    m_editedWeights.clear();
    for (QLineEdit* figure : m_figureBoxes) figure->clear();
    m_chkAddedSugar->setChecked(false);
    // The baseline for the figures page is taken from the cleared boxes.
    m_editedFigures = figureTexts();
    m_editedAddedSugar = false;
    // Clearing txtName enabled Next through its handler, so Next is turned off only after the
    // clears.
    m_cmdNext->setEnabled(false);
    showStepLabel();
    m_filling = false;
    m_unsaved = false;
}

// --- Handlers ------------------------------------------------------------------------

void IngredientWizard::firstMeasureClicked(int index) {
    markUnsaved();
    // A named unit clears any unit name of the ingredient's own, stores the option's first-measure
    // text and lets the user go on. The unique option instead waits for a name in txtUnique, with
    // Next off until uniqueNameChanged accepts one.
    if (index != kUniqueOption) {
        m_txtUnique->clear();
        m_picUnique->hide();
        m_record.Measure1 = FirstMeasureOfOption(index);
        m_record.IsUnique = 0;
        m_cmdNext->setEnabled(true);
        m_cmdNext->setFocus();
    } else {
        m_txtUnique->clear();
        m_cmdNext->setEnabled(false);
        m_picUnique->show();
        m_txtUnique->setFocus();
        // -1 marks a unit of the ingredient's own. editIngredient treats any nonzero value this
        // way.
        m_record.IsUnique = -1;
    }
    // Each second-measure option is enabled or disabled for the new first measure through
    // SecondMeasureEnabled.
    for (int i = 0; i < kMeasureOptionCount; ++i) {
        m_opt2ndM[static_cast<std::size_t>(i)]->setEnabled(SecondMeasureEnabled(index, i));
    }
}

void IngredientWizard::uniqueNameChanged() {
    markUnsaved();
    const QString text = m_txtUnique->text();
    // The length counts UTF-32 code points, so a letter outside ASCII counts once.
    if (text.toStdU32String().size() <= kUniqueUnitWidth) {
        m_cmdNext->setEnabled(true);
        m_record.Measure1 = Bytes(text);
        return;
    }
    say(UniqueUnitTooLongMessage());
    // The clear re-enters this handler with an empty text, which enables Next and empties
    // Measure1. Next is turned off again after it.
    m_txtUnique->clear();
    m_cmdNext->setEnabled(false);
    m_txtUnique->setFocus();
}

void IngredientWizard::secondMeasureClicked(int index) {
    markUnsaved();
    // Measure2 follows the clicked option, and Next becomes usable at once.
    m_record.Measure2 = SecondMeasureOfOption(index);
    m_cmdNext->setEnabled(true);
    m_cmdNext->setFocus();
}

void IngredientWizard::quantityChanged() {
    markUnsaved();
    m_cmdNext->setEnabled(true);
}

void IngredientWizard::numberChanged(QLineEdit* changed) {
    markUnsaved();
    // The boxes of the changed box's step, the changed one first.
    std::vector<QLineEdit*> boxes{changed};
    for (const WizardStep& step : WizardSteps()) {
        const auto& names = step.numberBoxes;
        // A step counts when its names include the changed box's object name. The layout gave that
        // name to both.
        if (std::find(names.begin(), names.end(), changed->objectName().toStdString()) == names.end()) continue;
        for (std::string_view name : names) {
            // Boxes are compared by pointer, so the changed box is not added twice.
            if (!name.empty() && box(name) != changed) boxes.push_back(box(name));
        }
    }
    bool valid = true;
    // Each box of the step is checked, and each invalid one shows its message if CheckNumber gives
    // one. One bad box keeps Next off even when the changed box is fine.
    for (QLineEdit* numberBox : boxes) {
        const NumberCheck check = CheckNumber(numberBox->text().toStdString());
        if (check.valid()) continue;
        valid = false;
        if (auto message = check.message()) say(*message);
    }
    m_cmdNext->setEnabled(valid);
    // During an edit, the protein box's change is the last fill made by editIngredient, and it
    // completes the edit.
    if (changed == m_txtProtein && m_editPending) completeEdit();
}

void IngredientWizard::pictureClicked() {
    const WizardMessage message = PictureMessage();
    // The title is the application's name, not the message's own title.
    platform::ShowMessage(this, Text(message.text), QApplication::applicationName(), IconOf(message.icon));
}

// --- Steps ---------------------------------------------------------------------------

void IngredientWizard::applyOutcome(int step, const StepOutcome& outcome) {
    // Each panel entry pairs a label of the facts panel with its new text.
    for (const auto& [label, text] : outcome.panel) {
        m_panel->setText(QString::fromLatin1(label.data(), static_cast<qsizetype>(label.size())), Text(text));
    }
    // The last step has no next instruction to rewrite.
    if (outcome.nextInstruction && step + 1 < kWizardStepCount) {
        m_instructions[static_cast<std::size_t>(step + 1)]->setText(Text(*outcome.nextInstruction));
    }
    // A quantity shown in kitchen fractions drops a display that reads "0".
    if (step == 2) m_first->EmptyZeroDisplays();
    if (step == 4) m_second->EmptyZeroDisplays();
}

bool IngredientWizard::failStep(int step, const StepOutcome& outcome) {
    // With no failure nothing changes and false is returned. Otherwise the step is marked not
    // done, Next goes off and the focus moves to the failed box, which is emptied first only when
    // the outcome asks for it.
    if (!outcome.failure) return false;
    say(*outcome.failure);
    if (outcome.emptyFailedBox && !outcome.failedBox.empty()) box(outcome.failedBox)->clear();
    m_done[static_cast<std::size_t>(step)] = false;
    m_cmdNext->setEnabled(false);
    focusOn(outcome.failedBox);
    return true;
}

bool IngredientWizard::commitStep(int step) {
    StepOutcome outcome;
    // Step 0 first asks whether the ingredients table would take the trimmed name. A refusal
    // becomes a failure on txtName, and CommitStep is not called.
    if (step == 0 && TableRefusesNewName(m_stores.ingredients(), Trimmed(Bytes(m_txtName->text())))) {
        outcome.failure = TableFullMessage();
        outcome.failedBox = "txtName";
    } else {
        outcome = CommitStep(step, entries(), m_record);
    }
    if (failStep(step, outcome)) return false;
    applyOutcome(step, outcome);
    // Next sets m_forward and Back clears it; Finish commits with whichever was set last.
    if (step == 0 && m_forward) m_cmdBack->setEnabled(true);
    if (step == 1 && !m_forward) m_cmdBack->setEnabled(false);
    const WizardStep& row = WizardSteps()[static_cast<std::size_t>(step)];
    // A step may ask for its focus only when moving forward.
    if (!row.focusAfterCommitOnlyForward || m_forward) focusOn(row.focusAfterCommit);
    m_done[static_cast<std::size_t>(step)] = true;
    return true;
}

void IngredientWizard::refreshStep(int step) {
    // Works like commitStep without the step-0 table check, the focus change or setting m_done. A
    // failure still clears the step's mark in m_done.
    const StepOutcome outcome = RefreshStep(step, entries(), m_record);
    if (!failStep(step, outcome)) applyOutcome(step, outcome);
}

void IngredientWizard::Next() {
    m_forward = true;
    if (!commitStep(m_step)) {
        m_step -= 1;  // the +1 below keeps the user on the step
    } else if (m_step == kLastWizardStep) {
        // Committing the last step shows the almost-done message. m_step then passes the last step
        // and is pulled back below.
        say(AlmostDoneMessage());
    }
    m_step += 1;
    // With NONE as the second measure, step 4 (the second quantity) is skipped. For example, from
    // step 3 m_step goes to 4 and then to 5.
    if (m_step == 4 && secondIsNone()) {
        m_step = 5;
        focusOn("txtCal");
    }
    // Past the last step, the wizard stays on it with Next off and Finish on.
    if (m_step > kLastWizardStep) {
        m_cmdNext->setEnabled(false);
        m_step = kLastWizardStep;
        m_cmdFinish->setEnabled(true);
        m_cmdFinish->setFocus();
    }
    showPanel(m_step);
    // A step not yet committed keeps Next off until one of its handlers enables it. A failed
    // commit leaves the user here with Next off.
    if (!m_done[static_cast<std::size_t>(m_step)]) m_cmdNext->setEnabled(false);
    showStepLabel();
}

void IngredientWizard::Back() {
    m_forward = false;
    // Back from either extra page returns to the last step.
    if (m_onWeights) {
        // Back to the last step, where the page was opened.
        m_step = kLastWizardStep;
        showPanel(m_step);
        showStepLabel();
        m_cmdWeights->setFocus();
        return;
    }
    // Leaving step 1 for step 0 turns Back off.
    if (m_step == 1) m_cmdBack->setEnabled(false);
    m_step -= 1;
    // NONE skips step 4 going back too, so 5 leads to 3.
    if (m_step == 4 && secondIsNone()) m_step = 3;
    if (m_step >= 0 && m_step <= kLastWizardStep) focusOn(WizardSteps()[static_cast<std::size_t>(m_step)].focusOnBack);
    // A step below 0 wraps to the last step instead of indexing out of range.
    if (m_step < 0) m_step = kLastWizardStep;
    showPanel(m_step);
    // A step committed before gets Next back. Otherwise Next keeps the state it had.
    if (m_done[static_cast<std::size_t>(m_step)]) m_cmdNext->setEnabled(true);
    showStepLabel();
}

void IngredientWizard::startOver() {
    ResetWizard();
    m_txtName->setFocus();
}

void IngredientWizard::helpClicked() {
    // After Finish sets m_step to kWizardStepCount, Help does nothing until m_step is set back.
    if (m_step < 0 || m_step > kLastWizardStep) return;
    const WizardStep& row = WizardSteps()[static_cast<std::size_t>(m_step)];
    m_help.ShowHelpTopic(row.helpContext);
    // Step 1 has a box only when the unit is the ingredient's own.
    if (m_step != 1 || m_optUnits[kUniqueOption]->isChecked()) focusOn(row.focusAfterHelp);
}

void IngredientWizard::Finish() {
    // Both optional pages are read first. A bad line or figure opens its page with the error and
    // stops before any step is committed.
    if (const WeightLines weights = ReadWeightLines(Bytes(m_txtWeights->toPlainText())); !weights.error.empty()) {
        showWeightsPage();
        platform::ShowMessage(this, Text(weights.error), Text(kWeightsPageTitle), platform::MsgIcon::Exclamation);
        m_txtWeights->setFocus();
        return;
    }
    if (const MoreFiguresRead figures = ReadMoreFigures(figureTexts()); !figures.error.empty()) {
        showMoreFiguresPage();
        platform::ShowMessage(this, Text(figures.error), Text(kMoreFiguresTitle), platform::MsgIcon::Exclamation);
        for (QLineEdit* figure : m_figureBoxes) {
            // figures.box names the faulty box by its object name.
            if (figure->objectName() == QString::fromLatin1(figures.box.data(), qsizetype(figures.box.size()))) {
                figure->setFocus();
            }
        }
        return;
    }
    const std::string name = Trimmed(Bytes(m_txtName->text()));
    bool replace = false;
    // An existing name asks whether to replace it. No, which is also the default, returns to step
    // 0 with the name box focused and nothing stored.
    if (!name.empty() && FindIngredientIndex(m_stores.ingredients(), name, false) >= 0) {
        const auto answer =
            platform::ShowMessage(this, Text(DuplicateQuestion(name)), Text(kDuplicateTitle),
                                  platform::MsgIcon::Exclamation, platform::MsgButtons::YesNo, platform::MsgAnswer::No);
        if (answer != platform::MsgAnswer::Yes) {
            m_step = 0;
            showPanel(0);
            showStepLabel();
            m_txtName->setFocus();
            return;
        }
        replace = true;
    }

    // Every step once more; one that fails stops Finish there, with its message.
    for (int step = 0; step <= kLastWizardStep; ++step) {
        m_step = step;
        if (!commitStep(step)) {
            showPanel(step);
            showStepLabel();
            return;
        }
    }
    // kWizardStepCount lies past every step, so Help ignores clicks until a reset or a failed
    // store sets m_step back.
    m_step = kWizardStepCount;

    const std::vector<std::string> problems = CheckFigures(m_record);
    if (problems.empty()) {
        // A failed store has already shown its message and moved to the last step.
        if (!store(name, replace)) return;
        platform::ShowMessage(this, Text(AddedMessage(Bytes(m_panel->text(QStringLiteral("lblName"))))), QString(),
                              platform::MsgIcon::Information);
        // A clean store resets the wizard for the next ingredient.
        ResetWizard();
        m_txtName->setFocus();
        return;
    }
    const auto answer = platform::ShowMessage(this, Text(ProblemMessage(problems)), Text(kProblemTitle),
                                              platform::MsgIcon::Exclamation, platform::MsgButtons::YesNo);
    // Yes stores anyway but keeps the entries on screen, with no reset. No leaves them on the last
    // step for correction.
    if (answer == platform::MsgAnswer::Yes) {
        if (store(name, replace)) {
            platform::ShowMessage(this, Text(AddedMessage(Bytes(m_panel->text(QStringLiteral("lblName"))))),
                                  QString(), platform::MsgIcon::Information);
        }
        return;
    }
    m_step = kLastWizardStep;
    m_cmdNext->setEnabled(false);
    m_cmdStartOver->setFocus();
}

bool IngredientWizard::store(const std::string& name, bool replace) {
    // An edit finished without a change keeps the stored record as it was.
    const bool unchanged = m_edited && entries() == m_editedEntries;
    // For an unchanged edit the record is stored as it was read; otherwise the record the steps
    // built is stored. Both pass through StorableRecord.
    const IngredientRecord record = StorableRecord(unchanged ? *m_edited : m_record);
    // The weights page as the cook left it; an edit that left it alone lets the kept
    // weights follow the record.
    // The pages after the steps as the cook left them. An edit stored under its own
    // name passes only what was changed, so the rest kept for the record follows it;
    // a new ingredient (or an edit stored under a new name) is all the pages say.
    const QString weightsText = m_txtWeights->toPlainText();
    const std::vector<HouseholdWeight> weights = ReadWeightLines(Bytes(weightsText)).weights;
    const MoreFigures figures = ReadMoreFigures(figureTexts()).figures;
    // A record loaded for editing that is saved over an existing name is an edit. Anything else is
    // stored as new food.
    const bool edit = m_edited.has_value() && replace;
    data::DataStores::CooksFigures given;
    given.newFood = !edit;
    // For an edit, each part is given only if it differs from what editIngredient showed. For
    // example, an edit that changes only the sugars box passes figures but neither weights nor
    // addedSugar.
    if (!edit || weightsText != m_editedWeights) given.weights = weights;
    if (!edit || figureTexts() != m_editedFigures) given.figures = figures;
    if (!edit || m_chkAddedSugar->isChecked() != m_editedAddedSugar) given.addedSugar = m_chkAddedSugar->isChecked();
    const StoreResult result =
        platform::WriteAskingOnChange(this, m_stores.changedFileChoices(data::DataFile::Ingredients), [&] {
            return replace ? m_stores.ReplaceIngredient(name, record, given) : m_stores.AppendIngredient(record, given);
        });
    if (!result) {
        // Nothing was stored or removed: the entries stay for another try.
        platform::ShowStoreFailure(this,
                                   QStringLiteral("The ingredient was NOT saved. Your entries are still here, so "
                                                  "you can press Finish to try again."),
                                   result);
        // After a failed write the last step shows, with Finish focused for another try.
        m_step = kLastWizardStep;
        m_cmdNext->setEnabled(false);
        m_cmdFinish->setFocus();
        return false;
    }
    // Only a successful write clears m_unsaved.
    m_unsaved = false;
    return true;
}

// --- Edit mode -----------------------------------------------------------------------

void IngredientWizard::editIngredient(const IngredientRecord& record) {
    // m_editPending keeps markUnsaved off until completeEdit. m_edited keeps the record for
    // store's check of an unchanged edit.
    m_editPending = true;
    m_edited = record;
    m_txtName->setText(Text(record.TrimmedName()));
    {
        // The weights kept for the record, as the page shows them.
        const auto kept = m_stores.sideEntry(record);
        m_editedWeights = Text(WeightLinesText(kept ? kept->weights : std::vector<HouseholdWeight>()));
        // The text is set with signals blocked and then read back, so m_editedWeights matches
        // exactly what the box returns.
        const QSignalBlocker blocker(m_txtWeights);
        m_txtWeights->setPlainText(m_editedWeights);
        m_editedWeights = m_txtWeights->toPlainText();
        // And the further figures.
        m_filling = true;
        for (std::size_t i = 0; i < MoreFigureFields().size(); ++i) {
            // The default iterator is never read, because known is false whenever kept is empty.
            const auto figure = kept ? kept->figures.find(MoreFigureFields()[i].key) : MoreFigures::const_iterator();
            const bool known = kept && figure != kept->figures.end();
            // Figures pass to NumberText as float, and an absent figure leaves its box empty.
            m_figureBoxes[i]->setText(known ? Text(NumberText(static_cast<float>(figure->second))) : QString());
        }
        m_chkAddedSugar->setChecked(kept && kept->addedSugar);
        m_filling = false;
        m_editedFigures = figureTexts();
        m_editedAddedSugar = m_chkAddedSugar->isChecked();
    }

    // The option is checked with its signals blocked, and its handler is then run directly, as a
    // click would run it.
    const auto chooseFirst = [this](int index) {
        {
            const QSignalBlocker blocker(m_optUnits[static_cast<std::size_t>(index)]);
            m_optUnits[static_cast<std::size_t>(index)]->setChecked(true);
        }
        firstMeasureClicked(index);
    };
    // Any nonzero IsUnique chooses the unique option. Setting txtUnique then runs
    // uniqueNameChanged, which takes Measure1 from the box.
    if (record.IsUnique != 0) {
        chooseFirst(kUniqueOption);
        m_txtUnique->setText(Text(record.Measure1));
    } else if (const int index = OptionOfUnit(Trimmed(record.Measure1)); index >= 0) {
        chooseFirst(index);
    } else {
        // A unit that matches no option leaves every first-measure option unchecked.
        chooseNoOption(m_optUnits);
    }
    m_first->ShowQuantity(record.Quantity1);

    int second = OptionOfUnit(Trimmed(record.Measure2));
    // Any second unit that OptionOfUnit cannot match shows as NONE.
    if (second < 0) second = kNoneOption;
    {
        const QSignalBlocker blocker(m_opt2ndM[static_cast<std::size_t>(second)]);
        m_opt2ndM[static_cast<std::size_t>(second)]->setChecked(true);
    }
    secondMeasureClicked(second);
    m_second->ShowQuantity(record.Quantity2);

    // The stored figures themselves: calories, and fat in grams, as stored.
    box("txtCal")->setText(Text(NumberText(record.Calories)));
    box("txtFat")->setText(Text(NumberText(record.FatGrams)));
    m_optFatCals[1]->setChecked(true);
    box("txtFat")->setFocus();
    box("txtSatFat")->setText(Text(NumberText(record.SatFatGrams)));
    box("txtChol")->setText(Text(NumberText(record.CholesterolMg)));
    box("txtSodium")->setText(Text(NumberText(record.SodiumMg)));
    box("txtTotalCarbs")->setText(Text(NumberText(record.CarbGrams)));
    box("txtFiber")->setText(Text(NumberText(record.FiberGrams)));
    // The protein box last: its change completes the edit mode, even when its text
    // stays the same and Qt raises no change.
    const QString protein = Text(NumberText(record.ProteinGrams));
    if (m_txtProtein->text() == protein) {
        numberChanged(m_txtProtein);
    } else {
        m_txtProtein->setText(protein);
    }
}

void IngredientWizard::completeEdit() {
    // The entries as filled become the baseline that store compares against.
    m_editedEntries = entries();
    // Every step is marked done and refreshed, which fills the facts panel, so Next and Back move
    // freely. A refresh that fails clears that step's mark again.
    for (int step = 0; step <= kLastWizardStep; ++step) {
        m_done[static_cast<std::size_t>(step)] = true;
        refreshStep(step);
    }
    m_cmdFinish->setEnabled(true);
    m_step = 0;
    showStepLabel();
    showPanel(0);
    // Cleared last, so nothing the refreshes change counts as unsaved.
    m_editPending = false;
    m_unsaved = false;
}

}  // namespace quillamet::wizard
