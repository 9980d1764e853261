/*
 * Drives the recipe analyser. The cook names a recipe, sets servings with an inverted scroll bar
 * and picks ingredients from a filtered list or a search dialog. Each ingredient is added as a
 * quantity-and-measure line, and the finished recipe is saved. The recipe is held in m_draft; the
 * widgets mirror it. R_IngLst shows each line's shown text and the hidden InvisLst its stored text
 * at the same row, so every add, insert, replace and removal touches both at one index. Store
 * signals about ingredients, calories mode and label kind re-run the label. Edits end in
 * ShowSavedState. Saving loops over the draft's CheckSave, asking the cook at each step, until it
 * reports Ready.
 */
#include "analyser/AnalyserWindow.h"

#include "text/line_planner.h"

#include <algorithm>

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QSignalBlocker>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "analyser/AnalyserDialogs.h"
#include "analyser/AnalyserPictures.h"
#include "analyser/PasteDialog.h"
#include "analyser/SearchDialog.h"
#include "controls/FactsPanel.h"
#include "controls/LabelPlace.h"
#include "controls/RecipeExtrasDialog.h"
#include "controls/QuantityEntry.h"
#include "data/DataStores.h"
#include "data/NameFilterModel.h"
#include "nutrition/facts.h"
#include "nutrition/measures.h"
#include "platform/BusyPointer.h"
#include "platform/CommandBar.h"
#include "platform/Dialogs.h"
#include "platform/Help.h"
#include "platform/Keyboard.h"
#include "platform/MessageBox.h"
#include "platform/StoreMessages.h"
#include "platform/TextEdge.h"
#include "platform/Twips.h"
#include "platform/WorkProgress.h"
#include "store/recipe_format.h"
#include "store/text.h"

namespace quillamet::analyser {

// The closed ingredient box: it holds no items and shows its text as a placeholder;
// opening it opens the full ingredient list instead of a pop-up of its own.
class DropDownBox final : public QComboBox {
    Q_OBJECT

public:
    using QComboBox::QComboBox;
    // Opening the box emits dropDown instead of showing a pop-up; IngLst2_DropDown answers by
    // showing the full list in its place.
    void showPopup() override { emit dropDown(); }

signals:
    void dropDown();
};

namespace {

using platform::ControlKind;
using platform::ControlSpec;
constexpr const char* kArial = platform::kArial;
constexpr int kDarkBlue = 0x0000C0;
constexpr int kGreen = 0x008000;
constexpr int kLinkBlue = 0x0000FF;
// Single-shot delay from a search result's selection to PassTmr_Timer, which opens the list and
// takes the choice.
constexpr int kPassMilliseconds = 10;
// Blink period of the servings reminder: each tick toggles the ring, so it shows for 800 ms and
// hides for 800 ms.
constexpr int kFlashMilliseconds = 800;
// Placeholder of the closed ingredient box whenever no ingredient is chosen; ChooseIngredient
// replaces it with the chosen name.
const QString kSelectFromList = QStringLiteral("Select From This List");

// The analyser's controls in its frame, in twips, in the order they stack (later
// ones lie over earlier ones).
const ControlSpec kLayout[] = {
    {.name = "Label27", .kind = ControlKind::Label, .left = 5220, .top = 210, .width = 2430, .height = 330,
     .family = kArial, .points = 14.25, .bold = true, .text = "Analyze A Recipe", .colour = kDarkBlue},
    {.name = "LblPress", .kind = ControlKind::Label, .left = 4680, .top = 750, .width = 2895, .height = 255,
     .family = kArial, .points = 9, .bold = true, .text = "Press OK after changing servings", .colour = kGreen},
    {.name = "Label1", .kind = ControlKind::Label, .left = 120, .top = 900, .width = 3990, .height = 255,
     .family = kArial, .points = 9, .text = "Name Of Recipe"},
    {.name = "NameTxt", .kind = ControlKind::TextBox, .left = 120, .top = 1200, .width = 3990, .height = 360,
     .family = kArial, .points = 9},
    {.name = "Label2", .kind = ControlKind::Label, .left = 4185, .top = 1170, .width = 1665, .height = 225,
     .family = kArial, .points = 8.25, .text = "Number of Servings", .align = Qt::AlignHCenter | Qt::AlignTop},
    {.name = "ServingsLbl", .kind = ControlKind::Label, .left = 6270, .top = 1110, .width = 600, .height = 420,
     .family = kArial, .points = 12, .bold = true, .align = Qt::AlignCenter},
    {.name = "FlashImg", .kind = ControlKind::Picture, .left = 6855, .top = 1035, .width = 660, .height = 570},
    {.name = "OkCmd", .kind = ControlKind::Button, .left = 6930, .top = 1110, .width = 525, .height = 420,
     .family = kArial, .points = 11.25, .text = "OK"},
    {.name = "Label4", .kind = ControlKind::Label, .left = 120, .top = 1680, .width = 3870, .height = 255,
     .family = kArial, .points = 9, .text = "Possible Ingredients"},
    {.name = "SearchImg", .kind = ControlKind::Picture, .left = 120, .top = 2340, .width = 495, .height = 465},
    {.name = "SearchLbl", .kind = ControlKind::Label, .left = 660, .top = 2460, .width = 3375, .height = 315,
     .family = kArial, .points = 9, .underline = true, .text = "Or Click Here to Search for an Ingredient",
     .colour = kLinkBlue},
    {.name = "Label5", .kind = ControlKind::Label, .left = 120, .top = 2850, .width = 3375, .height = 240,
     .family = kArial, .points = 9, .text = "Measurement"},
    {.name = "MeasureLst", .kind = ControlKind::DropDownList, .left = 120, .top = 3090, .width = 3375,
     .height = 360, .family = kArial, .points = 9.75},
    {.name = "Label3", .kind = ControlKind::Label, .left = 4320, .top = 1710, .width = 3375, .height = 210,
     .family = kArial, .points = 9, .text = "Quantity"},
    {.name = "QuantityFrame", .kind = ControlKind::Frame, .left = 4320, .top = 1920, .width = 3375, .height = 945},
    {.name = "Addcmd", .kind = ControlKind::Button, .left = 4320, .top = 3090, .width = 1485, .height = 435,
     .family = kArial, .points = 9, .text = "Add Ingredient"},
    {.name = "StatusImg", .kind = ControlKind::Picture, .left = 5880, .top = 3555, .width = 255, .height = 255},
    {.name = "StatusLbl", .kind = ControlKind::Label, .left = 6240, .top = 3600, .width = 1455, .height = 255,
     .family = kArial, .points = 8.25},
    {.name = "Label6", .kind = ControlKind::Label, .left = 120, .top = 3600, .width = 5700, .height = 255,
     .family = kArial, .points = 9, .text = "Recipe Ingredients"},
    {.name = "InvisLst", .kind = ControlKind::DropDownList, .left = 120, .top = 3870, .width = 7590, .height = 360,
     .family = kArial, .points = 8.25},
    {.name = "Label7", .kind = ControlKind::Label, .left = 120, .top = 5850, .width = 7590, .height = 255,
     .family = kArial, .points = 9, .text = "Directions For Preparation"},
    {.name = "DirectionsTxt", .kind = ControlKind::TextArea, .left = 120, .top = 6120, .width = 7590,
     .height = 1365, .family = kArial, .points = 8.25},
    {.name = "PositionFrame", .kind = ControlKind::Frame, .left = 120, .top = 1680, .width = 7600, .height = 5895},
    // The open list takes the rectangle of PositionFrame, over the lower left part.
    {.name = "IngLst", .kind = ControlKind::ListBox, .left = 120, .top = 1680, .width = 7600, .height = 5895,
     .family = kArial, .points = 9},
    // Controls the window makes itself, over the others. The command bar is wider than
    // the 3510 twips first drawn for it, so that "Instructions" and "Paste" fit beside
    // the other three tools in the program's fonts; the title moved right to make room.
    {.name = "CalcBar", .kind = ControlKind::Placed, .left = 14, .top = 120, .width = 5150, .height = 735},
    {.name = "ServingsVs", .kind = ControlKind::Placed, .left = 5955, .top = 1110, .width = 330, .height = 420},
    {.name = "IngLst2", .kind = ControlKind::Placed, .left = 120, .top = 1950, .width = 3870, .height = 345},
    {.name = "QuantityEntry", .kind = ControlKind::Placed, .left = 120, .top = 165, .width = 3135, .height = 615,
     .parent = "QuantityFrame"},
    {.name = "R_IngLstBox", .kind = ControlKind::Placed, .left = 120, .top = 3870, .width = 7590, .height = 1860},
    {.name = "Picture1", .kind = ControlKind::Placed, .left = kLabelLeftTwips, .top = kLabelTopTwips,
     .width = kLabelWidthTwips, .height = kLabelHeightTwips},
    {.name = "AdditionalInfo", .kind = ControlKind::Placed, .left = kLabelLeftTwips, .top = kAdditionalTopTwips,
     .width = controls::AdditionalInfoBlock::kWidthTwips, .height = controls::AdditionalInfoBlock::kHeightTwips},
};


// A left click on a label or picture that acts as a link.
void OnClick(QObject* link, std::function<void()> action) {
    // Acts only on a left-button release; presses, other buttons and every other event give false.
    platform::HookEvents(link, [action = std::move(action)](QEvent* event) {
        if (event->type() != QEvent::MouseButtonRelease || static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton) {
            return false;
        }
        action();
        return true;
    });
}

// A key pressed in a control; the action says whether it took the key (Enter in the
// full list chooses, in the name moves on).
void OnKey(QObject* control, std::function<bool(int key)> action) {
    // Only key presses reach the action, and its answer is passed back, so a key it does not take
    // gives false.
    platform::HookEvents(control, [action = std::move(action)](QEvent* event) {
        return event->type() == QEvent::KeyPress && action(static_cast<QKeyEvent*>(event)->key());
    });
}

// Return on the main keyboard and Enter on the keypad count alike.
bool IsEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

// The control losing the focus; another window taking the keyboard for a while (a
// box, a menu) is no leaving.
void OnFocusOut(QObject* control, std::function<void()> action) {
    // Always returns false, so the control still gets its own focus-out. The action is skipped
    // when the focus left because the window was deactivated or a pop-up opened.
    platform::HookEvents(control, [action = std::move(action)](QEvent* event) {
        if (event->type() == QEvent::FocusOut) {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) action();
        }
        return false;
    });
}

// Printable keys typed into a control (the closed ingredient box starts its filter
// with them).
void OnTyping(QObject* control, std::function<void(const QString&)> action) {
    // Takes only plain printable keys. With Ctrl, Alt or Meta held, with no text (arrows, Tab) or
    // with a space, the key is passed on. Shift is allowed: Shift+A gives "A" to the action, while
    // Ctrl+A is left alone.
    platform::HookEvents(control, [action = std::move(action)](QEvent* event) {
        if (event->type() != QEvent::KeyPress) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        const bool plain = (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) == 0;
        if (!plain || text.isEmpty() || !text.at(0).isPrint() || text.at(0) == QLatin1Char(' ')) return false;
        action(text);
        return true;
    });
}

using platform::BlanksTrimmed;
using platform::Bytes;

// Directions are typed with line feeds and stored with CR LF.
std::string StoredDirections(const QString& typed) { return platform::ToCp1252Lines(typed).value_or(std::string()); }

}  // namespace

