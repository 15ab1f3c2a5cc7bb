#pragma once

// Runs test code in a child process, as another user where a test needs one:
// the tests run as root in CI, and root may write anything anywhere.

#include <cerrno>
#include <cstring>
#include <exception>
#include <functional>
#include <optional>
#include <string>

#include <grp.h>
#include <pwd.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

struct Identity {
    uid_t uid;
    gid_t gid;
};

inline bool can_switch_users() {
    return ::geteuid() == 0;
}

// A user who is not root: nobody when the tests run as root, else whoever runs them.
inline Identity unprivileged_user() {
    if (!can_switch_users())
        return {::getuid(), ::getgid()};
    const passwd* nobody = ::getpwnam("nobody");
    return nobody ? Identity{nobody->pw_uid, nobody->pw_gid} : Identity{65534, 65534};
}

// A second one, for tests of what one user can do to another; only root can be it.
inline Identity other_unprivileged_user() {
    return {40001, 40001};
}

struct ChildEnd {
    int exit_code = -1; // -1 when a signal ended it
    int signal = 0;
    std::string said; // what `body` returned
};

// Gives up every privilege of root for `who`; "" or why not.
inline std::string become(const Identity& who) {
    if (::getuid() == who.uid && ::geteuid() == who.uid && ::getgid() == who.gid)
        return std::string();
    if (::setgroups(0, nullptr) != 0 || ::setresgid(who.gid, who.gid, who.gid) != 0 ||
        ::setresuid(who.uid, who.uid, who.uid) != 0)
        return std::string("cannot become another user: ") + std::strerror(errno);
    return std::string();
}

// Runs `body` in a forked child, as `who` when given; what it returns comes
// back in `said`.
inline ChildEnd run_in_child(const std::function<std::string()>& body,
                             std::optional<Identity> who = std::nullopt) {
    int fds[2];
    if (::pipe(fds) != 0)
        return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        std::string said = who ? become(*who) : std::string();
        int code = said.empty() ? 0 : 99;
        if (code == 0) {
            try {
                said = body();
            } catch (const std::exception& e) {
                said = std::string("exception: ") + e.what();
                code = 98;
            }
        }
        const char* p = said.data();
        size_t left = said.size();
        while (left > 0) {
            const ssize_t n = ::write(fds[1], p, left);
            if (n <= 0)
                break;
            p += n;
            left -= static_cast<size_t>(n);
        }
        ::_exit(code);
    }
    ::close(fds[1]);
    ChildEnd end;
    char chunk[4096];
    for (ssize_t n; (n = ::read(fds[0], chunk, sizeof chunk)) != 0;) {
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            break;
        end.said.append(chunk, static_cast<size_t>(n));
    }
    ::close(fds[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status))
        end.exit_code = WEXITSTATUS(status);
    else if (WIFSIGNALED(status))
        end.signal = WTERMSIG(status);
    return end;
}
