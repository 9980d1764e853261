#pragma once
// The data files in the data folder: found without regard to case, read whole,
// replaced atomically, and kept aside when damaged.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>
#include <cstdint>

#include "store/result.h"

namespace quillamet {

inline constexpr std::string_view kIngredientFileName = "Ing.dat";
inline constexpr std::string_view kRecipeFileName = "Recipe.Dat";
inline constexpr std::string_view kDamagedSuffix = ".damaged";
// Counts and indexes of the in-memory tables are 16-bit signed.
inline constexpr std::size_t kMaxTableEntries = 32767;

// What identifies a file's version on disk without reading it: whether it exists,
// its size, its last change and its inode (a replacing rename changes the inode).
struct DiskStamp {
    bool known = false;  // a stamp was taken (tables built in memory have none)
    bool exists = false;
    std::uintmax_t size = 0;
    std::int64_t changedNs = 0;
    std::uintmax_t inode = 0;

    friend bool operator==(const DiskStamp&, const DiskStamp&) = default;
};
DiskStamp StampOf(const std::filesystem::path& file);

// Whether the file on disk is no longer the one a store last read or wrote: the stamp
// differs and so does the content (`expected` gives what the store holds as the
// file's bytes; a touched but unchanged file is not a change).
bool ChangedOnDisk(const std::filesystem::path& file, const DiskStamp& stamp,
                   const std::vector<std::string>& expectedForms);

StoreResult ChangedOnDiskFailure(const std::filesystem::path& file);

// Whether loading may create a missing file (the program) or must create nothing
// (the command-line companion).
enum class OpenMode { CreateMissing, ReadOnly };

// The file of that name in the folder, matched without regard to case: the exact
// spelling wins, else the first matching spelling in byte order; when none exists,
// the path with the given spelling.
std::filesystem::path FindDataFile(const std::filesystem::path& folder, std::string_view name);

// Reads the whole file. A missing file gives empty content and `existed` false.
struct FileContent {
    bool ok = true;
    bool existed = false;
    std::string bytes;
    std::string error;
};
FileContent ReadWholeFile(const std::filesystem::path& file);

// Creates an empty file when none exists.
StoreResult CreateEmptyFileIfMissing(const std::filesystem::path& file);

// Replaces the file with the bytes: temporary file in the same folder, flush, fsync,
// rename over the old one, fsync the folder. On failure the old file is untouched.
// A file that is a symbolic link stays one: the file it points to is replaced.
StoreResult ReplaceFileAtomically(const std::filesystem::path& file, std::string_view bytes);

// The file a path names after following symbolic links (the path itself when it is
// no link).
std::filesystem::path ResolveLinks(const std::filesystem::path& file);

// Removes the temporary files that interrupted saves of this file left beside it
// (".Ing.dat.XXXXXX"), and nothing else.
void RemoveStaleTemporaryFiles(const std::filesystem::path& file);

// Deletes the file if present, and syncs its folder.
StoreResult DeleteDataFile(const std::filesystem::path& file);

// Copies the file to "<file>.damaged", or "<file>.damaged.2", ".3" … when an older
// copy is already there, so no earlier original is lost.
StoreResult KeepDamagedCopy(const std::filesystem::path& file);

// The data folder held by one program for its whole run, so that a second one started
// on the same folder does not overwrite the first one's saves with older copies. An
// advisory lock (flock) on a small file in the folder; the system drops it when the
// process ends, however it ends.
class FolderLock {
public:
    enum class State { Held, InUse, Unavailable };

    FolderLock() = default;
    explicit FolderLock(const std::filesystem::path& folder);
    ~FolderLock();
    FolderLock(FolderLock&& other) noexcept;
    FolderLock& operator=(FolderLock&& other) noexcept;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    State state() const { return m_state; }

private:
    int m_fd = -1;
    State m_state = State::Unavailable;
};

inline constexpr std::string_view kLockFileName = ".quillamet.lock";

}  // namespace quillamet