// Every control pointer in this initialiser list is looked up by its layout name in m_controls, so
// m_controls must be declared, and thus built, before them. Both timers are children of the
// window.
AnalyserWindow::AnalyserWindow(data::DataStores& stores, platform::Help& help, QWidget* parent)
    : TaskWindow(QStringLiteral("CalcFrm"), QStringLiteral("CalcFrame"), platform::kTaskFrameSizeTwips, parent),
      m_stores(stores),
      m_help(help),
      m_controls(platform::ApplyLayout(frame(), kLayout)),
      m_nameTxt(m_controls.get<QLineEdit>(QStringLiteral("NameTxt"))),
      m_servingsLbl(m_controls.get<QLabel>(QStringLiteral("ServingsLbl"))),
      m_okCmd(m_controls.get<QPushButton>(QStringLiteral("OkCmd"))),
      m_flashImg(m_controls.get<QLabel>(QStringLiteral("FlashImg"))),
      m_lblPress(m_controls.get<QLabel>(QStringLiteral("LblPress"))),
      m_ingLst(m_controls.get<QListView>(QStringLiteral("IngLst"))),
      m_measureLst(m_controls.get<QComboBox>(QStringLiteral("MeasureLst"))),
      m_quantityLabel(m_controls.get<QLabel>(QStringLiteral("Label3"))),
      m_quantityFrame(m_controls.widget(QStringLiteral("QuantityFrame"))),
      m_addCmd(m_controls.get<QPushButton>(QStringLiteral("Addcmd"))),
      m_statusImg(m_controls.get<QLabel>(QStringLiteral("StatusImg"))),
      m_statusLbl(m_controls.get<QLabel>(QStringLiteral("StatusLbl"))),
      m_invisLst(m_controls.get<QComboBox>(QStringLiteral("InvisLst"))),
      m_directionsTxt(m_controls.get<QPlainTextEdit>(QStringLiteral("DirectionsTxt"))),
      m_passTmr(new QTimer(this)),
      m_flashTmr(new QTimer(this)) {
    // Sized to the designed width first; Load later resizes the window to the task frame and
    // shifts its contents.
    resizeTwips(QSizeF(kDesignedWidthTwips, platform::kTaskFrameHeightTwips));

    buildCalcBar();

    m_servingsVs = new QScrollBar(Qt::Vertical, frame());
    m_servingsVs->setObjectName(QStringLiteral("ServingsVs"));
    // The up arrow increases the position: the range is negated and read as -value().
    m_servingsVs->setRange(-kMaxServingsPosition, -kMinServingsPosition);
    // Steps of one both ways, so an arrow or a click in the trough moves exactly one servings
    // position. With the negated range, pressing up takes the value from -3 to -4, which reads as
    // position 3 becoming 4.
    m_servingsVs->setSingleStep(1);
    m_servingsVs->setPageStep(1);
    // Each Placed control is given its kLayout entry's name as object name before place is called.
    m_controls.place(m_servingsVs);

    m_servingsLbl->setFrameShape(QFrame::Box);
    m_servingsLbl->setAutoFillBackground(true);
    QPalette white = m_servingsLbl->palette();
    white.setColor(QPalette::Window, Qt::white);
    m_servingsLbl->setPalette(white);
    // Drawn at the label's size once the layout has sized it, so the ring fills the FlashImg
    // rectangle.
    m_flashImg->setPixmap(FlashPicture(m_flashImg->size()));

    m_ingLst2 = new DropDownBox(frame());
    m_ingLst2->setObjectName(QStringLiteral("IngLst2"));
    m_ingLst2->setFont(platform::LayoutFont(QString::fromLatin1(kArial), 9));
    m_ingLst2->setPlaceholderText(kSelectFromList);
    // The box holds no items: its text is a placeholder, shown as plain text.
    QPalette boxPalette = m_ingLst2->palette();
    // Placeholder text is normally drawn greyed; giving it the Text colour makes the chosen name,
    // shown as the placeholder, look like ordinary box text.
    boxPalette.setColor(QPalette::PlaceholderText, boxPalette.color(QPalette::Text));
    m_ingLst2->setPalette(boxPalette);
    m_controls.place(m_ingLst2);

    auto* searchImg = m_controls.get<QLabel>(QStringLiteral("SearchImg"));
    searchImg->setPixmap(SearchPicture(31));
    auto* searchLbl = m_controls.get<QLabel>(QStringLiteral("SearchLbl"));
    // The picture and the label both show a hand pointer and open the search, acting as one link.
    for (QLabel* link : {searchImg, searchLbl}) {
        link->setCursor(Qt::PointingHandCursor);
        OnClick(link, [this] { openSearch(); });
    }

    // A child of the quantity frame, so its QuantityEntry rectangle is measured from that frame,
    // and disabling the frame disables the entry too.
    m_quantity = new controls::QuantityEntry(controls::QuantityEntry::Instance::Analyser, m_quantityFrame);
    m_quantity->setObjectName(QStringLiteral("QuantityEntry"));
    m_controls.place(m_quantity);

    // R_IngLst: an edit line over the list of shown lines.
    auto* box = new QWidget(frame());
    // The box, with the edit line over the list, stands for R_IngLst. m_lineText shows the chosen
    // ingredient or the picked line and takes neither typing nor focus.
    box->setObjectName(QStringLiteral("R_IngLstBox"));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_lineText = new QLineEdit(box);
    m_lineText->setObjectName(QStringLiteral("R_IngLstText"));
    m_lineText->setReadOnly(true);
    m_lineText->setFocusPolicy(Qt::NoFocus);
    m_rIngLst = new QListWidget(box);
    m_rIngLst->setObjectName(QStringLiteral("R_IngLst"));
    m_rIngLst->setUniformItemSizes(true);
    column->addWidget(m_lineText);
    column->addWidget(m_rIngLst);
    box->setFont(platform::LayoutFont(QString::fromLatin1(kArial), 8.25));
    m_controls.place(box);
    // InvisLst stays hidden but holds each line's stored text at the same row as R_IngLst's shown
    // text. Every change to one list is made to the other at the same index.
    m_invisLst->hide();

    m_panel = new controls::FactsPanel(controls::FactsPanel::Variant::Analyser, frame());
    m_controls.place(m_panel);
    // The facts panel's extra block is moved onto the frame, so its AdditionalInfo rectangle is
    // measured in frame twips like the rest.
    if (auto* block = m_panel->additionalBlock()) {
        block->setParent(frame());
        m_controls.place(block);
    }
    m_label = new controls::LabelPlace(m_panel);
    m_label->setKind(m_stores.labelKind());
    m_label->offerExtras(true);

    // The frame only marks the rectangle the open list takes. IngLst stays hidden until opened,
    // and is raised so that, when shown, it covers the controls under it.
    m_controls.widget(QStringLiteral("PositionFrame"))->hide();
    // The filter model sits between the stored names and the list. Each view row is mapped through
    // it (sourceRow, viewRow) to reach a stored name.
    m_ingFilter = new data::NameFilterModel(m_stores.ingredientNames(), this);
    m_ingLst->setModel(m_ingFilter);
    m_ingLst->hide();
    m_ingLst->raise();

    // Typing in the closed box narrows the list to the names holding every word;
    // the words stay in sight in a box over the closed one, the list below it.
    m_ingFilterTxt = new QLineEdit(frame());
    // Same font and rectangle as the closed box, so the typed words appear in its place.
    m_ingFilterTxt->setObjectName(QStringLiteral("IngFilterTxt"));
    m_ingFilterTxt->setFont(m_ingLst2->font());
    m_ingFilterTxt->setGeometry(m_ingLst2->geometry());
    m_ingFilterTxt->hide();

    m_passTmr->setObjectName(QStringLiteral("PassTmr"));
    // Single shot: one search result gives one pass.
    m_passTmr->setSingleShot(true);
    m_passTmr->setInterval(kPassMilliseconds);
    m_flashTmr->setObjectName(QStringLiteral("FlashTmr"));
    // Repeats until stopReminder stops it.
    m_flashTmr->setInterval(kFlashMilliseconds);

    // ResetAnalyser runs after the wiring, so clearing the name and directions boxes goes through
    // their change handlers with empty texts.
    wireControls();
    ResetAnalyser();
}

