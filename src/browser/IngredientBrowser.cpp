/*
 * Runs the stored-ingredient browser: a task window whose frame is built from a twips layout
 * table. It holds a list of stored names narrowed by typed words, a facts panel and label for the
 * chosen name, and a command bar with Delete and Edit. Choosing a row by click, selection or Enter
 * in the word box calls ShowIngredient, which looks the trimmed name up in the stores. Store
 * signals redraw the label when the chosen record, the calorie mode or the label kind changes.
 * Deleting sets m_deleting around the write, then clears the selection and the label.
 */
#include "browser/IngredientBrowser.h"

#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>
#include <QListView>
#include <QPainter>

#include "controls/FactsPanel.h"
#include "controls/LabelPlace.h"
#include "printing/LabelPicture.h"
#include "data/DataStores.h"
#include "data/NameFilterModel.h"
#include "recipe/stored_recipe.h"
#include "platform/CommandBar.h"
#include "platform/MessageBox.h"
#include "platform/StoreMessages.h"
#include "platform/Pictures.h"
#include "platform/TextEdge.h"
#include "platform/Twips.h"
#include "store/text.h"

namespace quillamet::browser {

namespace {

using platform::ControlKind;
using platform::ControlSpec;

const ControlSpec kLayout[] = {
    {.name = "Picture2", .kind = ControlKind::Picture, .left = 24, .top = 120, .width = 1200, .height = 1500},
    {.name = "Label1", .kind = ControlKind::Label, .left = 1560, .top = 315, .width = 6135, .height = 420,
     .family = platform::kArial, .points = 15.75, .bold = true, .text = "Select Ingredient ", .colour = 0x0000C0,
     .align = Qt::AlignHCenter | Qt::AlignTop},
    // Words typed here narrow the list under it.
    {.name = "IngFilterTxt", .kind = ControlKind::TextBox, .left = 1440, .top = 840, .width = 6255, .height = 360,
     .family = platform::kArial, .points = 9.75},
    {.name = "IngLst", .kind = ControlKind::ListBox, .left = 1440, .top = 1260, .width = 6255, .height = 5400,
     .family = platform::kArial, .points = 9.75},
    // The label, which the window makes itself.
    {.name = "Picture1", .kind = ControlKind::Placed, .left = kLabelLeftTwips, .top = kLabelTopTwips,
     .width = kLabelWidthTwips, .height = kLabelHeightTwips},
    {.name = "AdditionalInfo", .kind = ControlKind::Placed, .left = kLabelLeftTwips, .top = kAdditionalTopTwips,
     .width = controls::AdditionalInfoBlock::kWidthTwips, .height = controls::AdditionalInfoBlock::kHeightTwips},
};

using platform::Text;


}  // namespace

// Members start in declaration order, so m_controls exists before m_ingLst is looked up in it; the
// command bar is made as a child of the Picture2 area.
IngredientBrowser::IngredientBrowser(data::DataStores& stores, platform::Help& help, QWidget* parent)
    : TaskWindow(QStringLiteral("DeleteIngFrm"), QStringLiteral("DeleteFra"), platform::kTaskFrameSizeTwips, parent),
      m_stores(stores),
      m_help(help),
      m_controls(platform::ApplyLayout(frame(), kLayout)),
      m_ingLst(m_controls.get<QListView>(QStringLiteral("IngLst"))),
      m_panel(new controls::FactsPanel(controls::FactsPanel::Variant::Browser, frame())),
      m_bar(new platform::CommandBar(QStringLiteral("ActiveBar1"), QStringLiteral("Main"),
                                     m_controls.widget(QStringLiteral("Picture2")))) {
    // The list views the filter model, not the names themselves; its rows are filtered positions,
    // which chosenName maps back with sourceRow.
    m_filter = new data::NameFilterModel(m_stores.ingredientNames(), this);
    m_ingLst->setModel(m_filter);
    m_filterTxt = m_controls.get<QLineEdit>(QStringLiteral("IngFilterTxt"));
    m_filterTxt->setPlaceholderText(QStringLiteral("Type words to narrow the list"));
    connect(m_filterTxt, &QLineEdit::textChanged, this, [this](const QString& text) { m_filter->setWords(text); });
    m_filterTxt->installEventFilter(this);
    m_controls.place(m_panel);
    // The additional-information block, when the panel has one, is moved to the frame so it takes
    // its own layout entry below the label instead of sitting inside the panel.
    if (QWidget* block = m_panel->additionalBlock()) {
        block->setParent(frame());
        m_controls.place(block);
    }
    m_label = new controls::LabelPlace(m_panel);
    connect(m_label, &controls::LabelPlace::bottomChanged, this, [this](double bottom) { growToHold(bottom); });
    // The label leaves the window as the companion draws it: copied or saved.
    printing::AddLabelActions(
        this, {m_panel, m_label->currentPanel()},
        [this]() -> std::optional<printing::LabelPictureOf> {
            const auto record = FindIngredient(m_stores.ingredients(), chosenName(), /*ignoreCase=*/false);
            if (!record) return std::nullopt;
            printing::LabelPictureOf of;
            of.record = *record;
            of.calories = m_stores.caloriesMode();
            if (m_label->kind() != LabelKind::Classic) {
                of.current = IngredientCurrentLabel(m_label->kind(), *record, m_stores.keptEntries()(*record),
                                                    m_stores.caloriesMode());
            }
            return of;
        },
        [this] { return platform::FromCp1252(chosenName()); });
    m_label->setKind(m_stores.labelKind());

    m_bar->setOrientation(Qt::Vertical);
    m_bar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_bar->addTool(m_bar->mainBand(), {QStringLiteral("Delete"), QStringLiteral("Delete"),
                                       QStringLiteral("Delete Selected Ingredient"), platform::DeleteToolPicture()});
    m_bar->addTool(m_bar->mainBand(), {QStringLiteral("Edit"), QStringLiteral("Edit"), QString(), platform::EditToolPicture()});
    connect(m_bar, &platform::CommandBar::toolClick, this, &IngredientBrowser::ActiveBar1_ToolClick);
    // Tab in reading order: the bar at the left, the words, the list.
    QList<QWidget*> order;
    for (const QString& tool : m_bar->toolNames(m_bar->mainBand())) order << static_cast<QWidget*>(m_bar->button(tool));
    order << m_filterTxt << m_ingLst;
    setReadingOrder(order);

    // The user's choice, by mouse or by keys. A chosen name that leaves the list
    // (deleted, or replaced by the wizard) chooses nothing else.
    connect(m_ingLst->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        // During a delete the model drops the row and the selection shifts by itself; m_deleting,
        // set only inside deleteChosen's write, keeps that shift from showing another ingredient.
        if (!m_deleting) ShowIngredient();
    });
    // clicked shows the ingredient as well, so clicking the row already selected shows it again
    // even though the selection did not change.
    connect(m_ingLst, &QListView::clicked, this, [this] { ShowIngredient(); });
    // The chosen ingredient's label follows its stored record, and the way labels
    // count calories.
    const auto showAgain = [this] {
        if (chosenName().empty()) {
            clearLabel();
        } else {
            ShowIngredient();
        }
    };
    connect(&m_stores, &data::DataStores::ingredientsChanged, this, [this, showAgain](const data::StoreChange& change) {
        // With nothing chosen, any change clears the panel; otherwise only a change that touches
        // the chosen name redraws it, such as an edit of that record.
        if (chosenName().empty() || change.Touches(chosenName())) showAgain();
    });
    connect(&m_stores, &data::DataStores::caloriesModeChanged, this, showAgain);
    connect(&m_stores, &data::DataStores::labelKindChanged, this, [this, showAgain] {
        // The kind is set before showAgain so the current label is built for the new kind.
        m_label->setKind(m_stores.labelKind());
        showAgain();
    });
}

