// Today's labels laid out for drawing: the texts in the order a reader meets them,
// every text inside the label, no two texts of one line running into each other
// (the EU panel's four columns in the classic label's width), and the height growing
// with the notes of lines lacking a figure.
#include "recipe/label_drawing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/records.h"

namespace quillamet {
namespace {

// Arial-like widths: a character is half its size wide, a bold one a little more.
double Width(const PageFont& font, std::string_view text) {
    return static_cast<double>(text.size()) * font.points * 20 * (font.bold ? 0.56 : 0.5);
}

std::vector<std::string> Texts(const LabelDrawing& d) {
    std::vector<std::string> texts;
    for (const PlacedText& t : d.texts) texts.push_back(t.text);
    return texts;
}

// Every text inside the box, and texts standing on the same line apart.
void ExpectNothingOverlaps(const LabelDrawing& d) {
    for (const PlacedText& t : d.texts) {
        SCOPED_TRACE(t.text);
        EXPECT_GE(t.x, 0);
        EXPECT_LE(t.x + Width(t.font, t.text), d.width);
        EXPECT_LE(t.y, d.height);
    }
    for (std::size_t i = 0; i < d.texts.size(); ++i) {
        for (std::size_t j = i + 1; j < d.texts.size(); ++j) {
            const PlacedText& a = d.texts[i];
            const PlacedText& b = d.texts[j];
            if (a.y != b.y) continue;
            const bool apart = a.x + Width(a.font, a.text) <= b.x || b.x + Width(b.font, b.text) <= a.x;
            EXPECT_TRUE(apart) << "\"" << a.text << "\" and \"" << b.text << "\"";
        }
    }
}

struct Fixture {
    IngredientRecord milk = testing::Record("Milk", 1, "cup", 244, "g",
                                            {.fat = 8, .satFat = 5, .sodium = 105, .carb = 12, .protein = 8,
                                             .calories = 149});
    IngredientRecord oats = testing::Record("Oats", 1, "cup", 81, "g",
                                            {.fat = 5.3f, .sodium = 5, .carb = 54, .fiber = 8.1f, .protein = 10.7f,
                                             .calories = 307});
    SideEntry milkKept{{"USDA SR22-28", "01077"}, {}, {{"sugars_g", 12.3}, {"calcium_mg", 276}, {"added_sugars_g", 0}}};
    std::vector<LabelLine> lines() const {
        return {{"Milk", &milk, "cup", 2, &milkKept}, {"Oats", &oats, "cup", 1, nullptr}};
    }
};

TEST(LabelDrawing, UsLabelReadsInTheRulesOrderAndFits) {
    const Fixture f;
    const CurrentLabel label = WorkOutCurrentLabel(f.lines(), 2);
    const LabelDrawing d = DrawCurrentLabel(LabelKind::Us, label, "2", "1 bowl", &Width);
    const std::vector<std::string> texts = Texts(d);
    // Per serving a cup of milk and half a cup of oats: 284.5 g (halves up),
    // fat 8 + 2.65 g (11g, 13.7 % of 78 g), calories 9 × 10.65 + 4 × 39 + 4 × 13.35.
    const std::vector<std::string> opening = {"Nutrition Facts", "2 servings per recipe", "Serving size",
                                              "1 bowl (285g)", "Amount per serving", "Calories", "310",
                                              "% Daily Value*", "Total Fat", "11g", "14%"};
    ASSERT_GE(texts.size(), opening.size());
    EXPECT_EQ(std::vector<std::string>(texts.begin(), texts.begin() + opening.size()), opening);
    for (const char* wanted : {"Total Sugars", "12g \x86", "Includes 0g Added Sugars", "Vitamin D", "\x97",
                               "Calcium", "280mg \x86", "20%"}) {
        EXPECT_NE(std::find(texts.begin(), texts.end(), wanted), texts.end()) << wanted;
    }
    // The notes name the oats, wrapped under the footnote.
    const auto note = std::find_if(texts.begin(), texts.end(),
                                   [](const std::string& t) { return t.rfind("\x86 Total Sugars:", 0) == 0; });
    EXPECT_NE(note, texts.end());
    ExpectNothingOverlaps(d);
    EXPECT_EQ(d.width, kLabelWidthTwips);

    // Without lines lacking a figure the label is shorter.
    const Fixture known;
    const SideEntry oatsKept{{}, {}, {{"sugars_g", 1}, {"added_sugars_g", 0}, {"calcium_mg", 42}}};
    const std::vector<LabelLine> all = {{"Milk", &known.milk, "cup", 2, &known.milkKept},
                                        {"Oats", &known.oats, "cup", 1, &oatsKept}};
    EXPECT_LT(DrawCurrentLabel(LabelKind::Us, WorkOutCurrentLabel(all, 2), "2", "", &Width).height, d.height);
}

TEST(LabelDrawing, EuPanelColumnsFitAndThePer100gColumnNeedsTheWeight) {
    const Fixture f;
    const LabelDrawing d = DrawCurrentLabel(LabelKind::Eu, WorkOutCurrentLabel(f.lines(), 2), "2", "", &Width);
    const std::vector<std::string> texts = Texts(d);
    EXPECT_EQ(texts.front(), "Nutrition declaration");
    for (const char* wanted : {"100 g", "portion", "RI*", "Energy", "of which saturates", "Fibre", "Salt",
                               "Portion: 1 serving (285g)"}) {
        EXPECT_NE(std::find(texts.begin(), texts.end(), wanted), texts.end()) << wanted;
    }
    EXPECT_NE(std::find_if(texts.begin(), texts.end(),
                           [](const std::string& t) { return t.rfind("* Reference intake of an average adult", 0) == 0; }),
              texts.end());
    ExpectNothingOverlaps(d);

    // A line without grams: no per-100 g column, the line named; a weight when cooked
    // brings the column back.
    const IngredientRecord jam = testing::Record("Jam", 1, "tbs", 0, "", {.carb = 14, .calories = 56});
    std::vector<LabelLine> lines = f.lines();
    lines.push_back({"Jam", &jam, "tbs", 1, nullptr});
    const std::vector<std::string> without = Texts(DrawCurrentLabel(LabelKind::Eu, WorkOutCurrentLabel(lines, 2), "2", "", &Width));
    EXPECT_EQ(std::find(without.begin(), without.end(), "100 g"), without.end());
    EXPECT_NE(std::find_if(without.begin(), without.end(),
                           [](const std::string& t) { return t.rfind("No weight for Jam", 0) == 0; }),
              without.end());
    const LabelDrawing cooked =
        DrawCurrentLabel(LabelKind::Eu, WorkOutCurrentLabel(lines, 2, CaloriesMode::Derived, 500.0), "2", "", &Width);
    const std::vector<std::string> withWeight = Texts(cooked);
    EXPECT_NE(std::find(withWeight.begin(), withWeight.end(), "100 g"), withWeight.end());
    EXPECT_NE(std::find(withWeight.begin(), withWeight.end(), "Portion: 1 serving (250g)"), withWeight.end());
    ExpectNothingOverlaps(cooked);
}

}  // namespace
}  // namespace quillamet