void AnalyserWindow::buildCalcBar() {
    // The bar emits toolClick with a tool's name. The five names given here are the ones
    // CalcBar_ToolClick compares, without regard to case.
    m_calcBar = new platform::CommandBar(QStringLiteral("CalcBar"), QStringLiteral("CalcBand"), frame());
    const platform::Tool tools[] = {
        {QStringLiteral("Start"), QStringLiteral("Start Over"), QStringLiteral("Start Over"),
         CalcBarPicture(QStringLiteral("Start"))},
        {QStringLiteral("Save"), QStringLiteral("Save"), QStringLiteral("Finish and Save"),
         CalcBarPicture(QStringLiteral("Save"))},
        {QStringLiteral("Heading"), QStringLiteral("Heading"), QStringLiteral("Add a New Sub Heading"),
         CalcBarPicture(QStringLiteral("Heading"))},
        {QStringLiteral("Help"), QStringLiteral("Instructions"), QStringLiteral("Instructions"),
         CalcBarPicture(QStringLiteral("Help"))},
        {QStringLiteral("Paste"), QStringLiteral("Paste"), QStringLiteral("Paste a Recipe…"),
         CalcBarPicture(QStringLiteral("Paste"))},
    };
    for (const platform::Tool& tool : tools) m_calcBar->addTool(m_calcBar->mainBand(), tool);
    // Four tools in a small bar: captions under their pictures.
    m_calcBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_calcBar->setFont(platform::LayoutFont(QString::fromLatin1(kArial), 8.25));
    m_controls.place(m_calcBar);
    connect(m_calcBar, &platform::CommandBar::toolClick, this, &AnalyserWindow::CalcBar_ToolClick);
}

void AnalyserWindow::wireControls() {
    connect(m_nameTxt, &QLineEdit::textChanged, this, [this] { NameTxt_Change(); });
    OnKey(m_nameTxt, [this](int key) {
        if (!IsEnter(key)) return false;
        // Enter in the name box moves to the servings spinner and is taken.
        m_servingsVs->setFocus();
        return true;
    });
    connect(m_servingsVs, &QScrollBar::valueChanged, this, [this] { ServingsVs_Change(); });
    connect(m_okCmd, &QPushButton::clicked, this, [this] { OkCmd_Click(); });
    connect(m_flashTmr, &QTimer::timeout, this, [this] { FlashTmr_Timer(); });
    connect(m_passTmr, &QTimer::timeout, this, [this] { PassTmr_Timer(); });
    connect(m_ingLst2, &DropDownBox::dropDown, this, [this] { IngLst2_DropDown(); });
    // A mouse click on a row chooses that ingredient at once.
    connect(m_ingLst, &QListView::clicked, this, [this] { ChooseIngredient(); });
    OnKey(m_ingLst, [this](int key) {
        if (IsEnter(key)) {
            ChooseIngredient();
            return true;
        }
        if (key == Qt::Key_Escape) {  // closes the open list without a choice
            closeIngredientList();
            return true;
        }
        return false;
    });
    OnTyping(m_ingLst2, [this](const QString& text) { startTyping(text); });
    // textEdited fires only for the cook's edits, not for setText or clear. startTyping and
    // closeIngredientList can therefore set the box without filtering twice.
    connect(m_ingFilterTxt, &QLineEdit::textEdited, this, [this](const QString& text) { filterIngredients(text); });
    OnKey(m_ingFilterTxt, [this](int key) {
        if (IsEnter(key)) {
            // Enter chooses the selected row, which filtering keeps at the first name shown.
            chooseFirstShown();
            return true;
        }
        if (key == Qt::Key_Down) {
            m_ingLst->setFocus();
            return true;
        }
        // Escape puts back the choice held before typing and returns to the closed box.
        if (key == Qt::Key_Escape) {
            cancelTyping();
            m_ingLst2->setFocus();
            return true;
        }
        return false;
    });
    // Leaving the words for another control of this window than the list they narrow
    // cancels them too; another window taking the focus leaves them as they are.
    OnFocusOut(m_ingFilterTxt, [this] {
        QWidget* now = QApplication::focusWidget();
        // Moving to the list itself keeps the words, so Down can carry the cook into the narrowed
        // list.
        if (m_ingFilterTxt->isVisible() && now != nullptr && now != m_ingLst && isAncestorOf(now)) cancelTyping();
    });
    connect(m_addCmd, &QPushButton::clicked, this, [this] { AddRecipeLine(); });
    // Enter in a quantity display adds the line, as Add does, and the ingredient box
    // takes the next one; a quantity the display refuses adds nothing (the display
    // says why).
    for (QLineEdit* display : {m_quantity->wholeDisplay(), m_quantity->fractionDisplay()}) {
        OnKey(display, [this](int key) {
            if (!IsEnter(key)) return false;
            // A quantity the entry refuses still takes the key, so Enter goes no further.
            if (!m_quantity->refusal().isEmpty()) return true;
            // AddRecipeLine gives no result; the line count before and after tells whether a line
            // was added, and only then does focus go to the ingredient box.
            const std::size_t before = m_draft.lines().size();
            AddRecipeLine();
            if (m_draft.lines().size() > before) m_ingLst2->setFocus();
            return true;
        });
    }
    // The servings are typed as the spinner shows them ("6", "1/2"); Enter applies them
    // as OK does.
    OnKey(m_servingsVs, [this](int key) {
        if (IsEnter(key)) {
            // Enter is taken even when OK is disabled, and then does nothing.
            if (m_okCmd->isEnabled()) m_okCmd->click();
            return true;
        }
        if (key == Qt::Key_Backspace) {
            eraseTypedServings();
            return true;
        }
        return false;
    });
    OnTyping(m_servingsVs, [this](const QString& text) { typeServings(text); });
    // A click on a recipe line opens that row's edit dialog.
    connect(m_rIngLst, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { R_IngLst_Click(m_rIngLst->row(item)); });
    connect(m_directionsTxt, &QPlainTextEdit::textChanged, this, [this] { DirectionsTxt_Change(); });
    // Any change to the quantity enables the measure list again.
    connect(m_quantity, &controls::QuantityEntry::changed, this, [this] { m_measureLst->setEnabled(true); });
    connect(&m_stores, &data::DataStores::ingredientsChanged, this,
            [this](const data::StoreChange& change) { ingredientsChanged(change); });
    // The label follows the new calories mode, but only once the recipe has ingredient lines.
    connect(&m_stores, &data::DataStores::caloriesModeChanged, this, [this] {
        if (m_draft.HasIngredientLines()) showLabel();
    });
    // growToHold receives the label's new bottom edge and grows the window to hold it.
    connect(m_label, &controls::LabelPlace::bottomChanged, this, [this](double bottom) { growToHold(bottom); });
    connect(m_label, &controls::LabelPlace::extrasRequested, this, &AnalyserWindow::EditServingSize);
    // A new label kind is shown at once; for the Classic kind, showCurrentLabel does nothing.
    connect(&m_stores, &data::DataStores::labelKindChanged, this, [this] {
        m_label->setKind(m_stores.labelKind());
        showCurrentLabel();
    });

    wireKeyboard();
}

