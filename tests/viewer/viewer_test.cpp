// The stored-recipe viewer on real widgets, headless: showing recipes with their
// recomputed labels, the missing-ingredient failure, Delete, Edit's hand-over, Print
// (to a PDF when no printer is set up) and the keyboard.
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QListView>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QAction>
#include <QImage>
#include <QGuiApplication>
#include <QClipboard>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <deque>

#include "controls/FactsPanel.h"
#include "data/DataStores.h"
#include "platform/CommandBar.h"
#include "platform/FileDialogs.h"
#include "analyser/AnalyserWindow.h"
#include "platform/Help.h"
#include "platform/PrinterDevice.h"
#include "platform/Twips.h"
#include "shell/MainWindow.h"
#include "shell/Program.h"
#include "store/recipe_format.h"
#include "store/recipes.h"
#include "support/gui/FileSizeLimit.h"
#include "support/gui/GuiTest.h"
#include "support/gui/ListTexts.h"
#include "support/records.h"
#include "support/temp_dir.h"
#include "viewer/RecipeViewer.h"

using namespace quillamet;
using platform::MsgAnswer;
using platform::MsgButtons;
using platform::MsgIcon;
using testing::PancakeLines;
using testing::Q;
using testing::Record;
using testing::Texts;
using testing::Values;

// Lets a QVariant hold RecipeForEditing, so QSignalSpy can keep the argument of editRequested and
// value<RecipeForEditing>() can read it back; initTestCase also registers it at run time.
Q_DECLARE_METATYPE(quillamet::RecipeForEditing)

namespace {

// The shared label ingredients, an egg of its own measure and salt by the teaspoon.
std::vector<IngredientRecord> Ingredients() {
    // The Egg record is measured in "egg" rather than cups or spoons, which is what makes the
    // Omelette line read "2  egg". Salt's 1000 sodium per teaspoon is the base of Brine's 3000mg
    // at a third of a serving.
    return {testing::Flour(),
            testing::Milk(),
            testing::Eggs(),
            testing::MapleSyrup(),
            Record("Egg", 1, "egg", 0, "", Values{.fat = 5, .protein = 6}, true),
            Record("Salt", 1, "tsp", 0, "", Values{.sodium = 1000}),
            testing::Water()};
}

using Recipes = std::vector<std::tuple<std::string, std::string, std::vector<std::string>, std::string>>;

// Pancakes; an omelette of eggs in their own measure; brine for a third of a serving;
// and a recipe that names an ingredient no longer stored.
Recipes FixtureRecipes() {
    // Each tuple is name, servings text, stored ingredient lines and directions. Pancakes'
    // directions keep CRLF, which the viewer shows as LF. Brine's servings are the fraction text
    // "1/3". Broken names "Gone", which Ingredients() does not hold, between two good lines.
    return {{"Pancakes", "4", PancakeLines(), "Mix and fry.\r\nServe hot."},
            {"Omelette", "1", {IngredientLine("Egg", true, "2", "egg")}, "Beat and fry."},
            {"Brine", "1/3", {IngredientLine("Salt", true, "1", "tsp")}, "Stir."},
            {"Broken", "2",
             {IngredientLine("Flour", true, "1", "cup"), IngredientLine("Gone", true, "1", "cup"),
              IngredientLine("Milk", true, "1", "cup")},
             "Never shown."}};
}

// The ingredients and these recipes as the files of a data folder.
void WriteFiles(const std::filesystem::path& folder, const Recipes& recipes) {
    // QVERIFY returns only from this helper on failure. The calling test goes on, already marked
    // failed, and its later checks then fail on an incomplete folder.
    QVERIFY(testing::WriteIngredientFile(folder, Ingredients()));
    // A fresh, empty store that each AppendRecipe, given the folder, adds to in turn. Nothing
    // keeps it afterwards; the viewer reads what reached the folder.
    RecipeStore store;
    for (const auto& [name, servings, lines, directions] : recipes) {
        QVERIFY(AppendRecipe(store, name, servings, lines, directions, folder).ok());
    }
}

// Answers the save-file question from a queue and records what was asked.
class SaveFileScript final : public platform::SaveFileHandler {
public:
    // m_scope is built from *this, so for as long as this script lives, save-file requests come to
    // answer() instead of a real dialog.
    SaveFileScript() : m_scope(*this) {}
    // Answers are used first in, first out; queue one for each save request the test expects, in
    // order.
    void expect(QString answer) { m_answers.push_back(std::move(answer)); }
    // Every request is recorded, even when no answer is queued. In that case an empty QString is
    // returned.
    QString answer(const platform::SaveFileRequest& request) override {
        m_requests.append(request);
        if (m_answers.empty()) return {};
        QString next = m_answers.front();
        m_answers.pop_front();
        return next;
    }
    // Tests read how many requests came and the defaultPath each proposed.
    const QList<platform::SaveFileRequest>& requests() const { return m_requests; }

private:
    platform::ScopedSaveFileHandler m_scope;
    std::deque<QString> m_answers;
    QList<platform::SaveFileRequest> m_requests;
};

// Runs the external pdftotext program with -layout, writing to standard output ("-"), and waits up
// to 30 seconds. Whatever it printed is decoded as UTF-8. If the program is absent or too slow,
// the result is empty and every contains() check on it fails.
QString PdfText(const QString& file) {
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

}  // namespace

// The base supplies folder(), m_data, m_stores, m_help, m_messages and m_window.
// m_messages->expect queues one answer, with an optional check, for each message box in the order
// the boxes appear.
class ViewerTest : public testing::WindowTest<viewer::RecipeViewer> {
    Q_OBJECT

