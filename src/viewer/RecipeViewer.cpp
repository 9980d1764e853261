/*
 * The stored-recipe viewer: a drop-down of the stored recipe names and, for the chosen one, its
 * ingredient lines, directions, facts panel and, for label kinds other than Classic, the current
 * label, all recomputed from the stored text with today's ingredients. A choice goes
 * currentIndexChanged, then recipeChosen, then ShowRecipe, then showRecipe. Changes in the stores
 * call showAgain, which finds the shown recipe again by name and redraws it quietly, or clears the
 * view. m_shownName and m_view hold the shown recipe; clearView empties them, and Edit, Print,
 * page and the label actions all work from them. Delete, Edit and Print come from the command bar
 * or the shortcuts, and each first refuses when no entry is chosen.
 */
#include "viewer/RecipeViewer.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QKeySequence>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPageSize>
#include <QPrinter>
#include <QShortcut>
#include <QToolButton>
#include <QSignalBlocker>
#include <QStandardPaths>
#include <QStringListModel>

#include "controls/FactsPanel.h"
#include "data/DataStores.h"
#include "platform/BusyPointer.h"
#include "platform/CommandBar.h"
#include "platform/Dialogs.h"
#include "platform/FileDialogs.h"
#include "platform/Help.h"
#include "platform/Keyboard.h"
#include "platform/MessageBox.h"
#include "platform/PrinterDevice.h"
#include "platform/StoreMessages.h"
#include "platform/Pictures.h"
#include "platform/TextEdge.h"
#include "platform/Twips.h"
#include "controls/LabelPlace.h"
#include "controls/RecipeExtrasDialog.h"
#include "printing/LabelPicture.h"
#include "printing/RecipePrint.h"
#include "printing/WholeFile.h"
#include "store/text.h"

