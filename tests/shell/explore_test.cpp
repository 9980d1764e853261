// A program that explores itself: seeded random sequences of a cook's actions across
// every window and the files (choose, add, remove, insert, sub-heading, servings, save
// with each conflict choice, start over, view, delete, edit, the wizard, browser
// delete, an import, a write that fails, a file changed by another program, a pasted
// recipe read and used while another program changes the ingredients), every
// box and dialog answered at random. After every step the files, the lists and every
// label shown are checked against an independent reading of the files.
//
//   explore_test [--seed N] [--actions N] [--seeds N]
//
// A failing seed prints its actions, so the run can be repeated.
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <fstream>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "analyser/AnalyserWindow.h"
#include "analyser/PasteDialog.h"
#include "browser/IngredientBrowser.h"
#include "controls/FactsPanel.h"
#include "data/DataStores.h"
#include "nutrition/facts.h"
#include "recipe/recipe_lines.h"
#include "recipe/stored_recipe.h"
#include "platform/Dialogs.h"
#include "platform/MessageBox.h"
#include "store/recipe_format.h"
#include "store/recipes.h"
#include "store/text.h"
#include "support/gui/FileSizeLimit.h"
#include "support/gui/ListTexts.h"
#include "support/gui/Pantry.h"
#include "support/gui/ProgramFixture.h"
#include "support/records.h"
#include "viewer/RecipeViewer.h"
#include "wizard/IngredientWizard.h"

using namespace quillamet;
using quillamet::testing::Pantry;

namespace {

// Reads the std::string as UTF-8; used for the recipe names typed into line edits.
QString Q(const std::string& text) { return QString::fromStdString(text); }

// Answers every box and dialog at random, from the run's seed, and keeps a log.
class Answers final : public platform::MessageHandler, public platform::DialogHandler {
public:
    // The references bind to the explorer's generator and log, so answers draw from the same
    // seeded sequence as the actions and their log lines fall between the actions' lines.
    // m_messages and m_dialogs are built from this object after both references are set.
    Answers(std::mt19937& random, std::vector<std::string>& log)
        : m_random(random), m_log(log), m_messages(*this), m_dialogs(*this) {}

    // Only Yes/No boxes get a random answer; any other box is answered OK. Each box is logged and
    // kept in lastBoxes so the explorer can inspect it after the action.
    platform::MsgAnswer answer(const platform::MessageRequest& request) override {
        platform::MsgAnswer answer = platform::MsgAnswer::Ok;
        if (request.buttons == platform::MsgButtons::YesNo) {
            answer = pick(2) == 0 ? platform::MsgAnswer::Yes : platform::MsgAnswer::No;
        }
        m_log.push_back("    box \"" + request.title.toStdString() + "\" -> " +
                        (answer == platform::MsgAnswer::Yes  ? "Yes"
                         : answer == platform::MsgAnswer::No ? "No"
                                                             : "OK"));
        lastBoxes.push_back({request.title.toStdString(), request.text.toStdString(), answer == platform::MsgAnswer::Yes});
        return answer;
    }

