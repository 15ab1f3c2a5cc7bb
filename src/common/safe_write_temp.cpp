/*
 * Makes the temporaries that stand beside a target, and clears up those left behind. temp_pattern
 * builds a hidden name ending in six X's, and create_temp overwrites those six in the caller's
 * string, which then names the new file. remove_left_temps drops the last six characters, whatever
 * they hold, and looks for files that share the rest. Its lock test relies on a writer holding
 * flock on its temporary while it lives.
 */
#include "common/safe_write_temp.h"

#include <cerrno>
#include <random>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>

#include "common/safe_write_buffer.h"
#include "common/safe_write_links.h"

namespace safe_write_posix {

namespace {

uint64_t random_seed() {
    uint64_t seed = 0;
    if (::getentropy(&seed, sizeof seed) != 0) {
        timespec now = {};
        ::clock_gettime(CLOCK_REALTIME, &now);
        // A weaker seed is enough here: O_EXCL in create_temp keeps names from clashing, so a
        // repeated seed only costs more attempts.
        seed = static_cast<uint64_t>(now.tv_nsec) ^ (static_cast<uint64_t>(now.tv_sec) << 20) ^
               (static_cast<uint64_t>(::getpid()) << 40);
    }
    return seed;
}

} // namespace

std::string temp_pattern(const std::string& dir, const std::string& base) {
    const size_t extra = 8; // the leading dot and ".XXXXXX"
    std::string stem = base;
    const long limit = ::pathconf(dir.empty() ? "." : dir.c_str(), _PC_NAME_MAX);
    // With a limit of 255, a 250-byte name is cut to 247, and 247 + 8 fills the limit exactly.
    // When pathconf gives -1 the name stays whole.
    if (limit > 0 && stem.size() + extra > static_cast<size_t>(limit)) {
        size_t keep = static_cast<size_t>(limit) > extra ? static_cast<size_t>(limit) - extra : 0;
        // Cut between characters, so a UTF-8 name stays UTF-8.
        for (int k = 0;
             k < 3 && keep > 0 && (static_cast<unsigned char>(stem[keep]) & 0xC0) == 0x80; ++k)
            --keep;
        stem.resize(keep);
    }
    return dir + "." + stem + ".XXXXXX";
}

int create_temp(std::string& pattern, mode_t mode) {
    static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    thread_local std::mt19937_64 random(random_seed());
    // The pattern must hold at least six characters, or this subtraction wraps round.
    const size_t x = pattern.size() - 6;
    for (int attempt = 0; attempt < 100; ++attempt) {
        uint64_t bits = random();
        for (size_t k = x; k < pattern.size(); ++k, bits /= 62)
            pattern[k] = kLetters[bits % 62];
        // O_EXCL makes the open fail on a name that exists, a symbolic link included. Only that
        // failure earns another attempt; others return at once with their errno.
        const int fd =
            ::open(pattern.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, mode);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

void remove_left_temps(const std::string& pattern) {
    const std::string dir = folder_of(pattern);
    const std::string stem = pattern.substr(dir.size(), pattern.size() - dir.size() - 6);
    DIR* folder = ::opendir(dir.empty() ? "." : dir.c_str());
    if (!folder)
        return;
    while (const dirent* entry = ::readdir(folder)) {
        const std::string name = entry->d_name;
        if (name.size() != stem.size() + 6 || name.compare(0, stem.size(), stem) != 0 ||
            !std::all_of(name.end() - 6, name.end(),
                         [](char c) { return std::isalnum(static_cast<unsigned char>(c)); }))
            continue;
        const std::string path = dir + name;
        // A symbolic link is refused, and a FIFO under a matching name cannot block the open.
        const int fd =
            ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        if (fd < 0)
            continue;
        struct stat st;
        char head[kHeldHead];
        struct stat named;
        // The lock comes after the cheaper tests and before lstat: the name may have passed to
        // another file since the open, so it is removed only if it still leads to the inode
        // examined. Closing the descriptor drops the lock.
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
            st.st_nlink == 1 &&
            ::pread(fd, head, kHeldHead, 0) == static_cast<ssize_t>(kHeldHead) &&
            std::memcmp(head, kTempMarker, kHeldHead) == 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            ::lstat(path.c_str(), &named) == 0 && named.st_dev == st.st_dev &&
            named.st_ino == st.st_ino)
            ::unlink(path.c_str());
        ::close(fd);
    }
    ::closedir(folder);
}

} // namespace safe_write_posix
