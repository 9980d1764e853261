// The analyser at scale: adding a line to a 500-line recipe and removing one, each
// with its panel update, over the largest ingredient list (offscreen).

#include <QApplication>
#include <QDialog>
#include <QListView>
#include <QPushButton>

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "analyser/AnalyserWindow.h"
#include "controls/QuantityEntry.h"
#include "data/DataStores.h"
#include "largest_files.h"
#include "platform/Dialogs.h"
#include "platform/Help.h"

namespace {

namespace fs = std::filesystem;
using namespace quillamet;

// A line dialog answered with Delete, as the user would click it.
class AnswerDelete final : public platform::DialogHandler {
public:
    int exec(QDialog& dialog) override {
        if (auto* button = dialog.findChild<QPushButton*>(QStringLiteral("DeleteCmd"))) button->click();
        return dialog.result();
    }
};

struct Analyser {
    fs::path folder = fs::temp_directory_path() / ("quillamet-analyser-bench-" + std::to_string(getpid()));
    std::unique_ptr<data::DataStores> stores;
    platform::Help help{QStringList{}, QStringLiteral("none.HLP")};
    std::unique_ptr<analyser::AnalyserWindow> window;

    Analyser() {
        fs::create_directories(folder);
        IngredientTable table = bench::LargestIngredientTable();
        SaveIngredients(table, folder);
        stores = std::make_unique<data::DataStores>(folder);
        stores->LoadIngredients();
        window = std::make_unique<analyser::AnalyserWindow>(*stores, help);
        window->show();
    }
    ~Analyser() {
        window.reset();
        std::error_code ec;
        fs::remove_all(folder, ec);
    }

    void addLine(int row) {
        window->IngLst2_DropDown();
        window->IngLst()->setCurrentIndex(stores->ingredientNames()->index(row));
        window->ChooseIngredient();
        window->quantityEntry()->stepWhole(1);
        window->AddRecipeLine();
    }
};

Analyser& Shared() {
    static Analyser analyser;
    return analyser;
}

void AddLineTo500LineRecipe(benchmark::State& state) {
    Analyser& a = Shared();
    a.window->ResetAnalyser();
    for (int i = 0; i < 500; ++i) a.addLine(i * 37 % bench::kLargestCount);
    int row = 0;
    for (auto _ : state) {
        a.addLine(row++ * 101 % bench::kLargestCount);
        state.PauseTiming();
        a.window->RemoveRecipeLine(500);  // back to 500 lines
        state.ResumeTiming();
    }
}
BENCHMARK(AddLineTo500LineRecipe)->Unit(benchmark::kMillisecond);

void RemoveLineFrom500LineRecipe(benchmark::State& state) {
    Analyser& a = Shared();
    a.window->ResetAnalyser();
    for (int i = 0; i < 501; ++i) a.addLine(i * 37 % bench::kLargestCount);
    AnswerDelete answer;
    const platform::ScopedDialogHandler scope(answer);
    int row = 0;
    for (auto _ : state) {
        a.window->R_IngLst_Click(250);  // the line dialog, answered Delete
        state.PauseTiming();
        a.addLine(row++ * 101 % bench::kLargestCount);
        state.ResumeTiming();
    }
}
BENCHMARK(RemoveLineFrom500LineRecipe)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