    // The answer has to come from inside the dialog's own event loop, so it is queued with a
    // zero-delay timer before exec starts that loop. The dialog is the timer's context, so the
    // answer is dropped if the dialog is destroyed first.
    int exec(QDialog& dialog) override {
        const QString name = dialog.objectName();
        QTimer::singleShot(0, &dialog, [this, &dialog, name] {
            const auto press = [&](const char* button) {
                m_log.push_back("    dialog " + name.toStdString() + " -> " + button);
                // A button not found under that object name is logged but not pressed.
                if (auto* b = dialog.findChild<QPushButton*>(QString::fromLatin1(button))) b->click();
            };
            if (name == QLatin1String("SameFrm")) {
                // Replace and Cancel each get one chance in four; in the other two of four, the
                // recipe is renamed with a fresh pick from RecipeName and Change is pressed.
                switch (pick(4)) {
                    case 0: press("ReplaceCmd"); break;
                    case 1: press("CancelCmd"); break;
                    default: {
                        const std::string other = RecipeName();
                        dialog.findChild<QLineEdit*>(QStringLiteral("NameTxt"))->setText(Q(other));
                        m_log.push_back("    new name " + other);
                        press("ChangeCmd");
                    }
                }
            } else if (name == QLatin1String("EditFrm")) {
                const char* buttons[] = {"InsertCmd", "DeleteCmd", "EditCmd", "CancelCmd"};
                press(buttons[pick(4)]);
            } else if (name == QLatin1String("PasteFrm") && onPaste) {
                // Moved out and cleared before it runs, so one paste action drives at most one
                // paste window.
                const auto act = std::move(onPaste);
                onPaste = nullptr;
                act(dialog);
            } else if (name == QLatin1String("SubHeadFrm")) {
                dialog.findChild<QLineEdit*>(QStringLiteral("SubHeadTxt"))->setText(QStringLiteral("Topping"));
                press("DoneCmd");
            }
            // Whatever was pressed, a dialog still open is rejected so exec returns and the run
            // cannot stall on it.
            if (dialog.isVisible()) dialog.reject();
        });
        return dialog.exec();
    }

    std::string RecipeName() {
        // Soup and soup differ only in case, and " Pie " has spaces around it, so names picked
        // here can clash once folded and trimmed, which brings up the same-name dialog.
        static const char* names[] = {"Soup", "soup", "Bread", "Cake", " Pie ", "Stew"};
        return names[pick(6)];
    }
    // Uniform over 0 to n-1; n must be at least 1, which is why callers check for empty lists
    // before picking from them.
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_random); }

    // A message box as shown: its title, its text, and whether it was answered Yes.
    struct Box {
        std::string title, text;
        bool yes;
    };
    std::vector<Box> lastBoxes;
    // What the next paste window does while it is open.
    std::function<void(QDialog&)> onPaste;

private:
    std::mt19937& m_random;
    std::vector<std::string>& m_log;
    platform::ScopedMessageHandler m_messages;
    platform::ScopedDialogHandler m_dialogs;
};


// Reads the panel's texts in the order of FactsTexts::Fields, the order TextsOf also uses, so the
// two lists compare field by field.
QStringList LabelOf(const controls::FactsPanel* panel) {
    QStringList texts;
    for (const auto& field : FactsTexts::Fields()) {
        texts.append(panel->text(QString::fromLatin1(field.first.data(), qsizetype(field.first.size()))));
    }
    return texts;
}

// Reads each field through its member pointer into the facts.
QStringList TextsOf(const FactsTexts& facts) {
    QStringList texts;
    for (const auto& field : FactsTexts::Fields()) texts.append(QString::fromLatin1((facts.*field.second).c_str()));
    return texts;
}

// Latin-1 turns each byte of a stored name into one character.
QStringList NamesOf(const std::vector<std::string>& names) {
    QStringList out;
    for (const auto& n : names) out.append(QString::fromLatin1(n.c_str()));
    return out;
}

// Trims and case-folds, so Soup, soup and " Soup " are one entry; the lost-name checks compare
// these sets.
std::set<std::string> Folded(const std::vector<std::string>& names) {
    std::set<std::string> out;
    for (const auto& n : names) out.insert(FoldCase(Trimmed(n)));
    return out;
}

class Explorer {
public:
    // m_answers is declared after m_random and m_log, so both exist when it binds to them; m_app
    // is built last.
    Explorer(unsigned seed, int actions) : m_seed(seed), m_actions(actions), m_random(seed), m_answers(m_random, m_log) {}

