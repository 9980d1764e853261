/*
 * Runs the built facts companion program as a shell command and checks its exit status, standard
 * output and standard error for each command it offers: the name lists, labels as text and JSON,
 * PDF, PNG and SVG files, recipe text analysis, line reading and the food table. FactsCli gives
 * each test its own temporary folder. The test fills the data folder inside it through
 * WriteFixture or the store functions, and Facts quotes every argument, sends the streams to files
 * in that folder and reads them back. Tests that need the Qt build skip without
 * QUILLAMET_FACTS_HAS_PDF, and PDFs are checked through the pdftotext and pdfinfo tools.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <filesystem>
#include <set>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "nutrition/facts.h"
#include "store/ingredients.h"
#include "store/recipe_format.h"
#include "store/recipes.h"
#include "store/side_store.h"
#include "store/text.h"
#include "support/records.h"

namespace quillamet {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

struct Outcome {
    // Stays -1 when the command did not end by exiting, for example when a signal ended it, so no
    // test expecting 0, 1, 2 or 3 can pass by accident.
    int status = -1;
    std::string out;
    std::string err;
};

// Wraps the text in single quotes for the shell. Each quote inside becomes '\'' (close the quote,
// add an escaped quote, reopen), so it's becomes 'it'\''s'.
std::string Quoted(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

std::string ReadAll(const fs::path& file) {
    // Binary mode keeps any \r bytes, which RecipeLabelInTheTerminal checks are absent. A file
    // that cannot be opened reads as an empty string.
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

IngredientRecord Ingredient(std::string name, float q1, std::string m1, float q2, std::string m2, float fat,
                            float carb, float protein, float sodium = 0) {
    // The parameters come in the order fat, carbohydrate, protein, sodium, while the designated
    // initializer lists the struct's fields in its own order. Sodium defaults to 0.
    return quillamet::testing::Record(std::move(name), q1, std::move(m1), q2, std::move(m2),
                           {.fat = fat, .sodium = sodium, .carb = carb, .protein = protein});
}

class FactsCli : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name in the folder name keep separate runs and separate
        // tests apart. remove_all clears whatever an earlier run left behind.
        m_root = fs::temp_directory_path() /
                 ("quillamet-facts-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_root);
        m_data = m_root / "data";
        fs::create_directories(m_data);
    }
    void TearDown() override { fs::remove_all(m_root); }

    // Two ingredients and three recipes, one of which names an ingredient not stored.
    void WriteFixture() {
        IngredientTable table;
        // Flour, 1 cup or 120 g, with fat 1, carbohydrate 90, protein 12 and sodium 2. These
        // figures feed the worked label numbers in the tests below.
        ASSERT_TRUE(AppendIngredient(table, Ingredient("Flour", 1, "cup", 120, "g", 1, 90, 12, 2), m_data));
        // The literal is split after \xEE because a hex escape takes every hex digit that follows
        // it, and the next letter, c, is one.
        ASSERT_TRUE(AppendIngredient(table, Ingredient("Cr\xE8me fra\xEE" "che", 1, "tbs", 0, "", 3, 0.5f, 0.3f),
                                     m_data));
        RecipeStore store;
        const std::vector<std::string> lines = {IngredientLine("Flour", true, "2", "cup"),
                                                IngredientLine("Cr\xE8me fra\xEE" "che", false, "1.5", "tbs")};
        // The directions are stored with CRLF. Output tests expect them back with LF only.
        ASSERT_TRUE(AppendRecipe(store, "Scones", "4", lines, "Mix.\r\nBake.", m_data));
        // Broken names Gone, which is never stored. It drives the status-2 tests.
        ASSERT_TRUE(AppendRecipe(store, "Broken", "2",
                                 {IngredientLine("Flour", true, "1", "cup"), IngredientLine("Gone", true, "1", "cup")},
                                 "", m_data));
        // A lower-case name holding only a sub-heading. It lists first, before Broken, and gives a
        // label with empty figures.
        ASSERT_TRUE(AppendRecipe(store, "apple pie", "8", {SubHeadingLine("Crust")}, "", m_data));
    }

    // Builds one shell line: an optional cd into workingDir, the program, each argument quoted,
    // stdout and stderr to fixed files in m_root, and stdin from a file only when input is given.
    // Otherwise the program shares the test's stdin. Each call overwrites the same output files.
    Outcome Facts(const std::vector<std::string>& args, const fs::path& workingDir = {},
                  const std::optional<std::string>& input = std::nullopt) {
        std::string command;
        if (!workingDir.empty()) command += "cd " + Quoted(workingDir.string()) + " && ";
        command += Quoted(QUILLAMET_FACTS_EXE);
        for (const auto& a : args) command += " " + Quoted(a);
        const fs::path out = m_root / "stdout";
        const fs::path err = m_root / "stderr";
        command += " >" + Quoted(out.string()) + " 2>" + Quoted(err.string());
        if (input) {
            const fs::path in = m_root / "stdin";
            std::ofstream(in, std::ios::binary) << *input;
            command += " <" + Quoted(in.string());
        }
        // std::system returns a wait status. WIFEXITED and WEXITSTATUS take the exit code from it,
        // and anything else becomes -1.
        const int raw = std::system(command.c_str());
        Outcome run;
        run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        run.out = ReadAll(out);
        run.err = ReadAll(err);
        return run;
    }

    fs::path m_root;
    fs::path m_data;
};

TEST_F(FactsCli, OutputPastAFileSizeLimitFailsWithoutKillingIt) {
    WriteFixture();
    const fs::path out = m_root / "limited";
    const fs::path err = m_root / "limited-err";
    // The limit applies to the program as it starts, with nothing set up by the test.
    const std::string command = "ulimit -f 0; exec " + Quoted(QUILLAMET_FACTS_EXE) + " --dir " +
                                Quoted(m_data.string()) + " recipes >" + Quoted(out.string()) + " 2>" +
                                Quoted(err.string());
    const int raw = std::system(command.c_str());
    // Passing the limit raises SIGXFSZ, whose default action ends the process. WIFSIGNALED being
    // false shows the program did not end that way.
    ASSERT_FALSE(WIFSIGNALED(raw)) << "ended by signal " << WTERMSIG(raw);
    ASSERT_TRUE(WIFEXITED(raw));
    EXPECT_EQ(WEXITSTATUS(raw), 1);  // its message cannot be written either: the limit is on every file
    EXPECT_EQ(ReadAll(out), "");
}

TEST_F(FactsCli, ListsNamesInTheListsOrderAsUtf8) {
    WriteFixture();
    const Outcome recipes = Facts({"--dir", m_data.string(), "recipes"});
    EXPECT_EQ(recipes.status, 0);
    // The recipes list in order regardless of case: "apple pie" comes before "Broken".
    EXPECT_EQ(recipes.out, "apple pie\nBroken\nScones\n");
    EXPECT_EQ(recipes.err, "");

    // The working folder is the default.
    const Outcome ingredients = Facts({"ingredients"}, m_data);
    EXPECT_EQ(ingredients.status, 0);
    EXPECT_EQ(ingredients.out, "Cr\u00e8me fra\u00eeche\nFlour\n");
}

TEST_F(FactsCli, RecipeAsJsonCarriesTheViewersTexts) {
    WriteFixture();
    // SCONES finds Scones, so recipe names match regardless of case, unlike ingredient names
    // below. --dir is accepted after the subcommand.
    const Outcome run = Facts({"recipe", "SCONES", "--json", "--dir", m_data.string()});
    ASSERT_EQ(run.status, 0) << run.err;
    const Json j = Json::parse(run.out);
    EXPECT_EQ(j["name"], "Scones");
    EXPECT_EQ(j["label"]["lblName"], "");
    // A recipe's label leaves lblName empty and carries the servings in lbl1M. The name is in the
    // separate name key.
    EXPECT_EQ(j["label"]["lbl1M"], "makes 4 servings");
    EXPECT_EQ(j["label"]["lbl2M"], "");
    // Flour 2 cup / 4: fat 0.5, carbohydrate 45, protein 6; creme fraiche 1.5 tbs / 4:
    // fat 1.125 -> 1.6 in all, carbohydrate 45.2 (0.1875 -> 45.2), protein 6.1 (0.1125).
    EXPECT_EQ(j["label"]["lblFCals"], "14");   // nearest(4.5) = 4, + nearest(10.125) = 10
    EXPECT_EQ(j["label"]["lblFg"], "1.6g");
    EXPECT_EQ(j["label"]["lblTCg"], "45.2g");
    EXPECT_EQ(j["label"]["lblPg"], "6.1g");
    EXPECT_EQ(j["label"]["lblCals"], "219");   // nearest(14 + 180.8 + 24.4)
    EXPECT_EQ(j["label"]["lblSg"], "1mg");
    EXPECT_EQ(j["label"]["lblPP"], "");
    // Three spaces separate the quantity and measure from the ingredient name in each line.
    EXPECT_EQ(j["lines"], Json::array({"2 cup   Flour", "1.5 tbs   Cr\u00e8me fra\u00eeche"}));
    EXPECT_EQ(j["servings_text"], "4");
    EXPECT_EQ(j["servings"], 4);
    // The CRLF stored in the directions comes out as LF.
    EXPECT_EQ(j["directions"], "Mix.\nBake.");
    EXPECT_EQ(j["label"]["additional"],
              Json::array({"6.4% of calories from Fat", "82.5% from Carbohydrates", "11.1% from Protein"}));
    EXPECT_FALSE(j.contains("error"));
    // Every label key is present and a string, even where its text is empty.
    for (const char* key : {"lblCals", "lblFCals", "lblFg", "lblFP", "lblSFg", "lblSFP", "lblCg", "lblCP", "lblSg",
                            "lblSP", "lblTCg", "lblTCP", "lblTFg", "lblTFP", "lblPg", "lblPP"}) {
        SCOPED_TRACE(key);
        EXPECT_TRUE(j["label"].at(key).is_string());
    }
}

// The JSON scripts read: every figure a number equal to the label's text (null where
// the label shows none), the names as one list. The keys are those of docs/facts-json.md.
TEST_F(FactsCli, JsonFiguresAreNumbersEqualToTheLabel) {
    WriteFixture();
    // Each JSON number key is paired with the label text it must equal.
    const std::pair<const char*, const char*> figures[] = {
        {"calories", "lblCals"},       {"calories_from_fat", "lblFCals"}, {"fat_g", "lblFg"},
        {"sat_fat_g", "lblSFg"},       {"cholesterol_mg", "lblCg"},       {"sodium_mg", "lblSg"},
        {"carbohydrate_g", "lblTCg"},  {"fiber_g", "lblTFg"},            {"protein_g", "lblPg"},
        {"fat_dv", "lblFP"},           {"sat_fat_dv", "lblSFP"},          {"cholesterol_dv", "lblCP"},
        {"sodium_dv", "lblSP"},        {"carbohydrate_dv", "lblTCP"},     {"fiber_dv", "lblTFP"},
    };
    for (const std::vector<std::string>& args : {std::vector<std::string>{"recipe", "Scones"},
                                                 std::vector<std::string>{"ingredient", "Flour"},
                                                 std::vector<std::string>{"recipe", "apple pie"}}) {
        SCOPED_TRACE(args[1]);
        std::vector<std::string> all{"--dir", m_data.string(), "--json"};
        all.insert(all.end(), args.begin(), args.end());
        const Outcome run = Facts(all);
        ASSERT_EQ(run.status, 0) << run.err;
        const Json j = Json::parse(run.out);
        EXPECT_TRUE(j["servings"].is_number());
        EXPECT_TRUE(j["servings_text"].is_string());
        for (const auto& [key, text] : figures) {
            SCOPED_TRACE(key);
            const std::string shown = j["label"][text];
            // An empty label text must map to null, not to zero.
            if (shown.empty()) {
                EXPECT_TRUE(j.at(key).is_null());
            } else {
                ASSERT_TRUE(j.at(key).is_number());
                EXPECT_DOUBLE_EQ(j[key].get<double>(), std::stod(shown));
            }
        }
        const Json& additional = j["label"]["additional"];
        for (const auto& [key, index] : {std::pair{"fat_share", 0}, std::pair{"carbohydrate_share", 1},
                                         std::pair{"protein_share", 2}}) {
            // The shares are taken from the additional lines by position. std::stod reads the
            // leading number, so "6.4% of calories from Fat" gives 6.4.
            const std::string shown = additional[index];
            if (shown.empty()) {
                EXPECT_TRUE(j.at(key).is_null()) << key;
            } else {
                EXPECT_DOUBLE_EQ(j.at(key).get<double>(), std::stod(shown)) << key;
            }
        }
    }
    const Json scones = Json::parse(Facts({"--dir", m_data.string(), "--json", "recipe", "Scones"}).out);
    // The numbers match the Scones texts checked above: 219, 1.6g and 6.4%.
    EXPECT_EQ(scones["calories"], 219);
    EXPECT_EQ(scones["fat_g"], 1.6);
    EXPECT_TRUE(scones["fat_dv"].is_number());
    EXPECT_EQ(scones["fat_share"], 6.4);

    // With --json the list commands print one array instead of one name a line.
    EXPECT_EQ(Json::parse(Facts({"--dir", m_data.string(), "--json", "recipes"}).out),
              Json::array({"apple pie", "Broken", "Scones"}));
    EXPECT_EQ(Json::parse(Facts({"--dir", m_data.string(), "--json", "ingredients"}).out),
              Json::array({"Cr\u00e8me fra\u00eeche", "Flour"}));
}

TEST_F(FactsCli, RecipeLabelInTheTerminal) {
    WriteFixture();
    const Outcome run = Facts({"--dir", m_data.string(), "recipe", "Scones"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("Scones\nmakes 4 servings\n"), std::string::npos) << run.out;
    // The calories figure is right-aligned. "Calories" is followed by 21 minus the figure's length
    // in spaces, so 219 gets 18.
    EXPECT_NE(run.out.find("Calories                  219"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("82.5% from Carbohydrates"), std::string::npos);
    EXPECT_NE(run.out.find("Mix.\nBake.\n"), std::string::npos);
    // No CR appears anywhere, the CRLF directions included.
    EXPECT_EQ(run.out.find('\r'), std::string::npos);
}

TEST_F(FactsCli, IngredientLabelMatchesTheNameExactly) {
    WriteFixture();
    const Outcome run = Facts({"--dir", m_data.string(), "--json", "ingredient", "Flour"});
    ASSERT_EQ(run.status, 0) << run.err;
    const Json j = Json::parse(run.out);
    EXPECT_EQ(j["name"], "Flour");
    EXPECT_EQ(j["label"]["lblName"], "Flour");
    EXPECT_EQ(j["label"]["lbl1M"], "1 cup");
    EXPECT_EQ(j["label"]["lbl2M"], "120 g");
    EXPECT_EQ(j["label"]["lblCals"], "417");  // 9 + 360 + 48
    // An ingredient's JSON carries no lines key.
    EXPECT_FALSE(j.contains("lines"));

    const Outcome text = Facts({"--dir", m_data.string(), "ingredient", "Cr\u00e8me fra\u00eeche"});
    EXPECT_EQ(text.status, 0) << text.err;
    // The second measure is 0 with no unit, so the serving size line ends after "1 tbs".
    EXPECT_NE(text.out.find("Serving Size  1 tbs\n"), std::string::npos) << text.out;

    // Ingredient names must match exactly: lower-case "flour" ends with 1 and prints nothing.
    const Outcome otherCase = Facts({"--dir", m_data.string(), "ingredient", "flour"});
    EXPECT_EQ(otherCase.status, 1);
    EXPECT_EQ(otherCase.out, "");
}

TEST_F(FactsCli, MissingIngredientExitsWithTwoAndThePartialResult) {
    WriteFixture();
    const Outcome run = Facts({"--dir", m_data.string(), "--json", "recipe", "Broken"});
    // A missing ingredient gives status 2, the message on stderr, and still a JSON result built
    // from the lines that loaded.
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("Could not find one of the ingrediants, (Gone)"), std::string::npos) << run.err;
    const Json j = Json::parse(run.out);
    EXPECT_EQ(j["error"],
              "Unable to load this recipe.\r\nCould not find one of the ingrediants, (Gone)\r\n"
              "To correct problem, delete this recipe and enter it again.");
    EXPECT_EQ(j["lines"], Json::array({"1 cup   Flour"}));
    // Only Flour counts: 1 cup with fat 1, over 2 servings, gives 0.5g.
    EXPECT_EQ(j["label"]["lblFg"], "0.5g");
    // The additional lines are three empty texts, not absent.
    EXPECT_EQ(j["label"]["additional"], Json::array({"", "", ""}));

    const Outcome text = Facts({"--dir", m_data.string(), "recipe", "Broken"});
    EXPECT_EQ(text.status, 2);
}

TEST_F(FactsCli, FailuresExitWithOneAndOneLineOnStandardError) {
    WriteFixture();
    // Each case must end with 1, nothing on stdout and exactly one line on stderr. The cases cover
    // an unknown name, a name with leading spaces, a folder that does not exist, a file given as
    // the folder, an unknown command, no arguments, a missing name, an unknown option and an
    // unknown --calories value.
    const std::vector<std::vector<std::string>> cases = {
        {"--dir", m_data.string(), "recipe", "Nothing like it"},
        {"--dir", m_data.string(), "recipe", "  Scones"},  // the name is taken as given
        {"--dir", m_data.string(), "ingredient", "Sugar"},
        {"--dir", (m_root / "no such folder").string(), "recipes"},
        {"--dir", (m_data / "Ing.dat").string(), "ingredients"},
        {"frobnicate"},
        {},
        {"recipe"},
        {"recipes", "--colour"},
        {"--calories", "kcal", "recipes"},
    };
    for (const auto& args : cases) {
        std::string joined;
        for (const auto& a : args) joined += a + " ";
        SCOPED_TRACE(joined);
        // Every case runs from inside the data folder, so even the case with no arguments has a
        // folder to read.
        const Outcome run = Facts(args, m_data);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.out, "");
        ASSERT_FALSE(run.err.empty());
        // The first newline is the last character, so stderr holds exactly one line and it ends
        // with a newline.
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
    }
}

TEST_F(FactsCli, EmptyFolderIsAnEmptyStoreAndStaysEmpty) {
    // No WriteFixture here: an empty data folder lists nothing with status 0, while asking for any
    // recipe ends with 1.
    const Outcome run = Facts({"--dir", m_data.string(), "recipes"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(Facts({"--dir", m_data.string(), "ingredients"}).status, 0);
    EXPECT_EQ(Facts({"--dir", m_data.string(), "recipe", "x"}).status, 1);
    EXPECT_TRUE(fs::is_empty(m_data));  // read-only: nothing created
}

TEST_F(FactsCli, DamagedFileIsReportedWithoutChangingTheStatus) {
    WriteFixture();
    {
        // Appending after the last record leaves the earlier records readable. The companion
        // reports the trailing bytes, keeps status 0 and makes no .damaged copy.
        std::ofstream ing(m_data / "Ing.dat", std::ios::binary | std::ios::app);
        ing << "stray";
    }
    const Outcome run = Facts({"--dir", m_data.string(), "ingredients"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "Cr\u00e8me fra\u00eeche\nFlour\n");
    // 5 bytes is the length of "stray".
    EXPECT_NE(run.err.find("5 bytes"), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(m_data / "Ing.dat.damaged"));
}

// The width and height a PNG file gives in its header; zeros for no PNG.
std::pair<unsigned, unsigned> pngSize(const std::string& bytes) {
    // Reads a big-endian 32-bit value starting at byte i. Each char is cast through unsigned char
    // first, so bytes above 127 are not sign-extended.
    const auto at = [&bytes](std::size_t i) {
        return (static_cast<unsigned>(static_cast<unsigned char>(bytes[i])) << 24) |
               (static_cast<unsigned>(static_cast<unsigned char>(bytes[i + 1])) << 16) |
               (static_cast<unsigned>(static_cast<unsigned char>(bytes[i + 2])) << 8) |
               static_cast<unsigned>(static_cast<unsigned char>(bytes[i + 3]));
    };
    // In a PNG, width and height are the first two fields of the IHDR chunk, at bytes 16 and 20.
    // Requiring more than 24 bytes keeps at(20) inside the string, and bytes 1 to 3 must read PNG.
    return bytes.size() > 24 && bytes.compare(1, 3, "PNG") == 0 ? std::pair{at(16), at(20)} : std::pair{0u, 0u};
}

// The text of a PDF file, by pdftotext.
std::string PdfText(const fs::path& pdf) {
    const fs::path txt = pdf.string() + ".txt";
    // The -layout option keeps columns side by side, so phrases stay on one line. A failing
    // command returns an empty text, which then fails every find.
    const std::string command = "pdftotext -layout " + Quoted(pdf.string()) + " " + Quoted(txt.string());
    if (std::system(command.c_str()) != 0) return {};
    return ReadAll(txt);
}

TEST_F(FactsCli, WritesThePrintedPageAsPdfWithoutADisplay) {
#ifndef QUILLAMET_FACTS_HAS_PDF
    GTEST_SKIP() << "built without the Qt program: no PDF output";
#endif
    WriteFixture();
    // A platform that would need a display, and none: the tool draws offscreen itself.
    const std::string env = "env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb ";
    const struct {
        std::vector<std::string> args;
        std::vector<std::string> texts;
        // Whether the recipe heading "Instructions for preparation" must appear: true for a
        // recipe, false for an ingredient.
        bool textColumn;
    } cases[] = {
        {{"recipe", "scones", "--pdf"},
         {"Scones", "List of Ingredients:", "2 cup Flour", "Mix.", "Bake.", "Calories"},
         true},
        {{"ingredient", "Flour", "--pdf"}, {"Flour", "Per Serving", "1 cup", "417"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[0]);
        const fs::path pdf = m_root / (c.args[0] + ".pdf");
        std::string command = env + Quoted(QUILLAMET_FACTS_EXE) + " --dir " + Quoted(m_data.string());
        for (const auto& a : c.args) command += " " + Quoted(a);
        // stdout and stderr go to one file, and a clean run must leave it empty.
        command += " " + Quoted(pdf.string()) + " >" + Quoted((m_root / "out").string()) + " 2>&1";
        const int raw = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << ReadAll(m_root / "out");
        EXPECT_EQ(ReadAll(m_root / "out"), "");
        const std::string text = PdfText(pdf);
        for (const auto& wanted : c.texts) EXPECT_NE(text.find(wanted), std::string::npos) << wanted << "\n" << text;
        // An ingredient's label stands alone: no empty recipe headings beside it.
        EXPECT_EQ(text.find("Instructions for preparation") != std::string::npos, c.textColumn) << text;
    }
}

// The label as a picture: PNG at twice the panel's size (or --scale), SVG at its size.
TEST_F(FactsCli, LabelsAsPictures) {
#ifndef QUILLAMET_FACTS_HAS_PDF
    GTEST_SKIP() << "built without the Qt program: no picture output";
#endif
    WriteFixture();
    // The panel is as wide as the label's place in the windows: 2,535 twips at 15 a pixel.
    const unsigned panelWidth = static_cast<unsigned>(std::lround(kLabelWidthTwips / 15.0));
    for (const std::vector<std::string>& subject :
         {std::vector<std::string>{"recipe", "Scones"}, std::vector<std::string>{"ingredient", "Flour"}}) {
        SCOPED_TRACE(subject[0]);
        const fs::path png = m_root / "label.png";
        const fs::path big = m_root / "big.png";
        const fs::path svg = m_root / "label.svg";
        std::vector<std::string> args{"--dir", m_data.string()};
        args.insert(args.end(), subject.begin(), subject.end());
        // Copies the shared arguments and appends the extra ones, so every call starts from the
        // same base.
        auto with = [&args](std::initializer_list<std::string> more) {
            std::vector<std::string> all = args;
            all.insert(all.end(), more);
            return all;
        };
        ASSERT_EQ(Facts(with({"--png", png.string(), "--svg", svg.string()})).status, 0);
        ASSERT_EQ(Facts(with({"--png", big.string(), "--scale", "3"})).status, 0);
        const auto [width, height] = pngSize(ReadAll(png));
        // With the 2,535 twips above, the panel is 169 pixels: 338 wide at the default scale and
        // 507 at --scale 3.
        EXPECT_EQ(width, panelWidth * 2);
        const auto [bigWidth, bigHeight] = pngSize(ReadAll(big));
        EXPECT_EQ(bigWidth, panelWidth * 3);
        // The heights keep the widths' ratio of 3 to 2. The check multiplies instead of dividing,
        // so rounding cannot hide a difference.
        EXPECT_EQ(bigHeight * 2, height * 3);
        // Taller than the panel: the additional information stands below it.
        EXPECT_GT(height, static_cast<unsigned>(std::lround(kLabelHeightTwips / 15.0)) * 2);
        const std::string drawing = ReadAll(svg);
        // The SVG is drawn at scale 1: its viewBox is the panel's width and half the default PNG's
        // height.
        EXPECT_NE(drawing.find("viewBox=\"0 0 " + std::to_string(panelWidth) + " " + std::to_string(height / 2) + "\""),
                  std::string::npos)
            << drawing.substr(0, 300);
        EXPECT_NE(drawing.find("Nutrition Facts"), std::string::npos);
    }
    // A PNG path in a folder that does not exist, and --scale 0, each end with 1.
    EXPECT_EQ(Facts({"--dir", m_data.string(), "recipe", "Scones", "--png", (m_root / "none" / "x.png").string()})
                  .status,
              1);
    EXPECT_EQ(Facts({"--dir", m_data.string(), "recipe", "Scones", "--png", (m_root / "y.png").string(), "--scale",
                     "0"})
                  .status,
              1);
}

// With --title the picture carries the recipe's name and servings above the label; a
// recipe's PDF is titled by the recipe's name.
TEST_F(FactsCli, APictureCarriesTheNameWithTitleAndAPdfIsTitledByIt) {
#ifndef QUILLAMET_FACTS_HAS_PDF
    GTEST_SKIP() << "built without the Qt program: no picture output";
#endif
    WriteFixture();
    const fs::path plain = m_root / "plain.png";
    const fs::path titled = m_root / "titled.png";
    const fs::path svg = m_root / "titled.svg";
    const fs::path pdf = m_root / "scones.pdf";
    const std::string dir = m_data.string();
    ASSERT_EQ(Facts({"--dir", dir, "recipe", "Scones", "--png", plain.string()}).status, 0);
    ASSERT_EQ(Facts({"--dir", dir, "recipe", "Scones", "--title", "--png", titled.string(), "--svg", svg.string()})
                  .status,
              0);
    const auto [plainWidth, plainHeight] = pngSize(ReadAll(plain));
    const auto [titledWidth, titledHeight] = pngSize(ReadAll(titled));
    // --title adds height above the label but keeps the width.
    EXPECT_GT(titledHeight, plainHeight);
    EXPECT_EQ(titledWidth, plainWidth);
    const std::string drawing = ReadAll(svg);
    EXPECT_NE(drawing.find("<title>Scones</title>"), std::string::npos) << drawing.substr(0, 400);
    ASSERT_EQ(Facts({"--dir", dir, "recipe", "Scones", "--pdf", pdf.string()}).status, 0);
    const fs::path info = m_root / "info.txt";
    // pdfinfo prints the document's metadata, with one line beginning "Title:".
    ASSERT_EQ(std::system(("pdfinfo " + Quoted(pdf.string()) + " > " + Quoted(info.string())).c_str()), 0);
    const std::string said = ReadAll(info);
    const std::size_t title = said.find("Title:");
    ASSERT_NE(title, std::string::npos) << said;
    const std::size_t end = said.find('\n', title);
    // Skips the 6 characters of "Title:" up to the line's end. The padding spaces before the value
    // are dropped next.
    const std::string line = said.substr(title + 6, end - title - 6);
    EXPECT_EQ(line.substr(line.find_first_not_of(' ')), "Scones") << said;
}

// The page's paper: as asked, else the locale's (Letter in the US and Canada).
TEST_F(FactsCli, PdfOnTheUsersPaper) {
#ifndef QUILLAMET_FACTS_HAS_PDF
    GTEST_SKIP() << "built without the Qt program: no PDF output";
#endif
    WriteFixture();
    // MediaBox sizes are in points: 612 by 792 is US Letter and 595 by 842 is A4.
    const std::string letter = "MediaBox [0 0 612.000000 792.000000]";
    const std::string a4 = "MediaBox [0 0 595.000000 842.000000]";
    const struct {
        const char* env;
        std::vector<std::string> paper;
        // A reference to the two strings above, which outlive the loop.
        const std::string& media;
    } cases[] = {
        {"LC_PAPER=de_DE.UTF-8", {"--paper", "letter"}, letter},
        {"LC_PAPER=en_US.UTF-8", {"--paper", "a4"}, a4},
        {"LC_PAPER=en_US.UTF-8", {}, letter},
        {"LC_PAPER=fr_CA.UTF-8", {}, letter},
        {"LC_PAPER=en_GB.UTF-8", {}, a4},
        {"LANG=C", {}, a4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.env);
        const fs::path pdf = m_root / "paper.pdf";
        // The previous case's file is removed, so a failed run cannot pass on an old PDF.
        fs::remove(pdf);
        // LC_ALL, LC_PAPER and LANG are unset first so only the case's own variable decides.
        // LC_ALL would otherwise override LC_PAPER.
        std::string command = std::string("env -u LC_ALL -u LC_PAPER -u LANG ") + c.env + " " +
                              Quoted(QUILLAMET_FACTS_EXE) + " --dir " + Quoted(m_data.string());
        for (const auto& a : c.paper) command += " " + Quoted(a);
        command += " recipe Scones --pdf " + Quoted(pdf.string()) + " >/dev/null 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0);
        EXPECT_NE(ReadAll(pdf).find(c.media), std::string::npos);
    }
    // legal is not an accepted --paper value.
    EXPECT_EQ(Facts({"--dir", m_data.string(), "--paper", "legal", "recipe", "Scones", "--pdf",
                     (m_root / "x.pdf").string()})
                  .status,
              1);
}

TEST_F(FactsCli, PdfThatCannotBeWrittenFails) {
#ifndef QUILLAMET_FACTS_HAS_PDF
    GTEST_SKIP() << "built without the Qt program: no PDF output";
#endif
    WriteFixture();
    // The PDF's folder does not exist, and the message must carry the system's error text.
    const Outcome run = Facts({"--dir", m_data.string(), "ingredient", "Flour", "--pdf",
                               (m_root / "no-such-folder" / "f.pdf").string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("cannot write"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("No such file or directory"), std::string::npos) << run.err;
    // A recipe naming an ingredient no longer stored writes no page.
    const fs::path pdf = m_root / "broken.pdf";
    // Broken ends with 2 and must leave no PDF behind.
    EXPECT_EQ(Facts({"--dir", m_data.string(), "recipe", "Broken", "--pdf", pdf.string()}).status, 2);
    EXPECT_FALSE(fs::exists(pdf));
}

// --calories entered: the labels count the calories entered for each ingredient and
// say so under the additional lines; without it, or with derived, they work them out.
TEST_F(FactsCli, CaloriesAsEnteredOnRequest) {
    IngredientTable table;
    // The records are saved whole through SaveIngredients, and the recipe uses 1 cup of Flour and
    // 1 glass of Red wine over 2 servings.
    table.records = {quillamet::testing::FlourAt455(), quillamet::testing::RedWine()};
    ASSERT_TRUE(SaveIngredients(table, m_data));
    RecipeStore store;
    ASSERT_TRUE(AppendRecipe(store, "Wine bread", "2",
                             {IngredientLine("Flour", true, "1", "cup"), IngredientLine("Red wine", true, "1", "glass")},
                             "Bake.", m_data));
    const struct {
        std::vector<std::string> args;
        const char* calories;
        bool note;
    } cases[] = {
        {{"ingredient", "Red wine"}, "26", false},
        {{"--calories", "derived", "ingredient", "Red wine"}, "26", false},
        {{"--calories", "entered", "ingredient", "Red wine"}, "125", true},
        {{"recipe", "Wine bread", "--calories", "entered"}, "290", true},  // 227.5 -> 228, 62.5 -> 62
        {{"recipe", "Wine bread"}, "235", false},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"--dir", m_data.string()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        std::string joined;
        for (const auto& a : args) joined += a + " ";
        SCOPED_TRACE(joined);

        // Each case runs once with --json, and the flag is then removed for the text run.
        args.push_back("--json");
        const Outcome json = Facts(args);
        ASSERT_EQ(json.status, 0) << json.err;
        const Json j = Json::parse(json.out);
        EXPECT_EQ(j["label"]["lblCals"], c.calories);
        ASSERT_EQ(j["label"]["additional"].size(), c.note ? 4u : 3u);
        if (c.note) {
            EXPECT_EQ(j["label"]["additional"][3], "Calories as entered");
        }

        args.pop_back();
        const Outcome text = Facts(args);
        ASSERT_EQ(text.status, 0) << text.err;
        // The padding is 21 minus the figure's length: 26 gets 19 spaces and 290 gets 18.
        const std::string row = "Calories" + std::string(21 - std::strlen(c.calories), ' ') + c.calories + "\n";
        EXPECT_NE(text.out.find(row), std::string::npos) << text.out;
        // In the text, the note line must follow the protein share line directly.
        EXPECT_EQ(text.out.find("from Protein\nCalories as entered\n") != std::string::npos, c.note) << text.out;
    }
#ifdef QUILLAMET_FACTS_HAS_PDF
    // The printed label of an ingredient counts them the same way.
    const fs::path pdf = m_root / "wine.pdf";
    const Outcome printed =
        Facts({"--dir", m_data.string(), "--calories", "entered", "ingredient", "Red wine", "--pdf", pdf.string()});
    ASSERT_EQ(printed.status, 0) << printed.err;
    const std::string page = PdfText(pdf);
    EXPECT_NE(page.find("125"), std::string::npos) << page;
    EXPECT_NE(page.find("Calories as entered"), std::string::npos) << page;
#endif
}

}  // namespace
}  // namespace quillamet

namespace quillamet {
namespace {

// The foods command over the table that comes with Quillamet, and a damaged one.
class FoodsCli : public FactsCli {};

TEST_F(FoodsCli, ListsEveryFoodAsTheImportStoresItAndRefusesADamagedTable) {
    // No --dir and no table folder: the table that comes with the program is read.
    const Outcome json = Facts({"--json", "foods"});
    ASSERT_EQ(json.status, 0) << json.err;
    const Json foods = Json::parse(json.out);
    ASSERT_GT(foods.size(), 8000u);
    const std::vector<std::string> figures = {"calories",       "fat_g",      "sat_fat_g", "cholesterol_mg",
                                              "sodium_mg",      "carbohydrate_g", "fiber_g", "protein_g"};
    std::set<std::string> names;
    std::size_t missingSatFat = 0;
    for (const Json& food : foods) {
        ASSERT_TRUE(food["ndb"].is_string());
        ASSERT_TRUE(food["measure1"]["amount"].is_number());
        ASSERT_TRUE(food["measure1"]["unit"].is_string());
        // measure2 is either null or an object with a numeric amount.
        ASSERT_TRUE(food["measure2"].is_null() || food["measure2"]["amount"].is_number());
        for (const std::string& key : figures) ASSERT_TRUE(food[key].is_number()) << key;
        // missing may only name keys from the figures list. Saturated fat is counted separately
        // for the check after the loop.
        for (const Json& key : food["missing"]) {
            ASSERT_NE(std::find(figures.begin(), figures.end(), key.get<std::string>()), figures.end());
            if (key == "sat_fat_g") ++missingSatFat;
        }
        ASSERT_TRUE(food["calorie_check"].is_boolean());
        std::string folded = food["name"].get<std::string>();
        // Lower-cases byte by byte, so two names that differ only in ASCII case count as one and
        // fail the check.
        std::transform(folded.begin(), folded.end(), folded.begin(), [](unsigned char c) { return std::tolower(c); });
        EXPECT_TRUE(names.insert(folded).second) << "two foods named " << folded;
    }
    EXPECT_GT(missingSatFat, 300u);  // the release leaves saturated fat empty for 340 foods
    // Butter, salted: one pat of 5 g.
    const auto butter = std::find_if(foods.begin(), foods.end(), [](const Json& f) { return f["ndb"] == "01001"; });
    ASSERT_NE(butter, foods.end());
    EXPECT_EQ((*butter)["missing"], Json::array());

    // The text form has a heading and a line a food.
    const Outcome text = Facts({"foods"});
    ASSERT_EQ(text.status, 0);
    // The newline count is one per food plus one for the heading.
    EXPECT_EQ(std::count(text.out.begin(), text.out.end(), '\n'), static_cast<long>(foods.size()) + 1);

    // A table it cannot read: the window's message, status 1.
    const fs::path damaged = m_root / "usda";
    fs::create_directories(damaged);
    std::ofstream(damaged / "ABBREV.txt", std::ios::binary) << "~01001~^~BUTTER~^1^2\r\n";
    const Outcome refused = Facts({"foods", damaged.string()});
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("ABBREV.txt, line 1"), std::string::npos) << refused.err;
}

// A recipe given as text gives the label of the same recipe stored; lines it could
// not use are told on standard error and make the status 3.
TEST_F(FactsCli, AnalyseReadsARecipeGivenAsText) {
    WriteFixture();
    const std::string scones = "Scones\nServes 4\n\nIngredients\n2 cups flour\n1.5 tbsp cr\xC3\xA8me fra\xC3\xAE" "che\n\n"
                               "Directions\nMix.\nBake.\n";
    const fs::path text = m_root / "scones.txt";
    std::ofstream(text, std::ios::binary) << scones;
    const Outcome stored = Facts({"--dir", m_data.string(), "--json", "recipe", "Scones"});
    ASSERT_EQ(stored.status, 0) << stored.err;
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--dir", m_data.string(), "--json", "analyse", text.string()},
          std::vector<std::string>{"--dir", m_data.string(), "--json", "analyse", "-"}}) {
        // The text is given as stdin to both runs, but only the "-" run reads it.
        const Outcome analysed = Facts(args, {}, scones);
        ASSERT_EQ(analysed.status, 0) << analysed.err;
        Json got = Json::parse(analysed.out);
        Json want = Json::parse(stored.out);
        // The same figures and texts; the lines hold the quantity in the form the
        // text gave it ("1.5" was stored as a decimal, the reader takes 1 1/2).
        got.erase("lines");
        want.erase("lines");
        EXPECT_EQ(got, want);
    }

    const Outcome partly = Facts({"--dir", m_data.string(), "analyse", "-"}, {},
                                 std::string("Stew\n2 cups flour\n1 cup stardust\n3 cups flour, sifted\n"));
    EXPECT_EQ(partly.status, 3);
    EXPECT_NE(partly.err.find("1 cup stardust (choose an ingredient"), std::string::npos) << partly.err;
    EXPECT_NE(partly.out.find("Stew"), std::string::npos);

    // A missing text file, a missing data folder and --servings 0 each end with 1.
    EXPECT_EQ(Facts({"--dir", m_data.string(), "analyse", (m_root / "none.txt").string()}).status, 1);
    EXPECT_EQ(Facts({"--dir", (m_root / "none").string(), "analyse", "-"}, {}, std::string("1 cup flour\n")).status, 1);
    EXPECT_EQ(Facts({"--dir", m_data.string(), "analyse", "--servings", "0", "-"}, {}, std::string("1 cup flour\n"))
                  .status,
              1);
    // No text: refused before anything is read. Not UTF-8: read as Windows-1252, as the
    // window reads it ("1\xBD cups" is one and a half); a yield it cannot hold is told.
    const Outcome picture = Facts({"--dir", m_data.string(), "analyse", "-"}, {}, std::string("\x89PNG\0\0\0\rIHDR", 12));
    EXPECT_EQ(picture.status, 1);
    EXPECT_NE(picture.err.find("is not a recipe as text"), std::string::npos) << picture.err;
    const Outcome older = Facts({"--dir", m_data.string(), "--json", "analyse", "-"}, {},
                                std::string("Loaf\nMakes 1.5 loaves\n\n1\xBD cups flour\n\nBake.\n"));
    // A yield of 1.5 loaves still gives status 0, with a note on stderr about the nearest yield
    // held.
    EXPECT_EQ(older.status, 0) << older.err;
    EXPECT_NE(older.err.find("the nearest the recipe file holds"), std::string::npos) << older.err;
}

// One JSON object a line, with the keys scripts read.
TEST_F(FactsCli, LinesTellsWhatTheReaderUnderstood) {
    WriteFixture();
    // Five input lines, one of them blank, give four objects, so a blank line produces none.
    const Outcome run = Facts({"--dir", m_data.string(), "lines", "--json"}, {},
                              std::string("1 \xC2\xBD cups flour, sifted\n\nSalt to taste\n2000 cups flour\n"
                                          "1 (14 ounce) can beans\n"));
    ASSERT_EQ(run.status, 0) << run.err;
    std::vector<Json> lines;
    std::istringstream out(run.out);
    for (std::string line; std::getline(out, line);) lines.push_back(Json::parse(line));
    ASSERT_EQ(lines.size(), 4u);
    const std::vector<std::string> keys{"text", "quantity", "measure",    "own_unit", "name",
                                        "comment", "ingredient", "state", "candidates", "grams"};
    for (const Json& line : lines) {
        std::vector<std::string> got;
        for (const auto& [key, value] : line.items()) got.push_back(key);
        std::sort(got.begin(), got.end());
        std::vector<std::string> want = keys;
        std::sort(want.begin(), want.end());
        // Both key lists are sorted, so the check compares sets of keys, not their order.
        EXPECT_EQ(got, want);
    }
    EXPECT_EQ(lines[0]["quantity"], 1.5);
    EXPECT_EQ(lines[0]["measure"], "cup");
    EXPECT_EQ(lines[0]["name"], "flour");
    EXPECT_EQ(lines[0]["comment"], "sifted");
    EXPECT_EQ(lines[0]["ingredient"], "Flour");
    EXPECT_EQ(lines[0]["state"], "ready");
    EXPECT_EQ(lines[0]["candidates"], Json::array());  // none when the line is ready
    EXPECT_TRUE(lines[1]["quantity"].is_null());
    EXPECT_EQ(lines[1]["state"], "quantity needed");
    EXPECT_EQ(lines[2]["state"], "quantity too large");
    // The size in parentheses becomes the quantity: 14 in oz.
    EXPECT_EQ(lines[3]["quantity"], 14);
    EXPECT_EQ(lines[3]["measure"], "oz");
    EXPECT_EQ(lines[3]["name"], "beans");

    const Outcome text = Facts({"--dir", m_data.string(), "lines"}, {}, std::string("2 cups flour\n"));
    EXPECT_EQ(text.status, 0);
    EXPECT_NE(text.out.find("state: ready"), std::string::npos) << text.out;

    // An everyday food the folder lacks is named, to be taken from the food table.
    const Outcome lacking = Facts({"--dir", m_data.string(), "lines"}, {}, std::string("1/2 cup unsalted butter\n"));
    EXPECT_EQ(lacking.status, 0);
    EXPECT_NE(lacking.out.find("choose an ingredient"), std::string::npos) << lacking.out;
    // The food table's name is suggested for an ingredient the data folder lacks.
    EXPECT_NE(lacking.out.find("take \"Butter, without salt\" from the food table"), std::string::npos) << lacking.out;
}

// The weights kept beside the data files: listed with the ingredient and used for a
// line in a unit the ingredient does not store; a record changed by another program
// is lent none.
TEST_F(FactsCli, TheFoodsWeightsAreListedAndConvertLines) {
    WriteFixture();
    IngredientTable table;
    ASSERT_TRUE(LoadIngredients(table, m_data).ok());
    // Onions is appended after the fixture is loaded, so it becomes the table's last record, which
    // the side entry is put for.
    ASSERT_TRUE(AppendIngredient(table, Ingredient("Onions, raw", 1, "cup", 160, "g", 0.2f, 15, 1.8f), m_data));
    {
        SideStore side;
        side.Open(m_data);
        SideStore::Change put;
        // The side entry gives 160 g for a chopped cup and 110 g for a medium onion.
        put.put.emplace_back(table.records.back(),
                             SideEntry{{"USDA SR22-28", "11282"}, {{1, "cup, chopped", 160}, {1, "medium", 110}}});
        ASSERT_TRUE(side.Apply(put).ok());
    }
    const Outcome run = Facts({"--dir", m_data.string(), "--json", "ingredient", "Onions, raw"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(Json::parse(run.out)["weights"],
              Json::parse(R"([{"unit": "1 cup, chopped", "grams": 160}, {"unit": "1 medium", "grams": 110}])"));
    EXPECT_EQ(Json::parse(Facts({"--dir", m_data.string(), "--json", "ingredient", "Flour"}).out)["weights"],
              Json::array());

    const Outcome lines = Facts({"--dir", m_data.string(), "lines", "--json"}, {}, std::string("2 medium onions\n"));
    ASSERT_EQ(lines.status, 0) << lines.err;
    const Json line = Json::parse(lines.out);
    EXPECT_EQ(line["ingredient"], "Onions, raw");
    EXPECT_EQ(line["state"], "ready");
    // 2 medium at 110 g each gives 220 g. The line is put in grams, with own_unit keeping medium.
    EXPECT_EQ(line["quantity"], 220);
    EXPECT_EQ(line["measure"], "g");
    EXPECT_EQ(line["own_unit"], "medium");
    EXPECT_EQ(line["grams"], 220);

    // Changed elsewhere: the same line has no way in, and the side store is not
    // written by the companion.
    table.records.back().Calories = 70;
    ASSERT_TRUE(SaveIngredients(table, m_data).ok());
    const Json stale =
        Json::parse(Facts({"--dir", m_data.string(), "lines", "--json"}, {}, std::string("2 medium onions\n")).out);
    EXPECT_EQ(stale["state"], "measure not possible");
    SideStore side;
    ASSERT_TRUE(side.OpenToRead(m_data).ok());
    // Still exactly one entry after the companion's runs.
    EXPECT_EQ(side.EntryCount(), 1u);
}

// Today's labels of a stored recipe: the US rows with the side store's figures, a
// figure unknown for a line marked and named, the EU panel with its per-100 g column,
// and the JSON's new keys only when asked for.
TEST_F(FactsCli, TodaysLabelsOfAStoredRecipe) {
    // No WriteFixture here, so Milk becomes records[0], the record the side entry below is put
    // for.
    IngredientTable table;
    ASSERT_TRUE(LoadIngredients(table, m_data).ok());
    ASSERT_TRUE(AppendIngredient(table, Ingredient("Milk", 1, "cup", 244, "g", 8, 12, 8, 105), m_data));
    ASSERT_TRUE(AppendIngredient(table, Ingredient("Honey", 1, "tbs", 0, "", 0, 17, 0.1f), m_data));
    {
        SideStore side;
        side.Open(m_data);
        SideStore::Change put;
        put.put.emplace_back(table.records[0],
                             SideEntry{{"USDA SR22-28", "01077"},
                                       {},
                                       {{"sugars_g", 12.3}, {"calcium_mg", 276}, {"added_sugars_g", 0}}});
        ASSERT_TRUE(side.Apply(put).ok());
    }
    RecipeStore store;
    ASSERT_TRUE(LoadRecipes(store, m_data).ok());
    ASSERT_TRUE(AppendRecipe(store, "Warm milk", "2",
                             {IngredientLine("Milk", true, "2", "cup"), IngredientLine("Honey", true, "1", "tbs")},
                             "Warm.", m_data));

    const Outcome us = Facts({"--dir", m_data.string(), "recipe", "Warm milk", "--label", "us"});
    ASSERT_EQ(us.status, 0) << us.err;
    // A cup of milk and half a tablespoon of honey a serving: 72 + 4 × 20.5 + 32 calories.
    for (const char* expected : {"2 servings per recipe", "Calories            190", "Total Fat 8g", "10%",
                                 "Total Sugars 12g \u2020", "Includes 0g Added Sugars \u2020", "Calcium 280mg",
                                 "Vitamin D \u2014", "The % Daily Value (DV) tells you",
                                 "\u2020 Total Sugars: the sum of the other lines; not known for Honey",
                                 "No weight for Honey"}) {
        EXPECT_NE(us.out.find(expected), std::string::npos) << expected << "\n" << us.out;
    }

    const Outcome eu = Facts({"--dir", m_data.string(), "recipe", "Warm milk", "--label", "eu"});
    ASSERT_EQ(eu.status, 0) << eu.err;
    EXPECT_NE(eu.out.find("Reference intake of an average adult (8400 kJ/2000 kcal)"), std::string::npos) << eu.out;
    EXPECT_NE(eu.out.find("Salt"), std::string::npos) << eu.out;

    const Json j = Json::parse(Facts({"--dir", m_data.string(), "--json", "recipe", "Warm milk", "--label", "eu"}).out);
    EXPECT_DOUBLE_EQ(j["sugars_g"].get<double>(), 12.3);
    EXPECT_TRUE(j["vitamin_d_mcg"].is_null());
    // Honey has no weight, so neither grams per serving nor the per-100 g column can be worked
    // out, and both are null.
    EXPECT_TRUE(j["grams_per_serving"].is_null());  // the honey has no weight
    EXPECT_TRUE(j["per_100g"].is_null());
    EXPECT_EQ(j["unknown"]["sugars_g"], Json::array({"Honey"}));
    // One cup of milk a serving, 105 mg sodium × 2.5 / 1000 = 0.2625 g salt.
    EXPECT_NEAR(j["salt_g"].get<double>(), 105 * 2.5 / 1000, 1e-9);
    const Json classic = Json::parse(Facts({"--dir", m_data.string(), "--json", "recipe", "Warm milk"}).out);
    // Without --label none of the new keys appear.
    EXPECT_FALSE(classic.contains("sugars_g"));
    EXPECT_FALSE(classic.contains("unknown"));

    // The serving size the cook gave the recipe as stored; a weight when cooked
    // brings the grams the honey lacks.
    {
        SideStore side;
        side.Open(m_data);
        // 520 g for the whole recipe over 2 servings gives the 260 g shown beside "1 mug".
        ASSERT_TRUE(side.PutRecipe("Warm milk", store.RecipeIndex.back().Text, RecipeExtras{"1 mug", 520.0}).ok());
    }
    const Outcome mug = Facts({"--dir", m_data.string(), "recipe", "Warm milk", "--label", "us"});
    EXPECT_NE(mug.out.find("Serving size        1 mug (260g)"), std::string::npos) << mug.out;
    EXPECT_EQ(mug.out.find("No weight for"), std::string::npos) << mug.out;

#ifdef QUILLAMET_FACTS_HAS_PDF
    // Printed and drawn: today's label in the classic one's place, at its own height.
    const struct {
        const char* label;
        std::vector<std::string> texts;
    } drawn[] = {
        {"us", {"Nutrition Facts", "1 mug (260g)", "Includes 0g Added Sugars", "% Daily Value*", "Potassium"}},
        {"eu", {"Nutrition declaration", "Carbohydrate", "of which sugars", "Portion: 1 mug (260g)"}},
    };
    const fs::path classicPng = m_root / "classic.png";
    ASSERT_EQ(Facts({"--dir", m_data.string(), "recipe", "Warm milk", "--png", classicPng.string()}).status, 0);
    for (const auto& d : drawn) {
        SCOPED_TRACE(d.label);
        const fs::path pdf = m_root / (std::string(d.label) + ".pdf");
        const fs::path png = m_root / (std::string(d.label) + ".png");
        const fs::path svg = m_root / (std::string(d.label) + ".svg");
        const Outcome written = Facts({"--dir", m_data.string(), "recipe", "Warm milk", "--label", d.label, "--pdf",
                                       pdf.string()});
        ASSERT_EQ(written.status, 0) << written.err;
        const std::string text = PdfText(pdf);
        for (const std::string& wanted : d.texts) EXPECT_NE(text.find(wanted), std::string::npos) << wanted << "\n" << text;
        EXPECT_NE(text.find("List of Ingredients:"), std::string::npos);
        // "Calories from Fat" must be absent, showing today's label replaced the classic one.
        EXPECT_EQ(text.find("Calories from Fat"), std::string::npos) << text;  // not the classic label
        ASSERT_EQ(Facts({"--dir", m_data.string(), "recipe", "Warm milk", "--label", d.label, "--png", png.string(),
                         "--svg", svg.string()})
                      .status,
                  0);
        // The picture must differ from the classic label's, yet still be a PNG.
        EXPECT_NE(ReadAll(png), ReadAll(classicPng));
        EXPECT_EQ(ReadAll(png).compare(1, 3, "PNG"), 0);
        EXPECT_NE(ReadAll(svg).find(d.texts.front()), std::string::npos);
    }
#endif
}

// What once went wrong without a word, each now told or right: a folder given as the
// text, a scale that is no number, servings below one and ones the file cannot hold,
// figures past seven digits, and drawn files on a full disk.
TEST_F(FactsCli, FailuresAreToldNotSilent) {
    WriteFixture();
    const std::string dir = m_data.string();
    // A folder given as the recipe text ends with 1 and the system's message.
    const Outcome folder = Facts({"--dir", dir, "analyse", m_root.string()});
    EXPECT_EQ(folder.status, 1);
    EXPECT_NE(folder.err.find("Is a directory"), std::string::npos) << folder.err;
    // A scale that is no number ends with 1 and writes no file.
    EXPECT_EQ(Facts({"--dir", dir, "recipe", "Scones", "--png", (m_root / "n.png").string(), "--scale", "nan"}).status,
              1);
    EXPECT_FALSE(fs::exists(m_root / "n.png"));

    const std::string cake = "Cake\nServes 4\n\n2 cups flour\n";
    // Fractional servings are shown as fractions: 0.125 becomes 1/8 and 0.75 becomes 3/4.
    for (const auto& [servings, shown] : {std::pair{"0.125", "1/8"}, {"0.25", "1/4"}, {"0.5", "1/2"}, {"0.75", "3/4"},
                                          {"3", "3"}}) {
        SCOPED_TRACE(servings);
        const Outcome o = Facts({"--dir", dir, "--json", "analyse", "--servings", servings}, {}, cake);
        ASSERT_EQ(o.status, 0) << o.err;
        EXPECT_EQ(Json::parse(o.out)["servings_text"], shown);
    }
    // 0.4 is none of the held values, so the run ends with 1 and the message lists them.
    const Outcome between = Facts({"--dir", dir, "analyse", "--servings", "0.4"}, {}, cake);
    EXPECT_EQ(between.status, 1);
    EXPECT_NE(between.err.find("1/8, 1/4, 1/3"), std::string::npos) << between.err;
    // A yield written ".5" is read as 1/2.
    const Outcome half = Facts({"--dir", dir, "--json", "analyse"}, {}, std::string("Cake\nServes .5\n\n1 cup flour\n"));
    EXPECT_EQ(Json::parse(half.out)["servings_text"], "1/2");
    // 1000 cookies cannot be held, so the run continues with status 0 and a note on stderr.
    const Outcome many = Facts({"--dir", dir, "analyse"}, {}, std::string("Cookies\nMakes 1000 cookies\n\n2 cups flour\n"));
    EXPECT_EQ(many.status, 0);
    EXPECT_NE(many.err.find("1000 cookies\" cannot be held"), std::string::npos) << many.err;

    // 120 lines of 1000 cups of flour: 10,800,000 g of carbohydrate, written out.
    std::string huge = "Flour mountain\n\n";
    // With no yield line, the whole recipe is one serving: 120 × 1000 cups × 90 g gives the
    // 10,800,000 shown.
    for (int i = 0; i < 120; ++i) huge += "1000 cups flour\n";
    const Outcome big = Facts({"--dir", dir, "--json", "analyse"}, {}, huge);
    ASSERT_EQ(big.status, 0) << big.err;
    const Json j = Json::parse(big.out);
    const std::string carbohydrate = j["label"]["lblTCg"];
    // Eight digits, written in full rather than in exponent form.
    EXPECT_EQ(carbohydrate, "10800000g");
    EXPECT_EQ(j["carbohydrate_g"].get<double>(), 10800000.0);

    // Past the limits of a recipe as text: refused before any work, the limit named.
    std::string manyLines;
    // 33,000 lines is more than 32,767, so each command is refused before any work.
    for (int i = 0; i < 33000; ++i) manyLines += "1 cup flour\n";
    for (const char* command : {"analyse", "lines"}) {
        SCOPED_TRACE(command);
        const Outcome past = Facts({"--dir", dir, command}, {}, manyLines);
        EXPECT_EQ(past.status, 1);
        EXPECT_NE(past.err.find("Quillamet reads recipe texts of up to 32,767 lines."), std::string::npos) << past.err;
        EXPECT_EQ(past.out, "");
    }

#ifdef QUILLAMET_FACTS_HAS_PDF
    // A disk that takes 12 KB and no more: told, and no file left behind.
    for (const char* kind : {"--pdf", "--svg"}) {
        SCOPED_TRACE(kind);
        // The third character of the option tells --pdf from --svg.
        const fs::path file = m_root / (std::string("full") + (kind[2] == 'p' ? ".pdf" : ".svg"));
        // bash's ulimit -f counts 1024-byte blocks: 12 for the PDF and 3 for the SVG. Run under
        // bash -c, the limit holds only for this command.
        const std::string command = "ulimit -f " + std::string(kind[2] == 'p' ? "12" : "3") + "; " +
                                    Quoted(QUILLAMET_FACTS_EXE) + " --dir " + Quoted(dir) + " recipe Scones " + kind +
                                    " " + Quoted(file.string()) + " 2>" + Quoted((m_root / "full.err").string());
        const int raw = std::system(("bash -c " + Quoted(command)).c_str());
        EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 1) << raw;
        EXPECT_NE(ReadAll(m_root / "full.err").find("could not be written whole"), std::string::npos)
            << ReadAll(m_root / "full.err");
        EXPECT_FALSE(fs::exists(file));
        // No temporary file with ".part-" in its name may remain in the folder.
        for (const auto& entry : fs::directory_iterator(m_root)) {
            EXPECT_EQ(entry.path().filename().string().find(".part-"), std::string::npos) << entry.path();
        }
    }
#endif
}

}  // namespace
}  // namespace quillamet