    // The data folder holds the ingredients and these recipes; the viewer loads.
    void load(const Recipes& recipes) {
        // The files must be written before loadStores reads them. The viewer is built only after
        // that, against the loaded stores, and Load's result is checked.
        WriteFiles(folder(), recipes);
        loadStores(Load::Recipes);
        m_window = std::make_unique<viewer::RecipeViewer>(*m_stores, *m_help);
        QVERIFY(m_window->Load(QPointF()).ok());
    }

    void loadFixtures() { load(FixtureRecipes()); }

    // RecipeLst is searched by its shown text, and setting the current index is what makes the
    // viewer show that recipe. Setting the index already current changes nothing, which is why a
    // later test chooses another recipe and back.
    void choose(const char* name) {
        const int row = m_window->RecipeLst()->findText(Q(name));
        QVERIFY(row >= 0);
        m_window->RecipeLst()->setCurrentIndex(row);
    }

    // Reads the text of a label on the facts panel by the label's object name, such as "lblCals"
    // or "lblSg".
    QString label(const char* name) const { return m_window->panel()->text(Q(name)); }
    // The fat, carbohydrate and protein percentage lines, in that order. All three are empty when
    // the recipe stopped before its totals were complete.
    QStringList additional() const {
        auto* block = m_window->panel()->additionalBlock();
        return {block->fatLine()->text(), block->carbohydrateLine()->text(), block->proteinLine()->text()};
    }

    // Queues an Ok answer and checks that the box is the "No Recipes" warning with this exact
    // text.
    void expectNoRecipes(const char* text) {
        m_messages->expect(MsgAnswer::Ok, [text](const platform::MessageRequest& r) {
            QCOMPARE(r.text, Q(text));
            QCOMPARE(r.title, Q("No Recipes"));
            QCOMPARE(r.icon, MsgIcon::Exclamation);
        });
    }

private slots:
    void initTestCase() { qRegisterMetaType<RecipeForEditing>(); }

    // After Load nothing is shown (current index -1). The list is alphabetical, although
    // FixtureRecipes gives Pancakes, Omelette, Brine, Broken.
    void namesItsControls() {
        loadFixtures();
        QCOMPARE(m_window->objectName(), Q("ViewFrm"));
        for (const char* name : {"RecipeLst", "R_IngLst", "DirectionsTxt", "titlelbl", "Picture1", "lblCals",
                                 "Label24", "ViewBar"}) {
            QVERIFY2(m_window->findChild<QWidget*>(Q(name)), name);
        }
        QVERIFY(m_window->DirectionsTxt()->isReadOnly());
        QVERIFY(m_window->findChild<QWidget*>(Q("titlelbl"))->isHidden());
        QCOMPARE(Texts(m_window->RecipeLst()), (QStringList{Q("Brine"), Q("Broken"), Q("Omelette"), Q("Pancakes")}));
        QCOMPARE(m_window->RecipeLst()->currentIndex(), -1);
        const platform::CommandBar* bar = m_window->ViewBar();
        QCOMPARE(bar->toolNames(bar->mainBand()), (QStringList{Q("Delete"), Q("Edit"), Q("Print")}));
        QCOMPARE(bar->tool(Q("Delete"))->toolTip(), Q("Delete Selected Recipe"));
        QCOMPARE(bar->tool(Q("Edit"))->toolTip(), Q("Edit Selected Recipe"));
        QCOMPARE(bar->tool(Q("Print"))->toolTip(), Q("Click to Print Selected Recipe"));
    }