    // Runs the actions; false with the log printed when an invariant broke.
    bool run() {
        // Ing.dat is written before the program starts, so the pantry is there from the first
        // step; false if either setup step fails.
        IngredientTable table;
        table.records = Pantry();
        if (!SaveIngredients(table, m_app.folder()).ok()) return fail("could not write the first Ing.dat");
        if (!m_app.start(/*withBundledFoods=*/true)) return fail("the program did not start");
        for (int step = 0; step < m_actions; ++step) {
            act(step);
            // Lets events queued by the action be handled before the files and windows are
            // checked.
            QApplication::processEvents();
            if (!check()) return false;
        }
        return true;
    }
    std::size_t actionCount() const { return m_done; }
    std::size_t takenCount() const { return m_taken; }

private:
    int pick(int n) { return m_answers.pick(n); }
    void note(const std::string& text) { m_log.push_back(text); }

    std::vector<std::string> ingredientNames() { return SortedIngredientNames(m_app.program().stores().ingredients()); }
    // Returns an empty string when no ingredient is stored; each caller then skips its action,
    // which also keeps pick from being asked for 0.
    std::string anyIngredient() {
        const auto names = ingredientNames();
        return names.empty() ? std::string() : names[static_cast<std::size_t>(pick(int(names.size())))];
    }
    std::string anyRecipe() {
        const auto names = SortedRecipeNames(m_app.program().stores().recipes());
        return names.empty() ? std::string() : names[static_cast<std::size_t>(pick(int(names.size())))];
    }

    // The quantity is a whole 0 to 3 plus 0 to 7 eighths, so 0 + 0/8 can occur; a measure is
    // picked at random only when the list has any.
    void addLine() {
        const std::string name = anyIngredient();
        if (name.empty()) return;
        m_app.chooseIngredient(name);
        const int whole = pick(4), fraction = pick(8);
        m_app.setQuantity(whole, fraction);
        auto* measures = m_app.program().analyser()->findChild<QComboBox*>(QStringLiteral("MeasureLst"));
        if (measures->count() > 0) measures->setCurrentIndex(pick(measures->count()));
        note("add " + name + " " + std::to_string(whole) + "+" + std::to_string(fraction) + "/8 " +
             measures->currentText().toStdString());
        m_app.pressAdd();
    }