bool IngredientBrowser::eventFilter(QObject* watched, QEvent* event) {
    // In the words: Enter chooses the first name shown, Down goes into the list.
    if (watched == m_filterTxt && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Return, Enter or Down select the first filtered row with ClearAndSelect, which fires
        // selectionChanged and so shows that ingredient; returning true keeps the key from the
        // line edit. With an empty list the key passes on as usual.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Down) && m_filter->rowCount() > 0) {
            const QModelIndex first = m_filter->index(0, 0);
            m_ingLst->setCurrentIndex(first);
            m_ingLst->selectionModel()->select(first, QItemSelectionModel::ClearAndSelect);
            if (key == Qt::Key_Down) m_ingLst->setFocus(Qt::TabFocusReason);
            return true;
        }
    }
    return TaskWindow::eventFilter(watched, event);
}

void IngredientBrowser::Load(QPointF analyserPosition) {
    placeLikeChildWindow(analyserPosition);
    clearLabel();
}

std::string IngredientBrowser::chosenName() const {
    const QModelIndex current = m_ingLst->currentIndex();
    // The current index alone is not a choice: after deleteChosen clears the selection the current
    // index can remain, and it must not count.
    if (!current.isValid() || !m_ingLst->selectionModel()->isSelected(current)) return {};
    // sourceRow turns the filtered row into the store's row; -1 means there is no source row,
    // which counts as nothing chosen.
    const int row = m_filter->sourceRow(current.row());
    if (row < 0) return {};
    return Trimmed(m_stores.ingredientNames()->nameAt(row));
}

