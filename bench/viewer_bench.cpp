// Viewer benchmarks on the largest store the formats allow (32,767 recipes, 32,767
// ingredients): choosing a recipe in RecipeLst until its label is painted, and
// printing a 200-line recipe to a PDF file.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QTemporaryDir>

#include "data/DataStores.h"
#include "largest_files.h"
#include "recipe/recipe_page.h"
#include "recipe/stored_recipe.h"
#include "platform/Fonts.h"
#include "platform/Help.h"
#include "printing/RecipePrint.h"
#include "viewer/RecipeViewer.h"

namespace {

using namespace quillamet;

// Builds a 200-line recipe against the largest ingredient table and skips the run if any of its
// ingredients is missing, so only printing is timed, over and over into the same file in a
// temporary folder.
void PrintTwoHundredLinesToPdf(benchmark::State& state) {
    const IngredientTable table = bench::LargestIngredientTable();
    const StoredRecipeView view = RecomputeStoredRecipe(bench::RecipeTextOfLines(200, 7), table);
    if (view.failure) {
        state.SkipWithError("an ingredient of the recipe is not in the table");
        return;
    }
    const RecipePage page = MakeRecipePage("The largest recipe", view);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("recipe.pdf"));
    for (auto _ : state) {
        // A new printer each pass, set to Letter portrait with no margins, so every timed pass
        // sets it up and writes the whole file again.
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF()));
        printer.setOutputFileName(file);
        if (!printing::PrintRecipe(page, printer)) {
            state.SkipWithError("the PDF file could not be written");
            // After a failed print the remaining passes would fail the same way, so the loop
            // stops.
            break;
        }
    }
    state.counters["lines"] = static_cast<double>(page.lines.size());
}
BENCHMARK(PrintTwoHundredLinesToPdf)->Unit(benchmark::kMillisecond);

// The largest files are written into a temporary folder and both stores are loaded before the
// viewer is built; loading is not timed.
void ChooseRecipeUntilItsLabelIsPainted(benchmark::State& state) {
    QTemporaryDir dir;
    const std::filesystem::path folder = QDir(dir.path()).filesystemAbsolutePath();
    bench::WriteLargestFiles(folder);
    data::DataStores stores(folder);
    platform::Help help(QStringList{}, QStringLiteral("none.HLP"));
    if (!stores.LoadIngredients() || !stores.LoadRecipes()) {
        state.SkipWithError("the largest files could not be read");
        return;
    }
    viewer::RecipeViewer viewer(stores, help);
    viewer.Load(QPointF());
    viewer.show();
    // Lets the shown viewer finish its first layout and paint before timing starts.
    QCoreApplication::processEvents();
    const int count = viewer.RecipeLst()->count();
    int row = 0;
    for (auto _ : state) {
        // Steps of 7919 wrap around the list; with 32,767 rows the rows are 7919, 15838, 23757,
        // 31676, then 39595 − 32767 = 6828.
        row = (row + 7919) % count;  // spread over the whole list
        viewer.RecipeLst()->setCurrentIndex(row);
        // repaint() paints at once, so each timed pass includes painting the chosen recipe.
        viewer.repaint();
    }
    state.counters["recipes"] = count;
    // Counts the lines of the last recipe shown, or 0 if none is shown.
    state.counters["lines"] = static_cast<double>(viewer.shownRecipe() ? viewer.shownRecipe()->shownLines.size() : 0);
}
BENCHMARK(ChooseRecipeUntilItsLabelIsPainted)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Offscreen unless a platform is already set, so the benchmarks run without a display; the
    // application and its fonts must exist before any widget or printer is made.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    platform::SetUpApplicationFonts();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