namespace quillamet::viewer {

namespace {

using platform::ControlKind;
using platform::ControlSpec;
using platform::MsgAnswer;
using platform::MsgButtons;
using platform::MsgIcon;

// Positions and sizes are in twips and are applied to the frame by ApplyLayout in the constructor.
// The names are the keys that m_controls.get and widget look controls up by, so a name changed
// here must change there too.
const ControlSpec kLayout[] = {
    {.name = "Label1", .kind = ControlKind::Label, .left = 3465, .top = 360, .width = 3000, .height = 360,
     .family = platform::kArial, .points = 14.25, .bold = true, .text = "Select A Recipe", .colour = 0x0000C0},
    {.name = "RecipeLst", .kind = ControlKind::DropDownList, .left = 1320, .top = 870, .width = 6390, .height = 405,
     .family = platform::kArial, .points = 12},
    {.name = "R_IngLst", .kind = ControlKind::ListBox, .left = 1320, .top = 1365, .width = 6390, .height = 2985,
     .family = platform::kArial, .points = 9},
    {.name = "DirectionsTxt", .kind = ControlKind::ReadOnlyArea, .left = 1320, .top = 4440, .width = 6390,
     .height = 2850, .family = platform::kArial, .points = 9},
    // Hidden: gives the printed title its font.
    {.name = "titlelbl", .kind = ControlKind::Label, .left = 1320, .top = 120, .width = 6390, .height = 255,
     .family = platform::kArial, .points = 9.75, .bold = true},
    // The label, which the window makes itself.
    {.name = "Picture1", .kind = ControlKind::Placed, .left = kLabelLeftTwips, .top = kViewerLabelTopTwips,
     .width = kLabelWidthTwips, .height = kLabelHeightTwips},
    {.name = "AdditionalInfo", .kind = ControlKind::Placed, .left = kLabelLeftTwips, .top = kAdditionalTopTwips,
     .width = controls::AdditionalInfoBlock::kWidthTwips, .height = controls::AdditionalInfoBlock::kHeightTwips},
};

// Where the command bar stands in the frame; it takes the size its tools need.
constexpr double kBarLeft = 14;
constexpr double kBarTop = 120;

const QString kNoRecipesTitle = QStringLiteral("No Recipes");

using platform::Shown;

QPixmap Blank16() { return platform::BlankPicture(16); }

// A printer with a sheet.
QIcon PrintPicture() {
    // A 16-pixel picture: a sheet on top, the printer's body, and a sheet coming out at the front.
    QPixmap p = Blank16();
    QPainter g(&p);
    g.setPen(QColor(60, 60, 60));
    g.setBrush(Qt::white);
    g.drawRect(4, 1, 8, 6);
    g.setBrush(QColor(170, 170, 170));
    g.drawRect(1, 7, 14, 6);
    g.setBrush(Qt::white);
    g.drawRect(4, 11, 8, 4);
    return QIcon(p);
}

}  // namespace

// The initialisers run in the header's declaration order, and m_controls comes before the pointers
// it fills, so the get calls find the laid-out controls.
RecipeViewer::RecipeViewer(data::DataStores& stores, platform::Help& help, QWidget* parent)
    : TaskWindow(QStringLiteral("ViewFrm"), QStringLiteral("ViewFrame"), platform::kTaskFrameSizeTwips, parent),
      m_stores(stores),
      m_help(help),
      m_controls(platform::ApplyLayout(frame(), kLayout)),
      m_recipeLst(m_controls.get<QComboBox>(QStringLiteral("RecipeLst"))),
      m_lines(m_controls.get<QListView>(QStringLiteral("R_IngLst"))),
      m_lineTexts(new QStringListModel(this)),
      m_directions(m_controls.get<QPlainTextEdit>(QStringLiteral("DirectionsTxt"))),
      m_panel(new controls::FactsPanel(controls::FactsPanel::Variant::Viewer, frame())) {
    m_controls.widget(QStringLiteral("titlelbl"))->hide();

    m_recipeLst->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    if (auto* view = qobject_cast<QListView*>(m_recipeLst->view())) view->setUniformItemSizes(true);
    m_recipeLst->setModel(m_stores.recipeNames());
    // Nothing is chosen at first, so no recipe is shown until one is picked.
    m_recipeLst->setCurrentIndex(-1);
    keepChoiceThroughModelChanges();
    // Index -1, and changes made while the names model changes, raise no recipeChosen.
    connect(m_recipeLst, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0 && !m_namesChanging) emit recipeChosen(index);
    });
    connect(this, &RecipeViewer::recipeChosen, this, &RecipeViewer::ShowRecipe);
    // The shown recipe follows the files: its label is worked out again when an
    // ingredient changes, and it goes when it is no longer stored.
    connect(&m_stores, &data::DataStores::ingredientsChanged, this, &RecipeViewer::showAgain);
    connect(&m_stores, &data::DataStores::caloriesModeChanged, this, &RecipeViewer::showAgain);
    connect(&m_stores, &data::DataStores::recipesChanged, this, &RecipeViewer::showAgain);

    m_lines->setModel(m_lineTexts);
    m_directions->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    m_controls.place(m_panel);
    if (QWidget* block = m_panel->additionalBlock()) m_controls.place(block);
    // The label place grows the window to hold its bottom edge, and its request for extras opens
    // the serving-size dialog.
    m_label = new controls::LabelPlace(m_panel);
    connect(m_label, &controls::LabelPlace::bottomChanged, this, [this](double bottom) { growToHold(bottom); });
    connect(m_label, &controls::LabelPlace::extrasRequested, this, &RecipeViewer::EditServingSize);
    // The kind is set once here and then follows labelKindChanged, which also redraws the shown
    // recipe in the new kind.
    m_label->setKind(m_stores.labelKind());
    connect(&m_stores, &data::DataStores::labelKindChanged, this, [this] {
        m_label->setKind(m_stores.labelKind());
        showAgain();
    });
    connect(&m_stores, &data::DataStores::recipeExtrasChanged, this, &RecipeViewer::showAgain);

    makeViewBar();
    makeShortcuts();
    // The label leaves the window as the companion draws it: copied or saved.
    printing::AddLabelActions(
        this, {m_panel, m_label->currentPanel()},
        [this]() -> std::optional<printing::LabelPictureOf> {
            // No picture when nothing is shown or the recipe has a missing ingredient. The current
            // page is added only for label kinds other than Classic.
            if (!m_view || m_view->failure) return std::nullopt;
            printing::LabelPictureOf of;
            of.recipePanel = m_view->panel;
            of.calories = m_stores.caloriesMode();
            if (m_label->kind() != LabelKind::Classic) of.current = m_currentPage;
            return of;
        },
        [this] { return platform::FromCp1252(Trimmed(m_shownName)); });
    // The window starts with an empty view.
    clearView();
}

