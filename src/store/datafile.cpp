#include "store/datafile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>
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

FileContent ReadWholeFile(const fs::path& file) {
    FileContent content;
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return content;
        content.ok = false;
        content.error = Describe(file, "read", errno);
        return content;
    }
    content.existed = true;
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            content.ok = false;
            content.error = Describe(file, "read", errno);
            break;
        }
        if (n == 0) break;
        content.bytes.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return content;
}

StoreResult CreateEmptyFileIfMissing(const fs::path& file) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) return WriteFailure(file, "create", errno);
    ::close(fd);
    return {};
}

StoreResult ReplaceFileAtomically(const fs::path& file, std::string_view bytes) {
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    std::string pattern = (folder / ("." + file.filename().string() + ".XXXXXX")).string();
    std::vector<char> tmpl(pattern.begin(), pattern.end());
    tmpl.push_back('\0');
    const int fd = ::mkstemp(tmpl.data());
    if (fd < 0) return WriteFailure(file, "write", errno);
    const std::string tmp(tmpl.data());

    // Keep the permissions of the file being replaced; a new file gets the usual ones.
    struct stat st {};
    if (::stat(file.c_str(), &st) == 0) {
        ::fchmod(fd, st.st_mode & 07777);
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(fd, 0666 & ~mask);
    }

    int err = 0;
    bool good = WriteAll(fd, bytes, err);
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
        return WriteFailure(file, "write", err);
    }
    const int dirfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirfd >= 0) {
        ::fsync(dirfd);
        ::close(dirfd);
    }
    return {};
}

StoreResult DeleteDataFile(const fs::path& file) {
    if (::unlink(file.c_str()) != 0 && errno != ENOENT) {
        return WriteFailure(file, "delete", errno);
    }
    return {};
}

StoreResult KeepDamagedCopy(const fs::path& file) {
    const FileContent original = ReadWholeFile(file);
    if (!original.ok) return StoreResult::Failure(ErrorKind::ReadFailed, original.error);
    fs::path copy = file;
    copy += std::string(kDamagedSuffix);
    for (int n = 2; fs::exists(copy); ++n) {
        copy = file;
        copy += std::string(kDamagedSuffix) + "." + std::to_string(n);
    }
    StoreResult result = ReplaceFileAtomically(copy, original.bytes);
    if (result) {
        result.notices.push_back("The original \"" + file.filename().string() +
                                 "\" held text that could not be read; a copy of it was kept as \"" +
                                 copy.filename().string() + "\".");
    }
    return result;
}


}  // namespace quillamet
