/*
 * Reads a starter list, with one food number per line followed optionally by a name and a '#'
 * comment, into either the numbers in order or a map from number to name, and turns numbers into
 * indexes of a FoodTable. Both readers split and trim through ForEachFoodLine, so they skip the
 * same blank and comment lines.
 */
#include "foods/starter_foods.h"

#include "store/text.h"

#include <unordered_map>

namespace quillamet::usda {

namespace {

// Each food line of a list, trimmed: blank lines and comments skipped.
template <typename Fn>
void ForEachFoodLine(std::string_view text, Fn&& fn) {
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // A last line without '\n' is still read: npos empties the text and ends the loop.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        line = TrimSpace(line);
        if (!line.empty() && line.front() != '#') fn(line);
    }
}

}  // namespace

std::vector<std::string> ReadStarterList(std::string_view text) {
    std::vector<std::string> numbers;
    ForEachFoodLine(text, [&](std::string_view line) {
        numbers.emplace_back(line.substr(0, line.find_first_of(" \t\r#")));
    });
    return numbers;
}

std::unordered_map<std::string, std::string> ReadStarterNames(std::string_view text) {
    std::unordered_map<std::string, std::string> names;
    ForEachFoodLine(text, [&](std::string_view line) {
        const std::size_t numberEnd = line.find_first_of(" \t\r#");
        // A line holding only a number has no name and adds nothing.
        if (numberEnd == std::string_view::npos) return;
        // Without a '#', find gives npos and the length wraps past the end, which substr clamps,
        // so "16058 Chickpeas, canned" yields "Chickpeas, canned".
        const std::string_view name = TrimSpace(line.substr(numberEnd, line.find('#', numberEnd) - numberEnd));
        // emplace keeps the first name when a number repeats.
        if (!name.empty()) names.emplace(std::string(line.substr(0, numberEnd)), std::string(name));
    });
    return names;
}

std::vector<std::size_t> StarterFoods(const FoodTable& table, const std::vector<std::string>& numbers) {
    std::unordered_map<std::string_view, std::size_t> byNumber;
    // For a repeated food id, emplace keeps the first index; a number listed twice is pushed
    // twice.
    for (std::size_t i = 0; i < table.foods.size(); ++i) byNumber.emplace(table.foods[i].id, i);
    std::vector<std::size_t> chosen;
    for (const std::string& number : numbers) {
        if (const auto found = byNumber.find(number); found != byNumber.end()) chosen.push_back(found->second);
    }
    return chosen;
}

}  // namespace quillamet::usda
