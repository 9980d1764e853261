#include "store/datafile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>
#include <utility>
#include <vector>

namespace quillamet {

namespace fs = std::filesystem;

namespace {

bool SameIgnoringAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

std::string Describe(const fs::path& file, const std::string& what, int err) {
    return "Could not " + what + " \"" + file.string() + "\": " + std::strerror(err) + ".";
}

StoreResult WriteFailure(const fs::path& file, const std::string& what, int err) {
    return StoreResult::Failure(WriteErrorKind(err), Describe(file, what, err));
}

// Writes all bytes, retrying short writes.
bool WriteAll(int fd, std::string_view bytes, int& err) {
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            err = errno;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

ErrorKind WriteErrorKind(int err) {
    switch (err) {
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            return ErrorKind::DiskFull;
        default:
            return ErrorKind::NotWritable;
    }
}

DiskStamp StampOf(const fs::path& file) {
    DiskStamp stamp;
    stamp.known = true;
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) return stamp;
    stamp.exists = true;
    stamp.size = static_cast<std::uintmax_t>(st.st_size);
    stamp.changedNs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    stamp.statusChangedNs = static_cast<std::int64_t>(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
    stamp.inode = static_cast<std::uintmax_t>(st.st_ino);
    return stamp;
}

bool ChangedOnDisk(const fs::path& file, const DiskStamp& stamp,
                   const std::function<bool(std::string_view bytes)>& holds) {
    if (!stamp.known) return false;
    const DiskStamp now = StampOf(file);
    if (now == stamp) return false;
    if (!now.exists) {
        // Deleted by someone else, unless its folder is gone too: then the write
        // itself fails and says so.
        std::error_code ec;
        return stamp.exists && fs::is_directory(file.has_parent_path() ? file.parent_path() : fs::path("."), ec);
    }
    const FileContent content = ReadWholeFile(file);
    if (!content.ok) return true;
    return !holds(content.bytes);
}

StoreResult ChangedOnDiskFailure(const fs::path& file) {
    return StoreResult::Failure(ErrorKind::ChangedOnDisk,
                                "\"" + file.string() +
                                    "\" was changed by another program since Quillamet read it; it was not "
                                    "written over.");
}

fs::path FindDataFile(const fs::path& folder, std::string_view name) {
    std::vector<std::string> matches;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string entry = it->path().filename().string();
        if (SameIgnoringAsciiCase(entry, name)) {
            if (entry == name) return folder / entry;
            matches.push_back(entry);
        }
    }
    if (matches.empty()) return folder / std::string(name);
    return folder / *std::min_element(matches.begin(), matches.end());
}

namespace {
constexpr std::size_t kAppendRoom = 256 * 1024;
}  // namespace

FileContent ReadWholeFile(const fs::path& file) {
    FileContent content;
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        const int err = errno;
        if (err == ENOENT) return content;
        content.ok = false;
        content.error = Describe(file, "read", err);
        content.reason = std::strerror(err);
        return content;
    }
    content.existed = true;
    // Read straight into a buffer of the file's size (one byte more, so the end is
    // seen without growing it); a file that grows meanwhile is still read whole. Room
    // is kept past the end (untouched, so it costs no memory) for appends to the text.
    struct stat info {};
    std::string& bytes = content.bytes;
    const std::size_t size = ::fstat(fd, &info) == 0 && info.st_size > 0 ? static_cast<std::size_t>(info.st_size) : 0;
    bytes.reserve(size + kAppendRoom);
    bytes.resize(size > 0 ? size + 1 : 1 << 16);
    std::size_t used = 0;
    for (;;) {
        if (used == bytes.size()) bytes.resize(bytes.size() * 2);
        const ssize_t n = ::read(fd, bytes.data() + used, bytes.size() - used);
        if (n < 0) {
            const int err = errno;
            if (err == EINTR) continue;
            content.ok = false;
            content.error = Describe(file, "read", err);
            content.reason = std::strerror(err);
            break;
        }
        if (n == 0) break;
        used += static_cast<std::size_t>(n);
    }
    bytes.resize(used);
    ::close(fd);
    return content;
}

std::string UnreadFileMessage(const fs::path& file, const std::string& reason) {
    return "\"" + file.string() + "\" could not be read (" + reason +
           "). Quillamet writes nothing to it until it can be read, so that what it holds is not lost. Put the "
           "file right, then start Quillamet again.";
}

StoreResult RefusalWhenUnread(const std::string& readFailure) {
    if (readFailure.empty()) return {};
    return StoreResult::Failure(ErrorKind::ReadFailed, readFailure);
}

StoreResult CreateEmptyFileIfMissing(const fs::path& file) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) return WriteFailure(file, "create", errno);
    ::close(fd);
    return {};
}

