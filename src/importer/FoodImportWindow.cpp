/*
 * Runs the window that imports foods from the USDA tables: a folder is read into m_table, a
 * FoodSearch is built over it, and FoodListModel rows are made from both. The search box and the
 * Any/All choice decide which rows are shown. Check changes and the replace box recompute an
 * ImportPlan for the count line. ImportChecked stores the checked foods in one write and reports
 * the outcome through tell. A table must be read before search, plan or import do anything, since
 * each of them needs m_searcher.
 */
#include "importer/FoodImportWindow.h"

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QStandardPaths>

#include "data/DataStores.h"
#include "importer/FoodListModel.h"
#include "importer/ImportSummaryDialog.h"
#include "platform/BusyPointer.h"
#include "platform/Dialogs.h"
#include "platform/Help.h"
#include "platform/MessageBox.h"
#include "platform/StoreMessages.h"
#include "platform/TextEdge.h"
#include "platform/Twips.h"
#include "store/datafile.h"

namespace quillamet::importer {

namespace {

using platform::ControlKind;
using platform::ControlSpec;

// The window's size in twips; the constructor turns it into pixels and fixes it, so the window
// cannot be resized.
constexpr double kWidth = 9000;
constexpr double kHeight = 7320;

// Every control, placed in twips. The constructor finds each one by its name, so a name changed
// here must also change in the matching m_controls.get call. The last entry only reserves a place
// for the progress bar that the window builds itself.
const ControlSpec kLayout[] = {
    {.name = "lblFolder", .kind = ControlKind::Label, .left = 120, .top = 120, .width = 6600, .height = 255,
     .text = "Folder of the USDA food tables (ABBREV.txt):"},
    {.name = "txtFolder", .kind = ControlKind::TextBox, .left = 120, .top = 390, .width = 6480, .height = 330},
    {.name = "cmdBrowse", .kind = ControlKind::Button, .left = 6720, .top = 375, .width = 1035, .height = 360,
     .text = "Browse..."},
    {.name = "cmdRead", .kind = ControlKind::Button, .left = 7860, .top = 375, .width = 1020, .height = 360,
     .text = "Read"},
    {.name = "lblStatus", .kind = ControlKind::Label, .left = 120, .top = 810, .width = 8760, .height = 255,
     .text = "No food table read yet."},
    {.name = "lblSearch", .kind = ControlKind::Label, .left = 120, .top = 1200, .width = 900, .height = 255,
     .text = "Search:"},
    {.name = "txtSearch", .kind = ControlKind::TextBox, .left = 1020, .top = 1155, .width = 4980, .height = 330},
    {.name = "optAny", .kind = ControlKind::OptionButton, .left = 6150, .top = 1170, .width = 1290, .height = 300,
     .text = "Any word"},
    {.name = "optAll", .kind = ControlKind::OptionButton, .left = 7500, .top = 1170, .width = 1380, .height = 300,
     .text = "All words"},
    {.name = "lstFoods", .kind = ControlKind::ListBox, .left = 120, .top = 1590, .width = 8760, .height = 4020,
     .family = platform::kArial, .points = 9},
    {.name = "cmdCheckShown", .kind = ControlKind::Button, .left = 120, .top = 5700, .width = 1860, .height = 360,
     .text = "Check All Shown"},
    {.name = "cmdClearChecks", .kind = ControlKind::Button, .left = 2070, .top = 5700, .width = 1500, .height = 360,
     .text = "Clear Checks"},
    {.name = "lblCount", .kind = ControlKind::Label, .left = 3720, .top = 5745, .width = 5160, .height = 255,
     .text = "No food is checked."},
    {.name = "chkReplace", .kind = ControlKind::CheckBox, .left = 120, .top = 6165, .width = 6000, .height = 300,
     .text = "Replace stored ingredients of the same name (otherwise they are skipped)"},
    {.name = "chkMissing", .kind = ControlKind::CheckBox, .left = 120, .top = 6450, .width = 6000, .height = 300,
     .text = "Include foods with missing figures in Check All Shown"},
    {.name = "cmdImport", .kind = ControlKind::Button, .left = 6600, .top = 6780, .width = 1140, .height = 390,
     .text = "Import"},
    {.name = "cmdClose", .kind = ControlKind::Button, .left = 7830, .top = 6780, .width = 1050, .height = 390,
     .text = "Close"},
    // The progress bar, which the window makes itself.
    {.name = "prgStore", .kind = ControlKind::Placed, .left = 120, .top = 6780, .width = 6360, .height = 390},
};

// The title of the window and of every message box it shows.
constexpr const char* kTitle = "Import Foods";

// The most names a list of a message box holds: the box must fit the screen.
constexpr qsizetype kNamesInABox = 12;

// Turns stored Windows-1252 names into display strings, one line per name, in the order given.
QStringList Names(const std::vector<std::string>& names) {
    QStringList lines;
    for (const std::string& name : names) lines.append(platform::FromCp1252(name));
    return lines;
}

// "1 ingredient was added." / "2 ingredients were added."
QString Counted(std::size_t n, const char* one, const char* many) {
    // Only n == 1 takes the singular text, so 0 reads "0 ingredients were added."; %1 is filled
    // with n.
    return QString::fromLatin1(n == 1 ? one : many).arg(n);
}

// What the list says after a food's name: why it cannot be imported, or which
// figures the table leaves empty.
std::string NoteOf(const usda::FoodName& name, const usda::Food& food) {
    // A refusal is checked first, so a food that is both refused and missing figures shows only
    // the refusal.
    if (!name.refusal.empty()) return "cannot be imported: " + name.refusal;
    if (!food.missing.empty()) return "missing: " + usda::FigureList(food.missing);
    return {};
}

}  // namespace

// The order of the list is the search order. The app data folder comes first when Qt knows one,
// then the two home folders, then the system folders.
QStringList UsualFoodFolders() {
    QStringList folders;
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    const QString home = QDir::homePath();
    folders << home + QStringLiteral("/.local/share/quillamet/usda") << home + QStringLiteral("/usda")
            << QStringLiteral("/usr/local/share/usda-sr28") << QStringLiteral("/usr/share/usda-sr28")
            << QStringLiteral("/usr/share/usda") << QStringLiteral("/usr/share/gourmand/nutrition")
            << QStringLiteral("/usr/share/gourmet/nutrition");
    // prepend rather than <<, so the application's own data folder is tried before all the others.
    if (!data.isEmpty()) folders.prepend(data + QStringLiteral("/usda"));
    return folders;
}

// The initialisers rely on m_controls being declared before the control pointers: ApplyLayout must
// build the controls before any get looks them up.
FoodImportWindow::FoodImportWindow(data::DataStores& stores, platform::Help& help, QStringList usualFolders,
                                   QWidget* parent)
    : QWidget(parent, Qt::Window),
      m_stores(stores),
      m_help(help),
      m_usualFolders(std::move(usualFolders)),
      m_controls(platform::ApplyLayout(this, kLayout)),
      m_folder(m_controls.get<QLineEdit>(QStringLiteral("txtFolder"))),
      m_search(m_controls.get<QLineEdit>(QStringLiteral("txtSearch"))),
      m_any(m_controls.get<QRadioButton>(QStringLiteral("optAny"))),
      m_list(m_controls.get<QListView>(QStringLiteral("lstFoods"))),
      m_count(m_controls.get<QLabel>(QStringLiteral("lblCount"))),
      m_status(m_controls.get<QLabel>(QStringLiteral("lblStatus"))),
      m_replace(m_controls.get<QCheckBox>(QStringLiteral("chkReplace"))),
      m_includeMissing(m_controls.get<QCheckBox>(QStringLiteral("chkMissing"))),
      m_progress(new QProgressBar(this)),
      m_model(new FoodListModel(this)) {
    setObjectName(QStringLiteral("ImportFrm"));
    setWindowTitle(QString::fromLatin1(kTitle));
    // Turns the twips of kWidth and kHeight into pixels and fixes the window at that size.
    setFixedSize(platform::TwipsToPixels(kWidth), platform::TwipsToPixels(kHeight));
    m_progress->setObjectName(QStringLiteral("prgStore"));
    // Puts the bar into the prgStore slot of the layout.
    m_controls.place(m_progress);
    // Range 0..1 at 0 is the idle, empty bar. ImportChecked switches to 0..0 (busy) during a write
    // and then sets 0 or 1 from the result.
    m_progress->setRange(0, 1);
    m_progress->setValue(0);
    m_progress->setTextVisible(false);
    m_list->setModel(m_model);
    m_list->setUniformItemSizes(true);
    // Any word is the starting rule; search reads m_any on every run.
    m_any->setChecked(true);

    // Read and Enter in the folder box do the same thing; the bool that ReadFolder returns is
    // dropped here.
    connect(m_controls.get<QPushButton>(QStringLiteral("cmdRead")), &QPushButton::clicked, this, [this] { ReadFolder(); });
    connect(m_folder, &QLineEdit::returnPressed, this, [this] { ReadFolder(); });
    connect(m_controls.get<QPushButton>(QStringLiteral("cmdBrowse")), &QPushButton::clicked, this,
            &FoodImportWindow::chooseFolder);
    connect(m_search, &QLineEdit::textChanged, this, &FoodImportWindow::search);
    // Only Any is connected. Choosing All unchecks Any, which also emits toggled, so this one
    // connection covers both buttons.
    connect(m_any, &QRadioButton::toggled, this, [this](bool) { search(); });
    connect(m_controls.get<QPushButton>(QStringLiteral("cmdCheckShown")), &QPushButton::clicked, this,
            &FoodImportWindow::checkShown);
    connect(m_controls.get<QPushButton>(QStringLiteral("cmdClearChecks")), &QPushButton::clicked, this,
            [this] { m_model->clearChecks(); });
    // The clash rule changes the replaced and skipped counts, so the count line is redone when the
    // box changes.
    connect(m_replace, &QCheckBox::toggled, this, &FoodImportWindow::updateCount);
    connect(m_model, &FoodListModel::checksChanged, this, &FoodImportWindow::updateCount);
    connect(m_controls.get<QPushButton>(QStringLiteral("cmdImport")), &QPushButton::clicked, this,
            [this] { ImportChecked(); });
    connect(m_controls.get<QPushButton>(QStringLiteral("cmdClose")), &QPushButton::clicked, this, &QWidget::close);
    auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
    // The shortcut belongs to this window, so F1 opens the import help topic only while it has
    // focus.
    connect(f1, &QShortcut::activated, this, [this] { m_help.ShowHelpTopic(kImportHelpContext); });
}

void FoodImportWindow::keyPressEvent(QKeyEvent* event) {
    // Only a bare Escape closes. Escape with a modifier, and every other key, goes to QWidget.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

FoodImportWindow::~FoodImportWindow() = default;

void FoodImportWindow::Load() {
    // Text already in the folder box, typed or left from an earlier read, keeps Load from
    // searching. When no usual folder holds the tables, the box stays empty and nothing is read.
    if (!m_folder->text().isEmpty()) return;
    for (const QString& folder : m_usualFolders) {
        if (usda::HasFoodTables(folder.toStdString())) {
            m_folder->setText(folder);
            ReadFolder();
            return;
        }
    }
}

// An empty result means the dialog was cancelled; the folder box and the current table then stay
// as they were.
void FoodImportWindow::chooseFolder() {
    const QString folder = QFileDialog::getExistingDirectory(this, QStringLiteral("Folder of the food tables"),
                                                             m_folder->text());
    if (folder.isEmpty()) return;
    m_folder->setText(folder);
    ReadFolder();
}

// The read goes into a local table, and the busy pointer covers only the read. That lets the
// cursor come back before any message box is shown.
bool FoodImportWindow::ReadFolder() {
    usda::FoodTable table;
    StoreResult result;
    {
        platform::BusyPointer busy;
        result = usda::ReadFoodFolder(m_folder->text().toStdString(), table);
    }
    // On failure the old table, its searcher and all rows are dropped, so plan and import have
    // nothing to act on until a read succeeds.
    if (!result) {
        // Nothing of a table read before stays to be imported under this folder's name.
        m_table = usda::FoodTable{};
        m_searcher.reset();
        m_model->setFoods({});
        m_status->setText(QStringLiteral("The food tables in \"%1\" could not be read.").arg(m_folder->text()));
        platform::ShowMessage(this, QString::fromStdString(result.error), QString::fromLatin1(kTitle),
                              platform::MsgIcon::Exclamation);
        return false;
    }
    m_table = std::move(table);
    // The searcher is built over m_table after the move. Row i pairs searcher->foods()[i] with
    // m_table.foods[i], so both must keep the same order and length.
    m_searcher = std::make_unique<usda::FoodSearch>(m_table);
    std::vector<FoodRow> rows;
    rows.reserve(m_table.foods.size());
    for (std::size_t i = 0; i < m_table.foods.size(); ++i) {
        const usda::FoodName& name = m_searcher->foods()[i];
        const usda::Food& food = m_table.foods[i];
        // A food is held back from Check All Shown when it lacks figures. A refused food is not
        // held back, but its note tells why it cannot be imported.
        rows.push_back({name.name, NoteOf(name, food), !food.missing.empty()});
    }
    m_model->setFoods(std::move(rows));
    // For example "7000 foods read (releases 22 to 28, full descriptions)."; the two optional
    // parts are empty strings when absent.
    m_status->setText(QStringLiteral("%1 foods read (%2 layout%3%4).")
                          .arg(m_table.foods.size())
                          .arg(m_table.layout == usda::AbbrevLayout::Sr21 ? QStringLiteral("release 21")
                                                                          : QStringLiteral("releases 22 to 28"))
                          .arg(m_table.hasFullDescriptions ? QStringLiteral(", full descriptions") : QString())
                          .arg(m_table.hasWeightFile ? QStringLiteral(", household weights") : QString()));
    // setFoods leaves no row shown, so the current search text is applied at once to fill the
    // list.
    search();
    m_search->setFocus();  // the next thing to do is to look for foods
    return true;
}

void FoodImportWindow::search() {
    // With no table read yet there is nothing to search, and the list stays as it is.
    if (!m_searcher) return;
    // ToCp1252 gives no value when the text holds a character outside Windows-1252.
    const auto text = platform::ToCp1252(m_search->text());
    // A character the tables cannot hold matches nothing.
    m_model->show(text ? m_searcher->Find(*text, m_any->isChecked() ? MatchRule::Any : MatchRule::All)
                       : std::vector<std::size_t>{});
    m_list->scrollToTop();  // a new search starts at its first food
}

// The Missing box decides whether held-back foods are checked too; foods already checked stay
// checked either way.
void FoodImportWindow::checkShown() { m_model->checkShown(true, m_includeMissing->isChecked()); }

usda::ImportPlan FoodImportWindow::plan() const {
    // An empty plan when no table has been read, so the count line and import see nothing to do.
    if (!m_searcher) return {};
    // Uses the same clash rule as ImportChecked, so the count line predicts what an import would
    // do with the current stores.
    return usda::PlanImport(m_stores.ingredients(), m_table, m_searcher->foods(), m_model->checkedFoods(),
                            m_replace->isChecked() ? usda::ClashRule::Replace : usda::ClashRule::Skip);
}

// Lists with no lines are dropped, heading and all. A list without a heading adds its lines
// directly under the head.
void FoodImportWindow::tell(const QString& head, const std::vector<NameList>& lists) {
    QString text = head;
    bool fits = true;
    for (const NameList& list : lists) {
        if (list.lines.isEmpty()) continue;
        if (!list.heading.isEmpty()) text += QStringLiteral("\n\n") + list.heading;
        for (const QString& line : list.lines) text += QStringLiteral("\n   ") + line;
        // One list over kNamesInABox lines is enough to send the whole text to the scrollable
        // summary dialog. For example, lists of 12 and 3 lines fit a box, but 13 lines do not.
        fits = fits && list.lines.size() <= kNamesInABox;
    }
    if (fits) {
        platform::ShowMessage(this, text, QString::fromLatin1(kTitle), platform::MsgIcon::Information);
        return;
    }
    ImportSummaryDialog dialog(text, this);
    platform::ExecDialog(dialog);
}

// Runs on every check change and every replace toggle, and builds a full plan each time.
void FoodImportWindow::updateCount() {
    const std::size_t checked = m_model->checkedFoods().size();
    if (checked == 0) {
        m_count->setText(QStringLiteral("No food is checked."));
        return;
    }
    const usda::ImportPlan p = plan();
    // For example "5 checked: 3 will be added, 2 skipped."; parts whose count is zero are left
    // out.
    QString text = QStringLiteral("%1 checked: %2 will be added").arg(checked).arg(p.added.size());
    if (!p.replaced.empty()) text += QStringLiteral(", %1 replaced").arg(p.replaced.size());
    if (!p.skipped.empty()) text += QStringLiteral(", %1 skipped").arg(p.skipped.size());
    if (!p.refused.empty()) text += QStringLiteral(", %1 refused").arg(p.refused.size());
    if (!p.missingFigures.empty()) text += QStringLiteral("; %1 with missing figures").arg(p.missingFigures.size());
    m_count->setText(text + QLatin1Char('.'));
}

bool FoodImportWindow::ImportChecked() {
    // The plan is taken before the write. Its skipped and refused lists and the added and replaced
    // counts are what the summary reports.
    usda::ImportPlan p = plan();
    QStringList refused;
    for (const auto& [name, why] : p.refused) refused.append(platform::FromCp1252(name + ": " + why));
    const NameList skippedList{QStringLiteral("Already stored, so left as they were:"), Names(p.skipped)};
    const NameList refusedList{
        QStringLiteral("Not imported, since an ingredient cannot hold them as the table gives them:"), refused};
    // Nothing would be written. The message tells apart no checks, only duplicates, and refusals
    // mixed with duplicates.
    if (p.added.empty() && p.replaced.empty()) {
        if (m_model->checkedFoods().empty()) {
            platform::ShowMessage(this, QStringLiteral("Check the foods to add first."), QString::fromLatin1(kTitle),
                                  platform::MsgIcon::Information);
        } else if (p.refused.empty()) {
            // With nothing refused and nothing added or replaced, every checked food was skipped,
            // so only the skipped names are listed.
            tell(QStringLiteral("Every checked food is already stored under its name:"),
                 {{QString(), Names(p.skipped)}});
        } else {
            tell(QStringLiteral("No checked food can be added."), {skippedList, refusedList});
        }
        return false;
    }
    // One write: the bar runs while it lasts and fills when it is done.
    m_progress->setRange(0, 0);
    m_progress->repaint();
    const std::size_t added = p.added.size();
    const std::size_t replaced = p.replaced.size();
    StoreResult result;
    {
        platform::BusyPointer busy;
        // WriteAskingOnChange is given the choices for a changed Ingredients file. The lambda does
        // the import with the same checks and clash rule and moves the plan it used into p, which
        // the later lists read.
        result = platform::WriteAskingOnChange(this, m_stores.changedFileChoices(data::DataFile::Ingredients), [&] {
            data::ImportOutcome outcome =
                m_stores.ImportFoods(m_table, m_model->checkedFoods(),
                                     m_replace->isChecked() ? usda::ClashRule::Replace : usda::ClashRule::Skip,
                                     &m_searcher->foods());
            p = std::move(outcome.plan);
            return outcome.result;
        });
    }
    // Back to the 0..1 range: full after a stored write, empty after a failed one.
    m_progress->setRange(0, 1);
    m_progress->setValue(result ? 1 : 0);
    if (!result) {
        platform::ShowStoreFailure(this, QStringLiteral("The foods were not added."), result);
        updateCount();  // the list may have been read again from the disk
        return false;
    }
    QString head = Counted(added, "%1 ingredient was added.", "%1 ingredients were added.");
    if (replaced) {
        head += QLatin1Char('\n') +
                Counted(replaced, "%1 stored ingredient was replaced.", "%1 stored ingredients were replaced.");
    }
    QStringList missing;
    for (const auto& [name, figures] : p.missingFigures) {
        missing.append(platform::FromCp1252(name + " (" + usda::FigureList(figures) + ")"));
    }
    // Clearing emits checksChanged, so the count line goes back to "No food is checked."
    m_model->clearChecks();
    // The renamed, missing-figure and failing-check lists come from the import's plan. tell drops
    // any of them that are empty.
    tell(head, {skippedList, refusedList,
                {QStringLiteral("Given their food number to tell them apart:"), Names(p.renamed)},
                {QStringLiteral("The food table leaves these figures empty, so they were stored as 0; look "
                                "them over:"),
                 missing},
                {QStringLiteral("Their calories do not agree with their fat, carbohydrate and protein "
                                "(the New Ingredient check); look them over:"),
                 Names(p.failingCheck)}});
    return true;
}

}  // namespace quillamet::importer
