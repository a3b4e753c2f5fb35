#include "engine/core/regular_file.hpp"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/format.h>

#include "engine/core/errors.hpp"

namespace engine {

namespace {

std::string SizeText(std::uintmax_t bytes) {
    if (bytes >= (1u << 20) && bytes % (1u << 20) == 0) return fmt::format("{} MiB", bytes >> 20);
    if (bytes >= (1u << 10) && bytes % (1u << 10) == 0) return fmt::format("{} KiB", bytes >> 10);
    return fmt::format("{} bytes", bytes);
}

const char* KindName(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    return "something other than a file";
}

class Descriptor {
public:
    explicit Descriptor(int fd) noexcept : fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    [[nodiscard]] int Get() const noexcept { return fd_; }

private:
    int fd_;
};

} // namespace

std::string RegularFileRead::Reason() const {
    switch (status) {
    case RegularFileStatus::Read: return {};
    case RegularFileStatus::NotFound: return "does not exist";
    case RegularFileStatus::NotRegular: return fmt::format("is {}, not a regular file", kind);
    case RegularFileStatus::TooLarge: return fmt::format("is larger than its limit of {}", SizeText(maxBytes));
    case RegularFileStatus::Failed: return fmt::format("could not be read: {}", std::strerror(error));
    }
    return {};
}

RegularFileRead ReadRegularFile(const std::filesystem::path& path, std::uintmax_t maxBytes) {
    RegularFileRead result;
    result.maxBytes = maxBytes;
    // Non-blocking, so that opening a FIFO with no writer returns at once.
    Descriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (fd.Get() < 0) {
        result.error = errno;
        result.status = (errno == ENOENT || errno == ENOTDIR) ? RegularFileStatus::NotFound : RegularFileStatus::Failed;
        return result;
    }
    struct stat info {};
    if (::fstat(fd.Get(), &info) != 0) {
        result.error = errno;
        return result;
    }
    if (!S_ISREG(info.st_mode)) {
        result.status = RegularFileStatus::NotRegular;
        result.kind = KindName(info.st_mode);
        return result;
    }
    if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
        result.status = RegularFileStatus::TooLarge;
        return result;
    }
    result.text.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[16384];
    for (;;) {
        const ssize_t n = ::read(fd.Get(), buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            result.error = errno;
            result.text.clear();
            return result;
        }
        // The file may have grown since it was measured.
        if (result.text.size() + static_cast<std::size_t>(n) > maxBytes) {
            result.text.clear();
            result.text.shrink_to_fit();
            result.status = RegularFileStatus::TooLarge;
            return result;
        }
        result.text.append(buffer, static_cast<std::size_t>(n));
    }
    result.status = RegularFileStatus::Read;
    return result;
}

std::string ReadRegularFileOrThrow(const std::filesystem::path& path, std::uintmax_t maxBytes) {
    RegularFileRead read = ReadRegularFile(path, maxBytes);
    if (!read.Ok()) throw FileSystemError(path.string(), read.Reason());
    return std::move(read.text);
}

} // namespace engine