    // An ingredient line reads quantity, three blanks, name. A blank " " row and a "Topping"
    // heading row are shown between the lines, so Pancakes shows 6 rows.
    void showsARecipeWithItsRecomputedLabel() {
        loadFixtures();
        choose("Pancakes");
        QCOMPARE(Texts(m_window->R_IngLst()), (QStringList{Q("1 1/2 cup   Flour"), Q("1.5 cup   Milk"),
                                                           Q("2 large   Eggs"), Q(" "), Q("Topping"),
                                                           Q("1/4 cup   Maple syrup")}));
        QCOMPARE(m_window->DirectionsTxt()->toPlainText(), Q("Mix and fry.\nServe hot."));
        QCOMPARE(label("lbl1M"), Q("makes 4 servings"));
        QCOMPARE(label("lblName"), QString());
        struct Text {
            const char* label;
            const char* text;
        };
        // lblPP is expected empty while the other percentage labels carry values.
        const Text texts[] = {{"lblCals", "302"}, {"lblFCals", "52"},  {"lblFg", "5.9g"},   {"lblFP", "9%"},
                              {"lblSFg", "2.7g"}, {"lblSFP", "14%"},  {"lblCg", "102mg"},  {"lblSg", "76mg"},
                              {"lblTCg", "52.1g"}, {"lblTFg", "1.1g"}, {"lblPg", "10.5g"}, {"lblPP", ""}};
        for (const Text& t : texts) QCOMPARE(label(t.label), Q(t.text));
        // The three shares add to 100: 17.2 + 68.9 + 13.9 = 100.0.
        QCOMPARE(additional(), (QStringList{Q("17.2% of calories from Fat"), Q("68.9% from Carbohydrates"),
                                            Q("13.9% from Protein")}));

        // An ingredient measured in its own name shows quantity, two blanks, measure.
        choose("Omelette");
        QCOMPARE(Texts(m_window->R_IngLst()), QStringList{Q("2  egg")});
        // The servings text is shown as stored, with no change of wording for one serving.
        QCOMPARE(label("lbl1M"), Q("makes 1 servings"));
        QCOMPARE(m_window->DirectionsTxt()->toPlainText(), Q("Beat and fry."));
    }

    // Servings of 1/3 are held as the float 1.0f / 3.0f, compared exactly. Sodium per serving is
    // then 1000 / (1/3) = 3000mg.
    void aThirdOfAServingIsTheExactThird() {
        loadFixtures();
        choose("Brine");
        // 1000 mg for an exact third is 3000 mg; for 0.333 it would be 3003 mg.
        QCOMPARE(label("lblSg"), Q("3000mg"));
        QCOMPARE(label("lbl1M"), Q("makes 1/3 servings"));
        QCOMPARE(m_window->shownRecipe()->handover.servings, 1.0f / 3.0f);
    }

    void aMissingIngredientStopsTheShowingUntilTheNextChoice() {
        loadFixtures();
        // The message is queued before choose because it appears while the choice is being shown.
        m_messages->expect(MsgAnswer::Ok, [](const platform::MessageRequest& r) {
            QCOMPARE(r.text, Q("Unable to load this recipe.\nCould not find one of the ingrediants, (Gone)\n"
                               "To correct problem, delete this recipe and enter it again."));
            QCOMPARE(r.title, Q("Error"));
            QCOMPARE(r.icon, MsgIcon::Exclamation);
        });
        choose("Broken");
        // Showing stops at the missing ingredient: Flour, listed before Gone, is shown, and Milk,
        // after it, is not.
        QCOMPARE(Texts(m_window->R_IngLst()), QStringList{Q("1 cup   Flour")});
        QCOMPARE(m_window->DirectionsTxt()->toPlainText(), Q("\n   ERROR  "));
        QVERIFY(m_window->DirectionsTxt()->font().bold());
        QCOMPARE(m_window->DirectionsTxt()->font().pointSizeF(), 20.0);
        // 208 per serving over two servings puts the cup of flour at 416 in all.
        QCOMPARE(label("lblCals"), Q("208"));  // a cup of flour for two servings
        QCOMPARE(additional(), (QStringList{QString(), QString(), QString()}));

        // The next good choice clears the error display: directions return to normal weight at 9
        // points.
        choose("Omelette");
        QCOMPARE(m_window->DirectionsTxt()->toPlainText(), Q("Beat and fry."));
        QVERIFY(!m_window->DirectionsTxt()->font().bold());
        QCOMPARE(m_window->DirectionsTxt()->font().pointSizeF(), 9.0);
        QCOMPARE(Texts(m_window->R_IngLst()), QStringList{Q("2  egg")});
    }