namespace {

void SyncFolder(const fs::path& folder) {
    const int dirfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirfd >= 0) {
        ::fsync(dirfd);
        ::close(dirfd);
    }
}

bool IsTemporaryNameOf(const std::string& entry, const std::string& fileName) {
    // "." + the file's name + "." + the six letters or digits mkstemp puts in.
    const std::string prefix = "." + fileName + ".";
    if (entry.size() != prefix.size() + 6 || entry.compare(0, prefix.size(), prefix) != 0) return false;
    return std::all_of(entry.begin() + static_cast<std::ptrdiff_t>(prefix.size()), entry.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    });
}

}  // namespace

fs::path ResolveLinks(const fs::path& file) {
    fs::path target = file;
    std::error_code ec;
    // A chain of links is followed to its end; a loop stops after a bounded number.
    for (int hops = 0; hops < 40 && fs::is_symlink(target, ec); ++hops) {
        const fs::path link = fs::read_symlink(target, ec);
        if (ec) break;
        target = link.is_absolute() ? link : target.parent_path() / link;
    }
    return target;
}

void RemoveStaleTemporaryFiles(const fs::path& file) {
    const fs::path target = ResolveLinks(file);
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    const std::string name = target.filename().string();
    std::vector<fs::path> stale;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (IsTemporaryNameOf(it->path().filename().string(), name) && it->is_regular_file(ec)) {
            stale.push_back(it->path());
        }
    }
    for (const auto& path : stale) fs::remove(path, ec);
}

StoreResult ReplaceFileAtomically(const fs::path& requested, std::string_view bytes) {
    return ReplaceFileAtomically(requested, {bytes});
}

StoreResult ReplaceFileAtomically(const fs::path& requested, std::initializer_list<std::string_view> pieces) {
    // A data file that is a link keeps being one: its target is replaced, in the
    // target's own folder, so the rename stays within one filesystem.
    const fs::path file = ResolveLinks(requested);
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    std::string pattern = (folder / ("." + file.filename().string() + ".XXXXXX")).string();
    std::vector<char> tmpl(pattern.begin(), pattern.end());
    tmpl.push_back('\0');
    const int fd = ::mkstemp(tmpl.data());
    if (fd < 0) return WriteFailure(file, "write", errno);
    const std::string tmp(tmpl.data());

    // Keep the permissions of the file being replaced; a new file gets the usual ones.
    // Either way its owner can read and write it: a save never leaves a file that the
    // next start cannot read.
    struct stat st {};
    if (::stat(file.c_str(), &st) == 0) {
        ::fchmod(fd, (st.st_mode & 07777) | S_IRUSR | S_IWUSR);
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(fd, (0666 & ~mask) | S_IRUSR | S_IWUSR);
    }

    int err = 0;
    bool good = true;
    for (const std::string_view bytes : pieces) {
        if (good) good = WriteAll(fd, bytes, err);
    }
    if (good && ::fsync(fd) != 0) {
        err = errno;
        good = false;
    }
    if (::close(fd) != 0 && good) {
        err = errno;
        good = false;
    }
    if (good && ::rename(tmp.c_str(), file.c_str()) != 0) {
        err = errno;
        good = false;
    }
    if (!good) {
        ::unlink(tmp.c_str());
        return WriteFailure(requested, "write", err);
    }
    SyncFolder(folder);
    // Temporary files of earlier saves that were cut short are of no use now.
    RemoveStaleTemporaryFiles(file);
    return {};
}

StoreResult DeleteDataFile(const fs::path& file) {
    if (::unlink(file.c_str()) != 0) {
        if (errno == ENOENT) return {};
        return WriteFailure(file, "delete", errno);
    }
    SyncFolder(file.has_parent_path() ? file.parent_path() : fs::path("."));
    return {};
}