void AnalyserWindow::wireKeyboard() {
    // The tools' keys, while the focus is in this window; the captions stay as they are.
    m_calcBar->setToolShortcut(QStringLiteral("Start"), QKeySequence(Qt::CTRL | Qt::Key_N), this);
    m_calcBar->setToolShortcut(QStringLiteral("Save"), QKeySequence::Save, this);
    m_calcBar->setToolShortcut(QStringLiteral("Heading"), QKeySequence(Qt::CTRL | Qt::Key_H), this);
    m_calcBar->setToolShortcut(QStringLiteral("Help"), QKeySequence::HelpContents, this);
    m_calcBar->setToolShortcut(QStringLiteral("Paste"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V), this);

    // StrongFocus lets the spinner and the closed box take the focus by Tab and by click, which
    // their typing hooks need.
    m_servingsVs->setFocusPolicy(Qt::StrongFocus);
    m_ingLst2->setFocusPolicy(Qt::StrongFocus);
    auto* searchLbl = m_controls.get<QLabel>(QStringLiteral("SearchLbl"));
    platform::ActOnEnterOrSpace(searchLbl, [this] { openSearch(); });
    // Each lambda keeps its own button pointer, so Enter or Space clicks the button that has the
    // focus.
    for (QPushButton* button : {m_okCmd, m_addCmd}) platform::ActOnEnterOrSpace(button, [button] { button->click(); });
    // Enter or Space opens the edit dialog for the current row; with no current row, nothing
    // happens.
    platform::ActOnEnterOrSpace(m_rIngLst, [this] {
        if (m_rIngLst->currentRow() >= 0) R_IngLst_Click(m_rIngLst->currentRow());
    });
    platform::TabLeavesBox(m_directionsTxt);

    // Reading order: the tools, the name and servings row, the ingredient with its
    // search link, the quantity, its measure and Add, the lines, the directions.
    QList<QWidget*> order;
    // Tool buttons come first, in the bar's own order.
    for (const QString& tool : m_calcBar->toolNames(m_calcBar->mainBand())) order << static_cast<QWidget*>(m_calcBar->button(tool));
    // The filter box and the open list sit in the order even while hidden, right after the closed
    // box they replace.
    order << m_nameTxt << m_servingsVs << m_okCmd << m_ingLst2 << m_ingFilterTxt << m_ingLst << searchLbl;
    // The mode options are one stop, as option groups are; the arrow keys choose.
    order << m_quantity->wholeDisplay() << m_quantity->fractionDisplay() << m_quantity->modeOption(0);
    order << m_measureLst << m_addCmd << m_rIngLst << m_directionsTxt;
    setReadingOrder(order);
}

void AnalyserWindow::Load(double commandBarHeightTwips) {
    const QSizeF screen = platform::ScreenSizeTwips();
    // The warning compares the designed width with the screen, both in twips; the window is laid
    // out as usual either way.
    if (kDesignedWidthTwips > screen.width()) {
        platform::ShowMessage(window(),
                              QStringLiteral("This program runs best at screen resolutions ") +
                                  QStringLiteral("of 800x600 or greater.") + QLatin1Char('\n') +
                                  QStringLiteral("If you don't know how to change to this, ") +
                                  QStringLiteral("open your desktop's Settings and look under ") +
                                  QStringLiteral("Displays (Resolution, Scale)."),
                              QStringLiteral("Helpful Tip"), platform::MsgIcon::Information);
    }
    // Centring example: a screen 9000 twips wide under a 12000-twip frame gives -1500, which the
    // max below clamps to 0.
    const QSizeF frameSize = platform::kTaskFrameSizeTwips;
    resizeTwips(frameSize);
    // Centred, but never above or left of the main window's area: on a small screen
    // the title and tools stay in sight and the area scrolls to the rest.
    moveTwips(QPointF(std::max(0.0, (screen.width() - frameSize.width()) / 2.0),
                      std::max(0.0, (screen.height() - frameSize.height()) / 2.0 - commandBarHeightTwips)));
    // The frame's content is shifted up 90 twips and the window made 90 twips shorter to match;
    // panelPositionTwips takes the same 90 off the label's top.
    moveFrameTwips(QPointF(0, -90));
    resizeTwips(QSizeF(frameSize.width(), frameSize.height() - 90));
    // Every load starts from an empty recipe.
    ResetAnalyser();
}

// Matches the 90-twip upward shift of the frame made in Load.
QPointF AnalyserWindow::panelPositionTwips() const { return QPointF(kLabelLeftTwips, kLabelTopTwips - 90); }

// One question text for Start Over and for Paste, so both ask alike.
QString AnalyserWindow::DiscardQuestion() {
    return QStringLiteral("The recipe in progress has not been saved.") + QStringLiteral("\n\n") +
           QStringLiteral("Discard it?");
}

// ---- the saved indicator ----

void AnalyserWindow::ShowSavedState() {
    // Reads the draft's own saved flag. Edits call this afterwards, so the mark and caption follow
    // the draft.
    const bool saved = m_draft.Saved();
    m_statusLbl->setText(QString::fromLatin1(saved ? kChangesSaved : kChangesNotSaved));
    // The mark is drawn at the picture's current width, so it stays sharp at any layout size.
    const int side = m_statusImg->width();
    m_statusImg->setPixmap(saved ? SavedPicture(side) : NotSavedPicture(side));
}

// ---- name, directions ----

void AnalyserWindow::NameTxt_Change() {
    // The recipe in progress stays; the name is cut to the most it may hold.
    if (CutLongRecipeName(window(), m_nameTxt)) return;
    // A cut above re-enters this handler through textChanged with the shortened text, which does
    // the rest, and the outer call returns. Past that point the text is one the cut left alone.
    const QString text = m_nameTxt->text();
    if (!platform::StorableText(window(), text, TextUse::RecipeFile, QStringLiteral("a recipe name"))) {
        // The name the recipe holds comes back.
        const QSignalBlocker blocker(m_nameTxt);
        m_nameTxt->setText(platform::FromCp1252(m_draft.Name()));
        return;
    }
    // The draft stores the bytes as typed, blanks included.
    m_draft.SetName(Bytes(text));
    m_panel->setText(QStringLiteral("lblName"), text);
    // OK is enabled once the name holds a non-blank character; emptying the name does not disable
    // it here.
    if (!BlanksTrimmed(text).isEmpty()) m_okCmd->setEnabled(true);
    ShowSavedState();
}

void AnalyserWindow::DirectionsTxt_Change() {
    const QString text = m_directionsTxt->toPlainText();
    // A text the store refuses is replaced by the draft's directions, with the stored line ends
    // turned back into line feeds for the box.
    if (!platform::StorableText(window(), text, TextUse::RecipeFile, QStringLiteral("the directions"))) {
        const QSignalBlocker blocker(m_directionsTxt);
        m_directionsTxt->setPlainText(platform::FromCp1252Lines(m_draft.Directions()));
        m_directionsTxt->moveCursor(QTextCursor::End);
        return;
    }
    m_draft.SetDirections(StoredDirections(text));
    ShowSavedState();
}

// ---- servings ----

int AnalyserWindow::servingsPosition() const { return -m_servingsVs->value(); }

// Moving the bar emits valueChanged, so unless signals are blocked this runs ServingsVs_Change and
// starts the reminder.
void AnalyserWindow::setServingsPosition(int position) { m_servingsVs->setValue(-position); }

void AnalyserWindow::startReminder() {
    m_flashTmr->start();
    m_flashImg->show();
    m_lblPress->show();
}

void AnalyserWindow::stopReminder() {
    // Called by OK, a save, adding, replacing or removing a line, a reset and showDraft.
    m_flashTmr->stop();
    m_flashImg->hide();
    m_lblPress->hide();
}

void AnalyserWindow::ServingsVs_Change() {
    // Moving the spinner only records the servings shown; they reach the label when OK or a save
    // calls applyServings.
    startReminder();
    m_draft.MoveServings(servingsPosition());
    m_servingsLbl->setText(QString::fromStdString(m_draft.ShownServingsText()));
    // The panel's serving line follows the shown count at once, before OK.
    m_panel->setText(QStringLiteral("lbl1M"), platform::FromCp1252(AnalyserServingLine(m_draft.ShownServingsText())));
    ShowSavedState();
}

// Each tick flips the ring between shown and hidden.
void AnalyserWindow::FlashTmr_Timer() { m_flashImg->setVisible(m_flashImg->isHidden()); }

void AnalyserWindow::showLabel() {
    const CaloriesMode calories = m_stores.caloriesMode();
    // When Totals gives no value, the panel shows zero totals.
    m_panel->ShowFacts(m_draft.Totals(m_stores.ingredients(), calories).value_or(NutrientTotals{}));
    // The additional-information block is told whether the recipe has any line at all,
    // sub-headings included.
    m_panel->UpdateAdditionalInfo(!m_draft.lines().empty(), calories);
    showCurrentLabel();
}