void RecipeViewer::makeViewBar() {
    m_bar = new platform::CommandBar(QStringLiteral("ViewBar"), QStringLiteral("ViewBand"), frame());
    const QString band = m_bar->mainBand();
    m_bar->addTool(band, {QStringLiteral("Delete"), QStringLiteral("Delete"), QStringLiteral("Delete Selected Recipe"),
                          platform::DeleteToolPicture()});
    m_bar->addTool(band, {QStringLiteral("Edit"), QStringLiteral("Edit"), QStringLiteral("Edit Selected Recipe"),
                          platform::EditToolPicture()});
    m_bar->addTool(band, {QStringLiteral("Print"), QStringLiteral("Print"),
                          QStringLiteral("Click to Print Selected Recipe"), PrintPicture()});
    // The bar takes its own size hint, at the twip position given by kBarLeft and kBarTop.
    const QSize size = m_bar->sizeHint();
    m_bar->setGeometry(platform::TwipsToPixels(kBarLeft), platform::TwipsToPixels(kBarTop), size.width(),
                       size.height());
    connect(m_bar, &platform::CommandBar::toolClick, this, &RecipeViewer::ViewBar_ToolClick);
    // Tab in reading order: the bar above, then the recipe, its lines and directions.
    QList<QWidget*> order;
    // The tool buttons come first in the tab order, in the band's own order.
    for (const QString& tool : m_bar->toolNames(band)) order << static_cast<QWidget*>(m_bar->button(tool));
    order << m_recipeLst << m_lines << m_directions;
    setReadingOrder(order);
    platform::TabLeavesBox(m_directions);
}

void RecipeViewer::makeShortcuts() {
    // Active while the viewer is the task window shown.
    const auto add = [this](const QKeySequence& keys, void (RecipeViewer::*slot)()) {
        // Parented to the viewer, so each shortcut lives as long as the window does.
        auto* shortcut = new QShortcut(keys, this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, slot);
    };
    add(QKeySequence(Qt::CTRL | Qt::Key_P), &RecipeViewer::Print);
    add(QKeySequence(Qt::Key_Delete), &RecipeViewer::Delete);
    auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    help->setContext(Qt::WindowShortcut);
    connect(help, &QShortcut::activated, this, [this] { m_help.ShowHelpTopic(kHelpContext); });
}

void RecipeViewer::keepChoiceThroughModelChanges() {
    // A combo box chooses its first entry when names arrive in an empty list, and
    // another entry when the chosen one goes: neither is the user's choice. While the
    // names change, no choice is raised, and "nothing chosen" stays so. (A recipe the
    // analyser replaces leaves the list; the shell then has the first one shown.)
    const QAbstractItemModel* names = m_stores.recipeNames();
    // Runs before each insert, removal or reset; it notes whether an entry was chosen.
    const auto before = [this] {
        m_namesChanging = true;
        m_hadChoice = m_recipeLst->currentIndex() >= 0;
    };
    const auto after = [this] {
        // With no choice before, the combo's own pick is undone with its signals blocked. With
        // one, the combo's moved index stays, and no recipeChosen was raised for it because
        // m_namesChanging was set.
        if (!m_hadChoice) {
            const QSignalBlocker blocker(m_recipeLst);
            m_recipeLst->setCurrentIndex(-1);
        }
        m_namesChanging = false;
    };
    connect(names, &QAbstractItemModel::rowsAboutToBeInserted, this, before);
    connect(names, &QAbstractItemModel::rowsInserted, this, after);
    connect(names, &QAbstractItemModel::rowsAboutToBeRemoved, this, before);
    connect(names, &QAbstractItemModel::rowsRemoved, this, after);
    connect(names, &QAbstractItemModel::modelAboutToBeReset, this, before);
    connect(names, &QAbstractItemModel::modelReset, this, after);
}

// Building the index fills the names model, which the combo shows. The choice is then reset so the
// view starts empty. The result is handed back as it is.
StoreResult RecipeViewer::Load(QPointF analyserPosition) {
    StoreResult result = m_stores.BuildRecipeIndex();
    m_recipeLst->setCurrentIndex(-1);
    placeLikeChildWindow(analyserPosition);
    clearView();
    return result;
}