    // Bypasses WriteFiles to write Recipe.Dat by hand with a bad run of bytes. LoadRecipes' and
    // Load's results go unchecked, and the "Damaged Recipe" box is expected only once Soup is
    // chosen, so the damage is told when the recipe is shown.
    void aDamagedRecipeShowsWhatItCanAndSaysSo() {
        QVERIFY(testing::WriteIngredientFile(m_data->path(), Ingredients()));
        // A line without its marks between two good ones, and no end of the lines.
        std::string file;
        file += mark::Recipe;
        file += "Soup";
        file += mark::NameEnd;
        file += "2";
        file += mark::ServingsEnd;
        file += IngredientLine("Milk", true, "1", "cup");
        // A run of bytes with none of the line marks, lying between the Milk and Flour lines.
        file += "\xCE" "garbage\x90";
        file += IngredientLine("Flour", true, "1", "cup");
        file += mark::Directions;
        file += "Heat.";
        file += mark::RecipeEnd;
        file += "\r\n";
        // DataStores is rebuilt from the folder so it reads this hand-written file rather than
        // anything loaded earlier.
        m_data->write("Recipe.Dat", file);
        m_stores = std::make_unique<data::DataStores>(m_data->path());
        QVERIFY(m_stores->LoadIngredients().ok());
        m_stores->LoadRecipes();
        m_window = std::make_unique<viewer::RecipeViewer>(*m_stores, *m_help);
        m_window->Load(QPointF());
        m_messages->expect(MsgAnswer::Ok, [](const platform::MessageRequest& r) {
            QCOMPARE(r.title, Q("Damaged Recipe"));
            QVERIFY(r.text.contains(Q("damaged")));
        });
        choose("Soup");
        // Both good lines survive, in file order, around the skipped bytes.
        QCOMPARE(Texts(m_window->R_IngLst()), (QStringList{Q("1 cup   Milk"), Q("1 cup   Flour")}));
        QCOMPARE(m_window->DirectionsTxt()->toPlainText(), Q("Heat."));
    }

    void deleteAsksRemovesAndShowsTheFirstRemaining() {
        loadFixtures();
        choose("Omelette");
        // No keeps everything.
        m_messages->expect(MsgAnswer::No, [](const platform::MessageRequest& r) {
            QCOMPARE(r.text, Q("Are you sure you want to delete Omelette?"));
            QCOMPARE(r.title, Q("Delete?"));
            QCOMPARE(r.icon, MsgIcon::Question);
            QCOMPARE(r.buttons, MsgButtons::YesNo);
        });
        m_window->ViewBar()->tool(Q("Delete"))->trigger();
        QCOMPARE(m_window->RecipeLst()->count(), 4);

        m_messages->expect(MsgAnswer::Yes);
        m_window->ViewBar()->tool(Q("Delete"))->trigger();
        QCOMPARE(Texts(m_window->RecipeLst()), (QStringList{Q("Brine"), Q("Broken"), Q("Pancakes")}));
        // After a delete the first remaining recipe is chosen (Brine), and its Salt line is shown.
        QCOMPARE(m_window->RecipeLst()->currentIndex(), 0);
        QCOMPARE(Texts(m_window->R_IngLst()), QStringList{Q("1 tsp   Salt")});
        QVERIFY(m_stores->FindRecipeEntry("Omelette") == nullptr);
        // The analyser's name-conflict check reads the index: it is gone there too.
        for (const RecipeEntry& entry : m_stores->recipes().RecipeIndex) QVERIFY(entry.Name != "Omelette");
        // The file no longer holds it.
        RecipeStore reread;
        // A fresh store read from disk shows the deletion reached the file, not only memory.
        QVERIFY(LoadRecipes(reread, m_data->path()).ok());
        QVERIFY(reread.RecipeText.find("Omelette") == std::string::npos);

        // Down to an empty list: the view empties, the three tools say so.
        m_messages->expect(MsgAnswer::Yes);
        // The list is then Brine, Broken, Pancakes with Brine chosen. Deleting Brine shows Broken,
        // whose missing ingredient raises this Ok. Deleting Broken then shows Pancakes, and the
        // third Delete empties the list.
        m_messages->expect(MsgAnswer::Ok);  // Broken, shown next, lacks an ingredient
        m_window->Delete();
        m_messages->expect(MsgAnswer::Yes);
        m_window->Delete();
        m_messages->expect(MsgAnswer::Yes);
        m_window->Delete();
        QCOMPARE(m_window->RecipeLst()->count(), 0);
        QCOMPARE(m_window->RecipeLst()->currentText(), QString());
        QCOMPARE(m_window->R_IngLst()->model()->rowCount(), 0);
        QCOMPARE(m_window->DirectionsTxt()->toPlainText(), QString());
        QCOMPARE(label("lblCals"), QString());
        QCOMPARE(label("lbl1M"), QString());
        // With nothing shown, each of the three tools answers with its own "No Recipes" text
        // instead of acting.
        QVERIFY(!m_window->hasShownRecipe());

        expectNoRecipes("There are no recipes to delete.");
        m_window->ViewBar()->tool(Q("Delete"))->trigger();
        expectNoRecipes("There are no recipes to edit.");
        m_window->ViewBar()->tool(Q("Edit"))->trigger();
        expectNoRecipes("There are no recipes to print.");
        m_window->ViewBar()->tool(Q("Print"))->trigger();
    }