void AnalyserWindow::showCurrentLabel() {
    // The Classic kind is drawn by the facts panel; only other kinds get a page from the stores.
    if (m_label->kind() == LabelKind::Classic) return;
    // The page is built from the stored line texts, the servings applied (not those only shown on
    // the spinner) and the recipe's extras.
    m_label->showCurrent(m_stores.currentLabelPage(m_draft.lines().stored(), m_draft.AppliedServings(),
                                                   m_draft.AppliedServingsText(), m_draft.Extras()));
}

void AnalyserWindow::EditServingSize() {
    controls::RecipeExtrasDialog dialog(m_draft.Extras(), window());
    // Nothing changes unless the dialog is accepted.
    if (platform::ExecDialog(dialog) != QDialog::Accepted) return;
    m_draft.SetExtras(dialog.extras());
    showCurrentLabel();
    ShowSavedState();
}

void AnalyserWindow::applyServings() {
    // The label is divided by the new servings once the recipe has lines.
    if (m_draft.ApplyServings()) showLabel();
}

void AnalyserWindow::ingredientsChanged(const data::StoreChange& change) {
    // The label follows the records as stored: it is worked out again whatever changed,
    // since a line's figures can hang on a record it does not name (the first line
    // whose ingredient is missing stops the count).
    if (m_draft.HasIngredientLines()) showLabel();
    // The measures offered follow the chosen ingredient's stored record; the measure
    // chosen stays when the record still offers it.
    const std::optional<std::string> chosen = chosenIngredient();
    // The measures are refreshed only when an ingredient is chosen, measures are already offered
    // and the change concerns that ingredient.
    if (!chosen || m_measureLst->count() == 0 || !change.Touches(*chosen)) return;
    const auto record = FindIngredient(m_stores.ingredients(), *chosen, /*ignoreCase=*/true);
    if (!record) return;
    // Blocked so clearing and refilling the list emits none of its change signals.
    const QSignalBlocker blocker(m_measureLst);
    offerMeasures(*record, m_measureLst->currentText());
}

// Standard measures come first and the food's own units after them, so the own units are always
// the last m_ownUnits.size() rows. AddRecipeLine relies on this to tell the two apart.
void AnalyserWindow::offerMeasures(const IngredientRecord& record, const QString& keep) {
    m_measureLst->clear();
    const std::vector<std::string> measures = FillMeasureList(record);
    for (const std::string& measure : measures) m_measureLst->addItem(platform::FromCp1252(measure));
    // Then the food's own units from its kept weights ("medium (110 g)"): a line in
    // one is stored in grams, so the recipe file holds only the standard measures.
    const auto entry = m_stores.sideEntry(record);
    m_ownUnits = entry ? OwnUnits(record, entry->weights) : std::vector<OwnUnit>();
    for (const OwnUnit& unit : m_ownUnits) m_measureLst->addItem(platform::FromCp1252(unit.label));
    // Example: keeping "cup" found at row 2 selects row 2. An empty keep, or one not found, falls
    // back to the preselected standard measure. With no standard measures nothing is selected,
    // even when own units are offered.
    const int kept = keep.isEmpty() ? -1 : m_measureLst->findText(keep);
    const int first = measures.empty() ? -1 : static_cast<int>(PreselectedMeasure(record, measures));
    m_measureLst->setCurrentIndex(kept >= 0 ? kept : first);
}

void AnalyserWindow::OkCmd_Click() {
    // The reminder stops first, then the servings shown are applied.
    stopReminder();
    applyServings();
}

bool AnalyserWindow::askNameConflict(const std::string& storedName, SaveAnswers& answers) {
    // Set before asking, so the draft's next check does not raise this conflict again.
    answers.conflictAnswered = true;
    // The recipe the conflict is with: Replace replaces that one, whatever its case.
    NameConflictDialog dialog(m_nameTxt->text(),
                              [this](const std::string& n) { return m_stores.FindRecipeEntry(n) != nullptr; },
                              window());
    // The result of exec is not used; the dialog's own choice decides.
    platform::ExecDialog(dialog);
    switch (dialog.choice()) {
        case NameConflictDialog::Choice::Replace:
            // Nothing is removed yet: the stored recipe goes in the same write that
            // stores this one, once every check of the save has passed.
            answers.replacing = storedName;
            // Set only when the letter case alone changed. setText runs NameTxt_Change, which puts
            // the new spelling into the draft.
            if (!dialog.newName().isEmpty()) m_nameTxt->setText(dialog.newName());
            break;
        case NameConflictDialog::Choice::Change:
            // The new name goes through the name box and NameTxt_Change into the draft, and the
            // next round of the save loop checks it again.
            m_nameTxt->setText(dialog.newName());
            break;
        case NameConflictDialog::Choice::Cancel:
            // Cancel ends the save, and the answers gathered are dropped with it.
            return false;
        case NameConflictDialog::Choice::None:
            break;
    }
    return true;
}

// ---- saving ----

void AnalyserWindow::SaveRecipe() {
    // The save asks what the draft's check answers, in its order; OK's servings are
    // applied once the name is given and its conflict answered.
    stopReminder();
    // Collects the cook's answers across rounds. Each round runs CheckSave afresh with them, so a
    // renamed recipe is checked again from the start.
    SaveAnswers answers;
    for (;;) {
        const SaveCheck check = m_draft.CheckSave(m_stores.recipes(), answers);
        switch (check.step) {
            case SaveStep::NoName:
                platform::ShowMessage(window(), QStringLiteral("Your recipe must have a name."), QStringLiteral("No Name"),
                                      platform::MsgIcon::Exclamation);
                // Clearing the box also runs NameTxt_Change with the empty text.
                m_nameTxt->clear();
                m_nameTxt->setFocus();
                return;
            case SaveStep::Conflict: {
                const bool goOn = askNameConflict(check.storedName, answers);
                // Applied once the conflict is answered, even when the cook cancels the save.
                applyServings();
                if (!goOn) return;
                continue;
            }
            case SaveStep::NameTaken:  // a name stored too, and not the one replaced
                return;
            case SaveStep::NoLines:
                // Servings are applied before the message, although nothing is saved.
                applyServings();
                platform::ShowMessage(window(),
                                      QStringLiteral("Your Recipe has no ingredients. Your Recipe ") +
                                          QStringLiteral("was NOT saved!"),
                                      QStringLiteral("Strange Recipe"), platform::MsgIcon::Stop);
                return;
            case SaveStep::AskDirections:
                applyServings();
                // Yes sends the cook to the directions and ends this save; No is remembered and
                // the loop checks again.
                if (platform::ShowMessage(window(),
                                          QStringLiteral("There are no directions for this recipe.  ") +
                                              QStringLiteral("Would like to enter some."),
                                          QStringLiteral("No Directions?"), platform::MsgIcon::Question,
                                          platform::MsgButtons::YesNo) == platform::MsgAnswer::Yes) {
                    m_directionsTxt->setFocus();
                    return;
                }
                answers.noDirectionsAccepted = true;
                continue;
            case SaveStep::Ready:
                break;
        }
        // Reached only from Ready; the servings are applied before the draft is turned into the
        // form to store.
        applyServings();
        // Released before any message, so the pointer is normal while the cook reads.
        platform::BusyPointer busy;
        const RecipeToStore recipe = m_draft.ToStore();
        // The helper is given the recipe file's change choices and the write to run. With a name
        // to replace, the write replaces that stored recipe; otherwise it appends this one.
        const StoreResult saved =
            platform::WriteAskingOnChange(window(), m_stores.changedFileChoices(data::DataFile::Recipes), [&] {
                return answers.replacing ? m_stores.ReplaceRecipe(*answers.replacing, recipe.name, recipe.servings,
                                                                  recipe.lines, recipe.directions, m_draft.Extras())
                                         : m_stores.AppendRecipe(recipe.name, recipe.servings, recipe.lines,
                                                                 recipe.directions, m_draft.Extras());
            });
        busy.release();
        // On failure the draft stays unsaved and is kept as it is, so the cook can save again.
        if (!saved) {
            platform::ShowStoreFailure(window(),
                                       answers.replacing
                                           ? QStringLiteral("Your recipe was NOT saved, and the stored version was "
                                                            "kept as it was. Your recipe is still here, so you can "
                                                            "try again.")
                                           : QStringLiteral("Your recipe was NOT saved. It is still here, so you "
                                                            "can try again."),
                                       saved);
            return;
        }
        // The storedRecipeReplaced signal is sent only when a stored recipe was replaced.
        if (answers.replacing) emit storedRecipeReplaced();
        // Each notice from the write is shown before the draft is marked saved.
        for (const std::string& notice : saved.notices) {
            platform::ShowMessage(window(), platform::FromCp1252(notice), QStringLiteral("Recipe Saved"),
                                  platform::MsgIcon::Exclamation);
        }
        m_draft.MarkSaved();
        ShowSavedState();
        return;
    }
}

