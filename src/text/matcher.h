#pragma once
// Which stored ingredient a line of a recipe given as text names.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillamet {

// The stored ingredient names, folded once, for matching many lines.
class IngredientMatcher {
public:
    explicit IngredientMatcher(std::vector<std::string> storedNames);
    // The best name for the words of an ingredient (UTF-8): the names holding every
    // word first, then those holding the most, then the shorter name, then list order.
    // Words are found anywhere in a name ignoring case, as the search finds them; a
    // plural also finds its singular ("eggs" finds "Egg"). None when no word is held.
    std::optional<std::string> Best(std::string_view words) const;

private:
    std::vector<std::string> m_names;
    std::string m_folded;                // every folded name, each followed by '\n'
    std::vector<std::size_t> m_starts;   // where each name begins in m_folded
};

}  // namespace quillamet