void RecipeViewer::selectFirstRecipe() {
    // When entry 0 is already chosen, setCurrentIndex(0) raises no change, so recipeChosen is
    // emitted directly.
    if (m_recipeLst->count() == 0) return;
    if (m_recipeLst->currentIndex() == 0) {
        emit recipeChosen(0);
    } else {
        m_recipeLst->setCurrentIndex(0);
    }
}

// Used after a delete: the first remaining recipe, or an empty view and no choice when none are
// left.
void RecipeViewer::showFirstOrNothing() {
    if (m_recipeLst->count() > 0) {
        selectFirstRecipe();
        return;
    }
    {
        const QSignalBlocker blocker(m_recipeLst);
        m_recipeLst->setCurrentIndex(-1);
    }
    clearView();
}

void RecipeViewer::setDirectionsFont(bool failed) {
    // The failure text is shown at 20 points, and the directions at 9 otherwise.
    m_directions->setFont(platform::LayoutFont(QString::fromLatin1(platform::kArial), failed ? 20 : 9, failed));
}

void RecipeViewer::clearView() {
    m_panel->ClearFacts();
    m_currentPage.reset();
    // The label place is cleared only when it shows the current label, and never in Classic mode.
    if (m_label->kind() != LabelKind::Classic) m_label->clear();
    m_label->offerExtras(false);
    m_lineTexts->setStringList({});
    m_directions->clear();
    setDirectionsFont(false);
    m_view.reset();
    m_shownName.clear();
}

void RecipeViewer::showPanel(const PanelTexts& panel) { m_panel->showTexts(panel); }

void RecipeViewer::ShowRecipe(int index) { showRecipe(index, /*tell=*/true); }

void RecipeViewer::showAgain() {
    // Nothing shown: a change in the stores has nothing to redraw.
    if (m_shownName.empty()) return;
    // Looked up by name, not by index: an insert or removal may have moved the recipe to another
    // row.
    const int row = m_stores.recipeNames()->rowOf(Trimmed(m_shownName));
    if (row < 0) {  // no longer stored
        const QSignalBlocker blocker(m_recipeLst);
        m_recipeLst->setCurrentIndex(-1);
        clearView();
        return;
    }
    {
        // The combo is moved to the new row quietly, so the change does not run showRecipe a
        // second time with tell set.
        const QSignalBlocker blocker(m_recipeLst);
        m_recipeLst->setCurrentIndex(row);
    }
    // Quietly: what the recipe lacks was told when the user chose it.
    showRecipe(row, /*tell=*/false);
}

void RecipeViewer::showRecipe(int index, bool tell) {
    platform::BusyPointer busy;
    // The view is cleared first, so an index out of range or a missing entry leaves it empty
    // rather than showing the previous recipe.
    clearView();
    const data::NameListModel* names = m_stores.recipeNames();
    if (index < 0 || index >= names->rowCount()) return;
    const std::string& name = names->nameAt(index);
    const RecipeEntry* entry = m_stores.FindRecipeEntry(name);
    if (entry == nullptr) return;

    StoredRecipeView view = RecomputeStoredRecipe(entry->Text, m_stores.ingredients(), m_stores.caloriesMode());
    QStringList lines;
    lines.reserve(static_cast<qsizetype>(view.shownLines.size()));
    for (const std::string& line : view.shownLines) lines.append(Shown(line));
    m_lineTexts->setStringList(lines);
    showPanel(view.panel);
    m_shownName = name;
    // The current label is worked out only when its kind is not Classic and every ingredient was
    // found.
    if (m_stores.labelKind() != LabelKind::Classic && !view.failure) {
        m_currentPage = m_stores.currentLabelPage(view.storedLines, view.servings, view.servingsText,
                                                  m_stores.recipeExtras(*entry));
        m_label->showCurrent(*m_currentPage);
        m_label->offerExtras(true);
    }

    if (view.failure) {
        // The busy pointer is released before a message box, so it does not stay up while the box
        // waits for the user.
        busy.release();
        if (tell) {
            platform::ShowMessage(this, Shown(view.failure->message),
                                  QString::fromLatin1(kMissingIngredientTitle.data()), MsgIcon::Exclamation);
        }
        setDirectionsFont(true);
        m_directions->setPlainText(Shown(kFailedDirectionsText));
    } else {
        m_directions->setPlainText(Shown(view.directions));
    }
    // The notices are copied before the view is moved into m_view.
    const std::vector<std::string> notices = view.notices;
    m_view = std::move(view);

    // Both boxes can appear for one recipe: first the missing ingredient, then the damage.
    if (tell && !notices.empty()) {
        busy.release();
        QStringList text{QStringLiteral("This recipe is damaged; the viewer shows what it could read.")};
        for (const std::string& notice : notices) text.append(Shown(notice));
        platform::ShowMessage(this, text.join(QStringLiteral("\n")), QStringLiteral("Damaged Recipe"),
                              MsgIcon::Exclamation);
    }
}