namespace {

// The number of a damaged copy's name ("Ing.dat.damaged" is 1, "Ing.dat.damaged.2"
// is 2), or 0 when the entry is no copy of that file.
int DamagedCopyNumber(const std::string& entry, const std::string& fileName) {
    const std::string base = fileName + std::string(kDamagedSuffix);
    if (entry == base) return 1;
    if (entry.size() <= base.size() + 1 || entry.compare(0, base.size() + 1, base + ".") != 0) return 0;
    const std::string digits = entry.substr(base.size() + 1);
    if (digits.size() > 9 || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return 0;
    }
    return std::stoi(digits);
}

// The copy beside the file that holds exactly these bytes (the lowest numbered
// one), or an empty path.
fs::path CopyHolding(const fs::path& file, std::string_view bytes) {
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    const std::string name = file.filename().string();
    std::vector<std::pair<int, fs::path>> copies;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const int number = DamagedCopyNumber(it->path().filename().string(), name);
        std::error_code sizeEc;
        if (number > 0 && it->is_regular_file(sizeEc) && it->file_size(sizeEc) == bytes.size() && !sizeEc) {
            copies.emplace_back(number, it->path());
        }
    }
    std::sort(copies.begin(), copies.end());
    for (const auto& [number, path] : copies) {
        const FileContent held = ReadWholeFile(path);
        if (held.ok && held.bytes == bytes) return path;
    }
    return {};
}

}  // namespace

StoreResult KeepDamagedCopy(const fs::path& file) {
    const FileContent original = ReadWholeFile(file);
    if (!original.ok) return StoreResult::Failure(ErrorKind::ReadFailed, original.error);
    // The same damage is kept once, however many saves (or starts) come before the
    // first one that succeeds.
    fs::path copy = CopyHolding(file, original.bytes);
    StoreResult result;
    if (copy.empty()) {
        copy = file;
        copy += std::string(kDamagedSuffix);
        for (int n = 2; fs::exists(copy); ++n) {
            copy = file;
            copy += std::string(kDamagedSuffix) + "." + std::to_string(n);
        }
        result = ReplaceFileAtomically(copy, original.bytes);
    }
    if (result) {
        result.notices.push_back("The original \"" + file.filename().string() +
                                 "\" held text that could not be read; a copy of it was kept as \"" +
                                 copy.filename().string() + "\".");
    }
    return result;
}


StoreResult KeepDamagedCopyOnce(const fs::path& file, bool& originalKept) {
    // Asked again after a failed write, it finds the copy already made and makes no
    // other; the user has heard of it once.
    StoreResult kept = KeepDamagedCopy(file);
    if (!kept) return kept;
    if (originalKept) kept.notices.clear();
    originalKept = true;
    return kept;
}

FolderLock::FolderLock(const fs::path& folder) {
    const fs::path lockFile = folder / std::string(kLockFileName);
    m_fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (m_fd < 0) {
        // A read-only mount, another user's lock file in a folder this user cannot
        // write, a directory of that name: flock works as well through a read-only
        // descriptor (without blocking, should the name be a pipe).
        const int openError = errno;
        m_fd = ::open(lockFile.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        if (m_fd < 0) {
            m_reason = std::strerror(openError);
            return;
        }
    }
    if (::flock(m_fd, LOCK_EX | LOCK_NB) == 0) {
        m_state = State::Held;
        return;
    }
    if (errno == EWOULDBLOCK) {
        m_state = State::InUse;
    } else {
        m_reason = std::strerror(errno);
    }
    ::close(m_fd);
    m_fd = -1;
}

FolderLock::~FolderLock() {
    if (m_fd >= 0) ::close(m_fd);
}

FolderLock::FolderLock(FolderLock&& other) noexcept
    : m_fd(other.m_fd), m_state(other.m_state), m_reason(std::move(other.m_reason)) {
    other.m_fd = -1;
    other.m_state = State::Unavailable;
    other.m_reason.clear();
}

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
    if (this != &other) {
        if (m_fd >= 0) ::close(m_fd);
        m_fd = other.m_fd;
        m_state = other.m_state;
        m_reason = std::move(other.m_reason);
        other.m_fd = -1;
        other.m_state = State::Unavailable;
        other.m_reason.clear();
    }
    return *this;
}

}  // namespace quillamet
