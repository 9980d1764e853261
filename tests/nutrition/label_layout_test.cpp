#include "nutrition/label_layout.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace quillamet::label_layout {
namespace {

// Each form of the label shows every value once, starting inside the label's box, and every
// value row names a text the panel holds: a row lost, doubled or misnamed in the table
// would leave a figure off a label or draw it twice.
TEST(LabelLayout, EveryFormShowsEachValueOnceInsideTheBox) {
    const struct {
        unsigned form;
        const char* what;
        bool hasName;  // the page prints the recipe's name as its title instead
    } forms[] = {{kAnalyser, "analyser", true}, {kViewer, "viewer", true}, {kBrowser, "browser", true},
                 {kWizard, "wizard", true},     {kPage, "page", false}};
    std::vector<std::string> values = {"lbl1M"};
    for (const auto& [field, member] : FactsTexts::Fields()) values.emplace_back(field);
    for (const auto& f : forms) {
        SCOPED_TRACE(f.what);
        std::map<std::string, int> shown;
        for (const LabelText& text : Texts()) {
            if ((text.forms & f.form) == 0) continue;
            EXPECT_GE(text.left, 0) << text.name << text.caption;
            EXPECT_GE(text.top, 0) << text.name << text.caption;
            EXPECT_LT(text.top, kLabelHeightTwips) << text.name << text.caption;  // its box may run past the edge
            if (text.isValue()) ++shown[text.name];
        }
        for (const std::string& value : values) EXPECT_EQ(shown[value], 1) << value;
        EXPECT_EQ(shown["lblName"], f.hasName ? 1 : 0);
        double above = -1;
        for (const LabelRule& rule : Rules()) {
            if ((rule.forms & f.form) == 0) continue;
            EXPECT_GT(rule.top, above);  // top to bottom
            EXPECT_LT(rule.top, kLabelHeightTwips);
            above = rule.top;
        }
    }
    PanelTexts panel;
    panel.values.lblCals = "210";
    panel.lbl2M = "Servings 4";
    for (const LabelText& text : Texts()) {
        if (text.isValue()) {
            EXPECT_NE(ValueText(panel, text.name), nullptr) << text.name;
        }
    }
    EXPECT_EQ(*ValueText(panel, "lblCals"), "210");
    EXPECT_EQ(*ValueText(panel, "lbl2M"), "Servings 4");
    EXPECT_EQ(ValueText(panel, "lblNothing"), nullptr);
}

}  // namespace
}  // namespace quillamet::label_layout
