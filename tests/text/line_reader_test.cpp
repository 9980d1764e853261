/*
 * Tests the ingredient-line reader: a tab-separated table of printed lines must each read to the
 * expected quantity, measure and name; chosen lines check that comments and doubts are kept apart
 * from the name and that odd or huge input still reads with doubts; NearestStoredStep is checked
 * on the steps it picks. Folded and Columns only prepare the table's rows for comparison.
 */
#include "text/line_reader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

namespace quillamet {
namespace {

// Names are compared after Squeezed and Lower, so a difference those two remove does not fail a
// row.
std::string Folded(const std::string& text) { return Lower(Squeezed(text)); }

std::vector<std::string> Columns(const std::string& row) {
    std::vector<std::string> columns;
    std::stringstream stream(row);
    std::string column;
    while (std::getline(stream, column, '\t')) columns.push_back(column);
    // getline yields nothing for a trailing empty field, so a row ending in a tab would give three
    // columns; this restores the empty fourth one.
    if (!row.empty() && row.back() == '\t') columns.emplace_back();
    return columns;
}

// Real ingredient lines in the forms cookbooks, recipe sites and MealMaster files
// print them, each with the quantity, measure and name a cook reads in it.
TEST(ReadLine, TheTableOfPrintedLines) {
    std::ifstream file(std::string(QUILLAMET_SOURCE_DIR) + "/tests/text/data/ingredient_lines.tsv");
    ASSERT_TRUE(file) << "the table of lines is missing";
    int rows = 0;
    int quantityRight = 0;
    int measureRight = 0;
    int bothRight = 0;
    int nameRight = 0;
    std::string row;
    while (std::getline(file, row)) {
        // A Windows line ending would otherwise stay in the last column and fail the name
        // comparison.
        if (!row.empty() && row.back() == '\r') row.pop_back();
        if (row.empty() || row[0] == '#') continue;
        const std::vector<std::string> columns = Columns(row);
        ASSERT_EQ(columns.size(), 4u) << row;
        ++rows;
        const ReadIngredientLine line = ReadLine(columns[0]);
        // An empty column means no quantity may be read; otherwise the tolerance is 0.002 times
        // the larger of 1 and the wanted value, so 0.333 for a third passes, and for 250 the read
        // value may be off by up to 0.5.
        const bool quantityOk =
            columns[1].empty() ? !line.quantity.has_value()
                               : line.quantity.has_value() &&
                                     std::abs(*line.quantity - std::stod(columns[1])) <=
                                         0.002 * std::max(1.0, std::abs(std::stod(columns[1])));
        // A line with no standard measure is judged by the unit it names itself, such as "large".
        const std::string measure = line.measure.empty() ? line.ownUnit : line.measure;
        const bool measureOk = measure == columns[2];
        const bool nameOk = Folded(line.name) == Folded(columns[3]);
        quantityRight += quantityOk;
        measureRight += measureOk;
        bothRight += quantityOk && measureOk;
        nameRight += nameOk;
        // Each failing row prints what was read beside what was wanted, so the counts below only
        // confirm that no row failed.
        EXPECT_TRUE(quantityOk && measureOk && nameOk)
            << columns[0] << "\n  read: " << (line.quantity ? std::to_string(*line.quantity) : "-") << " | "
            << measure << " | " << line.name << "\n  want: " << columns[1] << " | " << columns[2] << " | "
            << columns[3];
    }
    // Every line of the table is read right in all three parts.
    ASSERT_GE(rows, 300);
    EXPECT_EQ(quantityRight, rows);
    EXPECT_EQ(measureRight, rows);
    EXPECT_EQ(bothRight, rows);
    EXPECT_EQ(nameRight, rows);
}

TEST(ReadLine, CommentsAndDoubtsAreSetApart) {
    const ReadIngredientLine butter = ReadLine("1/2 cup (1 stick) butter, softened");
    EXPECT_EQ(butter.name, "butter");
    EXPECT_NE(butter.comment.find("softened"), std::string::npos);
    EXPECT_NE(butter.comment.find("(1 stick)"), std::string::npos);
    EXPECT_TRUE(butter.doubts.empty());

    const ReadIngredientLine salt = ReadLine("Salt and pepper to taste");
    EXPECT_FALSE(salt.quantity.has_value());
    EXPECT_EQ(salt.name, "Salt and pepper");
    EXPECT_EQ(salt.comment, "to taste");
    EXPECT_EQ(salt.doubts, std::vector<std::string>{"no quantity"});

    const ReadIngredientLine flour = ReadLine("1 cup plus 2 tablespoons flour");
    EXPECT_EQ(*flour.quantity, 1.0);
    EXPECT_EQ(flour.measure, "cup");
    EXPECT_EQ(flour.name, "flour");
    ASSERT_EQ(flour.doubts.size(), 1u);  // the second amount is told, not dropped silently
    EXPECT_NE(flour.doubts[0].find("plus 2 tablespoons"), std::string::npos);

    EXPECT_EQ(ReadLine("2 cups").doubts, std::vector<std::string>{"no ingredient name"});

    // Numbers no double holds, or none at all, read without failing.
    const ReadIngredientLine huge = ReadLine(std::string(400, '9') + " cups flour");
    ASSERT_TRUE(huge.quantity.has_value());
    EXPECT_FALSE(NearestStoredStep(*huge.quantity).has_value());
    EXPECT_FALSE(ReadLine("1/" + std::string(400, '0') + "1 cup flour").name.empty());
    // Each of these inputs must be read without failing and must raise at least one doubt.
    for (const char* odd : {"", " ", "/", "1/", "1-", "a", "(", ")", "((14 ounce)", "1 (", "\xC2\xBD"}) {
        const ReadIngredientLine line = ReadLine(odd);
        EXPECT_FALSE(line.doubts.empty()) << odd;
    }
}

// A quantity the recipe file can hold: the nearest step of the form that fits best.
TEST(NearestStoredStep, TheFormThatComesNearest) {
    struct Case {
        double quantity;
        const char* text;
    };
    // Each quantity becomes the nearest whole number, fraction or decimal step: 59.147 gives "59
    // 1/8", 1.97 gives "2", 0.05 gives "0.1".
    const Case cases[] = {
        {1.5, "1 1/2"},     {0.333333, "1/3"},  {2.3, "2.3"},  {59.147, "59 1/8"}, {0.2, "0.2"},
        {1.97, "2"},        {1000.875, "1000 7/8"}, {14, "14"},  {0.05, "0.1"},    {2.66667, "2 2/3"},
    };
    for (const Case& c : cases) {
        const auto step = NearestStoredStep(c.quantity);
        ASSERT_TRUE(step.has_value()) << c.quantity;
        EXPECT_EQ(step->text, c.text) << c.quantity;
    }
    // 1000.875 still has a step but 1000.9 has none, so the largest stored quantity lies between
    // them.
    EXPECT_FALSE(NearestStoredStep(1000.9).has_value());  // quantity too large
    EXPECT_FALSE(NearestStoredStep(0).has_value());
    // 0.01 rounds to nothing at the finest step, so no step is given, the same as for zero.
    EXPECT_FALSE(NearestStoredStep(0.01).has_value());  // nothing once rounded
}

}  // namespace
}  // namespace quillamet
