#pragma once
// Outcome of a store or file operation: success, or what kind of failure with a
// message ready to show. Windows choose a box's title and icon from the kind; tests
// check the kind.

#include <string>
#include <vector>

namespace quillamet {

enum class ErrorKind {
    None,
    NotWritable,   // the folder or file refused the write (permissions, read-only, gone)
    DiskFull,      // no space, quota or file-size limit reached
    ReadFailed,    // a file could not be read
    Damaged,       // a file held content that could not be read as data
    LimitReached,  // the table is full
    RefusedText,   // a text holds a character the file cannot store
    NotFound,      // nothing of that name to act on
    ChangedOnDisk, // the file was changed by someone else since it was read
};

struct StoreResult {
    ErrorKind kind = ErrorKind::None;
    // When failed: what failed, the file, and the reason, ready to show.
    std::string error;
    // Things the user should hear about even on success (a damaged file kept aside).
    std::vector<std::string> notices;

    bool ok() const { return kind == ErrorKind::None; }
    explicit operator bool() const { return ok(); }

    static StoreResult Failure(ErrorKind kind, std::string message) {
        StoreResult r;
        r.kind = kind;
        r.error = std::move(message);
        return r;
    }
};

// The kind of a failed write from its errno value.
ErrorKind WriteErrorKind(int err);

}  // namespace quillamet
