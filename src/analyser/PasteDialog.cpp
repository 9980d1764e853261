/*
 * Turns a recipe pasted or opened as text into table rows that the cook checks before the recipe
 * goes to the analyser. readText parses the text and matches foods on a worker thread, and it
 * keeps the cook's earlier choices for lines whose text did not change. planRow works out each
 * row's plan from its line, the cook's changes and the stored ingredients, and showRow draws the
 * row from that plan. Edits in the table pass through RowEditor to applyEdit, which sends them to
 * the setters; each setter plans the row again and redraws it. use checks every row against the
 * store once more and, unless cancelled, fills m_result and accepts.
 */
#include "analyser/PasteDialog.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <future>
#include <map>
#include <unordered_map>

#include "analyser/SearchDialog.h"
#include "data/DataStores.h"
#include "data/NameListModel.h"
#include "foods/usda_foods.h"
#include "nutrition/measures.h"
#include "recipe/recipe_lines.h"
#include "store/ingredients.h"
#include "platform/BusyPointer.h"
#include "platform/WorkProgress.h"
#include "platform/Dialogs.h"
#include "platform/FileDialogs.h"
#include "platform/Fonts.h"
#include "platform/Help.h"
#include "platform/Keyboard.h"
#include "platform/MessageBox.h"
#include "platform/StoreMessages.h"
#include "platform/TextEdge.h"
#include "store/text.h"

