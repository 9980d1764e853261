#pragma once
// A line of a USDA ABBREV.txt for the import window's tests.

#include <map>
#include <string>

namespace quillamet::testing {

// One ABBREV.txt line of 53 fields: the given columns, every other one "0".
inline std::string AbbrevLine(const std::map<int, std::string>& set) {
    std::string line;
    for (int i = 0; i < 53; ++i) {
        if (i) line += '^';
        const auto it = set.find(i);
        line += it != set.end() ? it->second : "0";
    }
    return line + "\r\n";
}

}  // namespace quillamet::testing
