#pragma once
// The starter set: the foods of the food table that comes with Quillamet which a new
// cook is offered at the first start, named by food number in a list beside the table.

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "foods/usda_foods.h"

namespace quillamet::usda {

inline constexpr std::string_view kStarterListName = "starter-foods.txt";

// The food numbers of a starter list: the first word of each line; blank lines and
// lines starting with '#' are skipped, and so is what follows a number.
std::vector<std::string> ReadStarterList(std::string_view text);

// The short names of a starter list: the text between a line's number and its '#',
// by food number ("16058" → "Chickpeas, canned"); a line without one gives none.
std::unordered_map<std::string, std::string> ReadStarterNames(std::string_view text);

// The indexes of the table's foods whose numbers the list holds, in the list's order;
// a number the table does not hold is left out.
std::vector<std::size_t> StarterFoods(const FoodTable& table, const std::vector<std::string>& numbers);

}  // namespace quillamet::usda