void RecipeViewer::ViewBar_ToolClick(const QString& toolName) {
    // A tool name that matches none of the three does nothing.
    if (toolName.compare(QLatin1String("Delete"), Qt::CaseInsensitive) == 0) {
        Delete();
    } else if (toolName.compare(QLatin1String("Edit"), Qt::CaseInsensitive) == 0) {
        Edit();
    } else if (toolName.compare(QLatin1String("Print"), Qt::CaseInsensitive) == 0) {
        Print();
    }
}

QString RecipeViewer::chosenName() const {
    return m_recipeLst->currentIndex() < 0 ? QString() : m_recipeLst->currentText();
}

// True when no entry is chosen, after telling the user with this message; false otherwise.
bool RecipeViewer::refuseWithoutRecipe(const char* message) {
    if (!chosenName().isEmpty()) return false;
    platform::ShowMessage(this, QString::fromLatin1(message), kNoRecipesTitle, MsgIcon::Exclamation);
    return true;
}

void RecipeViewer::Delete() {
    if (refuseWithoutRecipe("There are no recipes to delete.")) return;
    const QString shownName = chosenName();
    // No is the default answer, so Enter does not delete.
    if (platform::ShowMessage(this, QStringLiteral("Are you sure you want to delete ") + shownName + QLatin1Char('?'),
                              QStringLiteral("Delete?"), MsgIcon::Question, MsgButtons::YesNo,
                              MsgAnswer::No) != MsgAnswer::Yes) {
        return;
    }
    // The model's stored name is what the stores remove by; the combo's shown text serves only in
    // the messages.
    const std::string name = m_stores.recipeNames()->nameAt(m_recipeLst->currentIndex());
    // The removal goes through WriteAskingOnChange with the choices for a changed recipes file.
    const StoreResult result = platform::WriteAskingOnChange(
        this, m_stores.changedFileChoices(data::DataFile::Recipes), [&] { return m_stores.RemoveRecipe(name); });
    if (!result) {
        // Nothing changed: the recipe stays stored and listed.
        platform::ShowStoreFailure(
            this, QStringLiteral("The recipe ") + shownName + QStringLiteral(" was not deleted."), result);
        return;
    }
    showFirstOrNothing();
}

void RecipeViewer::Edit() {
    if (refuseWithoutRecipe("There are no recipes to edit.")) return;
    // Chosen but not shown, as when its entry could not be found: nothing to hand over.
    if (!m_view) return;
    if (m_view->failure) {
        // The lines after the missing ingredient have no figures: the analyser would
        // get a recipe with lines missing and a wrong label.
        platform::ShowMessage(this,
                              QStringLiteral("This recipe cannot be edited, because one of its ingredients (") +
                                  Shown(m_view->failure->name) +
                                  QStringLiteral(") is no longer stored.\nTo correct problem, delete this recipe "
                                                 "and enter it again."),
                              QStringLiteral("Error"), MsgIcon::Exclamation);
        return;
    }
    // The analyser gets the trimmed name and a copy of the recomputed view.
    emit editRequested(RecipeForEditing{Trimmed(m_shownName), *m_view});
}

RecipePage RecipeViewer::page() const {
    // With nothing shown, the page is empty.
    if (!m_view) return {};
    RecipePage page = MakeRecipePage(m_shownName, *m_view);
    page.currentLabel = m_currentPage;
    return page;
}

