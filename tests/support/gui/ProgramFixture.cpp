/*
 * Drives the whole program for GUI tests. The constructor writes a help file into the fixture's
 * own temporary folder. start() builds a shell::Program whose data, help, food and settings
 * folders all lie in the fixture's temporary folders, then waits for its main window to show;
 * stop() or the destructor destroys it. The window helpers reach the analyser, viewer and browser
 * through the running Program and act on their named controls or toolbar tools, so they need
 * start() to have run first.
 */
#include "support/gui/ProgramFixture.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <fstream>
#include <iterator>

#include "analyser/AnalyserWindow.h"
#include "browser/IngredientBrowser.h"
#include "controls/QuantityEntry.h"
#include "data/DataStores.h"
#include "platform/CommandBar.h"
#include "shell/MainWindow.h"
#include "store/text.h"
#include "viewer/RecipeViewer.h"

namespace quillamet::testing {

namespace {

// Finds a descendant of that type by object name. A missing control ends the whole test process
// through qFatal rather than failing one test, so a renamed control shows at once.
template <typename T>
T* Control(QWidget* window, const char* name) {
    T* found = window->findChild<T*>(QString::fromLatin1(name));
    if (found == nullptr) qFatal("no control %s", name);
    return found;
}

// Scrolls first because visualRect of a row out of sight lies outside the viewport, and a click at
// its centre would miss. The click goes to the viewport, where item views take their mouse input.
void ClickRow(QAbstractItemView* list, const QModelIndex& index) {
    list->scrollTo(index);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(index).center());
}

}  // namespace

ProgramFixture::ProgramFixture() {
    // A help file of one line: the program only needs to find one.
    std::ofstream help(m_helpFolder.path() / "Quillamet.HLP", std::ios::binary);
    help << "<html><body>Help</body></html>";
}

ProgramFixture::~ProgramFixture() { stop(); }

std::string ProgramFixture::fileBytes(const char* name) const {
    // A missing file opens a failed stream, which yields no characters, so the result is an empty
    // string.
    std::ifstream in(m_data.path() / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

bool ProgramFixture::start(bool withBundledFoods) {
    shell::StartupOptions options;
    options.dataFolder = m_data.path();
    options.splashMilliseconds = 0;
    options.helpFolders = {QString::fromStdString(m_helpFolder.path().string())};
    // The repository's resources hold usda/ as an installed program's share folder does;
    // without them, the folder looked in holds no food table.
    options.foodFolders = {withBundledFoods ? std::filesystem::path(QUILLAMET_RESOURCES_DIR) : m_helpFolder.path()};
    options.helpFileName = QStringLiteral("Quillamet.HLP");
    options.settingsFile = QString::fromStdString(settingsFile().string());
    m_program = std::make_unique<shell::Program>(std::move(options));
    m_program->start();
    // qWaitFor processes events while it polls. It gives false if the main window is not visible
    // within its default timeout.
    return QTest::qWaitFor([this] {
        return m_program->mainWindow() != nullptr && m_program->mainWindow()->isVisible();
    });
}

// Destroying the Program closes its windows. The temporary folders outlive it, so a later start()
// finds the same data and settings files.
void ProgramFixture::stop() { m_program.reset(); }

void ProgramFixture::tool(const char* name) {
    // Triggering the action runs it as a click on the tool would.
    m_program->mainWindow()->TopBar()->tool(QString::fromLatin1(name))->trigger();
}

void ProgramFixture::chooseIngredient(const std::string& name) {
    analyser::AnalyserWindow* a = m_program->analyser();
    // Opens the list before the click, and takes the row from the stores' name model. So the
    // list's rows must stand in the same order as that model's rows. An unknown name ends the run
    // through qFatal.
    a->IngLst2_DropDown();
    data::NameListModel* names = m_program->stores().ingredientNames();
    const int row = names->rowOf(Trimmed(name));
    if (row < 0) qFatal("no ingredient %s", name.c_str());
    ClickRow(a->IngLst(), a->IngLst()->model()->index(row, 0));
}

void ProgramFixture::setQuantity(int whole, int fractionStep) {
    controls::QuantityEntry* q = m_program->analyser()->quantityEntry();
    // Fractions mode comes first, so the steps count in whole units and fraction steps.
    q->chooseMode(QuantityMode::Fractions);
    q->stepWhole(whole);
    q->stepFraction(fractionStep);
}

void ProgramFixture::chooseMeasure(const QString& measure) {
    auto* list = Control<QComboBox>(m_program->analyser(), "MeasureLst");
    const int i = list->findText(measure);
    // A measure the list lacks leaves the current choice unchanged, without any failure.
    if (i >= 0) list->setCurrentIndex(i);
}

void ProgramFixture::pressAdd() { Control<QPushButton>(m_program->analyser(), "Addcmd")->click(); }

void ProgramFixture::setRecipeName(const QString& name) {
    auto* box = Control<QLineEdit>(m_program->analyser(), "NameTxt");
    // keyClicks types at the cursor, so without the clear the name would be added to the text
    // already there.
    box->clear();
    QTest::keyClicks(box, name);
}

void ProgramFixture::setDirections(const QString& text) {
    Control<QPlainTextEdit>(m_program->analyser(), "DirectionsTxt")->setPlainText(text);
}

// The scrollbar's value is the negated position: position 4 sets value -4.
void ProgramFixture::setServingsPosition(int position) { m_program->analyser()->ServingsVs()->setValue(-position); }

void ProgramFixture::pressOk() { Control<QPushButton>(m_program->analyser(), "OkCmd")->click(); }

void ProgramFixture::analyserTool(const char* name) {
    m_program->analyser()->CalcBar()->tool(QString::fromLatin1(name))->trigger();
}

void ProgramFixture::clickRecipeLine(int row) {
    auto* list = Control<QListWidget>(m_program->analyser(), "R_IngLst");
    ClickRow(list, list->model()->index(row, 0));
}

bool ProgramFixture::chooseRecipe(const std::string& name) {
    QComboBox* list = m_program->viewer()->RecipeLst();
    // Takes the row from recipeNames, so the combo's rows must match that model's order. An
    // unknown name returns false and leaves the list untouched.
    const int row = m_program->stores().recipeNames()->rowOf(Trimmed(name));
    if (row < 0) return false;
    list->setCurrentIndex(row);
    return true;
}

void ProgramFixture::viewerTool(const char* name) {
    m_program->viewer()->ViewBar()->tool(QString::fromLatin1(name))->trigger();
}

bool ProgramFixture::chooseInBrowser(const std::string& name) {
    // Unlike chooseIngredient, an unknown name gives false rather than ending the run.
    const int row = m_program->stores().ingredientNames()->rowOf(Trimmed(name));
    if (row < 0) return false;
    ClickRow(m_program->browser()->IngLst(), m_program->browser()->IngLst()->model()->index(row, 0));
    return true;
}

void ProgramFixture::browserTool(const char* name) {
    m_program->browser()->ActiveBar1()->tool(QString::fromLatin1(name))->trigger();
}

}  // namespace quillamet::testing
