#pragma once
// Outcome of a store operation that writes, or that found something worth telling.

#include <string>
#include <vector>

namespace quillamet {

struct StoreResult {
    bool ok = true;
    // When not ok: what failed, the file, and the reason, ready to show.
    std::string error;
    // Things the user should hear about even on success (a damaged file kept aside).
    std::vector<std::string> notices;

    static StoreResult Failure(std::string message) {
        StoreResult r;
        r.ok = false;
        r.error = std::move(message);
        return r;
    }
    explicit operator bool() const { return ok; }
};

}  // namespace quillamet