    // Paste: a text made of the stored names with units, fractions (as recipes print
    // them), a sub-heading and characters the recipe file cannot hold, read; another
    // program may take an ingredient out of Ing.dat between Read and Use, which the
    // program reads again; then Use or Cancel.
    void paste() {
        // A title, a Serves line of 1 to 6 and a blank line come before the one to five ingredient
        // lines.
        std::string text = "Pasted " + std::to_string(pick(9)) + "\nServes " + std::to_string(1 + pick(6)) + "\n\n";
        static const char* amounts[] = {"1", "1/2", "\u00BD", "2 1/4", "0.5", "3"};
        static const char* units[] = {"cup", "tbsp", "tsp", "g", "oz", "large", ""};
        for (int i = 0, n = 1 + pick(5); i < n; ++i) {
            if (pick(4) == 0) text += pick(2) == 0 ? "For the top:\n" : "For the top \u2192 crust:\n";
            const std::string name = anyIngredient();
            if (name.empty()) break;
            // Stored names are converted from CP-1252 to UTF-8 because the text goes into the box
            // through fromStdString, which reads UTF-8; a trailing ", chopped" is added one time
            // in three.
            text += std::string(amounts[pick(6)]) + " " + units[pick(7)] + " " + Cp1252ToUtf8(Trimmed(name)) +
                    (pick(3) == 0 ? ", chopped" : "") + "\n";
        }
        // Everyday lines whose food only the food table may hold, as recipes print them.
        static const char* everyday[] = {"1 cup whole milk", "2 large eggs", "1 medium onion, chopped",
                                         "4 tbsp butter", "1 cup quinoa, cooked", "2 cloves garlic"};
        for (int i = 0, n = pick(3); i < n; ++i) text += std::string(everyday[pick(6)]) + "\n";
        text += pick(4) == 0 ? "\nMix \u2192 bake.\n" : "\nMix and bake.\n";
        // Every choice is made and logged before the window opens, so a failing seed's log shows
        // what the paste window did.
        const bool changeBetween = pick(3) == 0;
        // Take from Food Table on some rows that offer it, before Use.
        const bool take = pick(2) == 0;
        const bool use = pick(4) != 0;
        note("paste" + std::string(changeBetween ? ", Ing.dat changed before Use" : "") +
             (take ? ", Take from Food Table" : "") + (use ? ", Use" : ", Cancel") + ":\n" + text);
        // Runs inside the paste window's event loop once Answers::exec sees PasteFrm. It captures
        // copies of the text and the choices, and this for pick, note and the taken count.
        m_answers.onPaste = [this, text, changeBetween, take, use](QDialog& dialog) {
            auto* window = qobject_cast<analyser::PasteDialog*>(&dialog);
            if (window == nullptr) return;
            window->textBox()->setPlainText(QString::fromStdString(text));
            window->readText();
            if (take) {
                auto* takeCmd = window->findChild<QPushButton*>(QStringLiteral("cmdTake"));
                // Each row is made current before the Take button is read, and only an enabled
                // button may be pressed, on about half such rows.
                for (int row = 0; row < window->table()->rowCount(); ++row) {
                    window->table()->setCurrentCell(row, 0);
                    if (!takeCmd->isEnabled() || pick(2) == 0) continue;
                    note("  Take from Food Table on row " + std::to_string(row));
                    takeCmd->click();
                    ++m_taken;
                }
            }
            if (changeBetween) {
                IngredientTable table;
                // Read afresh from disk; when the read fails or the table is empty, nothing is
                // removed.
                LoadIngredients(table, m_app.folder(), OpenMode::ReadOnly);
                if (table.readFailure.empty() && !table.records.empty()) {
                    const std::size_t gone = static_cast<std::size_t>(pick(static_cast<int>(table.records.size())));
                    note("  another program removes " + table.records[gone].Name + ", and the program reads again");
                    table.records.erase(table.records.begin() + static_cast<long>(gone));
                    SaveIngredients(table, m_app.folder());
                    // Any ingredient may now be gone from Ing.dat, so the loss check is relaxed
                    // for this action; the stores are then made to read the file again.
                    m_mayLoseAnyIngredient = true;
                    m_app.program().stores().LoadIngredients();
                }
            }
            if (use) {
                window->use();
            } else {
                window->reject();
            }
        };
        // onPaste must be set before the tool opens the paste window, and it is cleared afterwards
        // in case the window never opened.
        m_app.tool("NewRecipe");
        m_app.analyserTool("Paste");
        m_answers.onPaste = nullptr;
    }

    // Another program writes a data file: a record or a recipe more, or one less.
    void changeFileBehindTheProgramsBack() {
        const auto folder = m_app.folder();
        // Half the time Ing.dat gets an extra record; otherwise Recipe.Dat loses its first indexed
        // recipe or gains Outside. Either way the program has not read the change.
        if (pick(2) == 0) {
            IngredientTable table;
            LoadIngredients(table, folder, OpenMode::ReadOnly);
            if (table.readFailure.empty()) {
                IngredientRecord extra = testing::Record("Outside " + std::to_string(pick(100)), 1, "cup", 0, "",
                                                         {.carb = 10, .calories = 40});
                table.records.push_back(extra);
                SaveIngredients(table, folder);
                note("another program adds " + extra.Name + " to Ing.dat");
                // Until the program notices, its store and the file may differ, and a later write
                // by the program may drop the outside record.
                m_outsideIngredients = m_mayLoseAnyIngredient = true;
            }
        } else {
            RecipeStore store;
            LoadRecipes(store, folder, OpenMode::ReadOnly);
            BuildRecipeIndex(store);
            if (!store.RecipeIndex.empty() && pick(2) == 0) {
                // Removes the trimmed name of the first recipe in index order.
                const std::string gone = Trimmed(store.RecipeIndex.front().Name);
                RemoveRecipe(store, gone, folder);
                note("another program removes " + gone + " from Recipe.Dat");
            } else {
                AppendRecipe(store, "Outside", "2", {IngredientLine("Flour", true, "1", "cup")}, "x", folder);
                note("another program adds Outside to Recipe.Dat");
            }
            m_outsideRecipes = m_mayLoseAnyRecipe = true;
        }
    }

