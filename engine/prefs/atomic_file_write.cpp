#include "engine/prefs/atomic_file_write.hpp"

#include <cerrno>
#include <cstring>
#include <string>

#include <fcntl.h>  // open
#include <unistd.h> // write, fsync, close, unlink

#include <fmt/format.h>

#include "engine/core/errors.hpp"

namespace engine {

namespace {

[[noreturn]] void Fail(const std::filesystem::path& path, std::string_view action, int error) {
    throw FileSystemError(path.string(), fmt::format("{}: {}", action, std::strerror(error)));
}

// Closes and removes the temporary file on every way out but success.
class TemporaryFile {
public:
    explicit TemporaryFile(std::filesystem::path path) : path_(std::move(path)) {
        // A leftover from a crashed write may even be read-only; removing it
        // needs only the folder's permission, truncating it would not do.
        if (::unlink(path_.c_str()) != 0 && errno != ENOENT) Fail(path_, "cannot remove the old temporary file", errno);
        fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd_ < 0) Fail(path_, "cannot create the temporary file", errno);
    }
    ~TemporaryFile() {
        if (fd_ >= 0) ::close(fd_);
        if (!kept_) ::unlink(path_.c_str());
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    void WriteAll(std::string_view data) {
        std::size_t done = 0;
        while (done < data.size()) {
            const ssize_t n = ::write(fd_, data.data() + done, data.size() - done);
            if (n < 0) {
                if (errno == EINTR) continue;
                Fail(path_, "cannot write the temporary file", errno);
            }
            done += static_cast<std::size_t>(n);
        }
    }

    void SyncAndClose() {
        if (::fsync(fd_) != 0) Fail(path_, "cannot flush the temporary file to disk", errno);
        const int fd = fd_;
        fd_ = -1;
        // close can report a delayed write error (network file systems).
        if (::close(fd) != 0) Fail(path_, "cannot close the temporary file", errno);
    }

    void RenameOver(const std::filesystem::path& target) {
        if (::rename(path_.c_str(), target.c_str()) != 0) Fail(target, "cannot replace the file", errno);
        kept_ = true;
    }

private:
    std::filesystem::path path_;
    int fd_ = -1;
    bool kept_ = false;
};

void SyncFolder(const std::filesystem::path& file) {
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) Fail(folder, "the file was replaced, but its folder cannot be opened to flush it, so the change may not survive a power loss", errno);
    const int result = ::fsync(fd);
    const int error = errno;
    ::close(fd);
    // Some file systems cannot flush a folder at all; nothing more can be done there.
    if (result != 0 && error != EINVAL && error != ENOTSUP)
        Fail(folder, "the file was replaced, but its folder cannot be flushed, so the change may not survive a power loss", error);
}

} // namespace

std::filesystem::path AtomicWriteTemporaryPath(const std::filesystem::path& file) {
    std::filesystem::path temporary = file;
    temporary += ".tmp";
    return temporary;
}

void WriteFileAtomically(const std::filesystem::path& file, std::string_view contents) {
    TemporaryFile temporary(AtomicWriteTemporaryPath(file));
    temporary.WriteAll(contents);
    temporary.SyncAndClose();
    temporary.RenameOver(file);
    SyncFolder(file);
}

} // namespace engine