void IngredientBrowser::ShowIngredient() {
    const std::string name = chosenName();
    const auto record = FindIngredient(m_stores.ingredients(), name, /*ignoreCase=*/false);
    // With no stored record under the name, the panel and label keep what they showed.
    if (!record) return;
    // Name, serving lines, values and the additional lines (empty without calories).
    m_panel->IngredientFacts(*record, m_stores.caloriesMode());
    // A Classic label is the panel alone; other kinds also get the current-style label, built from
    // the record, its kept entries and the calorie mode.
    if (m_label->kind() != LabelKind::Classic) {
        m_label->showCurrent(IngredientCurrentLabel(m_label->kind(), *record, m_stores.keptEntries()(*record),
                                                    m_stores.caloriesMode()));
    }
}

void IngredientBrowser::clearLabel() {
    m_panel->ClearFacts();
    if (m_label != nullptr && m_label->kind() != LabelKind::Classic) m_label->clear();
}

void IngredientBrowser::ActiveBar1_ToolClick(const QString& toolName) {
    if (toolName == QLatin1String("Delete")) {
        deleteChosen();
    } else if (toolName == QLatin1String("Edit")) {
        editChosen();
    }
}

// Both Yes/No questions default to No; the second is asked only when stored recipes use the name.
void IngredientBrowser::deleteChosen() {
    using platform::MsgAnswer;
    using platform::MsgButtons;
    using platform::MsgIcon;
    const std::string name = chosenName();
    if (name.empty()) {
        platform::ShowMessage(this, QStringLiteral("You must first select an ingredient to delete it."),
                              QStringLiteral("Nothing was chosen"), MsgIcon::Information);
        return;
    }
    // The question shows the text as listed, while the lookups below use the trimmed stored name.
    const QString listText = m_ingLst->currentIndex().data().toString();
    if (platform::ShowMessage(this, QStringLiteral("Are you sure you want to delete ") + listText + QLatin1Char('?'),
                              QStringLiteral("Delete?"), MsgIcon::Question, MsgButtons::YesNo,
                              MsgAnswer::No) != MsgAnswer::Yes) {
        return;
    }
    // Recipes name their ingredients: say how many would no longer show.
    const std::size_t recipes = RecipesLosingIngredient(m_stores.recipes(), m_stores.ingredients(), name);
    // For example, 3 gives "3 stored recipes use NAME. They will not show ..." and 1 gives "1
    // stored recipe uses NAME. It ..."; with none, no second question is asked.
    if (recipes > 0) {
        const QString count = recipes == 1 ? QStringLiteral("1 stored recipe uses ")
                                           : QString::number(recipes) + QStringLiteral(" stored recipes use ");
        const QString they = recipes == 1 ? QStringLiteral("It") : QStringLiteral("They");
        const QString text = count + Text(name) + QStringLiteral(". ") + they +
                             QStringLiteral(" will not show until an ingredient of that name is stored again.\n\n"
                                            "Delete it anyway?");
        if (platform::ShowMessage(this, text, QStringLiteral("Delete?"), MsgIcon::Exclamation, MsgButtons::YesNo,
                                  MsgAnswer::No) !=
            MsgAnswer::Yes) {
            return;
        }
    }

    StoreResult result;
    {
        // m_deleting stays set for the whole write, which may first ask the user about the file's
        // state; selection signals raised meanwhile show nothing.
        m_deleting = true;
        result = platform::WriteAskingOnChange(this, m_stores.changedFileChoices(data::DataFile::Ingredients),
                                               [&] { return m_stores.RemoveIngredient(name); });
        m_deleting = false;
    }
    if (!result) {
        // Nothing changed: the ingredient, the lists and "Ing.dat" are as they were.
        platform::ShowStoreFailure(this, QStringLiteral("The ingredient was NOT deleted."), result);
        return;
    }
    // Signals are blocked so clearing the selection does not call ShowIngredient; chosenName then
    // returns empty until a new choice is made.
    const QSignalBlocker blocker(m_ingLst->selectionModel());
    m_ingLst->selectionModel()->clear();
    clearLabel();
}

// Sends the stored record to editRequested; a choice whose name no longer finds a record emits
// nothing and shows no message.
void IngredientBrowser::editChosen() {
    const std::string name = chosenName();
    if (name.empty()) {
        platform::ShowMessage(this, QStringLiteral("You must first select an ingredient to Edit it."),
                              QStringLiteral("Nothing was chosen"), platform::MsgIcon::Information);
        return;
    }
    // The record as stored now.
    if (const auto record = FindIngredient(m_stores.ingredients(), name, false)) emit editRequested(*record);
}

}  // namespace quillamet::browser