    void act(int step) {
        ++m_done;
        // Per-action state is reset: the boxes, the names before the action, and the losses it may
        // cause. An unnoticed outside change carries its permission into every action until it is
        // noticed.
        m_answers.lastBoxes.clear();
        m_recipesBefore = Folded(SortedRecipeNames(m_app.program().stores().recipes()));
        m_ingredientsBefore = Folded(ingredientNames());
        m_mayLoseRecipe.clear();
        m_mayLoseIngredient.clear();
        m_mayLoseAnyRecipe = m_outsideRecipes;
        m_mayLoseAnyIngredient = m_outsideIngredients;
        // One time in twelve, a file size limit of 100 is held for this action only; it ends when
        // the pointer is destroyed as act returns.
        std::unique_ptr<testing::ScopedFileSizeLimit> failing;
        if (pick(12) == 0) {
            failing = std::make_unique<testing::ScopedFileSizeLimit>(100);
            note("(writes fail during the next action)");
        }
        // Eighteen outcomes: adding a line has three, and saving and the browser have two each, so
        // they come up more often.
        const int what = pick(18);
        note("#" + std::to_string(step) + " action " + std::to_string(what));
        switch (what) {
            case 0:
            case 1:
            case 2:
                m_app.tool("NewRecipe");
                addLine();
                break;
            case 3: {
                auto* lines = m_app.program().analyser()->findChild<QListWidget*>(QStringLiteral("R_IngLst"));
                if (lines->count() == 0) break;
                const int row = pick(lines->count());
                note("click line " + std::to_string(row));
                m_app.clickRecipeLine(row);
                break;
            }
            case 4:
                note("heading");
                m_app.analyserTool("Heading");
                break;
            case 5: {
                const int position = 1 + pick(20);
                note("servings position " + std::to_string(position) + (pick(2) ? " and OK" : ""));
                m_app.setServingsPosition(position);
                // The OK choice was made inside the note above, so it is read back from the log
                // line just written.
                if (m_log.back().ends_with("OK")) m_app.pressOk();
                break;
            }
            case 6: {
                const std::string name = m_answers.RecipeName();
                note("name " + name);
                m_app.setRecipeName(Q(name));
                // The directions are cleared one time in three.
                m_app.setDirections(pick(3) == 0 ? QString() : QStringLiteral("Mix and bake."));
                break;
            }
            case 7:
            case 8: {
                // A replace keeps the name (its case may change): a save loses no name.
                note("save");
                m_app.analyserTool("Save");
                break;
            }
            case 9:
                note("start over");
                m_app.analyserTool("Start");
                break;
            case 10: {
                m_app.tool("Recipes");
                const std::string name = anyRecipe();
                if (name.empty()) break;
                note("view " + name);
                m_app.chooseRecipe(name);
                if (pick(2) == 0) {
                    note("delete it");
                    // A viewed recipe that is deleted may be missing afterwards; an edit allows no
                    // loss.
                    m_mayLoseRecipe.insert(FoldCase(name));
                    m_app.viewerTool("Delete");
                } else {
                    note("edit it");
                    m_app.viewerTool("Edit");
                }
                break;
            }
            case 11:
            case 12: {
                m_app.tool("StoredIngredients");
                const std::string name = anyIngredient();
                // When the name cannot be chosen in the browser, nothing is done.
                if (name.empty() || !m_app.chooseInBrowser(name)) break;
                if (pick(2) == 0) {
                    note("browser delete " + name);
                    m_mayLoseIngredient.insert(FoldCase(name));
                    m_app.browserTool("Delete");
                    break;
                }
                note("browser edit " + name);
                m_app.browserTool("Edit");
                wizard::IngredientWizard* wizard = m_app.program().wizard();
                // 0 finishes with nothing changed, 1 sets a new protein value, and 2 renames it to
                // a new ingredient.
                const int change = pick(3);
                if (change == 1) {
                    auto* protein = wizard->findChild<QLineEdit*>(QStringLiteral("txtProtein"));
                    protein->setText(QString::number(pick(30)));
                    note("  protein " + protein->text().toStdString());
                } else if (change == 2) {
                    const std::string other = "Food " + std::to_string(pick(50));
                    wizard->findChild<QLineEdit*>(QStringLiteral("txtName"))->setText(Q(other));
                    note("  as a new ingredient " + other);
                }
                m_mayLoseIngredient.insert(FoldCase(name));  // a replace moves the record
                wizard->findChild<QPushButton*>(QStringLiteral("cmdFinish"))->click();
                break;
            }
            case 13: {
                // An import of a few foods: one replaced under its own name, one new.
                const std::string name = anyIngredient();
                std::vector<std::pair<std::size_t, IngredientRecord>> replaced;
                // A negative index means the name is not stored, and then only the new food is
                // imported.
                const int at = FindIngredientIndex(m_app.program().stores().ingredients(), name, false);
                if (at >= 0) {
                    IngredientRecord r = m_app.program().stores().ingredients().records[std::size_t(at)];
                    // One more gram of protein makes the replacement differ from the stored
                    // record.
                    r.ProteinGrams += 1;
                    replaced.emplace_back(std::size_t(at), r);
                }
                const std::string fresh = "Imported " + std::to_string(pick(50));
                note("import: " + name + " replaced, " + fresh + " added");
                const StoreResult result = m_app.program().stores().ImportIngredients(
                    replaced, {testing::Record(fresh, 1, "cup", 0, "", {.carb = 5, .calories = 20})});
                if (!result.ok()) note("  import failed: " + result.error);
                break;
            }
            case 14:
                changeFileBehindTheProgramsBack();
                break;
            case 15:
                note("choose only");
                m_app.tool("NewRecipe");
                if (const std::string name = anyIngredient(); !name.empty()) m_app.chooseIngredient(name);
                break;
            case 16:
                note("OK");
                m_app.pressOk();
                break;
            case 17:
                paste();
                break;
        }
        // The program noticed the other program's change: it read it again, or wrote
        // over it (unless that write failed too).
        for (const auto& box : m_answers.lastBoxes) {
            // The file is identified by its name in the box text, so one box can clear both flags.
            if (box.title != "File Changed on Disk" || (box.yes && failing)) continue;
            if (box.text.find("Ing.dat") != std::string::npos) m_outsideIngredients = false;
            if (box.text.find("Recipe.Dat") != std::string::npos) m_outsideRecipes = false;
        }
    }

