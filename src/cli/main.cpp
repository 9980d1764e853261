// quillamet-facts: prints the stored recipes and ingredients, and their Nutrition
// Facts labels, from the data folder. It only reads: a missing file is an empty store.
//
// With --pdf FILE, `recipe` and `ingredient` write the page the viewer prints into a
// PDF file instead (drawn offscreen: no display is needed).
//
// With --png FILE or --svg FILE, `recipe` and `ingredient` draw the label as the Stored
// Recipes or Stored Ingredients window shows it, with its additional information; the
// PNG at --scale (default 2) times the panel's size.
//
// --paper letter|a4 chooses the PDF's paper; without it the locale's paper (LC_ALL,
// LC_PAPER, LANG: Letter in the US and Canada, A4 elsewhere).
//
// With --calories entered, the labels count the calories entered for each ingredient
// instead of working them out from fat, carbohydrate and protein, as the program does
// when its settings say so.
//
// `analyse [FILE|-]` prints the label of a recipe given as text (pasted, MealMaster, a
// saved web page), its lines matched against the folder's ingredients; the lines it
// could not use go to standard error. `lines [--json]` tells, for each line of
// standard input, what the line reader understood. Neither writes anything.
//
// Exit status: 0 success; 1 a name that is not stored, a bad argument or an
// unreadable folder; 2 a recipe that names an ingredient no longer stored; 3 (analyse)
// some ingredient lines could not be used.

#include <CLI/CLI.hpp>

#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>

#include "cli/facts_output.h"
#include "cli/label_pdf.h"
#include "nutrition/facts.h"
#include "recipe/recipe_lines.h"
#include "recipe/recipe_draft.h"
#include "recipe/label_drawing.h"
#include "recipe/recipe_page.h"
#include "text/line_planner.h"
#include "text/recipe_text.h"
#include "recipe/stored_recipe.h"
#include "foods/usda_foods.h"
#include "store/ingredients.h"
#include "store/recipe_format.h"
#include "store/recipes.h"
#include "store/text.h"

namespace fs = std::filesystem;
using namespace quillamet;