void AnalyserWindow::CalcBar_ToolClick(const QString& toolName) {
    // Tool names are compared without regard to case; a name matching none does nothing.
    if (toolName.compare(QLatin1String("Start"), Qt::CaseInsensitive) == 0) {
        startOver();
    } else if (toolName.compare(QLatin1String("Save"), Qt::CaseInsensitive) == 0) {
        SaveRecipe();
    } else if (toolName.compare(QLatin1String("Heading"), Qt::CaseInsensitive) == 0) {
        SubHeadingDialog dialog(m_help, window());
        platform::ExecDialog(dialog);
        // A heading is added only after Done; Cancel leaves the lines as they are.
        if (dialog.done()) AddSubHeading(dialog.heading());
    } else if (toolName.compare(QLatin1String("Help"), Qt::CaseInsensitive) == 0) {
        m_help.ShowHelpTopic(kHelpContext);
    } else if (toolName.compare(QLatin1String("Paste"), Qt::CaseInsensitive) == 0) {
        openPaste();
    }
}

void AnalyserWindow::startOver() {
    // The question is asked only when there is unsaved work; any answer but Yes keeps the recipe.
    if (hasUnsavedWork() &&
        platform::ShowMessage(window(), DiscardQuestion(), QStringLiteral("Recipe Not Saved"),
                              platform::MsgIcon::Question, platform::MsgButtons::YesNo,
                              platform::MsgAnswer::No) != platform::MsgAnswer::Yes) {
        return;
    }
    ResetAnalyser();
    // Closed after the reset, so the closed box shows again before the name box takes the focus.
    closeIngredientList();
    m_nameTxt->setFocus();
}

void AnalyserWindow::clearIngredientChoice() {
    // Both the selection and the current row are cleared, so chosenIngredient finds nothing
    // chosen.
    m_ingLst->selectionModel()->clearSelection();
    m_ingLst->setCurrentIndex(QModelIndex());
    m_lineText->clear();
    m_ingLst2->setPlaceholderText(kSelectFromList);
    // Index -1 is set before clearing, so no measure stays current while the items go.
    m_measureLst->setCurrentIndex(-1);
    m_measureLst->clear();
    m_ownUnits.clear();
}

void AnalyserWindow::ResetAnalyser() {
    // The draft starts over first, and the widgets are then emptied to match it. Clearing the name
    // and directions runs their change handlers against the fresh draft.
    m_draft.StartOver();
    m_panel->ClearFacts();
    m_label->clear();
    m_quantity->Reset();  // quietly: both spinners at their zero end, Fractions
    m_directionsTxt->clear();
    m_nameTxt->clear();
    clearIngredientChoice();
    m_invisLst->clear();
    m_rIngLst->clear();
    {
        // Blocked so the reset neither starts the reminder nor moves the draft's servings.
        const QSignalBlocker blocker(m_servingsVs);
        setServingsPosition(kOneServingPosition);
    }
    m_servingsLbl->setText(QStringLiteral("1"));
    // Every one of these controls is enabled again, whatever state the last recipe left it in.
    for (QWidget* control : std::initializer_list<QWidget*>{m_nameTxt, m_ingLst, m_rIngLst, m_measureLst,
                                                            m_quantityFrame, m_okCmd, m_addCmd}) {
        control->setEnabled(true);
    }
    m_quantityLabel->show();
    stopReminder();
    ShowSavedState();
    // place puts the list back in its kLayout rectangle, undoing the shorter one startTyping gave
    // it.
    m_controls.place(m_ingLst);
}

// ---- choosing and adding ----

void AnalyserWindow::closeIngredientList() {
    m_ingLst->hide();
    m_ingFilterTxt->hide();
    m_ingFilterTxt->clear();
    // Empty words show every name again, so view rows match the full list.
    m_ingFilter->setWords(QString());
    m_controls.place(m_ingLst);
    m_ingLst2->show();
    m_quantityLabel->show();
}

namespace {
// The spinner position whose text is `typed` ("6", "1/2"), and whether some position's
// text begins with it ("1/" on the way to "1/2").
std::optional<int> ServingsPositionTyped(const QString& typed, bool& begun) {
    // Positions are tried in order, and an exact match returns at once. begun reports whether some
    // position's text starts with typed; an empty typed begins every position.
    const std::string text = typed.toStdString();
    begun = false;
    for (int position = kMinServingsPosition; position <= kMaxServingsPosition; ++position) {
        const std::string shown = ServingsPositions(position).text;
        if (shown == text) return position;
        begun = begun || shown.compare(0, text.size(), text) == 0;
    }
    return std::nullopt;
}
}  // namespace

void AnalyserWindow::typeServings(const QString& text) {
    constexpr qint64 kPauseMs = 1500;
    // A pause of more than 1.5 seconds, or no earlier key, starts a fresh number.
    if (!m_servingsClock.isValid() || m_servingsClock.elapsed() > kPauseMs) m_servingsTyped.clear();
    m_servingsClock.restart();
    // The keys go on the number begun; one that spells nothing with it begins another.
    for (const QString& candidate : {m_servingsTyped + text, text}) {
        // The continuation is tried first, then the key alone. Example: "1", "/", "2" within the
        // pause give "1", "1/" and "1/2". "1/" matches no position but begins one, so it is kept
        // without a move. A key that spells nothing either way changes nothing and keeps what was
        // typed.
        bool begun = false;
        const std::optional<int> position = ServingsPositionTyped(candidate, begun);
        if (!position && !begun) continue;
        m_servingsTyped = candidate;
        // setServingsPosition emits valueChanged, so a typed number runs ServingsVs_Change as an
        // arrow click does.
        if (position) setServingsPosition(*position);
        return;
    }
}

void AnalyserWindow::eraseTypedServings() {
    // Backspace drops the last character and restarts the pause; the spinner moves only if what is
    // left is a whole position text.
    if (m_servingsTyped.isEmpty()) return;
    m_servingsTyped.chop(1);
    m_servingsClock.restart();
    bool begun = false;
    if (const auto position = ServingsPositionTyped(m_servingsTyped, begun)) setServingsPosition(*position);
}

void AnalyserWindow::startTyping(const QString& text) {
    // The choice the words may move, put back if they are given up.
    const std::optional<std::string> chosen = chosenIngredient();
    // Kept as a stored-name row, not a view row, since filtering renumbers the view; -1 means
    // nothing was chosen.
    m_choiceBeforeTyping = chosen ? m_stores.ingredientNames()->rowOf(*chosen) : -1;
    m_ingFilterTxt->setText(text);
    m_ingFilterTxt->show();
    m_ingFilterTxt->raise();
    m_ingFilterTxt->setFocus(Qt::OtherFocusReason);
    // The open list below the words, down to the bottom of its usual place.
    const QRect usual = m_ingLst->geometry();
    const int top = m_ingFilterTxt->geometry().bottom() + 1;
    // Example: a usual rectangle from y 100 to 499 and a filter box ending at 139 give the list
    // the rows 140 to 499, a height of 360.
    m_ingLst->setGeometry(usual.left(), top, usual.width(), usual.bottom() + 1 - top);
    m_ingLst2->hide();
    m_ingLst->show();
    m_ingLst->raise();
    m_quantityLabel->hide();
    // Filtered here, because textEdited does not fire for the setText above.
    filterIngredients(text);
}

void AnalyserWindow::cancelTyping() {
    // Closing first removes the words, so viewRow below maps into the full list.
    closeIngredientList();
    if (m_choiceBeforeTyping >= 0) {
        // Restores the choice held before typing, selected and made current again.
        const QModelIndex index = m_ingFilter->index(m_ingFilter->viewRow(m_choiceBeforeTyping), 0);
        m_ingLst->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect);
        m_ingLst->setCurrentIndex(index);
    } else {
        m_ingLst->selectionModel()->clearSelection();
    }
}

void AnalyserWindow::filterIngredients(const QString& text) {
    m_ingFilter->setWords(text);
    // The first name shown is the one Enter chooses.
    if (m_ingFilter->rowCount() > 0) {
        // The first name shown is selected and made current, so Enter takes it and Down starts
        // from it.
        const QModelIndex first = m_ingFilter->index(0, 0);
        m_ingLst->selectionModel()->select(first, QItemSelectionModel::ClearAndSelect);
        m_ingLst->setCurrentIndex(first);
    } else {
        m_ingLst->selectionModel()->clearSelection();
    }
}

void AnalyserWindow::chooseFirstShown() {
    // With no name shown, Enter does nothing.
    if (m_ingFilter->rowCount() == 0) return;
    if (m_ingLst->selectionModel()->selectedRows().isEmpty()) {
        m_ingLst->selectionModel()->select(m_ingFilter->index(0, 0), QItemSelectionModel::ClearAndSelect);
    }
    ChooseIngredient();
}

void AnalyserWindow::IngLst2_DropDown() {
    // The list opens with the focus, so the arrow keys and Enter work on it at once.
    m_ingLst2->hide();
    m_ingLst->show();
    m_ingLst->raise();
    m_ingLst->setFocus();
    m_quantityLabel->hide();
}