    bool check() {
        data::DataStores& stores = m_app.program().stores();
        const auto folder = m_app.folder();
        // Both files load from disk, and their bytes are what the stores write.
        IngredientTable diskIngredients;
        // A load that sets keepOriginalBeforeWrite counts as damaged, like a failed load.
        if (!LoadIngredients(diskIngredients, folder, OpenMode::ReadOnly).ok() ||
            diskIngredients.keepOriginalBeforeWrite) {
            return fail("Ing.dat does not load whole");
        }
        std::string encoded;
        // Re-encoding every record must give the file byte for byte, so nothing is read that the
        // stores would not write back.
        for (const auto& r : diskIngredients.records) encoded += EncodeIngredientRecord(r);
        if (encoded != m_app.fileBytes("Ing.dat")) return fail("Ing.dat does not round-trip");
        RecipeStore diskRecipes;
        if (!LoadRecipes(diskRecipes, folder, OpenMode::ReadOnly).ok() ||
            !BuildRecipeIndex(diskRecipes).notices.empty()) {
            return fail("Recipe.Dat does not load whole");
        }
        const std::string recipeBytes = m_app.fileBytes("Recipe.Dat");
        // An empty recipe text is not compared; otherwise the file must be the text plus one
        // trailing CRLF.
        if (!diskRecipes.RecipeText.empty() && recipeBytes != diskRecipes.RecipeText + "\r\n") {
            return fail("Recipe.Dat does not round-trip");
        }

        // What the program holds is the files, unless another program changed them
        // and the program has not written since.
        if (!m_outsideIngredients &&
            SortedIngredientNames(diskIngredients) != SortedIngredientNames(stores.ingredients())) {
            return fail("the ingredient store differs from Ing.dat");
        }
        if (!m_outsideRecipes && SortedRecipeNames(diskRecipes) != SortedRecipeNames(stores.recipes())) {
            return fail("the recipe store differs from Recipe.Dat");
        }

        // Every list shows its store's names in order.
        const QStringList ingredients = NamesOf(SortedIngredientNames(stores.ingredients()));
        if (testing::Texts(m_app.program().analyser()->IngLst()) != ingredients) return fail("analyser list");
        if (testing::Texts(m_app.program().browser()->IngLst()) != ingredients) return fail("browser list");
        if (testing::Texts(m_app.program().viewer()->RecipeLst()) != NamesOf(SortedRecipeNames(stores.recipes()))) {
            return fail("viewer list");
        }

        // Every line the analyser holds has its measure.
        for (const std::string& line : m_app.program().analyser()->lines().stored()) {
            const StoredLineParts parts = ReadStoredLineParts(line);
            // A line with quantity text but a blank measure breaks the rule; lines with no
            // quantity text are not checked.
            if (!parts.quantityText.empty() && Trimmed(parts.measure).empty()) {
                return fail("the analyser holds a line without a measure");
            }
        }

        // Every label equals a recomputation from the records as stored.
        const IngredientTable& held = stores.ingredients();
        const analyser::AnalyserWindow* analyser = m_app.program().analyser();
        // Only a draft with ingredient lines and applied servings has a label to compare. It is
        // rebuilt as a stored recipe named x with those servings and recomputed against the held
        // records.
        if (analyser->draft().HasIngredientLines() && !analyser->draft().ServingsPending()) {
            const std::string recipe =
                BuildRecipe("x", analyser->draft().AppliedServingsText(), analyser->lines().stored(), "");
            const StoredRecipeView view = RecomputeStoredRecipe(std::string_view(recipe).substr(2), held);
            // A failed recomputation or an empty calories text is not compared.
            if (!view.failure && !view.panel.values.lblCals.empty() &&
                LabelOf(analyser->panel()) != TextsOf(view.panel.values)) {
                return fail("the analyser's label is not its lines' label");
            }
        }
        if (const StoredRecipeView* shown = m_app.program().viewer()->shownRecipe()) {
            // The chosen row is mapped to a name through the store's recipe name list and that
            // entry's text is recomputed; both the kept view and the panel on screen must match
            // the result.
            const int row = m_app.program().viewer()->RecipeLst()->currentIndex();
            if (row < 0) return fail("the viewer shows a recipe that is not chosen");
            const RecipeEntry* entry = stores.FindRecipeEntry(stores.recipeNames()->nameAt(row));
            if (entry == nullptr) return fail("the viewer shows a recipe that is not stored");
            const StoredRecipeView now = RecomputeStoredRecipe(entry->Text, held);
            if (now.panel.values != shown->panel.values ||
                LabelOf(m_app.program().viewer()->panel()) != TextsOf(now.panel.values)) {
                return fail("the viewer's label is not its recipe's label");
            }
        }
        const browser::IngredientBrowser* browser = m_app.program().browser();
        if (const int row = testing::ChosenRow(browser->IngLst()); row >= 0) {
            // The browser's chosen row is mapped the same way, and a name not found is skipped.
            const auto record = FindIngredient(held, stores.ingredientNames()->nameAt(row), false);
            if (record && LabelOf(browser->panel()) != TextsOf(IngredientPanel(*record).values)) {
                return fail("the browser's label is not its ingredient's label");
            }
        }

        // A food the paste window said it took from the food table is in Ing.dat.
        for (const auto& box : m_answers.lastBoxes) {
            if (box.title != "Ingredient Added" || m_mayLoseAnyIngredient) continue;
            // The name lies between a quote at position 0 and the next quote: for a text starting
            // "Oats", the next quote is at 5, giving the 4 characters from position 1. With no
            // closing quote, the name is empty.
            const std::size_t close = box.text.find('"', 1);
            const std::string taken = box.text.substr(1, close == std::string::npos ? 0 : close - 1);
            bool stored = false;
            // Names on disk are CP-1252 and the box text is UTF-8, so each stored name is
            // converted before comparing.
            for (const auto& r : diskIngredients.records) stored = stored || Cp1252ToUtf8(Trimmed(r.Name)) == taken;
            if (!stored) return fail("the food taken from the food table, " + taken + ", is not in Ing.dat");
        }

        // Nothing the cook saved is gone unless this action could take it.
        const auto recipesNow = Folded(SortedRecipeNames(diskRecipes));
        // A name may vanish only if this action could remove that name, or could remove any name.
        for (const auto& name : m_recipesBefore) {
            if (recipesNow.count(name) || m_mayLoseAnyRecipe || m_mayLoseRecipe.count(name)) continue;
            return fail("the recipe " + name + " was lost");
        }
        const auto ingredientsNow = Folded(SortedIngredientNames(diskIngredients));
        for (const auto& name : m_ingredientsBefore) {
            if (ingredientsNow.count(name) || m_mayLoseAnyIngredient || m_mayLoseIngredient.count(name)) continue;
            return fail("the ingredient " + name + " was lost");
        }
        return true;
    }

