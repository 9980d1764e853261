#include "foods/starter_foods.h"

#include <gtest/gtest.h>

namespace quillamet::usda {
namespace {

// The list beside the bundled table as people edit it: comments, blank lines, the
// food's name after its number, Windows line ends, tabs; a number the table lacks is
// left out, and the list's order is kept.
TEST(StarterFoods, TheListAsPeopleEditIt) {
    const std::vector<std::string> numbers =
        ReadStarterList("# Starter foods\n\n01001 Butter, salted\r\n  01123\tEgg, whole\n09003#apple\n   \n#01145\n"
                        "99999 gone\n");
    EXPECT_EQ(numbers, (std::vector<std::string>{"01001", "01123", "09003", "99999"}));
    FoodTable table;
    for (const char* id : {"09003", "01001", "01123"}) {
        Food food;
        food.id = id;
        table.foods.push_back(food);
    }
    EXPECT_EQ(StarterFoods(table, numbers), (std::vector<std::size_t>{1, 2, 0}));
    EXPECT_TRUE(ReadStarterList("").empty());
}

}  // namespace
}  // namespace quillamet::usda