    // Removing the whole data folder makes the write fail. The list, the store entry and the 6
    // shown Pancakes rows must all stay as they were.
    void aDeleteThatCannotWriteChangesNothing() {
        loadFixtures();
        choose("Pancakes");
        // The data folder is gone: the new file cannot be written.
        std::filesystem::remove_all(m_data->path());
        m_messages->expect(MsgAnswer::Yes);
        m_messages->expect(MsgAnswer::Ok, [](const platform::MessageRequest& r) {
            QCOMPARE(r.title, Q("Could Not Save"));
            QCOMPARE(r.icon, MsgIcon::Stop);
            QVERIFY(r.text.startsWith(Q("The recipe Pancakes was not deleted.")));
            QVERIFY(r.text.contains(Q("Recipe.Dat")));
        });
        m_window->Delete();
        QCOMPARE(m_window->RecipeLst()->count(), 4);
        QCOMPARE(m_window->RecipeLst()->currentText(), Q("Pancakes"));
        QVERIFY(m_stores->FindRecipeEntry("Pancakes") != nullptr);
        QCOMPARE(m_window->R_IngLst()->model()->rowCount(), 6);
    }

    // ScopedFileSizeLimit(50) holds only inside this block. It is released before the file is read
    // back and compared byte for byte with the copy taken before.
    void aDeleteAgainstAFullDiskLeavesTheFileAsItWas() {
        loadFixtures();
        choose("Pancakes");
        const std::string before = m_data->read("Recipe.Dat");
        {
            const testing::ScopedFileSizeLimit full(50);
            m_messages->expect(MsgAnswer::Yes);
            m_messages->expect(MsgAnswer::Ok, [](const platform::MessageRequest& r) {
                QCOMPARE(r.title, Q("Disk Full"));
                QVERIFY(r.text.startsWith(Q("The recipe Pancakes was not deleted.")));
            });
            m_window->Delete();
        }
        QCOMPARE(m_data->read("Recipe.Dat"), before);
        QCOMPARE(m_window->RecipeLst()->count(), 4);
        QCOMPARE(m_window->RecipeLst()->currentText(), Q("Pancakes"));
    }

    void editHandsTheShownRecipeOver() {
        loadFixtures();
        // The spy is attached before the Edit tool is used, so it sees the one emission.
        QSignalSpy spy(m_window.get(), &viewer::RecipeViewer::editRequested);
        choose("Pancakes");
        m_window->ViewBar()->tool(Q("Edit"))->trigger();
        QCOMPARE(spy.count(), 1);
        const auto recipe = spy.takeFirst().at(0).value<RecipeForEditing>();
        QCOMPARE(recipe.name, std::string("Pancakes"));
        QCOMPARE(recipe.view.servingsText, std::string("4"));
        // storedLines are the file's lines, while shownLines are the 6 display rows including the
        // blank and the heading. Directions are handed over with their CRLF, unlike the text
        // shown.
        QCOMPARE(recipe.view.storedLines, PancakeLines());
        QCOMPARE(recipe.view.shownLines.size(), std::size_t{6});
        QCOMPARE(recipe.view.directions, std::string("Mix and fry.\r\nServe hot."));
        QCOMPARE(recipe.view.handover.totals.calories, 302);
        QCOMPARE(recipe.view.handover.servings, 4.0f);
        QCOMPARE(recipe.view.panel.values.lblSFP, std::string("14%"));

        // A recipe that stopped at a missing ingredient is refused, naming it.
        m_messages->expect(MsgAnswer::Ok);
        choose("Broken");
        m_messages->expect(MsgAnswer::Ok, [](const platform::MessageRequest& r) {
            QVERIFY(r.text.contains(Q("(Gone)")));
            QCOMPARE(r.icon, MsgIcon::Exclamation);
        });
        m_window->Edit();
        // takeFirst emptied the spy earlier, so a count of 0 means Edit emitted nothing for
        // Broken.
        QCOMPARE(spy.count(), 0);
    }