void RecipeViewer::EditServingSize() {
    if (refuseWithoutRecipe("There are no recipes to edit.")) return;
    // Works from the recipe shown, not the combo's text; when its entry is gone, nothing is done.
    const RecipeEntry* entry = m_stores.FindRecipeEntry(m_shownName);
    if (entry == nullptr) return;
    controls::RecipeExtrasDialog dialog(m_stores.recipeExtras(*entry), this);
    if (platform::ExecDialog(dialog) != QDialog::Accepted) return;
    const StoreResult kept = m_stores.keepRecipeExtras(m_shownName, dialog.extras());
    // A failure shows its error. A success shows only its first notice, and a success without
    // notices shows nothing.
    if (!kept || !kept.notices.empty()) {
        platform::ShowMessage(this, Shown(kept ? kept.notices.front() : kept.error), QStringLiteral("Serving Size"),
                              MsgIcon::Exclamation);
    }
}

bool RecipeViewer::PrintRecipe(QPrinter& printer) const { return printing::PrintRecipe(page(), printer); }

QString RecipeViewer::PdfFileName(const QString& recipeName) {
    return printing::SafeFileName(recipeName, QStringLiteral("Recipe"), QStringLiteral(".pdf"));
}

bool RecipeViewer::printTo(QPrinter& printer, const QString& failure) {
    platform::BusyPointer busy;
    // Printing can take a while, so the busy pointer covers it and is released before any failure
    // box.
    const bool printed = PrintRecipe(printer);
    busy.release();
    if (!printed) platform::ShowMessage(this, failure, QStringLiteral("Print"), MsgIcon::Exclamation);
    return printed;
}

void RecipeViewer::Print() {
    if (refuseWithoutRecipe("There are no recipes to print.")) return;
    if (!m_view) return;

    // Without a printer, the page can instead be written to a PDF file the user names.
    if (!platform::PrinterAvailable()) {
        // Without a printer the same page can go into a PDF file.
        if (platform::ShowMessage(this,
                                  QStringLiteral("No printer is set up on this computer.\nSave the recipe as a PDF "
                                                 "file instead?"),
                                  QStringLiteral("No Printer"), MsgIcon::Question,
                                  MsgButtons::YesNo) != MsgAnswer::Yes) {
            return;
        }
        const QString folder = printing::StartingFolder(QStandardPaths::DocumentsLocation);
        QString file = platform::AskSaveFileName(
            this, {QStringLiteral("Save Recipe as PDF"), QDir(folder).filePath(PdfFileName(chosenName())),
                   QStringLiteral("PDF files (*.pdf)")});
        if (file.isEmpty()) return;
        // A name typed without an ending gets ".pdf".
        if (QFileInfo(file).suffix().isEmpty()) file += QStringLiteral(".pdf");
        const QString failure =
            QStringLiteral("The recipe could not be saved as ") + QDir::toNativeSeparators(file) + QStringLiteral(".");
        bool printed = false;
        // Written whole or not at all: a full disk leaves no cut file behind.
        const auto cut = printing::WriteWholeFile(file, printing::kPdfEnding, [&](const QString& temporary) {
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(temporary);
            // The user's paper, as the locale says (Letter in the US and Canada).
            printer.setPageSize(QPageSize(UsersPaper() == Paper::Letter ? QPageSize::Letter : QPageSize::A4));
            printed = printTo(printer, failure);
            return printed;
        });
        if (cut && printed) {
            platform::ShowMessage(this, failure + QStringLiteral(" (") + *cut + QStringLiteral(")"),
                                  QStringLiteral("Print"), MsgIcon::Exclamation);
        }
        if (!cut) {
            platform::ShowMessage(this, QStringLiteral("The recipe was saved as ") + QDir::toNativeSeparators(file) +
                                            QStringLiteral("."),
                                  QStringLiteral("Saved as PDF"), MsgIcon::Information);
        }
        return;
    }

    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, this);
    dialog.setObjectName(QStringLiteral("PrintDialog"));
    // Cancelling the print dialog prints nothing and shows no message.
    if (platform::ExecDialog(dialog) != QDialog::Accepted) return;
    printTo(printer,
            QStringLiteral("The recipe could not be printed on ") + printer.printerName() + QStringLiteral("."));
}

}  // namespace quillamet::viewer