std::optional<std::string> AnalyserWindow::chosenIngredient() const {
    const QModelIndexList rows = m_ingLst->selectionModel()->selectedRows();
    if (rows.isEmpty()) return std::nullopt;
    // The selected view row is mapped through the filter to the stored name list; a negative
    // source row counts as nothing chosen.
    const int row = m_ingFilter->sourceRow(rows.first().row());
    if (row < 0) return std::nullopt;
    return m_stores.ingredientNames()->nameAt(row);
}

void AnalyserWindow::ChooseIngredient() {
    // The quantity frame, and the entry inside it, are enabled whenever an ingredient is taken.
    m_quantityFrame->setEnabled(true);
    m_panel->setText(QStringLiteral("lbl1M"),
                     platform::FromCp1252(AnalyserServingLine(m_draft.ShownServingsText())));
    const std::optional<std::string> chosen = chosenIngredient();
    const std::string name = chosen.value_or(std::string());
    // Measures are cleared first, so a name with no stored record leaves the list empty.
    m_measureLst->clear();
    m_ownUnits.clear();
    if (const auto record = FindIngredient(m_stores.ingredients(), name, /*ignoreCase=*/true)) {
        offerMeasures(*record, QString());
    }
    // The edit line shows the name even when it is empty; AddRecipeLine refuses an empty edit
    // line.
    m_lineText->setText(platform::FromCp1252(name));
    m_addCmd->setEnabled(true);
    if (chosen) {
        m_ingLst2->setPlaceholderText(platform::FromCp1252(name));
        // Read before the list closes, since hiding a widget that has the focus moves the focus
        // elsewhere.
        const bool fromList = m_ingLst->hasFocus() || m_ingFilterTxt->hasFocus();
        closeIngredientList();
        // Chosen from the keyboard: the quantity comes next.
        if (fromList) m_quantity->wholeDisplay()->setFocus(Qt::TabFocusReason);
    }
    m_quantityLabel->show();
}

void AnalyserWindow::PassTmr_Timer() {
    // Opening the list gives it the focus, so ChooseIngredient treats the choice as made from the
    // keyboard and moves on to the quantity.
    m_passTmr->stop();
    IngLst2_DropDown();
    ChooseIngredient();
}

void AnalyserWindow::chooseSearchResult(const std::string& name) {
    // The search's name is trimmed before the lookup; a name not in the stored list does nothing.
    const int row = m_stores.ingredientNames()->rowOf(Trimmed(name));
    if (row < 0) return;
    // The search looks through every name: the list shows them all again.
    closeIngredientList();
    // The stored row is mapped to its row in the now unfiltered view and selected; the pass timer
    // then finishes the choice.
    const QModelIndex index = m_ingFilter->index(m_ingFilter->viewRow(row), 0);
    m_ingLst->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect);
    m_ingLst->setCurrentIndex(index);
    m_passTmr->start();
}

void AnalyserWindow::openPaste() {
    // The callback answers whether the recipe in progress may be given up: true at once when
    // nothing is unsaved, otherwise only on the cook's Yes.
    PasteDialog dialog(m_stores, m_help, m_bundledFoods,
                       [this] {
                           // As Start Over asks: unsaved work is not replaced without the cook's word.
                           return !hasUnsavedWork() ||
                                  platform::ShowMessage(window(), DiscardQuestion(), QStringLiteral("Recipe Not Saved"),
                                                        platform::MsgIcon::Question, platform::MsgButtons::YesNo,
                                                        platform::MsgAnswer::No) ==
                                      platform::MsgAnswer::Yes;
                       },
                       window());
    // Only an accepted dialog's result is taken.
    if (platform::ExecDialog(dialog) == QDialog::Accepted) useTextRecipe(dialog.result());
}

void AnalyserWindow::useTextRecipe(const TakenRecipe& recipe) {
    // Taken into a draft of its own first: a long recipe shows its progress past half
    // a second, and Cancel leaves the analyser as it was.
    RecipeDraft taken;
    // The progress counts one step per pasted line and waits s_progressDelayMs before it shows.
    platform::WorkProgress progress(window(), QStringLiteral("UseProgress"), QStringLiteral("Use"),
                                    QStringLiteral("Taking the lines\u2026"), static_cast<int>(recipe.lines.size()),
                                    s_progressDelayMs);
    std::size_t leftOut = 0;
    // Each count of lines done goes to the progress, and progress.step's answer is passed back to
    // TakeTextRecipe.
    const bool whole = taken.TakeTextRecipe(
        recipe, m_stores.ingredients(),
        [&progress](std::size_t done, std::size_t) { return progress.step(static_cast<int>(done)); }, leftOut);
    // A recipe not taken whole leaves the analyser untouched.
    if (!whole) return;
    // Taken: from here the recipe is the analyser's, shown a part at a time.
    progress.noLongerCancellable();
    progress.setLabelText(QStringLiteral("Showing the recipe\u2026"));
    // Reset first; the taken draft then replaces the fresh one, and showDraft fills the widgets
    // from it with their handlers kept quiet.
    ResetAnalyser();
    closeIngredientList();
    m_draft = std::move(taken);
    showDraft(&progress);

    // The serving line shows once the spinner moved or a line was added, as when a cook
    // does the same by hand.
    progress.step(static_cast<int>(m_draft.lines().size()));  // the window drawn before the label is worked out
    // Example: a servings position other than one serving, or any ingredient line, gives the
    // serving line; one serving and no ingredient lines leave the panel as the reset left it.
    if ((recipe.servingsPosition && *recipe.servingsPosition != kOneServingPosition) || m_draft.HasIngredientLines()) {
        m_panel->setText(QStringLiteral("lbl1M"),
                         platform::FromCp1252(AnalyserServingLine(m_draft.ShownServingsText())));
    }
    // The label is worked out only for a recipe with ingredient lines.
    if (m_draft.HasIngredientLines()) showLabel();
}

void AnalyserWindow::showName() {
    const QString name = platform::FromCp1252(m_draft.Name());
    {
        // Blocked so showing the name does not run NameTxt_Change and rewrite the draft.
        const QSignalBlocker blocker(m_nameTxt);
        m_nameTxt->setText(name);
    }
    m_panel->setText(QStringLiteral("lblName"), name);
    if (!BlanksTrimmed(name).isEmpty()) m_okCmd->setEnabled(true);
}

void AnalyserWindow::showServings() {
    {
        // Blocked so showing the draft's servings neither starts the reminder nor moves the draft.
        const QSignalBlocker blocker(m_servingsVs);
        setServingsPosition(m_draft.ServingsPosition());
    }
    m_servingsLbl->setText(platform::FromCp1252(m_draft.ShownServingsText()));
}

void AnalyserWindow::showLines(platform::WorkProgress* progress) {
    const RecipeLines& lines = m_draft.lines();
    // InvisLst's signals stay blocked while it is rebuilt.
    const QSignalBlocker blocker(m_invisLst);
    m_rIngLst->clear();
    m_invisLst->clear();
    // Lines go in parts of 1024 with one progress step after each. Example: 2500 lines make parts
    // ending at 1024, 2048 and 2500, the counts reported.
    constexpr std::size_t kPart = 1024;
    if (progress) progress->setMaximum(static_cast<int>(lines.size()));
    for (std::size_t from = 0; from < lines.size(); from += kPart) {
        const std::size_t to = std::min(lines.size(), from + kPart);
        QStringList shown;
        QStringList stored;
        shown.reserve(static_cast<qsizetype>(to - from));
        stored.reserve(static_cast<qsizetype>(to - from));
        for (std::size_t i = from; i < to; ++i) {
            shown << platform::FromCp1252(lines.shown()[i]);
            stored << platform::FromCp1252(lines.stored()[i]);
        }
        m_rIngLst->addItems(shown);
        m_invisLst->addItems(stored);
        if (progress) progress->step(static_cast<int>(to));
    }
}

void AnalyserWindow::showDraft(platform::WorkProgress* progress) {
    // Name, servings and directions are shown with their handlers kept quiet, so showing the draft
    // does not change it; the reminder is stopped last.
    showName();
    showServings();
    showLines(progress);
    {
        const QSignalBlocker blocker(m_directionsTxt);
        m_directionsTxt->setPlainText(platform::FromCp1252Lines(m_draft.Directions()));
    }
    stopReminder();
    ShowSavedState();
}

void AnalyserWindow::openSearch() {
    SearchDialog dialog(m_stores.ingredientNames()->names(), m_help, window());
    platform::ExecDialog(dialog);
    // An empty chosen name means the search closed without a choice.
    if (!dialog.chosenName().empty()) chooseSearchResult(dialog.chosenName());
}