    void theDataOwnersChangesReachTheList() {
        loadFixtures();
        choose("Pancakes");
        // Saved in the analyser: listed at once, in order, the shown recipe kept.
        QVERIFY(m_stores->AppendRecipe("Crumble", "6", {IngredientLine("Flour", true, "1", "cup")}, "Bake.").ok());
        QCOMPARE(Texts(m_window->RecipeLst()),
                 (QStringList{Q("Brine"), Q("Broken"), Q("Crumble"), Q("Omelette"), Q("Pancakes")}));
        QCOMPARE(m_window->RecipeLst()->currentText(), Q("Pancakes"));
        QCOMPARE(Texts(m_window->R_IngLst()).size(), 6);
    }

    void printsThroughThePrintDialog() {
        loadFixtures();
        choose("Pancakes");
        // Tells the viewer a printer exists, so Print opens the print dialog instead of offering a
        // PDF.
        const platform::ScopedPrinterAvailability printer(true);
        testing::DialogScript dialogs;
        const QString file = QString::fromStdString((m_data->path() / "printed.pdf").string());
        // The user picks a printer in the dialog: here, a PDF file, so the page can be read.
        dialogs.expect([file](QDialog& dialog) {
            // The cast relies on the dialog being a QPrintDialog, which opened() confirms by name
            // just after.
            auto& print = static_cast<QPrintDialog&>(dialog);
            print.printer()->setOutputFormat(QPrinter::PdfFormat);
            print.printer()->setOutputFileName(file);
            print.done(QDialog::Accepted);
        });
        m_window->ViewBar()->tool(Q("Print"))->trigger();
        QCOMPARE(dialogs.opened(), QStringList{Q("PrintDialog")});
        QVERIFY(PdfText(file).contains(Q("Instructions for preparation")));
        // Cancel prints nothing.
        dialogs.expect([](QDialog& dialog) { dialog.reject(); });
        m_window->Print();
        // Checks that every scripted dialog was opened and used, including the cancelled one.
        QUILLAMET_VERIFY_SEAM(dialogs);
    }

    // The expected sequence is "No Printer" answered Yes, then one save request, then "Saved as
    // PDF" naming the file in native separators.
    void printsToAPdfWhenNoPrinterIsSetUp() {
        loadFixtures();
        choose("Pancakes");
        const platform::ScopedPrinterAvailability noPrinter(false);
        SaveFileScript files;
        const QString file = QString::fromStdString((m_data->path() / "pancakes.pdf").string());
        files.expect(file);
        m_messages->expect(MsgAnswer::Yes, [](const platform::MessageRequest& r) {
            QCOMPARE(r.title, Q("No Printer"));
            QCOMPARE(r.buttons, MsgButtons::YesNo);
        });
        // The program says where it wrote the file.
        m_messages->expect(MsgAnswer::Ok, [file](const platform::MessageRequest& r) {
            QCOMPARE(r.title, Q("Saved as PDF"));
            QVERIFY(r.text.contains(QDir::toNativeSeparators(file)));
        });
        m_window->ViewBar()->tool(Q("Print"))->trigger();
        QCOMPARE(files.requests().size(), 1);
        // The proposed name comes from PdfFileName applied to the recipe name.
        QVERIFY(files.requests().first().defaultPath.endsWith(Q("/Pancakes.pdf")));
        QVERIFY(QFile::exists(file));
        const QString text = PdfText(file);
        for (const char* expected : {"Pancakes", "List of Ingredients:", "1 1/2 cup", "Maple syrup", "Topping",
                                     "Instructions for preparation", "Serve hot.", "17.2% of calories from Fat"}) {
            QVERIFY2(text.contains(Q(expected)), expected);
        }

        // No: nothing asked further. A folder that does not exist: the failure is told.
        m_messages->expect(MsgAnswer::No);
        m_window->Print();
        QCOMPARE(files.requests().size(), 1);
        // A file in a folder that does not exist cannot be written, and the box that says so must
        // name x.pdf.
        files.expect(QString::fromStdString((m_data->path() / "missing" / "x.pdf").string()));
        m_messages->expect(MsgAnswer::Yes);
        m_messages->expect(MsgAnswer::Ok, [](const platform::MessageRequest& r) {
            QVERIFY(r.text.contains(Q("x.pdf")));
            QCOMPARE(r.icon, MsgIcon::Exclamation);
        });
        m_window->Print();
    }

