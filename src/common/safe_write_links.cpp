#include "common/safe_write_links.h"

#include <cerrno>
#include <vector>

#include <unistd.h>

namespace safe_write_posix {

namespace {

// The folders on the way to `folder`, resolved as the kernel resolves them:
// a link met on the way that another user planted in a shared folder is
// refused (the kernel's rule covers every link it follows, not only the
// last name), so a stranger cannot send the document into a folder of their
// choosing. Returns why, or "" when nothing was planted.
std::string planted_folder_link(const std::string& folder) {
    std::vector<std::string> rest; // names still to walk, the next one last
    const auto push_names = [&rest](const std::string& text) {
        std::vector<std::string> names;
        size_t start = 0;
        while (start <= text.size()) {
            const size_t slash = std::min(text.find('/', start), text.size());
            if (slash > start)
                names.push_back(text.substr(start, slash - start));
            start = slash + 1;
        }
        rest.insert(rest.end(), names.rbegin(), names.rend());
    };
    push_names(folder);
    std::string walked = !folder.empty() && folder[0] == '/' ? "/" : "";
    int links = 0;
    while (!rest.empty()) {
        const std::string name = rest.back();
        rest.pop_back();
        if (name == ".")
            continue;
        const std::string next = walked + name;
        struct stat st;
        if (::lstat(next.c_str(), &st) != 0)
            return std::string(); // nothing there to be led through
        if (!S_ISLNK(st.st_mode)) {
            walked = next + "/";
            continue;
        }
        const std::string refusal = shared_folder_refusal(next, st.st_uid, st.st_mode);
        if (!refusal.empty())
            return refusal;
        if (++links > 40)
            return std::string(); // the open reports the loop
        std::vector<char> text(static_cast<size_t>(st.st_size > 0 ? st.st_size : 255) + 2);
        const ssize_t n = ::readlink(next.c_str(), text.data(), text.size());
        if (n <= 0 || static_cast<size_t>(n) >= text.size())
            return std::string();
        const std::string link(text.data(), static_cast<size_t>(n));
        if (link[0] == '/')
            walked = "/";
        push_names(link);
    }
    return std::string();
}

} // namespace

std::string folder_of(const std::string& name) {
    const size_t slash = name.rfind('/');
    return slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
}

const char* kind_of(mode_t mode) {
    if (S_ISLNK(mode))
        return "symbolic link";
    if (S_ISFIFO(mode))
        return "FIFO";
    if (S_ISSOCK(mode))
        return "socket";
    return "device";
}

bool planted(const std::string& name, uid_t owner) {
    const std::string folder = folder_of(name);
    struct stat st;
    if (::stat(folder.empty() ? "." : folder.c_str(), &st) != 0)
        return false;
    return (st.st_mode & S_ISVTX) && (st.st_mode & S_IWOTH) && owner != ::geteuid() &&
           owner != st.st_uid;
}

std::string shared_folder_refusal(const std::string& name, uid_t owner, mode_t mode) {
    if (!planted(name, owner))
        return std::string();
    return std::string("the ") + kind_of(mode) + " " + name +
           " belongs to another user in a folder that everyone may write to, so it is not " +
           (S_ISLNK(mode) ? "followed" : "opened");
}

LinkEnd follow_links(const std::string& path) {
    LinkEnd end;
    end.name = path;
    for (int hop = 0; hop < 40; ++hop) {
        end.refusal = planted_folder_link(folder_of(end.name));
        if (!end.refusal.empty())
            return end;
        struct stat st;
        if (::lstat(end.name.c_str(), &st) != 0)
            return end;
        if (!S_ISLNK(st.st_mode)) {
            end.exists = true;
            end.st = st;
            return end;
        }
        end.refusal = shared_folder_refusal(end.name, st.st_uid, st.st_mode);
        if (!end.refusal.empty())
            return end;
        std::vector<char> text(static_cast<size_t>(st.st_size > 0 ? st.st_size : 255) + 2);
        const ssize_t n = ::readlink(end.name.c_str(), text.data(), text.size());
        if (n < 0 || static_cast<size_t>(n) >= text.size())
            return end;
        const std::string link(text.data(), static_cast<size_t>(n));
        end.name = link[0] == '/' ? link : folder_of(end.name) + link;
        end.via_link = true;
    }
    end.loop = true;
    return end;
}

} // namespace safe_write_posix
