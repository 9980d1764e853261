#pragma once
// The data files in the data folder: found without regard to case, read whole,
// replaced atomically, and kept aside when damaged.

#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>
#include <functional>
#include <cstdint>

#include "store/result.h"

namespace quillamet {

inline constexpr std::string_view kIngredientFileName = "Ing.dat";
inline constexpr std::string_view kRecipeFileName = "Recipe.Dat";
inline constexpr std::string_view kDamagedSuffix = ".damaged";
// Counts and indexes of the in-memory tables are 16-bit signed.
inline constexpr std::size_t kMaxTableEntries = 32767;

// What identifies a file's version on disk without reading it: whether it exists,
// its size, its last modification, its last status change and its inode (a replacing
// rename changes the inode). The status change time cannot be set back by a program,
// so an edit of the same size whose modification time was put back still shows.
struct DiskStamp {
    bool known = false;  // a stamp was taken (tables built in memory have none)
    bool exists = false;
    std::uintmax_t size = 0;
    std::int64_t changedNs = 0;
    std::int64_t statusChangedNs = 0;
    std::uintmax_t inode = 0;

    friend bool operator==(const DiskStamp&, const DiskStamp&) = default;
};
DiskStamp StampOf(const std::filesystem::path& file);

// Whether the file on disk is no longer the one a store last read or wrote: the stamp
// differs and so does the content (`holds` says whether bytes are what the store
// holds as the file; it is asked only when the stamp differs, so a touched but
// unchanged file is not a change, and nothing is read or built otherwise).
bool ChangedOnDisk(const std::filesystem::path& file, const DiskStamp& stamp,
                   const std::function<bool(std::string_view bytes)>& holds);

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
    std::string error;   // when not ok: what failed, the file and the reason
    std::string reason;  // when not ok: the reason alone, in the system's words
};
FileContent ReadWholeFile(const std::filesystem::path& file);

// What a store whose file could not be read answers every write to it: the file
// holds what the store never saw, so writing the store over it would lose it.
std::string UnreadFileMessage(const std::filesystem::path& file, const std::string& reason);
// Where every write of a store starts: a store whose file could not be read (its
// read failure's message not empty) writes nothing and refuses with that message.
StoreResult RefusalWhenUnread(const std::string& readFailure);

// Creates an empty file when none exists.
StoreResult CreateEmptyFileIfMissing(const std::filesystem::path& file);

// Replaces the file with the bytes: temporary file in the same folder, flush, fsync,
// rename over the old one, fsync the folder. On failure the old file is untouched.
// A file that is a symbolic link stays one: the file it points to is replaced. The
// new file keeps the old one's permissions, plus read and write for its owner.
StoreResult ReplaceFileAtomically(const std::filesystem::path& file, std::string_view bytes);
// The same with the file's bytes given as pieces written one after another, so that a
// large text need not be copied to add to its end.
StoreResult ReplaceFileAtomically(const std::filesystem::path& file, std::initializer_list<std::string_view> pieces);

// The file a path names after following symbolic links (the path itself when it is
// no link).
std::filesystem::path ResolveLinks(const std::filesystem::path& file);

// Removes the temporary files that interrupted saves of this file left beside it
// (".Ing.dat.XXXXXX"), and nothing else.
void RemoveStaleTemporaryFiles(const std::filesystem::path& file);

// Deletes the file if present, and syncs its folder.
StoreResult DeleteDataFile(const std::filesystem::path& file);

// Copies the file to "<file>.damaged", or "<file>.damaged.2", ".3" … when an older
// copy is already there, so no earlier original is lost. A copy beside the file that
// already holds exactly these bytes is the copy: no other is made. Either way the
// notice names the copy.
StoreResult KeepDamagedCopy(const std::filesystem::path& file);
// The same for a store about to write over its damaged file: `originalKept` records
// that the copy was made (it stays made when the write then fails), and a copy made
// earlier in the run is not told again.
StoreResult KeepDamagedCopyOnce(const std::filesystem::path& file, bool& originalKept);

// The data folder held by one program for its whole run, so that a second one started
// on the same folder does not overwrite the first one's saves with older copies. An
// advisory lock (flock) on a small file in the folder; the system drops it when the
// process ends, however it ends. A lock file that cannot be opened for writing is
// locked through a read-only descriptor (flock needs no more).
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
    // Why the lock could not be had (Unavailable), in the system's words.
    const std::string& reason() const { return m_reason; }

private:
    int m_fd = -1;
    State m_state = State::Unavailable;
    std::string m_reason;
};

inline constexpr std::string_view kLockFileName = ".quillamet.lock";

}  // namespace quillamet