    // Prints the seed and the whole log, so the run can be repeated with --seed.
    bool fail(const std::string& what) {
        std::fprintf(stderr, "seed %u: %s after these actions:\n", m_seed, what.c_str());
        for (const auto& line : m_log) std::fprintf(stderr, "%s\n", line.c_str());
        return false;
    }

    unsigned m_seed;
    int m_actions;
    // Counts actions started, even those that end up doing nothing.
    std::size_t m_done = 0;
    std::size_t m_taken = 0;  // rows whose food was taken from the food table
    // Seeded once from m_seed; Answers draws from it too, so one seed fixes both the actions and
    // the answers.
    std::mt19937 m_random;
    std::vector<std::string> m_log;
    Answers m_answers;
    testing::ProgramFixture m_app;
    // Another program changed a file and the program has not noticed yet.
    bool m_outsideIngredients = false, m_outsideRecipes = false;
    // Folded names taken before each action, and the names that action may remove.
    std::set<std::string> m_recipesBefore, m_ingredientsBefore, m_mayLoseRecipe, m_mayLoseIngredient;
    // Set when an action may remove any name from a file, as an outside change or a change between
    // Read and Use can.
    bool m_mayLoseAnyRecipe = false, m_mayLoseAnyIngredient = false;
};

}  // namespace

int main(int argc, char** argv) {
    // Runs offscreen unless a platform is already chosen, so no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    unsigned first = 1;
    int seeds = 1;
    int actions = 150;
    // Options come in pairs; an unknown option is skipped with its value, and a value that is not
    // a number throws from stoul or stoi.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--seed") first = static_cast<unsigned>(std::stoul(argv[i + 1]));
        if (option == "--seeds") seeds = std::stoi(argv[i + 1]);
        if (option == "--actions") actions = std::stoi(argv[i + 1]);
    }
    std::size_t total = 0;
    std::size_t taken = 0;
    // Seeds run one after another from first, and the first failing seed ends the program with 1
    // after its log is printed.
    for (int s = 0; s < seeds; ++s) {
        Explorer explorer(first + static_cast<unsigned>(s), actions);
        const bool good = explorer.run();
        total += explorer.actionCount();
        taken += explorer.takenCount();
        if (!good) return 1;
    }
    std::printf("%d seed(s) from %u, %zu actions (%zu foods taken from the food table), every check held\n", seeds,
                first, total, taken);
    return 0;
}