namespace {

constexpr int kOk = 0;
constexpr int kFailed = 1;
constexpr int kMissingIngredient = 2;
constexpr int kLinesNotUsed = 3;
constexpr const char* kProgram = "quillamet-facts";

int Fail(const std::string& message) {
    std::cerr << kProgram << ": " << message << "\n";
    return kFailed;
}

void TellNotices(const StoreResult& result) {
    for (const auto& notice : result.notices) std::cerr << kProgram << ": " << notice << "\n";
}

// A name from the command line in the files' encoding; nothing when Windows-1252
// cannot hold it (then nothing stored can have that name).
std::optional<std::string> StoredForm(const std::string& utf8) { return Utf8ToCp1252(utf8); }

struct Options {
    std::string dir;
    std::string foods;  // a USDA table's folder; empty: the one that comes with Quillamet
    bool json = false;
    std::string name;
    std::string pdf;  // write the printed page to this file instead of a label on the output
    CaloriesMode calories = CaloriesMode::Derived;
    std::optional<Paper> paper;  // --pdf: the paper; none: the locale's
    std::string png;             // write the label as a PNG picture
    std::string svg;             // write the label as an SVG picture
    double scale = 2.0;          // the PNG's pixels per panel pixel
    bool title = false;          // the picture carries the name (and servings) above the label
    std::string textFile;      // analyse: the recipe's text; empty or "-": standard input
    std::optional<double> servings;  // analyse: servings instead of the text's own
    LabelKind label = LabelKind::Classic;
};

// The printed page into the options' PDF file.
int WritePdf(const RecipePage& page, const Options& options) {
    if (const auto failure = cli::WriteLabelPdf(page, options.pdf, options.paper.value_or(UsersPaper()))) {
        return Fail(*failure);
    }
    return kOk;
}

// The label as a picture, when one was asked for; -1 when none was.
// With --title, `title` and `subtitle` (Windows-1252) stand above the label.
int WritePictures(const PanelTexts& recipePanel, const IngredientRecord* record, const Options& options,
                  const CurrentLabelPage* current = nullptr, const std::string& title = {},
                  const std::string& subtitle = {}) {
    if (options.png.empty() && options.svg.empty()) return -1;
    for (const auto& [file, format] : {std::pair{options.png, cli::PictureFormat::Png},
                                       std::pair{options.svg, cli::PictureFormat::Svg}}) {
        if (file.empty()) continue;
        if (const auto failure = cli::WriteLabelPicture(
                recipePanel, record, options.calories, file, format, options.scale, current,
                options.title ? title : std::string(), options.title ? subtitle : std::string())) {
            return Fail(*failure);
        }
    }
    return kOk;
}

std::optional<IngredientTable> ReadIngredients(const fs::path& folder, int& status) {
    IngredientTable table;
    const StoreResult result = LoadIngredients(table, folder, OpenMode::ReadOnly);
    if (!result) {
        status = Fail(result.error);
        return std::nullopt;
    }
    TellNotices(result);
    return table;
}

std::optional<RecipeStore> ReadRecipes(const fs::path& folder, int& status) {
    RecipeStore store;
    StoreResult result = LoadRecipes(store, folder, OpenMode::ReadOnly);
    if (!result) {
        status = Fail(result.error);
        return std::nullopt;
    }
    TellNotices(result);
    TellNotices(BuildRecipeIndex(store));
    return store;
}

void PrintNames(const std::vector<std::string>& names, bool json) {
    if (json) {
        std::cout << cli::NamesJson(names);
        return;
    }
    for (const auto& name : names) std::cout << Cp1252ToUtf8(name) << "\n";
}

int ListIngredients(const fs::path& folder, bool json) {
    int status = kOk;
    const auto table = ReadIngredients(folder, status);
    if (!table) return status;
    PrintNames(SortedIngredientNames(*table), json);
    return kOk;
}

int ListRecipes(const fs::path& folder, bool json) {
    int status = kOk;
    const auto store = ReadRecipes(folder, status);
    if (!store) return status;
    PrintNames(SortedRecipeNames(*store), json);
    return kOk;
}

fs::path BundledFoodsFolder();

// The side store of the folder, opened to read; what is wrong with it is told and
// the command goes on without the weights.
SideStore ReadSideStore(const fs::path& folder) {
    SideStore side;
    if (const StoreResult opened = side.OpenToRead(folder); !opened) {
        std::cerr << kProgram << ": warning: " << opened.error << " The foods' household weights are not used.\n";
    }
    return side;
}

int ShowIngredient(const fs::path& folder, const Options& options) {
    int status = kOk;
    const auto table = ReadIngredients(folder, status);
    if (!table) return status;
    const auto wanted = StoredForm(options.name);
    // Compared exactly with the trimmed names, as the browser does.
    const auto record = wanted ? FindIngredient(*table, *wanted, /*ignoreCase=*/false) : std::nullopt;
    if (!record) return Fail("no ingredient named \"" + options.name + "\" is stored");
    // The side store and the bundled table are read only where they are used.
    SideStore side;
    std::unique_ptr<BundledFoods> bundled;
    if (options.label != LabelKind::Classic || options.json) {
        side = ReadSideStore(folder);
        bundled = BundledFoods::Read(BundledFoodsFolder());
    }
    std::optional<CurrentLabelPage> current;
    if (options.label != LabelKind::Classic) {
        current = IngredientCurrentLabel(options.label, *record, KnownEntries(&side, bundled.get())(*record),
                                         options.calories);
    }
    if (!options.pdf.empty()) {
        RecipePage page = MakeIngredientPage(*record, options.calories);
        page.currentLabel = current;
        return WritePdf(page, options);
    }
    if (const int drawn = WritePictures({}, &*record, options, current ? &*current : nullptr, record->TrimmedName());
        drawn >= 0) {
        return drawn;
    }
    const PanelTexts panel = IngredientPanel(*record, options.calories);
    if (!options.json && current) {
        std::cout << cli::CurrentLabelText(record->TrimmedName(), *current);
        return kOk;
    }
    if (!options.json) {
        std::cout << cli::IngredientLabelText(panel);
        return kOk;
    }
    std::cout << cli::IngredientJson(record->TrimmedName(), panel, KnownWeights(&side, bundled.get())(*record));
    return kOk;
}

// Today's label of a recipe's lines with what the side store keeps for their
// ingredients (or, for a food unchanged since it was taken from the bundled table,
// what the table gives), and for a stored recipe its serving size and weight when
// cooked.
CurrentLabelPage CurrentLabelOf(const fs::path& folder, const StoredRecipeView& view, const IngredientTable& table,
                                const Options& options, const RecipeEntry* entry) {
    SideStore side = ReadSideStore(folder);
    const auto bundled = BundledFoods::Read(BundledFoodsFolder());
    const RecipeExtras extras = entry ? side.FindRecipe(entry->Name, entry->Text).value_or(RecipeExtras{}) : RecipeExtras{};
    CurrentLabelPage page;
    page.kind = options.label;
    page.label = CurrentLabelOfLines(view.storedLines, view.servings, table, KnownEntries(&side, bundled.get()),
                                     options.calories, extras.cookedGrams);
    page.servingsText = view.servingsText;
    page.servingSize = extras.servingSize;
    return page;
}

int ShowRecipe(const fs::path& folder, const Options& options) {
    int status = kOk;
    const auto store = ReadRecipes(folder, status);
    if (!store) return status;
    const auto wanted = StoredForm(options.name);
    // Found as the viewer finds it: trimmed names, letter case ignored, the last wins.
    const RecipeEntry* entry = wanted ? FindRecipeEntry(*store, *wanted) : nullptr;
    if (!entry) return Fail("no recipe named \"" + options.name + "\" is stored");

    const auto table = ReadIngredients(folder, status);
    if (!table) return status;
    const StoredRecipeView view = RecomputeStoredRecipe(entry->Text, *table, options.calories);
    for (const auto& notice : view.notices) std::cerr << kProgram << ": " << notice << "\n";
    const std::string name = Trimmed(entry->Name);
    if (view.failure) {
        std::cerr << kProgram << ": " << cli::TerminalLines(Cp1252ToUtf8(view.failure->message)) << "\n";
        if (options.json) std::cout << cli::RecipeJson(name, view);
        return kMissingIngredient;
    }
    std::optional<CurrentLabelPage> current;
    if (options.label != LabelKind::Classic) current = CurrentLabelOf(folder, view, *table, options, entry);
    if (!options.pdf.empty()) {
        RecipePage page = MakeRecipePage(name, view);
        page.currentLabel = current;
        return WritePdf(page, options);
    }
    if (const int drawn = WritePictures(view.panel, nullptr, options, current ? &*current : nullptr, name,
                                        "Servings: " + Trimmed(view.servingsText));
        drawn >= 0) {
        return drawn;
    }
    if (current) {
        std::cout << (options.json ? cli::RecipeJson(name, view, current->label) : cli::CurrentLabelText(name, *current));
        return kOk;
    }
    std::cout << (options.json ? cli::RecipeJson(name, view) : cli::RecipeLabelText(name, view));
    return kOk;
}

// The food table that comes with Quillamet, found as the program finds it.
fs::path BundledFoodsFolder() {
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    return usda::FindBundledFoods(usda::BundledFoodsFolders(self.parent_path()));
}

// Every food of a USDA table as the import would store it; writes nothing.
int ListFoods(const Options& options) {
    const fs::path folder = options.foods.empty() ? BundledFoodsFolder() : fs::path(options.foods);
    if (folder.empty()) return Fail("the food table that comes with Quillamet was not found; name a folder");
    usda::FoodTable table;
    const StoreResult read = usda::ReadFoodFolder(folder, table);
    if (!read) return Fail(read.error);
    std::cout << (options.json ? cli::FoodsJson(table) : cli::FoodsText(table));
    return kOk;
}

std::optional<std::string> ReadAll(const std::string& file) {
    std::ostringstream text;
    if (file.empty() || file == "-") {
        text << std::cin.rdbuf();
        return text.str();
    }
    std::error_code ec;
    if (fs::is_directory(file, ec)) {
        errno = EISDIR;
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    text << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return text.str();
}

// The label of a recipe given as text, put together as the analyser's Paste puts it
// together; writes nothing.
int Analyse(const fs::path& folder, const Options& options) {
    const auto bytes = ReadAll(options.textFile);
    if (!bytes) return Fail("cannot read \"" + options.textFile + "\": " + std::strerror(errno));
    if (const auto why = NotText(*bytes)) {
        return Fail("\"" + (options.textFile.empty() ? std::string("-") : options.textFile) +
                    "\" is not a recipe as text: " + *why);
    }
    if (const auto past = PastRecipeTextLimits(*bytes)) return Fail(*past);
    int status = kOk;
    const auto table = ReadIngredients(folder, status);
    if (!table) return status;
    const TextRecipe recipe = ReadRecipeText(RecipeFileText(*bytes));
    const auto bundled = BundledFoods::Read(BundledFoodsFolder());
    const FoodFinder finder(SortedIngredientNames(*table), bundled.get());
    SideStore side = ReadSideStore(folder);
    const std::vector<LinePlan> plans = PlanLines(recipe, finder, *table, KnownWeights(&side, bundled.get()));
    int notUsed = 0;
    for (std::size_t i = 0; i < recipe.lines.size(); ++i) {
        const LinePlan& plan = plans[i];
        if (plan.state == LineState::Ready) continue;
        ++notUsed;
        std::cerr << kProgram << ": not used: " << recipe.lines[i].text << " (" << LineStateText(plan.state)
                  << (plan.problem.empty() ? "" : ": " + plan.problem) << ")\n";
    }
    TakenRecipe taken = TakenAsRead(recipe, plans);
    bool plain = false;
    PlainLetters(recipe.title, &plain);
    if (taken.name.empty() && !Trimmed(recipe.title).empty()) {
        std::cerr << kProgram << ": the title holds characters the recipe file cannot hold: \"Recipe\" is used\n";
    } else if (plain) {
        std::cerr << kProgram << ": the title's letters the recipe file cannot hold were written plainly: "
                  << taken.name << "\n";
    }
    if (taken.servingsPosition && !options.servings && !HoldsServingsExactly(recipe, *taken.servingsPosition)) {
        std::cerr << kProgram << ": the servings \"" << recipe.servingsText << "\" were taken as "
                  << ServingsPositions(*taken.servingsPosition).text << ", the nearest the recipe file holds\n";
    }
    if (!taken.servingsPosition && recipe.servings && !options.servings) {
        std::cerr << kProgram << ": the servings \"" << recipe.servingsText
                  << "\" cannot be held: the recipe file holds 1/8 to 991 servings; 1 is used (give --servings)\n";
    }
    if (options.servings) {
        TextRecipe given;
        given.servings = *options.servings;
        taken.servingsPosition = ServingsPositionFor(given);
        if (!taken.servingsPosition || !HoldsServingsExactly(given, *taken.servingsPosition)) {
            return Fail("--servings must be a number of servings the recipe file holds: 1/8, 1/4, 1/3, 3/8, 1/2, 5/8, "
                        "2/3, 3/4, 7/8 or a whole number from 1 to 991");
        }
    }
    if (taken.directions.empty() && !TrimSpace(recipe.directions).empty()) {
        std::cerr << kProgram << ": the directions hold characters the recipe file cannot hold: left out\n";
    }
    RecipeDraft draft;
    draft.TakeTextRecipe(taken, *table);
    RecipeToStore stored = draft.ToStore();
    if (stored.name.empty()) stored.name = "Recipe";
    RecipeStore store;
    store.RecipeText = BuildRecipe(stored.name, stored.servings, stored.lines, stored.directions);
    BuildRecipeIndex(store);
    if (store.RecipeIndex.empty()) return Fail("the recipe could not be put together");
    const StoredRecipeView view = RecomputeStoredRecipe(store.RecipeIndex.front().Text, *table, options.calories);
    std::optional<CurrentLabelPage> current;
    if (options.label != LabelKind::Classic) current = CurrentLabelOf(folder, view, *table, options, nullptr);
    if (!options.pdf.empty()) {
        RecipePage page = MakeRecipePage(stored.name, view);
        page.currentLabel = current;
        if (const int written = WritePdf(page, options); written != kOk) return written;
    } else if (current) {
        std::cout << (options.json ? cli::RecipeJson(stored.name, view, current->label)
                                   : cli::CurrentLabelText(stored.name, *current));
    } else {
        std::cout << (options.json ? cli::RecipeJson(stored.name, view) : cli::RecipeLabelText(stored.name, view));
    }
    return notUsed > 0 ? kLinesNotUsed : kOk;
}

// What the reader understands of each line of standard input.
int Lines(const fs::path& folder, const Options& options) {
    // The whole input first, so that one past the limits is refused before any work.
    const auto input = ReadAll("-");
    if (!input) return Fail(std::string("cannot read the standard input: ") + std::strerror(errno));
    if (const auto past = PastRecipeTextLimits(*input)) return Fail(*past);
    int status = kOk;
    const auto table = ReadIngredients(folder, status);
    if (!table) return status;
    const auto bundled = BundledFoods::Read(BundledFoodsFolder());
    const FoodFinder finder(SortedIngredientNames(*table), bundled.get());
    SideStore side = ReadSideStore(folder);
    const IngredientWeights weights = KnownWeights(&side, bundled.get());
    std::istringstream lines(*input);
    std::string text;
    while (std::getline(lines, text)) {
        if (!text.empty() && text.back() == '\r') text.pop_back();
        if (text.find_first_not_of(" \t") == std::string::npos) continue;
        const ReadIngredientLine line = ReadLine(text);
        const LinePlan plan = PlanLine(line, finder.Find(line), *table, weights);
        std::cout << (options.json ? cli::ReadLineJson(line, plan) : cli::ReadLineText(line, plan));
    }
    return kOk;
}

}  // namespace

int main(int argc, char** argv) {
    // Output past a file-size limit fails with an error instead of ending the process.
    std::signal(SIGXFSZ, SIG_IGN);
    CLI::App app{"Prints the Nutrition Facts of the recipes and ingredients stored in a Quillamet data folder.",
                 kProgram};
    Options options;
    app.add_option("--dir", options.dir, "Data folder holding Ing.dat and Recipe.Dat (default: the working folder)");
    app.add_flag("--json", options.json, "Print one JSON object instead of a label");
    std::string calories = "derived";
    const std::map<std::string, LabelKind> labels{
        {"classic", LabelKind::Classic}, {"us", LabelKind::Us}, {"eu", LabelKind::Eu}};
    app.add_option("--label", options.label,
                   "Which label: classic (the default), us (the US label of 2016) or eu (the EU nutrition "
                   "declaration); us and eu add today's figures to --json")
        ->transform(CLI::CheckedTransformer(labels, CLI::ignore_case));
    app.add_option("--calories", calories,
                   "How the labels count calories: derived (worked out from fat, carbohydrate and protein; the "
                   "default) or entered (as entered for each ingredient)")
        ->check(CLI::IsMember({"derived", "entered"}));
    const std::map<std::string, Paper> papers{{"letter", Paper::Letter}, {"a4", Paper::A4}};
    app.add_option("--paper", options.paper,
                   "Paper of the --pdf page: letter or a4 (default: the locale's paper, LC_PAPER; Letter in the US "
                   "and Canada)")
        ->transform(CLI::CheckedTransformer(papers, CLI::ignore_case));
    app.fallthrough();
    app.require_subcommand(1, 1);

    auto* recipes = app.add_subcommand("recipes", "List the stored recipe names");
    auto* ingredients = app.add_subcommand("ingredients", "List the stored ingredient names");
    auto* recipe = app.add_subcommand("recipe", "Print the label of a stored recipe");
    recipe->add_option("NAME", options.name, "Recipe name (letter case ignored)")->required();
    recipe->add_option("--pdf", options.pdf, "Write the printed recipe page to this PDF file");
    const auto pictureOptions = [&options](CLI::App* command) {
        command->add_option("--png", options.png, "Write the label as a PNG picture to this file");
        command->add_option("--svg", options.svg, "Write the label as an SVG picture to this file");
        command->add_option("--scale", options.scale, "The PNG's pixels per pixel of the panel (default 2)")
            ->check(CLI::Validator(
                [](std::string& text) -> std::string {
                    // Not a number passes a range check: refused as any scale out of range.
                    const double scale = std::strtod(text.c_str(), nullptr);
                    return std::isfinite(scale) ? std::string() : "Value " + text + " not in range [0.25 - 16]";
                },
                "", "finite"))
            ->check(CLI::Range(0.25, 16.0));
        command->add_flag("--title", options.title,
                          "Put the name (and a recipe's servings) above the label in the picture");
    };
    pictureOptions(recipe);
    auto* ingredient = app.add_subcommand("ingredient", "Print the label of a stored ingredient");
    ingredient->add_option("NAME", options.name, "Ingredient name (exact)")->required();
    ingredient->add_option("--pdf", options.pdf, "Write the ingredient's printed label to this PDF file");
    pictureOptions(ingredient);
    auto* analyse = app.add_subcommand("analyse", "Print the label of a recipe given as text (UTF-8); writes nothing");
    analyse->add_option("FILE", options.textFile, "The recipe's text, plain, MealMaster or a saved web page (- or "
                                                  "none: standard input)");
    analyse->add_option("--servings", options.servings, "Servings, instead of those the text gives");
    analyse->add_option("--pdf", options.pdf, "Write the printed recipe page to this PDF file");
    auto* lines = app.add_subcommand("lines", "Tell what the line reader understands of each line of standard input");
    auto* foods = app.add_subcommand("foods", "List the foods of a USDA table as the import would store them");
    foods->add_option("FOLDER", options.foods, "Folder holding ABBREV.txt (default: the table that comes with Quillamet)");

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        return Fail(std::string(e.what()) + " (see --help)");
    }

    options.calories = calories == "entered" ? CaloriesMode::Entered : CaloriesMode::Derived;

    std::error_code ec;
    const fs::path folder = options.dir.empty() ? fs::current_path(ec) : fs::path(options.dir);
    if (ec) return Fail("cannot read the working folder: " + ec.message());
    if (!fs::is_directory(folder, ec)) {
        return Fail("cannot read the folder \"" + folder.string() + "\": " +
                    (ec ? ec.message() : std::string("it is not a folder")));
    }

    int status = kFailed;
    if (*foods) status = ListFoods(options);
    if (*recipes) status = ListRecipes(folder, options.json);
    if (*ingredients) status = ListIngredients(folder, options.json);
    if (*recipe) status = ShowRecipe(folder, options);
    if (*ingredient) status = ShowIngredient(folder, options);
    if (*analyse) status = Analyse(folder, options);
    if (*lines) status = Lines(folder, options);
    // Output that could not be written (a full disk, a size limit) is a failure.
    errno = 0;
    std::cout.flush();
    if (!std::cout) {
        const int err = errno;
        return Fail(std::string("could not write the output") + (err != 0 ? ": " + std::string(std::strerror(err)) : ""));
    }
    return status;
}