void AnalyserWindow::AddRecipeLine() {
    const std::optional<std::string> chosen = chosenIngredient();
    // The chosen ingredient as stored now: no copy is held across the user's actions.
    const auto record = chosen ? FindIngredient(m_stores.ingredients(), *chosen, /*ignoreCase=*/true) : std::nullopt;
    // Refused when the edit line is empty or when the chosen name has no stored record, looked up
    // now without regard to case.
    if (m_lineText->text().isEmpty() || !record) {
        platform::ShowMessage(window(), QStringLiteral("You must first select an ingredient before you ") +
                                            QStringLiteral("can add it."),
                              QStringLiteral("Nothing Selected"), platform::MsgIcon::Exclamation);
        return;
    }
    const std::string quantityText = Bytes(m_quantity->QuantityText());
    // kQuantityError is the entry's text when it has no quantity to give.
    if (quantityText == kQuantityError) {
        platform::ShowMessage(window(), QStringLiteral("You must enter a quantity."),
                              QStringLiteral("* * * * Error * * * *"), platform::MsgIcon::Exclamation);
        return;
    }
    const std::string& name = *chosen;
    std::string measure = Bytes(m_measureLst->currentText());
    std::string storedQuantity = quantityText;
    bool fractions = m_quantity->mode() == QuantityMode::Fractions;
    // One of the food's own units: the quantity of it in grams, stored as the
    // ingredient stores a weight.
    const int ownIndex = m_measureLst->currentIndex() - (m_measureLst->count() - static_cast<int>(m_ownUnits.size()));
    if (m_measureLst->currentIndex() >= 0 && ownIndex >= 0 && ownIndex < static_cast<int>(m_ownUnits.size())) {
        const OwnUnit& unit = m_ownUnits[static_cast<std::size_t>(ownIndex)];
        // The quantity composed in the entry, times the unit's grams, is put into the ingredient's
        // stored weight measure; no value means the amount is too large for a line.
        const auto amount = InStoredWeight(*record, m_quantity->composedQuantity() * unit.grams);
        if (!amount) {
            platform::ShowMessage(window(),
                                  QStringLiteral("%1 %2 is more than a recipe line can hold. Enter a smaller quantity.")
                                      .arg(platform::FromCp1252(quantityText), platform::FromCp1252(unit.unit)),
                                  QStringLiteral("* * * * Error * * * *"), platform::MsgIcon::Exclamation);
            return;
        }
        // The line then stores that weight's quantity text, measure and fraction setting instead
        // of the typed ones.
        storedQuantity = amount->step.text;
        measure = amount->measure;
        fractions = amount->step.fractions;
    }
    // A recipe line repeats the ingredient's name and unit: a mark character in
    // either (possible in an older ingredient file) would cut the recipe apart.
    if (const auto problem = CheckLineParts(name, measure)) {
        platform::ShowMessage(
            window(),
            QStringLiteral("The ingredient \"%1\" cannot be used in a recipe: its %2 holds the character \"%3\", "
                           "which the recipe file uses as a mark.\n\nRename the ingredient (Stored Ingredients, "
                           "Edit) without that character, then add it again.")
                .arg(platform::FromCp1252(name), platform::FromCp1252(std::string(problem->part)),
                     QString::fromUcs4(&problem->character, 1)),
            platform::Text(kCharacterNotAllowedTitle), platform::MsgIcon::Exclamation);
        return;
    }
    // The reminder stops only once every check has passed.
    stopReminder();
    // The draft applies the servings shown first: a line is divided by the servings the
    // older lines are divided by.
    const std::size_t at = m_draft.AddLine(name, storedQuantity, fractions, measure);
    // AddLine gives the index the line went to, which may be before the end after an Insert or
    // Replace from the edit dialog; both lists take the line at that index.
    const RecipeLines& lines = m_draft.lines();
    m_invisLst->insertItem(static_cast<int>(at), platform::FromCp1252(lines.stored()[at]));
    m_ingLst->selectionModel()->clearSelection();
    m_lineText->clear();
    m_rIngLst->insertItem(static_cast<int>(at), platform::FromCp1252(lines.shown()[at]));
    m_quantity->Reset();  // quietly: both spinners at their zero end, Fractions
    // The label is worked out again after every added line.
    showLabel();
    ShowSavedState();
    // The closed box shows its prompt again and the measures are emptied for the next ingredient.
    m_ingLst2->setPlaceholderText(kSelectFromList);
    m_measureLst->setCurrentIndex(-1);
    m_measureLst->clear();
    m_ownUnits.clear();
}

// ---- editing lines ----

void AnalyserWindow::R_IngLst_Click(int position) {
    // Rows outside the draft's lines are ignored.
    if (position < 0 || static_cast<std::size_t>(position) >= m_draft.lines().size()) return;
    const QString line = platform::FromCp1252(m_draft.lines().shown()[static_cast<std::size_t>(position)]);
    m_lineText->setText(line);
    LineEditDialog dialog(line, window());
    platform::ExecDialog(dialog);
    // After Insert or Cancel, the edit line goes back to the chosen ingredient's name, or empty.
    const auto restoreLine = [this] { m_lineText->setText(platform::FromCp1252(chosenIngredient().value_or(""))); };
    switch (dialog.choice()) {
        case LineEditDialog::Choice::Delete:
            RemoveRecipeLine(position);
            break;
        case LineEditDialog::Choice::Replace:
            m_lineText->clear();
            stopReminder();
            // The line is taken out now, and the next added line takes its place. The label is
            // redone when the draft says so, and both lists drop the row.
            if (m_draft.ReplaceLineLater(static_cast<std::size_t>(position))) showLabel();
            delete m_rIngLst->takeItem(position);
            m_invisLst->removeItem(position);
            ShowSavedState();
            break;
        case LineEditDialog::Choice::Insert:
            // Only the place of the next added line changes; the lists stay as they are.
            m_draft.InsertLater(static_cast<std::size_t>(position));
            ShowSavedState();
            restoreLine();
            break;
        case LineEditDialog::Choice::Cancel:
            restoreLine();
            break;
    }
    m_rIngLst->clearSelection();
}

void AnalyserWindow::RemoveRecipeLine(int position) {
    if (position < 0 || static_cast<std::size_t>(position) >= m_draft.lines().size()) return;
    m_lineText->clear();
    stopReminder();
    // RemoveLine tells whether the label needs working out again; the row leaves both lists before
    // that happens.
    const bool relabel = m_draft.RemoveLine(static_cast<std::size_t>(position));
    delete m_rIngLst->takeItem(position);
    m_invisLst->removeItem(position);
    if (relabel) showLabel();
    ShowSavedState();
}

void AnalyserWindow::AddSubHeading(const std::string& heading) {
    const RecipeLines& lines = m_draft.lines();
    // Every line from the old end onward is appended to both lists, however many AddSubHeading put
    // in.
    const std::size_t before = lines.size();
    m_draft.AddSubHeading(heading);
    for (std::size_t i = before; i < lines.size(); ++i) {
        m_rIngLst->addItem(platform::FromCp1252(lines.shown()[i]));
        m_invisLst->addItem(platform::FromCp1252(lines.stored()[i]));
    }
    ShowSavedState();
}

// ---- a stored recipe opened for editing ----

void AnalyserWindow::openStoredRecipe(const RecipeForEditing& recipe) {
    // Reset and list closed first, so the stored recipe is shown on an empty analyser.
    ResetAnalyser();
    closeIngredientList();
    m_draft.OpenStored(recipe);
    // With a stored entry of that name, its extras are taken and the draft counts as saved;
    // without one, the draft stays unsaved.
    if (const RecipeEntry* entry = m_stores.FindRecipeEntry(recipe.name)) {
        m_draft.SetExtras(m_stores.recipeExtras(*entry));
        m_draft.MarkSaved();
    }
    // showDraft sets the name with textChanged blocked, so an over-long name reaches the box
    // uncut; the check below cuts it.
    showDraft();
    // A name longer than a name may be (an older or hand-edited file) is cut and said
    // so, as typing it would be; the recipe opened counts as saved all the same.
    if (CutLongRecipeName(window(), m_nameTxt)) {
        // The cut ran NameTxt_Change, which changed the draft's name; marking it saved again keeps
        // the opened recipe counted as saved.
        m_draft.MarkSaved();
        ShowSavedState();
    }
    // Its label is the viewer's: the recipe's lines divided by its own servings.
    const PanelTexts& shown = recipe.view.panel;
    m_panel->setText(QStringLiteral("lbl1M"), platform::FromCp1252(shown.lbl1M));
    // Each field pairs a panel label name with a pointer to a member of FactsTexts, so each value
    // the viewer worked out goes to the label of that name.
    for (const auto& [labelName, member] : FactsTexts::Fields()) {
        m_panel->setText(QString::fromLatin1(labelName.data(), static_cast<qsizetype>(labelName.size())),
                         platform::FromCp1252(shown.values.*member));
    }
    // The extra block, when the panel has one, gets the viewer's additional lines.
    if (auto* block = m_panel->additionalBlock()) block->setLines(shown.additional);
    // Label kinds other than Classic get their page from the draft as opened.
    showCurrentLabel();
}

}  // namespace quillamet::analyser

#include "AnalyserWindow.moc"