    // Copy Label and Save Label As give the picture the companion draws of the same
    // recipe, under the label chosen in Settings; a PNG or an SVG by the file's ending.
    void copyAndSaveLabelAsTheCompanionDrawsIt() {
        loadFixtures();
        // Runs the QUILLAMET_FACTS_EXE program on the same data folder to draw Pancakes to a PNG,
        // waiting up to 60 seconds. The old file is removed first so a stale picture cannot pass.
        // Images are converted to RGB32 so only pixels are compared, not storage formats.
        const auto companion = [this](const QStringList& more) {
            const QString file = QString::fromStdString((m_data->path() / "companion.png").string());
            QFile::remove(file);
            QProcess process;
            process.start(QStringLiteral(QUILLAMET_FACTS_EXE),
                          QStringList{QStringLiteral("--dir"), QString::fromStdString(m_data->path().string())} + more +
                              QStringList{QStringLiteral("recipe"), Q("Pancakes"), QStringLiteral("--png"), file});
            process.waitForFinished(60000);
            return QImage(file).convertToFormat(QImage::Format_RGB32);
        };
        auto* copy = m_window->findChild<QAction*>(Q("actCopyLabel"));
        auto* save = m_window->findChild<QAction*>(Q("actSaveLabel"));
        QVERIFY(copy && save);
        QCOMPARE(copy->text(), Q("Copy Label"));
        QCOMPARE(save->text(), Q("Save Label As\u2026"));

        // Nothing chosen: nothing to copy, and the cook is told.
        m_messages->expect(MsgAnswer::Ok, testing::Titled("No Label"));
        copy->trigger();

        choose("Pancakes");
        // Clearing the clipboard first keeps an earlier image from matching.
        QGuiApplication::clipboard()->clear();
        copy->trigger();
        const QImage classic = companion({});
        QVERIFY(!classic.isNull());
        QCOMPARE(QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32), classic);

        SaveFileScript files;
        const QString png = QString::fromStdString((m_data->path() / "label.png").string());
        const QString svg = QString::fromStdString((m_data->path() / "label.svg").string());
        // Two answers for the two saves that follow: the PNG first, then the SVG, each written in
        // the format its ending names.
        files.expect(png);
        files.expect(svg);
        save->trigger();
        QVERIFY(files.requests().first().defaultPath.endsWith(Q("/Pancakes.png")));
        QCOMPARE(QImage(png).convertToFormat(QImage::Format_RGB32), classic);
        save->trigger();
        QFile written(svg);
        QVERIFY(written.open(QIODevice::ReadOnly));
        const QByteArray bytes = written.readAll();
        QVERIFY(bytes.startsWith("<?xml") && bytes.trimmed().endsWith("</svg>"));

