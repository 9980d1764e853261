// The analyser at scale: adding a line to a 500-line recipe and removing one, each
// with its panel update, over the largest ingredient list (offscreen); adding a line
// also with the US and the EU label shown (argument 1 and 2).

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QTableWidget>
#include <QTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QListView>
#include <QPushButton>

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "analyser/AnalyserWindow.h"
#include "analyser/PasteDialog.h"
#include "controls/QuantityEntry.h"
#include "data/DataStores.h"
#include "largest_files.h"
#include "platform/Dialogs.h"
#include "platform/Help.h"
#include "store/text.h"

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
        window->IngLst()->setCurrentIndex(window->IngLst()->model()->index(row, 0));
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
    const LabelKind kinds[] = {LabelKind::Classic, LabelKind::Us, LabelKind::Eu};
    a.stores->setLabelKind(kinds[state.range(0)]);
    a.window->ResetAnalyser();
    for (int i = 0; i < 500; ++i) a.addLine(i * 37 % bench::kLargestCount);
    int row = 0;
    for (auto _ : state) {
        a.addLine(row++ * 101 % bench::kLargestCount);
        state.PauseTiming();
        a.window->RemoveRecipeLine(500);  // back to 500 lines
        state.ResumeTiming();
    }
    a.stores->setLabelKind(LabelKind::Classic);
}
BENCHMARK(AddLineTo500LineRecipe)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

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

// One keystroke in the closed ingredient box's words over 32,767 names: the list
// narrowed, the first name chosen, the view laid out and drawn (offscreen). The words
// typed and then taken back one letter at a time, as a cook corrects them.
void FilterKeystrokeOverTheLargestList(benchmark::State& state) {
    Analyser& a = Shared();
    a.window->ResetAnalyser();
    const QString typed = QString::fromLatin1(state.range(0) == 0 ? "e l 12" : "e");
    QKeyEvent first(QEvent::KeyPress, Qt::Key_E, Qt::NoModifier, typed.left(1));
    QCoreApplication::sendEvent(a.window->findChild<QWidget*>(QStringLiteral("IngLst2")), &first);
    QLineEdit* words = a.window->IngFilterTxt();
    qsizetype length = 1;
    bool adding = true;
    for (auto _ : state) {
        if (adding) {
            const QString letter = typed.mid(length, 1);
            QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, letter);
            QCoreApplication::sendEvent(words, &key);
            adding = ++length < typed.size();
        } else {
            QKeyEvent key(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
            QCoreApplication::sendEvent(words, &key);
            adding = --length == (typed.size() == 1 ? 0 : 1);
        }
        a.window->IngLst()->repaint();
        QCoreApplication::processEvents();
    }
    state.counters["shown"] = a.window->IngLst()->model()->rowCount();
}
// 0: "e l 12" typed and taken back; 1: "e" typed and taken back (every name shown,
// then most of them: the widest change a keystroke makes).
BENCHMARK(FilterKeystrokeOverTheLargestList)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// "Paste a Recipe" over the largest ingredient list: a recipe of 12 lines read into
// the window's table (each line matched among 32,767 names and planned) and used by
// the analyser, every line added through Add.
void PasteTwelveLinesAndUse(benchmark::State& state) {
    Analyser& a = Shared();
    std::string text = "Twelve\nServes 4\n\n";
    for (int i = 0; i < 12; ++i) {
        const IngredientRecord& record = a.stores->ingredients().records[static_cast<std::size_t>(i) * 2731];
        text += std::to_string(1 + i % 3) + " " + Trimmed(record.Measure1) + " " + Cp1252ToUtf8(Trimmed(record.Name)) +
                ", chopped\n";
    }
    text += "\nMix.\n";
    std::size_t used = 0;
    for (auto _ : state) {
        a.window->ResetAnalyser();
        analyser::PasteDialog dialog(*a.stores, a.help, {}, [] { return true; });
        dialog.textBox()->setPlainText(QString::fromStdString(text));
        dialog.readText();
        dialog.use();
        a.window->useTextRecipe(dialog.result());
        used = a.window->lines().stored().size();
    }
    state.counters["lines"] = static_cast<double>(used);
}
BENCHMARK(PasteTwelveLinesAndUse)->Unit(benchmark::kMillisecond);

// The longest the window went unanswered while `work` ran, in milliseconds: what a
// cook feels as the window hanging. A timer that fires whenever the window is answered
// marks each turn.
template <typename Work>
double LongestUnansweredMs(Work&& work) {
    QElapsedTimer clock;
    clock.start();
    qint64 last = 0;
    qint64 longest = 0;
    QTimer turn;
    turn.setInterval(0);
    QObject::connect(&turn, &QTimer::timeout, [&] {
        longest = std::max(longest, clock.elapsed() - last);
        last = clock.elapsed();
    });
    turn.start();
    work();
    return static_cast<double>(std::max(longest, clock.elapsed() - last));
}

// 20,000 lines of names of the largest list, with their measures.
std::string TwentyThousandLines(const Analyser& a) {
    std::string text = "Long\nServes 4\n\n";
    for (int i = 0; i < 20000; ++i) {
        const IngredientRecord& record = a.stores->ingredients().records[static_cast<std::size_t>(i * 7) % 32767];
        text += std::to_string(1 + i % 3) + " " + Trimmed(record.Measure1) + " " + Cp1252ToUtf8(Trimmed(record.Name)) +
                "\n";
    }
    return text + "\nMix.\n";
}

// Read pressed with 20,000 lines pasted, at 32,767 ingredients, to the rows shown;
// longest_unanswered_ms is the longest the window went without answering.
void ReadTwentyThousandLines(benchmark::State& state) {
    Analyser& a = Shared();
    const QString text = QString::fromStdString(TwentyThousandLines(a));
    double longest = 0;
    int rows = 0;
    for (auto _ : state) {
        analyser::PasteDialog dialog(*a.stores, a.help, {}, [] { return true; });
        dialog.textBox()->setPlainText(text);
        longest = std::max(longest, LongestUnansweredMs([&] { dialog.readText(); }));
        rows = dialog.table()->rowCount();
    }
    state.counters["rows"] = rows;
    state.counters["longest_unanswered_ms"] = longest;
}
BENCHMARK(ReadTwentyThousandLines)->Unit(benchmark::kMillisecond)->Iterations(2);

// From Use pressed, with 20,000 lines already read at 32,767 ingredients, to the
// analyser's lines and label shown.
void UseTwentyThousandReadLines(benchmark::State& state) {
    Analyser& a = Shared();
    analyser::PasteDialog dialog(*a.stores, a.help, {}, [] { return true; });
    dialog.textBox()->setPlainText(QString::fromStdString(TwentyThousandLines(a)));
    dialog.readText();
    std::size_t used = 0;
    double longest = 0;
    for (auto _ : state) {
        longest = std::max(longest, LongestUnansweredMs([&] {
                               dialog.use();
                               a.window->useTextRecipe(dialog.result());
                           }));
        QCoreApplication::processEvents();
        used = a.window->lines().stored().size();
    }
    state.counters["lines"] = static_cast<double>(used);
    state.counters["longest_unanswered_ms"] = longest;
}
BENCHMARK(UseTwentyThousandReadLines)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
