#pragma once

#include <string>

#include <sys/stat.h>
#include <sys/types.h>

// Names and the links on the way to them (POSIX): where a write goes, and
// what another user may have planted in a folder everyone can write to.
namespace safe_write_posix {

// The folder part of `name`, with its slash; "" for a name in the working
// folder.
std::string folder_of(const std::string& name);
// What a file that is not a regular one or a folder is, as a message says it.
const char* kind_of(mode_t mode);
// The kernel's rule for sticky folders that everyone may write (/tmp): a
// link, FIFO or device there may have been planted by another user to take
// what we write, unless it is ours or the folder owner's.
bool planted(const std::string& name, uid_t owner);
// Why `name` is not used, or "" when it may be.
std::string shared_folder_refusal(const std::string& name, uid_t owner, mode_t mode);

// Where `path` leads through its symbolic links: the last name reached,
// refusing a link planted in a shared folder on the way.
struct LinkEnd {
    std::string name;
    bool exists = false;   // `name` is there and is not a link; `st` is its lstat
    bool via_link = false; // `path` itself is a link
    bool loop = false;
    std::string refusal;
    struct stat st = {};
};
LinkEnd follow_links(const std::string& path);

} // namespace safe_write_posix