        // Today's label, as chosen in Settings.
        m_stores->setLabelKind(LabelKind::Us);
        choose("Omelette");
        choose("Pancakes");
        copy->trigger();
        const QImage us = companion({QStringLiteral("--label"), QStringLiteral("us")});
        // A different size shows the two label kinds were not confused before the pixels are
        // compared.
        QVERIFY(!us.isNull() && us.size() != classic.size());
        QCOMPARE(QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32), us);
    }

    void proposesASafeFileName() {
        const struct {
            const char* name;
            const char* file;
        } cases[] = {{"Pancakes", "Pancakes.pdf"},
                     {"Mom's Pie 1/2", "Mom's Pie 1_2.pdf"},
                     {"a:b*c?d\"e<f>g|h\\i", "a_b_c_d_e_f_g_h_i.pdf"},
                     {"..", "Recipe.pdf"},
                     {"  Soup. ", "Soup.pdf"},
                     {"Crème brûlée", "Crème brûlée.pdf"}};
        for (const auto& c : cases) {
            QCOMPARE(viewer::RecipeViewer::PdfFileName(QString::fromUtf8(c.name)), QString::fromUtf8(c.file));
        }
    }

    // The full program is started on the fixture folder. Nothing is shown until the Recipes
    // command, which chooses the first name alphabetically, Brine.
    void theMainWindowsFirstRecipesCommandShowsTheFirstRecipe() {
        testing::ProgramFixture app;
        WriteFiles(app.folder(), FixtureRecipes());
        QVERIFY(app.start());
        viewer::RecipeViewer* shown = app.program().viewer();
        QVERIFY(!shown->hasShownRecipe());

        app.tool("Recipes");
        QVERIFY(shown->isWindowShown());
        QCOMPARE(shown->RecipeLst()->currentText(), Q("Brine"));
        QCOMPARE(Texts(shown->R_IngLst()), QStringList{Q("1 tsp   Salt")});
        QCOMPARE(shown->panel()->text(Q("lblSg")), Q("3000mg"));
    }

    void editOpensTheRecipeInTheAnalyserAfterAsking() {
        testing::ProgramFixture app;
        WriteFiles(app.folder(), FixtureRecipes());
        QVERIFY(app.start());
        viewer::RecipeViewer* viewer = app.program().viewer();
        analyser::AnalyserWindow* analyser = app.program().analyser();
        const auto find = [analyser](const char* name) { return analyser->findChild<QWidget*>(Q(name)); };
        const auto analyserLines = [&] { return Texts(analyser->findChild<QListView*>(Q("R_IngLst"))); };

        // 4 servings stand at the spinner's position 13, a third at position 3.
        app.tool("Recipes");
        for (const auto& [recipe, position, sodium] :
             {std::tuple{"Pancakes", 13, "76mg"}, std::tuple{"Brine", 3, "3000mg"}}) {
            QVERIFY(app.chooseRecipe(recipe));
            const QStringList shown = Texts(viewer->R_IngLst());
            app.viewerTool("Edit");
            QVERIFY(analyser->isWindowShown());
            QVERIFY(!viewer->isWindowShown());
            QCOMPARE(qobject_cast<QLineEdit*>(find("NameTxt"))->text(), Q(recipe));
            QCOMPARE(analyserLines(), shown);
            QCOMPARE(qobject_cast<QPlainTextEdit*>(find("DirectionsTxt"))->toPlainText(),
                     viewer->DirectionsTxt()->toPlainText());
            QCOMPARE(-analyser->ServingsVs()->value(), position);
            QCOMPARE(analyser->panel()->text(Q("lblSg")), Q(sodium));
            QCOMPARE(analyser->panel()->text(Q("lblCals")), viewer->panel()->text(Q("lblCals")));
            // "Changes Saved" right after the hand-over means the analyser counts the handed
            // recipe as having no unsaved work.
            QCOMPARE(qobject_cast<QLabel*>(find("StatusLbl"))->text(), Q("Changes Saved"));
            app.tool("Recipes");
        }

        // Unsaved work in the analyser: asked first; No keeps it and the viewer.
        qobject_cast<QPlainTextEdit*>(find("DirectionsTxt"))->setPlainText(Q("More salt."));
        QVERIFY(analyser->hasUnsavedWork());
        QVERIFY(app.chooseRecipe("Pancakes"));
        m_messages->expect(MsgAnswer::No, [](const platform::MessageRequest& r) {
            QCOMPARE(r.title, Q("Recipe Not Saved"));
            QCOMPARE(r.buttons, MsgButtons::YesNo);
        });
        // No keeps Brine in the analyser and leaves the viewer showing. Yes then gives up the
        // change and loads Pancakes with its 6 lines.
        app.viewerTool("Edit");
        QVERIFY(viewer->isWindowShown());
        QCOMPARE(qobject_cast<QLineEdit*>(find("NameTxt"))->text(), Q("Brine"));
        m_messages->expect(MsgAnswer::Yes);
        app.viewerTool("Edit");
        QVERIFY(analyser->isWindowShown());
        QCOMPARE(qobject_cast<QLineEdit*>(find("NameTxt"))->text(), Q("Pancakes"));
        QCOMPARE(analyserLines().size(), 6);
    }

    void keysPrintAndDelete() {
        loadFixtures();
        const platform::ScopedPrinterAvailability noPrinter(false);
        // Key clicks need the window shown and active. Delete asks "Delete?", and Ctrl+P with no
        // printer asks "No Printer". Both are answered No, so nothing changes.
        m_window->show();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        choose("Omelette");
        m_messages->expect(MsgAnswer::No, [](const platform::MessageRequest& r) { QCOMPARE(r.title, Q("Delete?")); });
        QTest::keyClick(m_window->RecipeLst(), Qt::Key_Delete);
        m_messages->expect(MsgAnswer::No,
                           [](const platform::MessageRequest& r) { QCOMPARE(r.title, Q("No Printer")); });
        QTest::keyClick(m_window->RecipeLst(), Qt::Key_P, Qt::ControlModifier);
    }

    void f1OpensTheHelp() {
        loadFixtures();
        // A Help of its own built on the real help file's folder, with a window of its own rather
        // than m_window, so F1 reaches a real help window.
        platform::Help help({QFileInfo(Q(QUILLAMET_HELP_FILE)).absolutePath()}, Q("Quillamet.HLP"));
        viewer::RecipeViewer window(*m_stores, help);
        window.Load(QPointF());
        help.SetUpHelp(&window);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QTest::keyClick(window.RecipeLst(), Qt::Key_F1);
        QVERIFY(help.window() != nullptr);
        // The help file has a page of its own for this window.
        QCOMPARE(help.window()->context(), viewer::RecipeViewer::kHelpContext);
        QVERIFY(help.window()->windowTitle().endsWith(Q("Stored Recipes")));
        // Closing the help here keeps its window from outliving the local viewer it was set up on.
        help.CloseHelp();
    }
};

// QTEST_MAIN creates the application and runs every private slot in turn. The .moc include is
// needed because a Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(ViewerTest)
#include "viewer_test.moc"