namespace quillamet::analyser {

namespace {

// The table's column order. kColumns is the column count, used to size the table and to loop over
// a row's cells.
enum Column { kWritten, kQuantity, kMeasure, kIngredient, kState, kColumns };

// The explicit length keeps a zero byte inside the text from cutting the text short.
QString Utf8(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// The bundled food's name as the table shows it.
QString BundledCaption(const std::string& name) {
    // The table's names are Windows-1252 bytes. The prefix tells a food still in the table apart
    // from a stored ingredient, both in the Ingredient column and in its drop-down.
    return QStringLiteral("food table: ") + platform::FromCp1252(name);
}

// Editing a row in place: the quantity in a box, the measure and the ingredient from
// a drop-down. What the cook chose reaches the dialog after the editor has closed,
// since the dialog fills the row anew.
class RowEditor final : public QStyledItemDelegate {
public:
    // The dialog is the delegate's parent. The delegate asks the dialog for each cell's choices
    // and current choice.
    explicit RowEditor(PasteDialog* dialog) : QStyledItemDelegate(dialog), m_dialog(dialog) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override {
        // The written text gets a box as well. showRow makes that column editable only on a
        // heading, so on an ingredient line it never reaches here.
        if (index.column() == kQuantity || index.column() == kWritten) {
            auto* box = new QLineEdit(parent);
            box->setObjectName(index.column() == kQuantity ? QStringLiteral("txtRowQuantity")
                                                           : QStringLiteral("txtRowHeading"));
            return box;
        }
        const QStringList choices = m_dialog->choices(index.row(), index.column());
        // No choices means no editor, so the cell keeps its text. This happens for a heading's
        // measure and ingredient cells, because choices returns nothing for a row that state
        // rejects.
        if (choices.isEmpty()) return nullptr;
        auto* box = new QComboBox(parent);
        box->setObjectName(index.column() == kMeasure ? QStringLiteral("cboRowMeasure")
                                                      : QStringLiteral("cboRowIngredient"));
        box->addItems(choices);
        // The list opens at once; a choice is made when an entry is activated (a click,
        // Enter); Escape or leaving the box keeps the row as it was.
        QMetaObject::invokeMethod(box, &QComboBox::showPopup, Qt::QueuedConnection);
        // createEditor is const, but emitting the delegate's signals needs a non-const object.
        auto* self = const_cast<RowEditor*>(this);
        connect(box, &QComboBox::activated, self, [self, box] {
            // The mark tells setModelData that a real choice was made. Otherwise a box that merely
            // lost focus would overwrite the row with the entry it happened to show.
            box->setProperty("chosen", true);
            emit self->commitData(box);
            emit self->closeEditor(box);
        });
        return box;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        if (auto* box = qobject_cast<QLineEdit*>(editor)) {
            box->setText(index.data().toString());
            box->selectAll();
        } else if (auto* choices = qobject_cast<QComboBox*>(editor)) {
            // When the row's current choice is not in the list (-1), the box shows the first
            // entry.
            choices->setCurrentIndex(std::max(0, m_dialog->currentChoice(index.row(), index.column())));
        }
    }
    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override {
        QString text;
        int choice = -1;
        if (auto* box = qobject_cast<QLineEdit*>(editor)) {
            // Unchanged text makes no edit. Opening a quantity and leaving it as it was therefore
            // neither plans the row again nor risks the "Not a Quantity" message.
            if (box->text() == index.data().toString()) return;
            text = box->text();
        } else if (auto* choices = qobject_cast<QComboBox*>(editor)) {
            // A drop-down closed without an entry being activated keeps the row as it was.
            if (!choices->property("chosen").toBool()) return;
            choice = choices->currentIndex();
        }
        const int row = index.row();
        const int column = index.column();
        // The row and column are copied into the call, since the view's index may not stay valid
        // once the editor has closed and applyEdit has replaced the row's items.
        QMetaObject::invokeMethod(
            m_dialog, [dialog = m_dialog, row, column, text, choice] { dialog->applyEdit(row, column, text, choice); },
            Qt::QueuedConnection);
    }

private:
    PasteDialog* m_dialog;
};

}  // namespace

// m_mayReplace is asked by Use before the recipe is handed over. An empty function skips that
// question, and a false answer stops Use.
PasteDialog::PasteDialog(data::DataStores& stores, platform::Help& help, std::filesystem::path bundledFoods,
                         std::function<bool()> mayReplace, QWidget* parent)
    : QDialog(parent), m_stores(stores), m_help(help), m_bundledFolder(std::move(bundledFoods)),
      m_mayReplace(std::move(mayReplace)) {
    setObjectName(QStringLiteral("PasteFrm"));
    setWindowTitle(QStringLiteral("Paste a Recipe"));
    setFont(platform::LayoutFont(QString::fromLatin1(platform::kArial), 9));
    auto* column = new QVBoxLayout(this);

    auto* intro = new QLabel(QStringLiteral("Paste a recipe's text below (or open a file: plain text, MealMaster, "
                                            "a saved web page), then press Read. Check the lines, then press Use."),
                             this);
    intro->setWordWrap(true);
    column->addWidget(intro);
    m_text = new QPlainTextEdit(this);
    m_text->setObjectName(QStringLiteral("txtRecipe"));
    platform::TabLeavesBox(m_text);
    column->addWidget(m_text, 2);
    auto* readRow = new QHBoxLayout;
    auto* open = new QPushButton(QStringLiteral("Open File…"), this);
    open->setObjectName(QStringLiteral("cmdOpen"));
    auto* read = new QPushButton(QStringLiteral("Read"), this);
    read->setObjectName(QStringLiteral("cmdRead"));
    readRow->addWidget(open);
    readRow->addWidget(read);
    readRow->addStretch();
    column->addLayout(readRow);

    auto* titleRow = new QHBoxLayout;
    titleRow->addWidget(new QLabel(QStringLiteral("Name Of Recipe"), this));
    m_title = new QLineEdit(this);
    m_title->setObjectName(QStringLiteral("txtTitle"));
    // Read cuts the recipe's title to this same limit.
    m_title->setMaxLength(static_cast<int>(kRecipeNameLetters));
    titleRow->addWidget(m_title, 1);
    m_servings = new QLabel(this);
    m_servings->setObjectName(QStringLiteral("lblServings"));
    titleRow->addWidget(m_servings);
    column->addLayout(titleRow);
    // Hidden until a Read has to write some letters of the title plainly; a later Read hides it
    // again.
    m_titleNote = new QLabel(QStringLiteral("Letters the recipe file cannot hold were written plainly in the name "
                                            "(\u010D as c, \u0142 as l)."),
                             this);
    m_titleNote->setObjectName(QStringLiteral("lblTitleNote"));
    m_titleNote->hide();
    column->addWidget(m_titleNote);

    // No rows until the first Read.
    m_table = new QTableWidget(0, kColumns, this);
    m_table->setObjectName(QStringLiteral("tblLines"));
    m_table->setHorizontalHeaderLabels(
        {QStringLiteral("As written"), QStringLiteral("Quantity"), QStringLiteral("Measure"),
         QStringLiteral("Ingredient"), QStringLiteral("State")});
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    // F2 or a double click edits the quantity, the measure or the ingredient in place.
    m_table->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    m_table->setItemDelegate(new RowEditor(this));
    m_table->horizontalHeader()->setSectionResizeMode(kWritten, QHeaderView::Stretch);
    m_table->horizontalHeader()->setSectionResizeMode(kIngredient, QHeaderView::Stretch);
    m_table->verticalHeader()->hide();
    column->addWidget(m_table, 3);

    auto* lineRow = new QHBoxLayout;
    m_choose = new QPushButton(QStringLiteral("Choose Ingredient…"), this);
    m_choose->setObjectName(QStringLiteral("cmdChoose"));
    m_take = new QPushButton(QStringLiteral("Take from Food Table"), this);
    m_take->setObjectName(QStringLiteral("cmdTake"));
    m_skip = new QPushButton(QStringLiteral("Skip"), this);
    m_skip->setObjectName(QStringLiteral("cmdSkip"));
    m_summary = new QLabel(this);
    m_summary->setObjectName(QStringLiteral("lblSummary"));
    lineRow->addWidget(m_choose);
    lineRow->addWidget(m_take);
    lineRow->addWidget(m_skip);
    lineRow->addStretch();
    lineRow->addWidget(m_summary);
    column->addLayout(lineRow);

    column->addWidget(new QLabel(QStringLiteral("Directions For Preparation"), this));
    m_directions = new QPlainTextEdit(this);
    m_directions->setObjectName(QStringLiteral("txtDirections"));
    platform::TabLeavesBox(m_directions);
    column->addWidget(m_directions, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    m_use = new QPushButton(QStringLiteral("Use"), this);
    m_use->setObjectName(QStringLiteral("cmdUse"));
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    auto* helpButton = new QPushButton(QStringLiteral("Help"), this);
    helpButton->setObjectName(QStringLiteral("cmdHelp"));
    buttons->addWidget(m_use);
    buttons->addWidget(cancel);
    buttons->addWidget(helpButton);
    column->addLayout(buttons);
    // The width grows with the layout font's size, 90 pixels per point; a 9-point font gives 810
    // pixels.
    resize(platform::LayoutFont(QString::fromLatin1(platform::kArial), 9).pointSize() * 90, 640);
    // Within the screen's free area, so Use, Cancel and Help stay in reach on a small
    // or scaled screen.
    if (const QScreen* screen = parent != nullptr ? parent->screen() : QGuiApplication::primaryScreen()) {
        const QSize room = screen->availableGeometry().size();
        // This only shrinks the dialog, never enlarges it.
        resize(std::min(width(), room.width()), std::min(height(), room.height()));
    }

    connect(open, &QPushButton::clicked, this, &PasteDialog::openFile);
    connect(read, &QPushButton::clicked, this, &PasteDialog::readText);
    // The current row may be -1 with an empty table. Each of these slots checks the row through
    // state or a bounds test before using it.
    connect(m_choose, &QPushButton::clicked, this, [this] { searchForRow(m_table->currentRow()); });
    connect(m_take, &QPushButton::clicked, this, [this] { takeBundledFood(m_table->currentRow()); });
    connect(m_skip, &QPushButton::clicked, this, [this] { toggleSkip(m_table->currentRow()); });
    connect(m_table, &QTableWidget::cellDoubleClicked, this, [this](int row, int column) {
        // On the As written and State columns a double click searches. On the other columns the
        // same double click starts the in-place editor instead. On a heading, searchForRow does
        // nothing, because state rejects headings.
        if (column == kWritten || column == kState) searchForRow(row);
    });
    // Enter on a row searches; Enter in a row's editor only ends the edit.
    platform::ActOnEnterOrSpace(m_table, [this] {
        // The focus test keeps the Enter that commits an open editor from also opening the search.
        if (QApplication::focusWidget() == m_table) searchForRow(m_table->currentRow());
    });
    // Choose, Take, Skip and its caption all follow the current row.
    connect(m_table, &QTableWidget::currentCellChanged, this, [this] { updateButtons(); });
    connect(m_use, &QPushButton::clicked, this, &PasteDialog::use);
    // The rows follow the ingredients as stored: read again after another program
    // changed them, or changed here, every row is planned anew.
    connect(&m_stores, &data::DataStores::ingredientsChanged, this, [this] {
        // The near-kin matcher holds a copy of the names from when it was built. Dropping it makes
        // the next drop-down build it again from the new list.
        m_near.reset();
        planAgain();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(helpButton, &QPushButton::clicked, this, [this] { m_help.ShowHelpTopic(platform::topic::kRecipesFromText); });
    // With no rows yet, Choose, Take, Skip and Use start disabled.
    updateButtons();
}

PasteDialog::~PasteDialog() = default;

// The food table is read the first time it is needed, and m_bundledRead records the attempt. A
// read that gave no table is therefore not repeated, and later callers get nullptr.
const BundledFoods* PasteDialog::bundledFoods() {
    if (!m_bundledRead) {
        m_bundledRead = true;
        m_bundled = BundledFoods::Read(m_bundledFolder);
    }
    return m_bundled.get();
}

void PasteDialog::readText() {
    const std::string text = m_text->toPlainText().toStdString();
    // Text over the limits is refused before any work starts, and the message gives the reason.
    if (const auto past = PastRecipeTextLimits(text)) {
        platform::ShowMessage(this, QString::fromStdString(*past), QStringLiteral("Text Too Large"),
                              platform::MsgIcon::Exclamation);
        return;
    }
    const platform::BusyPointer busy;
    // While m_reading is set, planAgain only notes that it was asked, so a store change during the
    // read does not plan rows that are about to be replaced.
    m_reading = true;
    m_planAgainAfterRead = false;
    // The guard's destructor runs on every way out of readText, including a refused Cancel and
    // putBack. It clears m_reading and runs a planAgain that was held back. It is declared before
    // progress, so it runs after the progress window has closed.
    const struct ReadEnds {
        PasteDialog* dialog;
        ~ReadEnds() {
            dialog->m_reading = false;
            if (dialog->m_planAgainAfterRead) dialog->planAgain();
        }
    } ends{this};
    // A long text shows its progress after half a second, the window answering all
    // along, and Cancel leaves the window as it was before Read.
    platform::WorkProgress progress(this, QStringLiteral("ReadProgress"), QStringLiteral("Read"),
                                    QStringLiteral("Reading the lines\u2026"), 0, s_progressDelayMs);
    // The text is read, and the food finder made (the food table read the first time),
    // apart from the window, which is answered meanwhile.
    struct Reading {
        TextRecipe recipe;
        std::unique_ptr<BundledFoods> bundled;  // read now, the first time
        std::unique_ptr<FoodFinder> finder;
    };
    // These are copied for the worker, which reads them by value instead of touching the dialog's
    // members from its thread.
    const bool bundledRead = m_bundledRead;
    const BundledFoods* bundledBefore = m_bundled.get();
    // The worker holds its own copy of the ingredient names. It reads `text` by reference, which
    // is sound only because this function waits for it below.
    std::future<Reading> reading =
        std::async(std::launch::async, [&text, names = m_stores.ingredientNames()->names(), bundledRead,
                                        bundledBefore, folder = m_bundledFolder]() mutable {
            Reading r;
            r.recipe = ReadRecipeText(text);
            if (!bundledRead) r.bundled = BundledFoods::Read(folder);
            // The finder uses the table read earlier or the one the worker read now. Either may be
            // null when no table could be read.
            r.finder = std::make_unique<FoodFinder>(std::move(names), bundledRead ? bundledBefore : r.bundled.get());
            return r;
        });
    // wait gives false when the cook cancelled. get still blocks until the worker ends, which
    // keeps the referenced `text` alive for as long as the worker uses it.
    const bool read = progress.wait(reading);
    Reading done = reading.get();
    // A table the worker read is kept even after Cancel, so it is never read twice.
    if (!m_bundledRead) {
        m_bundledRead = true;
        m_bundled = std::move(done.bundled);
    }
    // Cancelled while reading: nothing shown has changed yet.
    if (!read) return;
    // What the window shows now, back as it was when the cook cancels the Read.
    TextRecipe earlierRecipe = std::move(m_recipe);
    // The rows and their texts are copied, not moved, because the loop below still reads the old
    // m_rows to carry the cook's choices over.
    std::vector<Row> earlierRows = m_rows;
    std::vector<std::string> earlierTexts = m_rowTexts;
    const QString earlierTitle = m_title->text();
    const QString earlierServings = m_servings->text();
    const QString earlierDirections = m_directions->toPlainText();
    const bool earlierNote = m_titleNote->isVisible();
    const auto putBack = [&] {
        m_recipe = std::move(earlierRecipe);
        m_rows = std::move(earlierRows);
        m_rowTexts = std::move(earlierTexts);
        m_title->setText(earlierTitle);
        m_servings->setText(earlierServings);
        m_directions->setPlainText(earlierDirections);
        m_titleNote->setVisible(earlierNote);
        showRows();
    };
    m_recipe = std::move(done.recipe);
    // Letters the recipe file cannot hold are written plainly, and the cook is told.
    bool plain = false;
    // PlainLetters sets `plain` when it replaced a letter. The result is then cut to the name
    // limit, as the box's own maximum length would cut it.
    m_title->setText(Utf8(PlainLetters(m_recipe.title, &plain)).left(static_cast<int>(kRecipeNameLetters)));
    m_titleNote->setVisible(plain);
    // Three cases follow: no servings given, servings beyond what the spinner counts, or a spinner
    // position that is exact or the nearest one.
    const std::optional<int> position = ServingsPositionFor(m_recipe);
    if (m_recipe.servingsText.empty()) {
        m_servings->setText(QStringLiteral("Servings: not given (set them in the analyser)"));
    } else if (!position) {
        m_servings->setText(QStringLiteral("Servings: ") + Utf8(m_recipe.servingsText) +
                            QStringLiteral(" (more than the analyser counts: set them there)"));
    } else {
        // A yield the spinner cannot hold ("1.5 loaves") goes to the nearest it holds, as said here.
        const bool nearest = !HoldsServingsExactly(m_recipe, *position);
        m_servings->setText(QStringLiteral("Servings: ") + Utf8(m_recipe.servingsText) + QStringLiteral(" (") +
                            QString::fromStdString(ServingsPositions(*position).text) +
                            (nearest ? QStringLiteral(", the nearest the analyser holds)") : QStringLiteral(")")));
    }
    m_directions->setPlainText(Utf8(m_recipe.directions));
    const FoodFinder& finder = *done.finder;
    // Read again, a line whose text did not change keeps what the cook chose for it
    // (an ingredient, a food of the table, Skip); each earlier row is taken once.
    std::multimap<std::string, Row> chosen;
    for (std::size_t i = 0; i < m_rows.size() && i < m_rowTexts.size(); ++i) {
        // Headings carry no ingredient choice to keep.
        if (!m_rows[i].heading) chosen.emplace(m_rowTexts[i], m_rows[i]);
    }
    // New rows start at their defaults, so a changed line loses any earlier quantity, measure or
    // Skip.
    m_rows.assign(m_recipe.lines.size(), Row{});
    m_rowTexts.assign(m_recipe.lines.size(), std::string());
    // The range covers two passes, matching and then showing. With 100 lines the maximum is 200:
    // this loop steps from 0 to 99, and showRows steps from 100 to 199.
    progress.setMaximum(static_cast<int>(2 * m_recipe.lines.size()));
    // A food named alike again is found once.
    std::unordered_map<std::string, LineFood> foods;
    for (std::size_t i = 0; i < m_recipe.lines.size(); ++i) {
        // Progress is checked every 32 lines. A Cancel here restores everything saved above.
        if (i % 32 == 0 && !progress.step(static_cast<int>(i))) {
            putBack();
            return;
        }
        const TextRecipeLine& line = m_recipe.lines[i];
        Row& row = m_rows[i];
        row.heading = line.heading;
        m_rowTexts[i] = line.text;
        if (line.heading) {
            planRow(i);
            continue;
        }
        // The whole earlier row is copied, including its Skip and any quantity or measure the cook
        // set.
        if (const auto earlier = chosen.find(line.text); earlier != chosen.end()) {
            row = earlier->second;
            chosen.erase(earlier);
            planRow(i);
            continue;
        }
        // The cook's food, or one of the food table's to take: found from the line's
        // name and hints alone, so lines naming a food alike find it once.
        const ReadIngredientLine read = line.read();
        // The key joins the read name and its hints with a newline. Two lines reading the same
        // name with the same hints therefore share one Find.
        std::string key = read.name + '\n' + MatchHints(read);
        auto known = foods.find(key);
        if (known == foods.end()) known = foods.emplace(std::move(key), finder.Find(read)).first;
        LineFood food = known->second;
        row.stored = food.match.best;
        row.decided = food.match.decided;
        row.candidates = std::move(food.match.candidates);
        row.bundled = food.bundled;
        planRow(i);
    }
    // The rows are shown a part at a time, so the window keeps answering.
    progress.setLabelText(QStringLiteral("Showing the lines\u2026"));
    // A Cancel while showing also puts the earlier recipe and rows back.
    if (!showRows(&progress)) putBack();
}

bool PasteDialog::readFile(const QString& path) {
    QFile file(path);
    // A file past the limit is refused before it is read.
    if (file.size() > static_cast<qint64>(kMostRecipeTextBytes)) {
        platform::ShowMessage(this,
                              QStringLiteral("\"%1\": ").arg(path) +
                                  QString::fromStdString(
                                      PastRecipeTextSize(static_cast<std::size_t>(file.size())).value_or(std::string())),
                              QStringLiteral("Text Too Large"), platform::MsgIcon::Exclamation);
        return false;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        platform::ShowMessage(this, QStringLiteral("\"%1\" could not be read (%2).").arg(path, file.errorString()),
                              QStringLiteral("Could Not Read"), platform::MsgIcon::Exclamation);
        return false;
    }
    const QByteArray bytes = file.readAll();
    const std::string_view view(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    // NotText gives a reason when the bytes are not text; otherwise it gives nothing and the file
    // is taken.
    if (const auto why = NotText(view)) {
        platform::ShowMessage(this,
                              QStringLiteral("\"%1\" is not a recipe as text: %2. Open a text file, a MealMaster "
                                             "file or a saved web page.")
                                  .arg(path, QString::fromStdString(*why)),
                              QStringLiteral("Not a Text File"), platform::MsgIcon::Exclamation);
        return false;
    }
    // Text that is not UTF-8 is taken as Windows-1252, as older recipe files are.
    m_text->setPlainText(Utf8(RecipeFileText(view)));
    // The text is read at once, under readText's own limits. readFile returns true once the text
    // is in the box, whatever that read then does.
    readText();
    return true;
}

void PasteDialog::openFile() {
    const QString path = platform::AskOpenFileName(
        this, {QStringLiteral("Open a Recipe"), QString(),
               QStringLiteral("Recipes (*.txt *.mmf *.mm *.html *.htm);;All files (*)")});
    // An empty path means the file dialog was cancelled.
    if (!path.isEmpty()) readFile(path);
}

// Called when the stored ingredients change. It plans every row again and redraws the table when
// there are rows.
void PasteDialog::planAgain() {
    // Asked for while a Read answers the window: done when the Read ends.
    if (m_reading) {
        m_planAgainAfterRead = true;
        return;
    }
    // Without progress this cannot be cancelled, so its result is not checked.
    planRows(nullptr);
    if (!m_rows.empty()) showRows();
}

bool PasteDialog::planRows(platform::WorkProgress* progress) {
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        if (progress && i % 32 == 0 && !progress->step(static_cast<int>(i))) return false;
        Row& r = m_rows[i];
        // An ingredient no longer stored is no longer chosen: the row asks again.
        if (r.stored && !FindIngredient(m_stores.ingredients(), *r.stored, /*ignoreCase=*/false)) {
            r.stored.reset();
            r.decided = false;
            r.measure.clear();
        }
        planRow(i);
    }
    return true;
}

// Works out one row's plan and stores it in the row.
void PasteDialog::planRow(std::size_t row) {
    Row& r = m_rows[row];
    if (r.heading) {
        r.plan = PlanHeading(m_recipe.lines[row].text);
        // Skip replaces only the state after planning, so the rest of the plan stays as worked out
        // and can be shown.
        if (r.skipped) r.plan.state = LineState::Skipped;
        return;
    }
    ReadIngredientLine read = m_recipe.lines[row].read();
    // The cook's quantity and measure replace what was read from the line. A chosen measure also
    // clears the line's own unit, so the two cannot compete.
    if (r.quantity) read.quantity = r.quantity;
    if (!r.measure.empty()) {
        read.measure = r.measure;
        read.ownUnit.clear();
    }
    LineFood food{IngredientMatch{r.stored, r.decided, r.candidates}, r.bundled, {}};
    // The table food's name is filled in only when the table is loaded.
    if (r.bundled && m_bundled) food.bundledName = m_bundled->names[*r.bundled];
    // bundledFoods may read the food table here, the first time one is needed.
    r.plan = PlanLine(read, food, m_stores.ingredients(), KnownWeights(m_stores.sideStore(), bundledFoods()));
    if (r.skipped) r.plan.state = LineState::Skipped;
}

// Returns false only when the cook cancels through progress, after which readText puts the earlier
// rows back.
bool PasteDialog::showRows(platform::WorkProgress* progress) {
    const int rows = static_cast<int>(m_rows.size());
    // With progress, the table grows a part at a time too: thousands of rows added at
    // once would hold the window.
    constexpr int kPart = 64;
    // With progress, the table first shrinks to at most the new count, then grows one part at a
    // time. For 200 rows starting from an empty table, it grows to 64, 128, 192 and finally 200.
    // The step values continue from `rows`, the second half of the range readText set.
    m_table->setRowCount(progress ? std::min(rows, m_table->rowCount()) : rows);
    for (int row = 0; row < rows; ++row) {
        if (progress && row % kPart == 0) {
            if (!progress->step(rows + row)) return false;
            if (m_table->rowCount() < rows) m_table->setRowCount(std::min(rows, row + kPart));
        }
        showRow(row);
    }
    // When no cell is current, the first cell becomes current, so the buttons have a row to act
    // on.
    if (m_table->rowCount() > 0 && m_table->currentRow() < 0) m_table->setCurrentCell(0, 0);
    showSummary();
    return true;
}

void PasteDialog::showSummary() {
    int ready = 0;
    int lines = 0;
    for (const Row& row : m_rows) {
        if (row.heading) continue;
        ++lines;
        // Headings are not counted. A skipped line counts among the lines but not as ready.
        ready += row.plan.state == LineState::Ready;
    }
    m_summary->setText(QStringLiteral("%1 of %2 lines ready").arg(ready).arg(lines));
    updateButtons();
}

// One row is redrawn, and the summary and buttons are worked out again for the whole table.
void PasteDialog::showChangedRow(int row) {
    showRow(row);
    showSummary();
}

// Each call replaces every item of the row with a new one, so the view's selection has to be set
// again by the caller.
void PasteDialog::showRow(int row) {
    const Row& r = m_rows[static_cast<std::size_t>(row)];
    const TextRecipeLine& line = m_recipe.lines[static_cast<std::size_t>(row)];
    // Only a line's quantity, measure and ingredient are edited in place.
    auto set = [&](int column, const QString& text) {
        auto* item = new QTableWidgetItem(text);
        item->setToolTip(text);
        // A heading's own text is edited in place, so one the file cannot hold can be
        // mended here.
        const bool editable = r.heading ? column == kWritten
                                        : (column == kQuantity || column == kIngredient ||
                                           (column == kMeasure && !measureChoices(row).empty()));
        if (!editable) item->setFlags(item->flags() & ~Qt::ItemIsEditable);
        m_table->setItem(row, column, item);
    };
    set(kWritten, Utf8(line.text));
    if (r.heading) {
        // A heading's other cells are blanked, so they do not keep an earlier line's text.
        for (int column = kQuantity; column < kColumns; ++column) set(column, QString());
        QString state = QStringLiteral("sub-heading");
        if (r.plan.state == LineState::Skipped) state += QStringLiteral(" (skipped)");
        if (r.plan.state == LineState::NotReady) {
            state += QStringLiteral(", not ready: ") + QString::fromStdString(r.plan.problem);
        }
        set(kState, state);
        return;
    }
    set(kQuantity, r.plan.step ? QString::fromStdString(r.plan.step->text) : QString());
    const ReadIngredientLine read = line.read();
    // The plan's measure, in Windows-1252, comes first. Without one, the line's written measure is
    // shown, or else its own unit, both in UTF-8.
    QString measure = r.plan.measure.empty() ? Utf8(read.measure.empty() ? read.ownUnit : read.measure)
                                             : platform::FromCp1252(r.plan.measure);
    set(kMeasure, measure);
    QString ingredient;
    // A stored ingredient is shown before a food from the table.
    if (r.stored) {
        ingredient = platform::FromCp1252(*r.stored);
    } else if (r.bundled) {
        ingredient = BundledCaption(m_bundled->names[*r.bundled]);
    }
    set(kIngredient, ingredient);
    QString state = QString::fromLatin1(LineStateText(r.plan.state).data());
    // The problem is added only to states other than ready and skipped.
    if (r.plan.state != LineState::Ready && r.plan.state != LineState::Skipped && !r.plan.problem.empty()) {
        state += QStringLiteral(": ") + QString::fromStdString(r.plan.problem);
    }
    if (!r.plan.converted.empty()) state += QStringLiteral(" (") + Utf8(r.plan.converted) + QStringLiteral(")");
    if (r.plan.state == LineState::CheckFood) {
        QStringList names;
        for (const std::string& name : r.plan.candidates) names << platform::FromCp1252(name);
        state += QStringLiteral(" (") + names.join(QStringLiteral("; ")) + QStringLiteral(")");
    }
    // Every doubt found while reading the line is shown, whatever the state.
    for (const std::string& doubt : read.doubts) state += QStringLiteral(" (") + Utf8(doubt) + QStringLiteral(")");
    set(kState, state);
}

// Skip also works on a heading. Choose needs an ingredient line. Take needs a line that has no
// stored ingredient but has a table food. Use needs at least one row.
void PasteDialog::updateButtons() {
    const int row = m_table->currentRow();
    const bool any = row >= 0 && row < static_cast<int>(m_rows.size());
    const bool line = any && !m_rows[static_cast<std::size_t>(row)].heading;
    m_choose->setEnabled(line);
    m_skip->setEnabled(any);
    m_take->setEnabled(line && !m_rows[static_cast<std::size_t>(row)].stored &&
                       m_rows[static_cast<std::size_t>(row)].bundled.has_value());
    if (any) {
        m_skip->setText(m_rows[static_cast<std::size_t>(row)].skipped ? QStringLiteral("Use Line")
                                                                        : QStringLiteral("Skip"));
    }
    m_use->setEnabled(!m_rows.empty());
}

// The order is: the chosen ingredient, the read candidates, the plan's candidates, then near kin
// when neither gave candidates, then the table food, then Search. Repeated stored names appear
// once. A heading or an out-of-range row gets an empty list.
std::vector<PasteDialog::Choice> PasteDialog::ingredientChoices(int row) const {
    std::vector<Choice> choices;
    if (!state(row)) return choices;
    const Row& r = m_rows[static_cast<std::size_t>(row)];
    auto add = [&](const std::string& name) {
        for (const Choice& c : choices) {
            if (c.name == name) return;
        }
        choices.push_back({Choice::Stored, name});
    };
    if (r.stored) add(*r.stored);
    for (const std::string& name : r.candidates) add(name);
    for (const std::string& name : r.plan.candidates) add(name);
    // A sure food still offers its near kin ("Butter, without salt" beside "Butter, salted").
    if (r.candidates.empty() && r.plan.candidates.empty()) {
        const ReadIngredientLine line = m_recipe.lines[static_cast<std::size_t>(row)].read();
        // The matcher is built on first need and kept until the stored ingredients change.
        if (!m_near) m_near = std::make_unique<IngredientMatcher>(m_stores.ingredientNames()->names());
        for (const std::string& name : m_near->Nearest(line.name, 5, MatchHints(line))) add(name);
    }
    // The table food is offered only when the table is loaded.
    if (r.bundled && m_bundled) choices.push_back({Choice::Bundled, m_bundled->names[*r.bundled]});
    // For a line row, Search is always the last entry.
    choices.push_back({Choice::Search, {}});
    return choices;
}

std::vector<std::string> PasteDialog::measureChoices(int row) const {
    // Only a row with a stored ingredient offers measures. The lookup here ignores case, unlike
    // the check in planRows.
    if (!state(row) || !m_rows[static_cast<std::size_t>(row)].stored) return {};
    const auto record = FindIngredient(m_stores.ingredients(), *m_rows[static_cast<std::size_t>(row)].stored, true);
    return record ? FillMeasureList(*record) : std::vector<std::string>{};
}

QStringList PasteDialog::choices(int row, int column) const {
    QStringList texts;
    if (column == kMeasure) {
        for (const std::string& measure : measureChoices(row)) texts << platform::FromCp1252(measure);
    } else if (column == kIngredient) {
        for (const Choice& choice : ingredientChoices(row)) {
            texts << (choice.kind == Choice::Stored    ? platform::FromCp1252(choice.name)
                      : choice.kind == Choice::Bundled ? BundledCaption(choice.name)
                                                       : QStringLiteral("Search the ingredient list…"));
        }
    }
    return texts;
}

// Returns -1 when the row is not a line or the current value is not among the choices;
// setEditorData then shows the first entry.
int PasteDialog::currentChoice(int row, int column) const {
    if (!state(row)) return -1;
    const Row& r = m_rows[static_cast<std::size_t>(row)];
    if (column == kMeasure) {
        const std::vector<std::string> measures = measureChoices(row);
        const auto at = std::find(measures.begin(), measures.end(), r.plan.measure);
        return at == measures.end() ? -1 : static_cast<int>(at - measures.begin());
    }
    const std::vector<Choice> choices = ingredientChoices(row);
    for (std::size_t i = 0; i < choices.size(); ++i) {
        if ((choices[i].kind == Choice::Stored && r.stored && choices[i].name == *r.stored) ||
            (choices[i].kind == Choice::Bundled && !r.stored)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Routes an edit from the row editor: a heading's text, a quantity, or a picked measure or
// ingredient.
void PasteDialog::applyEdit(int row, int column, const QString& text, int choice) {
    if (column == kWritten && row >= 0 && row < static_cast<int>(m_rows.size()) &&
        m_rows[static_cast<std::size_t>(row)].heading) {
        // The heading's new text replaces the read line and is planned again, so text the recipe
        // file cannot hold can be mended here.
        m_recipe.lines[static_cast<std::size_t>(row)].text = text.trimmed().toStdString();
        planRow(static_cast<std::size_t>(row));
        showChangedRow(row);
        m_table->setCurrentCell(row, column);
        return;
    }
    // Every edit below applies only to ingredient lines.
    if (!state(row)) return;
    if (column == kQuantity) {
        setQuantity(row, text);
    } else if (column == kMeasure) {
        const std::vector<std::string> measures = measureChoices(row);
        if (choice >= 0 && choice < static_cast<int>(measures.size())) {
            setMeasure(row, measures[static_cast<std::size_t>(choice)]);
        }
    } else if (column == kIngredient) {
        const std::vector<Choice> choices = ingredientChoices(row);
        if (choice < 0 || choice >= static_cast<int>(choices.size())) return;
        const Choice& chosen = choices[static_cast<std::size_t>(choice)];
        if (chosen.kind == Choice::Stored) {
            chooseIngredient(row, chosen.name);
        } else if (chosen.kind == Choice::Bundled) {
            takeBundledFood(row);
        } else {
            searchForRow(row);
        }
    }
    // The edit replaced the row's items, so the edited cell is made current again.
    m_table->setCurrentCell(row, column);
}

// Sets the cook's own quantity for a row.
void PasteDialog::setQuantity(int row, const QString& text) {
    if (!state(row)) return;
    const std::optional<double> quantity = ReadQuantityText(text.toStdString());
    // Unreadable, zero or negative quantities are refused, and the row keeps its quantity.
    if (!quantity || *quantity <= 0) {
        platform::ShowMessage(this,
                              QStringLiteral("\"%1\" is not a quantity. Write it as a recipe does: 2, 1 1/2, ½ or 0.5.")
                                  .arg(text),
                              QStringLiteral("Not a Quantity"), platform::MsgIcon::Exclamation);
        return;
    }
    m_rows[static_cast<std::size_t>(row)].quantity = quantity;
    planRow(static_cast<std::size_t>(row));
    showChangedRow(row);
}

void PasteDialog::setMeasure(int row, const std::string& measure) {
    if (!state(row)) return;
    m_rows[static_cast<std::size_t>(row)].measure = measure;
    planRow(static_cast<std::size_t>(row));
    showChangedRow(row);
}

// Gives nothing for an out-of-range row or a heading. That is how the line-only operations guard
// themselves.
std::optional<LineState> PasteDialog::state(int row) const {
    if (row < 0 || row >= static_cast<int>(m_rows.size()) || m_rows[static_cast<std::size_t>(row)].heading) {
        return std::nullopt;
    }
    return m_rows[static_cast<std::size_t>(row)].plan.state;
}

// Lets the cook pick a stored ingredient by searching.
void PasteDialog::searchForRow(int row) {
    if (!state(row)) return;
    SearchDialog search(m_stores.ingredientNames()->names(), m_help, this);
    // The search starts from the name read from the line. An empty chosen name means the cook
    // closed the search without choosing.
    search.wordBox()->setText(Utf8(m_recipe.lines[static_cast<std::size_t>(row)].read().name));
    platform::ExecDialog(search);
    if (!search.chosenName().empty()) chooseIngredient(row, search.chosenName());
}

// Makes a stored ingredient the row's choice.
void PasteDialog::chooseIngredient(int row, const std::string& storedName) {
    if (!state(row)) return;
    Row& r = m_rows[static_cast<std::size_t>(row)];
    r.stored = storedName;
    r.measure.clear();  // a measure chosen for another ingredient
    r.decided = true;  // the cook's own choice
    // With no candidates left, the drop-down offers near kin of the line's name instead.
    r.candidates.clear();
    // Clearing the table food disables Take for this row.
    r.bundled.reset();
    planRow(static_cast<std::size_t>(row));
    showChangedRow(row);
}

// Unlike the other setters, this has no state guard, so headings can be skipped too.
void PasteDialog::toggleSkip(int row) {
    if (row < 0 || row >= static_cast<int>(m_rows.size())) return;
    Row& r = m_rows[static_cast<std::size_t>(row)];
    r.skipped = !r.skipped;
    planRow(static_cast<std::size_t>(row));
    showChangedRow(row);
}

// Adds the row's table food to the stored ingredients and uses it.
void PasteDialog::takeBundledFood(int row) {
    if (!state(row) || bundledFoods() == nullptr) return;
    Row& r = m_rows[static_cast<std::size_t>(row)];
    if (!r.bundled) return;
    const std::string name = m_bundled->names[*r.bundled];
    usda::ImportPlan plan;
    const StoreResult stored =
        platform::WriteAskingOnChange(this, m_stores.changedFileChoices(data::DataFile::Ingredients), [&] {
            // With the clash rule Skip, a food already stored under that name is not added again,
            // and plan.added stays empty.
            data::ImportOutcome outcome = m_stores.ImportFoods(m_bundled->table, {*r.bundled}, usda::ClashRule::Skip);
            plan = std::move(outcome.plan);
            return outcome.result;
        });
    // A failed write leaves every row as it was.
    if (!stored) {
        platform::ShowStoreFailure(this, QStringLiteral("The food was not added to your ingredient list."), stored);
        return;
    }
    // Taken, or already stored under that name: the line uses it either way.
    platform::ShowMessage(this,
                          plan.added.empty()
                              ? QStringLiteral("\"%1\" is already in your ingredient list.").arg(platform::FromCp1252(name))
                              : QStringLiteral("\"%1\" was added to your ingredient list (Ing.dat).")
                                    .arg(platform::FromCp1252(name)),
                          QStringLiteral("Ingredient Added"), platform::MsgIcon::Information);
    // When the food was already stored, the table name itself is used. When it was added, the
    // trimmed stored name is used.
    r.stored = plan.added.empty() ? name : Trimmed(plan.added.front().Name);
    r.bundled.reset();
    r.decided = true;  // the food the cook took
    r.candidates.clear();
    // Other lines that waited for the same food take it too.
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        // Rows are matched by the food's name in the table. Every row is planned again, since the
        // stored ingredients have just changed.
        if (m_rows[i].bundled && m_bundled->names[*m_rows[i].bundled] == name) {
            m_rows[i].stored = r.stored;
            m_rows[i].bundled.reset();
            m_rows[i].decided = true;
            m_rows[i].candidates.clear();
        }
        planRow(i);
    }
    // All rows are redrawn, because any of them may have taken the food.
    showRows();
}

// Hands the checked recipe to the caller and closes the dialog.
void PasteDialog::use() {
    // The name and the directions go into the analyser as they stand here: a
    // character the recipe file cannot hold is told now, and the cook changes it here.
    if (!platform::StorableText(this, m_title->text(), TextUse::RecipeFile, QStringLiteral("the name of the recipe"))) {
        m_title->setFocus();
        return;
    }
    if (!platform::StorableText(this, m_directions->toPlainText(), TextUse::RecipeFile,
                                QStringLiteral("the directions"))) {
        m_directions->setFocus();
        return;
    }
    // A false answer to the replace question stops Use, and the dialog stays open.
    if (m_mayReplace && !m_mayReplace()) return;
    // The result starts empty, so nothing from an earlier Use that stopped is carried over.
    m_result = TakenRecipe{};
    m_result.name = platform::Bytes(m_title->text());
    m_result.servingsPosition = ServingsPositionFor(m_recipe);
    // The directions go in the recipe file's encoding. They become empty when ToCp1252Lines gives
    // nothing.
    m_result.directions = platform::ToCp1252Lines(m_directions->toPlainText()).value_or(std::string());
    // Planned against the ingredients as they are now: a row whose ingredient went or
    // changed its measures is never taken as it was. A long recipe shows its progress;
    // Cancel leaves the window as it was, its rows shown as planned now.
    {
        const platform::BusyPointer busy;
        platform::WorkProgress progress(this, QStringLiteral("CheckProgress"), QStringLiteral("Use"),
                                        QStringLiteral("Checking the lines\u2026"), static_cast<int>(m_rows.size()),
                                        s_progressDelayMs);
        if (!planRows(&progress)) {
            // The rows checked so far keep their new plan, the rest the one they had.
            showRows();
            return;
        }
    }
    std::vector<LinePlan> plans;
    plans.reserve(m_rows.size());
    for (const Row& row : m_rows) plans.push_back(row.plan);
    // TakenLines builds the lines from the recipe and the plans, which are given in row order.
    m_result.lines = TakenLines(m_recipe, plans);
    accept();
}

}  // namespace quillamet::analyser
