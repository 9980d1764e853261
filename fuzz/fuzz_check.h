#pragma once
// What every harness checks: a broken invariant aborts, so the fuzzer (or the replay
// run under CTest) reports the input that broke it.

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace quillamet::fuzz {

inline void Require(bool holds, const char* what) {
    if (!holds) {
        std::fprintf(stderr, "invariant broken: %s\n", what);
        std::abort();
    }
}

// No text shown to a user may carry a non-number.
inline bool HasNoNonNumber(std::string_view text) {
    return text.find("nan") == std::string_view::npos && text.find("inf") == std::string_view::npos &&
           text.find("NaN") == std::string_view::npos && text.find("INF") == std::string_view::npos;
}

}  // namespace quillamet::fuzz
