#include "common/safe_write.h"

#include <cerrno>
#include <optional>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/safe_write_buffer.h"
#include "common/safe_write_failure.h"
#include "common/safe_write_in_place.h"
#include "common/safe_write_links.h"
#include "common/safe_write_signals.h"
#include "common/safe_write_temp.h"

using namespace safe_write_posix;

namespace {

// A rename reaches the disk with its folder, not with the file: until the
// folder is flushed, a power cut can bring the old name back (or none) after
// the write said it was done. The errno of a failed flush, or 0; `synced`
// says whether the folder was flushed at all (a folder that cannot be
// opened, or a file system that flushes no folders, is left as it is).
int sync_folder(const std::string& dir, bool& synced) {
    synced = false;
    const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    int err = 0;
    if (::fsync(fd) == 0)
        synced = true;
    else if (errno != EINVAL && errno != EROFS)
        err = errno;
    ::close(fd);
    return err;
}

} // namespace

bool write_to_descriptor(int fd, const StreamWriter& write, int& err) {
    FdOutBuf buffer(fd, Head::AsWritten);
    return write_through(buffer, write, err);
}

SafeWriteResult write_file_safely(const std::string& path, const StreamWriter& write,
                                  std::string& error, SafeWriteDetails& details) {
    details = SafeWriteDetails();
    const LinkEnd end = follow_links(path);
    if (!end.refusal.empty()) {
        error = "cannot write " + path + ": " + end.refusal;
        return SafeWriteResult::NotOpened;
    }
    if (end.loop)
        return fail(SafeWriteResult::NotOpened, "cannot write", path, ELOOP, error);

    struct stat st;
    if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode))
        return write_to_device(path, st, end, write, error);

    // Through a symbolic link the document replaces the file it points to,
    // and the link stays; a link to nothing is replaced itself.
    const std::string target = end.exists || !end.via_link ? end.name : path;
    const std::string dir = folder_of(target);
    const std::string base = target.substr(dir.size());
    if (base.empty())
        return fail(SafeWriteResult::NotOpened, "cannot write", path, EISDIR, error);

    // A file the user made read-only is not replaced behind their back.
    struct stat old_file;
    const bool replacing = ::stat(target.c_str(), &old_file) == 0;
    if (replacing && S_ISDIR(old_file.st_mode))
        return fail(SafeWriteResult::NotOpened, "cannot write", path, EISDIR, error);
    if (replacing && ::access(target.c_str(), W_OK) != 0)
        return fail(SafeWriteResult::NotOpened, "cannot write", path, errno, error);

    // A replaced file keeps its owner, group and permissions as far as we
    // may give them (below); until then the new file is never open to more
    // than the old one was. A stranger's file in a shared folder (root may
    // replace it) hands neither its owner nor its permissions to ours.
    const bool keep_old = replacing && !planted(target, old_file.st_uid);
    const mode_t mode = keep_old ? old_file.st_mode & 0666 : 0666;

    std::string pattern = temp_pattern(dir, base);
    remove_left_temps(pattern);

    // Signals wait until the new file is known to the handler that removes it.
    int fd = -1;
    int create_err = 0;
    std::optional<TempFile> temp;
    {
        SignalsBlocked blocked;
        fd = create_temp(pattern, mode);
        create_err = errno;
        if (fd >= 0) {
            temp.emplace(pattern, fd, path, replacing);
            // Locked while we live, marked as ours from the start: what a run
            // killed by SIGKILL or a power cut leaves, a later one can remove.
            (void)::flock(fd, LOCK_EX | LOCK_NB);
            if (::pwrite(fd, kTempMarker, kHeldHead, 0) != static_cast<ssize_t>(kHeldHead)) {
                // Without its mark the temporary is still removed by this
                // run; only a later run's clean-up could not tell it as ours.
            }
        }
    }
    if (fd < 0) {
        if (replacing && S_ISREG(old_file.st_mode) && (create_err == EACCES || create_err == EPERM))
            return write_in_place(path, target, old_file, write, error, details);
        return fail(SafeWriteResult::NotOpened, "cannot create", path, create_err, error);
    }

    // The owner first: a change of owner clears the set-id bits.
    if (keep_old) {
        if (::fchown(fd, old_file.st_uid, old_file.st_gid) != 0 &&
            ::fchown(fd, static_cast<uid_t>(-1), old_file.st_gid) != 0) {
            // Neither took: the file has the folder's owner and group, as a
            // copy of it would.
        }
        (void)::fchmod(fd, old_file.st_mode & 07777);
    }

    int err = 0;
    FdOutBuf buffer(fd, Head::HeldInTemp);
    bool ok = write_through(buffer, write, err);
    const bool gave_up = !ok && err == 0;
    // A document shorter than the marker ends where it ends.
    if (ok && ::ftruncate(fd, buffer.written()) != 0) {
        err = errno;
        ok = false;
    }
    if (ok && (err = buffer.finish_head()) != 0)
        ok = false;
    if (ok && (err = flush_to_disk(fd)) != 0)
        ok = false;
    const int close_err = temp->close();
    if (ok && close_err) {
        err = close_err;
        ok = false;
    }
    if (ok) {
        err = temp->rename_to(target);
        ok = err == 0;
    }
    if (ok && (err = sync_folder(dir, details.folder_synced)) != 0)
        ok = false;
    return write_outcome(ok, gave_up, path, err, error);
}
