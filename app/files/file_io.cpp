/*
 * Saves text so that a file holds either its old content or the complete new one, and reads a
 * bounded start of a file. A save resolves a link, fills a temporary file in the target's own
 * folder, syncs it, renames it over the target and then syncs the folder. A failure up to the
 * rename removes any temporary file and comes back as the system's error text.
 */
#include "files/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace velmora::files {

namespace fs = std::filesystem;

namespace {

std::string reason(int error) {
    return std::strerror(error);
}

// A write may take only part of the content, so each pass drops the bytes taken and goes on with
// the rest. On false, errno still holds the cause.
bool writeAll(int fd, std::string_view content) {
    while (!content.empty()) {
        const ssize_t written = ::write(fd, content.data(), content.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        content.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

// A new file of a name no other file has, beside `target`; -1 with errno set when none can be
// made. Hidden, so that a file browser does not show it in the moment it exists.
int createBeside(const fs::path& target, std::string& name) {
    static unsigned serial = 0;
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = (folder / ("." + target.filename().string() + "." + std::to_string(::getpid()) +
                          "-" + std::to_string(++serial) + ".part"))
                   .string();
        // O_EXCL makes the open fail when the name exists, and only that failure is worth another
        // serial; any other error goes straight back to the caller.
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// The rename is made durable too; a folder that cannot be synced does not undo the save.
void syncFolder(const fs::path& target) {
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

}  // namespace

std::optional<std::string> writeFileReplacing(const std::string& path, std::string_view content) {
    fs::path target = path;
    std::error_code ec;
    // Renaming over a link would replace the link itself, so the file it leads to becomes the
    // target.
    if (fs::is_symlink(target, ec)) {
        const fs::path resolved = fs::canonical(target, ec);
        if (!ec)
            target = resolved;
    }

    std::string temporary;
    const int fd = createBeside(target, temporary);
    if (fd < 0)
        return reason(errno);

    // The new file keeps the permissions of the one it replaces.
    struct stat existing {};
    if (::stat(target.c_str(), &existing) == 0)
        ::fchmod(fd, existing.st_mode & 07777);

    int error = 0;
    // The data must be on disk before the rename, or a crash could leave the target's name on an
    // incomplete file.
    if (!writeAll(fd, content) || ::fsync(fd) != 0)
        error = errno;
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error == 0 && ::rename(temporary.c_str(), target.c_str()) != 0)
        error = errno;
    if (error != 0) {
        ::unlink(temporary.c_str());
        return reason(error);
    }
    syncFolder(target);
    return std::nullopt;
}

FileText readFileStart(const std::string& path, size_t limit) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return {std::nullopt, reason(errno)};
    std::string text(limit, '\0');
    size_t filled = 0;
    bool atEnd = false;
    while (filled < limit) {
        const ssize_t got = ::read(fd, text.data() + filled, limit - filled);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            // Kept before the close, which may change errno.
            const int error = errno;
            ::close(fd);
            return {std::nullopt, reason(error)};
        }
        if (got == 0) {
            atEnd = true;
            break;
        }
        filled += static_cast<size_t>(got);
    }
    ::close(fd);
    text.resize(filled);
    if (!atEnd) {
        // Only a read of 0 proves the end, so a full buffer is cut after its last newline: with a
        // limit of 10, "abc\ndefghi" gives "abc\n". Without a newline nothing is left.
        const size_t lastLineEnd = text.rfind('\n');
        text.resize(lastLineEnd == std::string::npos ? 0 : lastLineEnd + 1);
    }
    return {std::move(text), {}};
}

}  // namespace velmora::files
