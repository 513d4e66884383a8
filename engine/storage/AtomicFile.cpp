/*
 * Replaces a file in one step by filling a temporary file beside it, flushing and closing that,
 * then renaming it over the target; it also reads whole files back. A shared atomic counter
 * numbers the writes, and with the process id the number gives each write its own temporary name.
 * Failed system calls leave as a WriteError with the errno value, after the temporary file, once
 * opened, has been unlinked.
 */
#include "engine/storage/AtomicFile.h"

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <unistd.h>

namespace Engine {

namespace {

// Takes the error as an argument because a cleanup call such as unlink can change errno; callers
// that clean up copy it first.
[[noreturn]] void Fail(const std::filesystem::path& path, const char* what, int error) {
    throw WriteError(path.string() + ": " + what + ": " + std::strerror(error), error);
}

// Closes the descriptor on every path out of a function.
struct Descriptor {
    // -1 means there is nothing to close.
    int fd = -1;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

// Two writers of one file (two threads, or two processes) never share a temporary file.
std::atomic<uint64_t> writes{0};

std::filesystem::path TemporaryPath(const std::filesystem::path& path, uint64_t write) {
    std::filesystem::path temp = path;
    // Write 3 of process 812 on "storage.json" uses "storage.json.812-3.tmp". Staying in the
    // target's folder keeps the rename within one file system.
    temp += "." + std::to_string(::getpid()) + "-" + std::to_string(write) + ".tmp";
    return temp;
}

} // namespace

std::filesystem::path AtomicFile::NextTemporaryPath(const std::filesystem::path& path) {
    return TemporaryPath(path, writes.load());
}

void AtomicFile::Write(const std::filesystem::path& path, std::string_view bytes) {
    const std::filesystem::path parent = path.parent_path();
    if (!parent.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(parent, ec);
        if (ec)
            throw WriteError(parent.string() + ": couldn't create the folder: " + ec.message(), ec.value());
    }
    const std::filesystem::path temp = TemporaryPath(path, writes++);
    {
        Descriptor d;
        // O_TRUNC empties a leftover of the same name, and O_NOFOLLOW refuses a symbolic link
        // there.
        d.fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (d.fd < 0) Fail(temp, "couldn't open for writing", errno);
        const char* p = bytes.data();
        size_t left = bytes.size();
        while (left > 0) {
            const ssize_t n = ::write(d.fd, p, left);
            if (n < 0) {
                if (errno == EINTR) continue;
                const int err = errno;
                ::unlink(temp.c_str());
                Fail(temp, "couldn't write", err);
            }
            // write may take fewer bytes than asked, so the loop goes on from where it stopped.
            p += n;
            left -= static_cast<size_t>(n);
        }
        // Without the flush a power cut after the rename could leave an empty file in place of the old one.
        if (::fsync(d.fd) != 0) {
            const int err = errno;
            ::unlink(temp.c_str());
            Fail(temp, "couldn't flush to disk", err);
        }
        const int fd = d.fd;
        // Cleared before closing, so the destructor can't close the same number twice.
        d.fd = -1;
        if (::close(fd) != 0) {
            const int err = errno;
            ::unlink(temp.c_str());
            Fail(temp, "couldn't close", err);
        }
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        const int err = errno;
        ::unlink(temp.c_str());
        Fail(path, "couldn't replace the file", err);
    }
}

std::string AtomicFile::Read(const std::filesystem::path& path) {
    Descriptor d;
    d.fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (d.fd < 0) Fail(path, "couldn't open for reading", errno);
    std::string out;
    char buffer[16384];
    for (;;) {
        const ssize_t n = ::read(d.fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            Fail(path, "couldn't read", errno);
        }
        if (n == 0) break;
        out.append(buffer, static_cast<size_t>(n));
    }
    return out;
}

} // namespace Engine
