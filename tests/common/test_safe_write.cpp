#include "common/safe_write.h"
#include "common/whole_file.h"

#include "child_process.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <new>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Bigger than the writer's buffer, so some of it has reached the file.
const std::string kLong(100000, 'n');

// Writes `bytes`, then finishes, gives up or throws as a document writer might.
enum class Then { Finish, GiveUp, Throw };
StreamWriter writes(std::string bytes, Then then = Then::Finish) {
    return [bytes, then](std::ostream& out) {
        out.write(bytes.data(), std::streamsize(bytes.size()));
        if (then == Then::Throw)
            throw std::bad_alloc();
        return then == Then::Finish && bool(out);
    };
}

// The message of a whole-bytes save; empty when it succeeded.
std::string save(const std::string& path, const std::string& bytes) {
    std::string error;
    const SafeWriteResult result = write_file_safely(path, writes(bytes), error);
    return result == SafeWriteResult::Written ? std::string() : error;
}

// One line for a whole outcome, so a test compares all of it at once.
std::string outcome(SafeWriteResult result, const std::string& error,
                    const SafeWriteDetails& details = {}) {
    static const char* const names[] = {"Written", "NotOpened", "GaveUp", "Failed"};
    std::string line = names[static_cast<int>(result)];
    if (details.in_place)
        line += " in place";
    if (details.left_empty)
        line += " left empty";
    return error.empty() ? line : line + ": " + error;
}

std::string save_outcome(const std::string& path, const StreamWriter& write) {
    std::string error;
    SafeWriteDetails details;
    const SafeWriteResult result = write_file_safely(path, write, error, details);
    return outcome(result, error, details);
}

void limit_file_size(rlim_t bytes) {
    const rlimit limit = {bytes, bytes};
    ::setrlimit(RLIMIT_FSIZE, &limit);
}

class safe_write : public ::testing::Test {
protected:
    void SetUp() override {
        m_folder.emplace("safe-write");
        dir = m_folder->path();
        // Other users must reach it in the tests that act as them.
        fs::permissions(dir, fs::perms(0755));
    }
    void TearDown() override { m_folder.reset(); }

    std::vector<std::string> entries(const fs::path& folder) const {
        return TempFolder::entries_of(folder);
    }
    std::vector<std::string> entries() const { return entries(dir); }

    // Whether `who` can reach the test folder (TMPDIR might be private).
    bool reachable_by(const Identity& who) const {
        const std::string folder = dir.string();
        return run_in_child([&] { return ::access(folder.c_str(), X_OK) == 0 ? "yes" : "no"; }, who)
                   .said == "yes";
    }

    void give(const fs::path& path, const Identity& who) {
        if (can_switch_users()) {
            ASSERT_EQ(::lchown(path.c_str(), who.uid, who.gid), 0) << path;
        }
    }

    // An old document at `path`, given to `who`, in a folder that only root
    // may write again: a write there goes in place. The save's error, or "".
    std::string old_document_in_read_only_folder(const fs::path& folder, const std::string& path,
                                                 const Identity& who) {
        fs::permissions(folder, fs::perms(0755));
        const std::string error = save(path, "old document");
        give(path, who);
        fs::permissions(folder, fs::perms(0555));
        return error;
    }

    std::optional<TempFolder> m_folder;
    fs::path dir;
};

TEST_F(safe_write, writes_a_new_file_and_replaces_an_old_one_keeping_its_permissions) {
    const std::string path = (dir / "p.csv").string();
    const std::string first("a,b\r\n\0\xff", 7);
    EXPECT_EQ(save(path, first), "");
    EXPECT_EQ(read_whole_file(path), first);

    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    EXPECT_EQ(save(path, "second"), "");
    EXPECT_EQ(read_whole_file(path), "second");
    struct stat info;
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    EXPECT_EQ(entries(), std::vector<std::string>{"p.csv"});

    EXPECT_EQ(save(path, ""), "");
    EXPECT_EQ(read_whole_file(path), "");
}

// The new name is on the disk when the write says it is done: the folder is
// flushed after the rename, for a new file and for one replaced, in a folder
// named and in the working folder.
TEST_F(safe_write, the_folder_is_flushed_after_the_new_file_takes_its_name) {
    const std::string path = (dir / "p.csv").string();
    for (const std::string& name : {path, path, std::string("p.csv")}) {
        SCOPED_TRACE(name);
        const fs::path before = fs::current_path();
        if (name == "p.csv")
            fs::current_path(dir);
        std::string error;
        SafeWriteDetails details;
        const SafeWriteResult result = write_file_safely(
            name, [](std::ostream& out) { return static_cast<bool>(out << "data"); }, error,
            details);
        fs::current_path(before);
        EXPECT_EQ(result, SafeWriteResult::Written) << error;
        EXPECT_TRUE(details.folder_synced);
        EXPECT_EQ(read_whole_file(path), "data");
    }
}

TEST_F(safe_write, a_new_file_gets_the_creation_mask_which_no_other_thread_sees_change) {
    // The mask is the whole process's: another thread (GTK keeps several)
    // creating a file while it was 0 would make that file writable by all.
    const auto mask_now = [] {
        std::ifstream status("/proc/self/status");
        for (std::string line; std::getline(status, line);)
            if (line.rfind("Umask:", 0) == 0)
                return std::stoi(line.substr(6), nullptr, 8);
        return -1;
    };
    const mode_t before = ::umask(027);
    std::atomic<bool> done{false};
    std::atomic<int> seen_other{0};
    std::thread watcher([&] {
        while (!done)
            if (mask_now() != 027)
                ++seen_other;
    });
    for (int i = 0; i < 200; ++i)
        EXPECT_EQ(save((dir / ("n" + std::to_string(i) + ".rtf")).string(), "x"), "");
    done = true;
    watcher.join();
    ::umask(before);
    EXPECT_EQ(seen_other, 0);
    struct stat info;
    ASSERT_EQ(::stat((dir / "n0.rtf").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
}

// The new file is made as any program's create makes it: the kernel gives
// it the folder's default ACL where the folder has one, not the mask.
TEST_F(safe_write, a_new_file_takes_the_folders_default_acl_as_a_plain_create_does) {
    const fs::path folder = dir / "acl";
    fs::create_directory(folder);
    // u::rw- g::rw- o::r--, in the kernel's extended attribute form.
    struct Entry {
        uint16_t tag, perm;
        uint32_t id;
    };
    const struct {
        uint32_t version;
        Entry entries[3];
    } acl = {2, {{0x01, 6, UINT32_MAX}, {0x04, 6, UINT32_MAX}, {0x20, 4, UINT32_MAX}}};
    if (::setxattr(folder.c_str(), "system.posix_acl_default", &acl, sizeof acl, 0) != 0)
        GTEST_SKIP() << "no default ACL on this file system: " << std::strerror(errno);
    const auto mode_of = [](const fs::path& path) {
        struct stat info = {};
        ::stat(path.c_str(), &info);
        return info.st_mode & 07777;
    };
    const mode_t before = ::umask(077);
    const std::string error = save((folder / "doc.rtf").string(), "x");
    const int fd = ::open((folder / "plain").c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
    ::umask(before);
    EXPECT_EQ(error, "");
    ASSERT_GE(fd, 0);
    ::close(fd);
    EXPECT_EQ(mode_of(folder / "plain"), 0664u);
    EXPECT_EQ(mode_of(folder / "doc.rtf"), 0664u);
}

TEST_F(safe_write, a_failed_write_leaves_the_old_file_and_no_new_one) {
    // A folder that does not exist: nothing can be created.
    const std::string missing = (dir / "gone" / "p.csv").string();
    EXPECT_EQ(save(missing, "x"), "cannot create " + missing + ": No such file or directory");
    EXPECT_FALSE(fs::exists(dir / "gone"));

    // The last step fails: a folder stands where the file should go.
    fs::create_directory(dir / "taken.csv");
    std::ofstream(dir / "taken.csv" / "inside") << "kept";
    EXPECT_NE(save((dir / "taken.csv").string(), "x"), "");
    EXPECT_EQ(read_whole_file((dir / "taken.csv" / "inside").string()), "kept");
    EXPECT_EQ(entries(), std::vector<std::string>{"taken.csv"});
}

TEST_F(safe_write, the_temporary_is_hidden_beside_the_target_and_named_within_the_folder_limit) {
    const long limit = ::pathconf(dir.c_str(), _PC_NAME_MAX);
    ASSERT_GT(limit, 16);
    const size_t most = static_cast<size_t>(limit);
    std::string accented; // two bytes a letter, so the cut falls inside one
    while (accented.size() + 2 < most)
        accented += "\xc3\xa9";
    accented.resize(most, 'x');
    const std::vector<std::string> names = {"p.txt", std::string(most - 7, 'a'),
                                            std::string(most, 'b'), accented};
    // Someone else's file of the same pattern is not the writer's to touch.
    std::ofstream(dir / ".p.txt.Ab12Cd") << "someone else's";

    for (const std::string& name : names) {
        SCOPED_TRACE(name.size());
        // A failed step ends this row only, not the rows after it.
        [&] {
            const std::set<std::string> before = [&] {
                const std::vector<std::string> now = entries();
                return std::set<std::string>(now.begin(), now.end());
            }();
            std::string temp;
            std::string error;
            const auto result = write_file_safely((dir / name).string(),
                                                  [&](std::ostream& out) {
                                                      for (const std::string& entry : entries())
                                                          if (!before.count(entry))
                                                              temp += entry + "/";
                                                      return bool(out << "list " << name.size());
                                                  },
                                                  error);
            ASSERT_EQ(result, SafeWriteResult::Written) << error;
            EXPECT_EQ(read_whole_file((dir / name).string()),
                      "list " + std::to_string(name.size()));

            ASSERT_EQ(temp.back(), '/') << "exactly one new file while writing: " << temp;
            temp.pop_back();
            ASSERT_EQ(temp.find('/'), std::string::npos) << temp;
            EXPECT_LE(temp.size(), most);
            ASSERT_GE(temp.size(), 8u);
            EXPECT_EQ(temp[0], '.');
            EXPECT_EQ(temp[temp.size() - 7], '.');
            const std::string stem = temp.substr(1, temp.size() - 8);
            EXPECT_EQ(name.compare(0, stem.size(), stem), 0) << stem;
            EXPECT_GE(stem.size() + 3, std::min(name.size(), most - 8));
            if (stem.size() < name.size()) {
                EXPECT_NE(static_cast<unsigned char>(name[stem.size()]) & 0xC0, 0x80)
                    << "cut a letter";
            }
            EXPECT_EQ(fs::exists(dir / temp), false);
        }();
    }
    EXPECT_EQ(read_whole_file((dir / ".p.txt.Ab12Cd").string()), "someone else's");
    EXPECT_EQ(entries().size(), names.size() + 1);

    const std::string too_long = (dir / std::string(most + 1, 'c')).string();
    EXPECT_EQ(save(too_long, "x"), "cannot write " + too_long + ": File name too long");
    EXPECT_EQ(entries().size(), names.size() + 1);
}

TEST_F(safe_write, a_writer_that_gives_up_or_a_failing_disk_leaves_the_old_file) {
    const std::string path = (dir / "doc.rtf").string();
    ASSERT_EQ(save(path, "old document"), "");

    std::string error;
    for (const std::string& bytes : {std::string("half a list"), kLong}) {
        EXPECT_EQ(write_file_safely(path, writes(bytes, Then::GiveUp), error),
                  SafeWriteResult::GaveUp);
        EXPECT_EQ(read_whole_file(path), "old document");
        EXPECT_EQ(entries(), std::vector<std::string>{"doc.rtf"});
    }

    // /dev/full stands in for a disk that fills up: every write fails.
    if (fs::exists("/dev/full")) {
        const std::string full = "/dev/full";
        EXPECT_EQ(write_file_safely(full, writes(std::string(1 << 17, 'x')), error),
                  SafeWriteResult::Failed);
        EXPECT_EQ(error, "cannot write /dev/full: No space left on device");
        EXPECT_TRUE(fs::is_character_file(full));
    }
}

TEST_F(safe_write, a_writer_that_throws_leaves_no_temporary_and_the_exception_goes_on) {
    const std::string old_path = (dir / "old.rtf").string();
    ASSERT_EQ(save(old_path, "old document"), "");
    const std::string new_path = (dir / "new.rtf").string();
    for (const std::string& bytes : {std::string("a little"), kLong}) {
        std::string error;
        EXPECT_THROW(write_file_safely(old_path, writes(bytes, Then::Throw), error),
                     std::bad_alloc);
        EXPECT_THROW(write_file_safely(new_path, writes(bytes, Then::Throw), error),
                     std::bad_alloc);
        EXPECT_EQ(read_whole_file(old_path), "old document");
        EXPECT_EQ(entries(), std::vector<std::string>{"old.rtf"});
    }
}

TEST_F(safe_write, devices_are_written_through_and_links_keep_their_target) {
    std::string error;
    EXPECT_EQ(write_file_safely("/dev/null", writes("x"), error), SafeWriteResult::Written);
    EXPECT_TRUE(fs::is_character_file("/dev/null"));

    const fs::path target = dir / "real.csv";
    const fs::path link = dir / "link.csv";
    ASSERT_EQ(save(target.string(), "old"), "");
    fs::create_symlink(target, link);
    EXPECT_EQ(save(link.string(), "new"), "");
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(read_whole_file(target.string()), "new");
}

TEST_F(safe_write, a_read_only_file_is_not_replaced) {
    const Identity user = unprivileged_user();
    if (!reachable_by(user))
        GTEST_SKIP() << "an unprivileged user cannot reach " << dir;
    const std::string path = (dir / "locked.csv").string();
    ASSERT_EQ(save(path, "kept"), "");
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    give(path, user);
    const ChildEnd end = run_in_child([&] { return save_outcome(path, writes("x")); }, user);
    EXPECT_EQ(end.said, "NotOpened: cannot write " + path + ": Permission denied");
    EXPECT_EQ(read_whole_file(path), "kept");
    EXPECT_EQ(entries(), std::vector<std::string>{"locked.csv"});
}

TEST_F(safe_write, a_writable_file_in_a_read_only_folder_is_written_in_place) {
    const Identity user = unprivileged_user();
    if (!reachable_by(user))
        GTEST_SKIP() << "an unprivileged user cannot reach " << dir;
    const fs::path folder = dir / "read-only";
    const std::string path = (folder / "doc.csv").string();
    const std::string said_empty =
        "; its folder cannot take a new file, so it was written in place and has been left empty";
    struct Case {
        const char* what;
        StreamWriter write;
        rlim_t file_size_limit; // 0: none
        std::string said;
        std::string left;
    };
    const std::vector<Case> cases = {
        {"whole", writes("new"), 0, "Written in place", "new"},
        {"long", writes(kLong), 0, "Written in place", kLong},
        {"empty", writes(""), 0, "Written in place", ""},
        {"gives up at once", writes("half", Then::GiveUp), 0, "GaveUp in place", "old contents"},
        {"gives up later", writes(kLong, Then::GiveUp), 0, "GaveUp in place left empty", ""},
        {"file too large", writes(kLong), 4096,
         "Failed in place left empty: cannot write " + path + ": File too large" + said_empty, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A failed step ends this row only, not the rows after it.
        [&] {
            fs::create_directories(folder);
            fs::permissions(folder, fs::perms(0755));
            ASSERT_EQ(save(path, "old contents"), "");
            give(path, user);
            struct stat before;
            ASSERT_EQ(::stat(path.c_str(), &before), 0);
            fs::permissions(folder, fs::perms(0555));

            const ChildEnd end = run_in_child(
                [&] {
                    if (c.file_size_limit)
                        limit_file_size(c.file_size_limit);
                    return save_outcome(path, c.write);
                },
                user);
            EXPECT_EQ(end.said, c.said);
            EXPECT_EQ(end.exit_code, 0);
            const std::string left = read_whole_file(path).value_or("(none)");
            EXPECT_TRUE(left == c.left) << left.size() << " bytes: " << left.substr(0, 40);
            struct stat after;
            ASSERT_EQ(::stat(path.c_str(), &after), 0);
            EXPECT_EQ(after.st_ino, before.st_ino);
            EXPECT_EQ(entries(folder), std::vector<std::string>{"doc.csv"});
            fs::permissions(folder, fs::perms(0755));
            fs::remove_all(folder);
        }();
    }

    // A writer that throws after its first bytes went out leaves the file
    // empty too; a new file cannot be made in such a folder at all.
    fs::create_directories(folder);
    ASSERT_EQ(save(path, "old contents"), "");
    give(path, user);
    fs::permissions(folder, fs::perms(0555));
    const std::string fresh = (folder / "new.csv").string();
    const ChildEnd end = run_in_child(
        [&] {
            std::string said;
            try {
                save_outcome(path, writes(kLong, Then::Throw));
            } catch (const std::bad_alloc&) {
                said = "threw; ";
            }
            return said + save_outcome(fresh, writes("x"));
        },
        user);
    EXPECT_EQ(end.said, "threw; NotOpened: cannot create " + fresh + ": Permission denied");
    EXPECT_EQ(read_whole_file(path), "");
    EXPECT_EQ(entries(folder), std::vector<std::string>{"doc.csv"});
}

TEST_F(safe_write, a_replaced_file_keeps_its_owner_and_group_unless_a_stranger_planted_it) {
    if (!can_switch_users())
        GTEST_SKIP() << "only root can give a file to another user; run the tests as root";
    const Identity owner = unprivileged_user();
    const std::string path = (dir / "theirs.csv").string();
    ASSERT_EQ(save(path, "old"), "");
    give(path, owner);
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    EXPECT_EQ(save(path, "new"), "");
    struct stat info;
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, owner.uid);
    EXPECT_EQ(info.st_gid, owner.gid);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ(read_whole_file(path), "new");

    // In a shared folder, a file that anyone could have planted for root to
    // fill gives it neither its owner nor its permissions.
    const fs::path shared = dir / "shared";
    fs::create_directory(shared);
    fs::permissions(shared, fs::perms(01777));
    const std::string planted = (shared / "doc.rtf").string();
    ASSERT_EQ(save(planted, "bait"), "");
    give(planted, other_unprivileged_user());
    ASSERT_EQ(::chmod(planted.c_str(), 0666), 0);
    EXPECT_EQ(save(planted, "document"), "");
    ASSERT_EQ(::stat(planted.c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, 0u);
    const mode_t mask = ::umask(0);
    ::umask(mask);
    EXPECT_EQ(info.st_mode & 07777, 0666u & ~mask);
}

// The kernel's protected_symlinks and protected_fifos rules, whatever the
// system's own settings: in a sticky folder that everyone may write, a
// link or FIFO that another user planted there is not used.
TEST_F(safe_write, another_users_link_or_fifo_in_a_shared_folder_is_refused) {
    if (!can_switch_users())
        GTEST_SKIP() << "needs root to act as two other users; run the tests as root";
    const Identity victim = unprivileged_user();
    const Identity stranger = other_unprivileged_user();
    if (!reachable_by(victim) || !reachable_by(stranger))
        GTEST_SKIP() << "an unprivileged user cannot reach " << dir;

    const fs::path shared = dir / "shared";
    const fs::path home = dir / "home";
    const std::string secret = (home / "private.txt").string();
    const std::string doc = (shared / "doc.rtf").string();
    const std::string mine = (shared / "mine.rtf").string();
    const auto link = [](const std::string& to, const std::string& at) {
        return [to, at] { return ::symlink(to.c_str(), at.c_str()) == 0 ? "" : "no link"; };
    };
    const auto fifo = [](const std::string& at) {
        return [at] {
            return ::mkfifo(at.c_str(), 0666) == 0 && ::chmod(at.c_str(), 0666) == 0 ? ""
                                                                                     : "no fifo";
        };
    };
    const std::string link_refused =
        "NotOpened: cannot write " + doc + ": the symbolic link " + doc +
        " belongs to another user in a folder that everyone may write to, so it is not followed";
    struct Plant {
        std::function<std::string()> make;
        std::optional<Identity> by; // none: the folder's owner, root
    };
    struct Case {
        const char* what;
        std::vector<Plant> plants;
        std::string written; // the name the victim writes
        std::string said;
        std::string secret_after;
    };
    const std::vector<Case> cases = {
        {"a stranger's link to the victim's file",
         {{link(secret, doc), stranger}},
         doc,
         link_refused,
         "private"},
        {"a stranger's link to /dev/null",
         {{link("/dev/null", doc), stranger}},
         doc,
         link_refused,
         "private"},
        {"a stranger's FIFO",
         {{fifo(doc), stranger}},
         doc,
         "NotOpened: cannot write " + doc + ": the FIFO " + doc +
             " belongs to another user in a folder that everyone may write to, so it is not "
             "opened",
         "private"},
        {"the victim's own link through a stranger's",
         {{link(secret, doc), stranger}, {link("doc.rtf", mine), victim}},
         mine,
         "NotOpened: cannot write " + mine + ": the symbolic link " + doc +
             " belongs to another user in a folder that everyone may write to, so it is not "
             "followed",
         "private"},
        // The kernel's rule covers every link on the way, not only the last
        // name: a stranger's link to a folder must not lead the document
        // where the stranger chose.
        {"a stranger's link to a folder, in the middle of the path",
         {{link(home.string(), doc), stranger}},
         doc + "/private.txt",
         "NotOpened: cannot write " + doc + "/private.txt: the symbolic link " + doc +
             " belongs to another user in a folder that everyone may write to, so it is not "
             "followed",
         "private"},
        {"the victim's own folder link through a stranger's",
         {{link(home.string(), doc), stranger}, {link("doc.rtf", mine), victim}},
         mine + "/private.txt",
         "NotOpened: cannot write " + mine + "/private.txt: the symbolic link " + doc +
             " belongs to another user in a folder that everyone may write to, so it is not "
             "followed",
         "private"},
        {"a stranger's folder link reached through the victim's own file link",
         {{link(home.string(), doc), stranger}, {link("doc.rtf/private.txt", mine), victim}},
         mine,
         "NotOpened: cannot write " + mine + ": the symbolic link " + doc +
             " belongs to another user in a folder that everyone may write to, so it is not "
             "followed",
         "private"},
        {"the folder owner's link to a folder",
         {{link(home.string(), doc), std::nullopt}},
         doc + "/private.txt",
         "Written",
         "document"},
        {"the victim's own link", {{link(secret, doc), victim}}, doc, "Written", "document"},
        {"the folder owner's link",
         {{link(secret, doc), std::nullopt}},
         doc,
         "Written",
         "document"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A failed step ends this row only, not the rows after it.
        [&] {
            fs::remove_all(shared);
            fs::remove_all(home);
            fs::create_directory(shared);
            fs::permissions(shared, fs::perms(01777));
            fs::create_directory(home);
            ASSERT_EQ(save(secret, "private"), "");
            give(secret, victim);
            give(home, victim);
            fs::permissions(home, fs::perms(0700));
            for (const Plant& plant : c.plants)
                ASSERT_EQ(run_in_child(plant.make, plant.by).said, "");
            const std::vector<std::string> planted = entries(shared);

            const ChildEnd end = run_in_child(
                [&] {
                    ::alarm(5); // a FIFO opened after all would wait for a reader
                    return save_outcome(c.written, writes("document"));
                },
                victim);
            EXPECT_EQ(end.said, c.said);
            EXPECT_EQ(end.exit_code, 0);
            EXPECT_EQ(read_whole_file(secret), c.secret_after);
            EXPECT_EQ(entries(shared), planted);
            EXPECT_TRUE(fs::is_symlink(doc) || fs::is_fifo(doc));
        }();
    }
}

TEST_F(safe_write, a_signal_that_ends_the_program_removes_the_temporary) {
    const std::string path = (dir / "doc.rtf").string();
    struct Case {
        int signal;
        bool ignored; // by whoever started the program (nohup)
    };
    const Case cases[] = {{SIGINT, false},  {SIGTERM, false}, {SIGHUP, false},  {SIGQUIT, false},
                          {SIGUSR1, false}, {SIGUSR2, false}, {SIGALRM, false}, {SIGHUP, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::strsignal(c.signal));
        // A failed step ends this row only, not the rows after it.
        [&] {
            ASSERT_EQ(save(path, "old document"), "");
            const ChildEnd end = run_in_child([&] {
                ::prctl(PR_SET_DUMPABLE, 0); // SIGQUIT: no core file
                if (c.ignored)
                    ::signal(c.signal, SIG_IGN);
                return save_outcome(path, [&](std::ostream& out) {
                    out << kLong << std::flush;
                    ::raise(c.signal);
                    return bool(out);
                });
            });
            if (c.ignored) {
                EXPECT_EQ(end.said, "Written");
                EXPECT_TRUE(read_whole_file(path) == kLong);
            } else {
                EXPECT_EQ(end.signal, c.signal) << end.said;
                EXPECT_EQ(read_whole_file(path), "old document");
            }
            EXPECT_EQ(entries(), std::vector<std::string>{"doc.rtf"});
        }();
    }
}

// Written in place, a document cut short by a signal at any moment is the
// old one untouched, empty, or the whole new one: never a part that a word
// processor would open as if it were whole.
TEST_F(safe_write, a_signal_at_any_moment_of_an_in_place_write_leaves_no_partial_document) {
    const Identity user = unprivileged_user();
    if (!reachable_by(user))
        GTEST_SKIP() << "an unprivileged user cannot reach " << dir;
    const fs::path folder = dir / "read-only";
    const std::string path = (folder / "doc.rtf").string();
    fs::create_directories(folder);
    ASSERT_EQ(save(path, "old document"), "");
    give(path, user);
    fs::permissions(folder, fs::perms(0555));
    // Many buffers' worth, written in pieces as the document writers do.
    std::string document = "{\\rtf1\\ansi";
    for (int k = 0; document.size() < (8u << 20); ++k)
        document += " Page " + std::to_string(k) + " of many\\line" + std::string(60, '7');
    document += "}";

    const int signals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM};
    std::mt19937 random(20271217);
    std::set<std::string> seen;
    for (int round = 0; round < 42; ++round) {
        const int signal_number = signals[round % 7];
        SCOPED_TRACE(std::to_string(round) + ": " + ::strsignal(signal_number));
        ASSERT_EQ(old_document_in_read_only_folder(folder, path, user), "");

        const pid_t pid = ::fork();
        if (pid == 0) {
            ::prctl(PR_SET_DUMPABLE, 0);
            const int quiet = ::open("/dev/null", O_WRONLY);
            ::dup2(quiet, STDERR_FILENO); // the message has a test of its own
            if (!become(user).empty())
                ::_exit(99);
            std::string error;
            const SafeWriteResult result = write_file_safely(
                path,
                [&](std::ostream& out) {
                    for (size_t at = 0; at < document.size(); at += 4000)
                        out.write(document.data() + at,
                                  std::streamsize(std::min<size_t>(4000, document.size() - at)));
                    return bool(out);
                },
                error);
            ::_exit(result == SafeWriteResult::Written ? 0 : 1);
        }
        std::this_thread::sleep_for(
            std::chrono::microseconds(std::uniform_int_distribution<int>(0, 60000)(random)));
        ::kill(pid, signal_number);
        int status = 0;
        ::waitpid(pid, &status, 0);
        const std::string left = read_whole_file(path).value_or("(none)");
        if (WIFEXITED(status)) {
            EXPECT_EQ(WEXITSTATUS(status), 0);
            EXPECT_TRUE(left == document) << left.size() << " bytes";
            seen.insert("finished");
        } else {
            EXPECT_EQ(WTERMSIG(status), signal_number);
            EXPECT_TRUE(left == "old document" || left.empty() || left == document)
                << left.size() << " bytes: " << left.substr(0, 20);
            seen.insert(left.empty() ? "emptied" : left == document ? "finished" : "untouched");
        }
        EXPECT_EQ(entries(folder), std::vector<std::string>{"doc.rtf"});
    }
    // The moments fell both before the end and during the write.
    EXPECT_TRUE(seen.count("emptied")) << "no signal came during the write";
}

// The README promises that a write in place ended by a signal leaves the
// file empty and says so: the message a failed write gives, on standard
// error, before the program ends.
TEST_F(safe_write, an_in_place_write_ended_by_a_signal_says_the_file_was_left_empty) {
    const Identity user = unprivileged_user();
    if (!reachable_by(user))
        GTEST_SKIP() << "an unprivileged user cannot reach " << dir;
    const fs::path folder = dir / "read-only";
    const std::string path = (folder / "doc.rtf").string();
    fs::create_directories(folder);
    for (int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(::strsignal(signal_number));
        // A failed step ends this row only, not the rows after it.
        [&] {
            ASSERT_EQ(old_document_in_read_only_folder(folder, path, user), "");
            int said[2];
            ASSERT_EQ(::pipe(said), 0);
            const ChildEnd end = run_in_child(
                [&] {
                    ::prctl(PR_SET_DUMPABLE, 0);
                    ::dup2(said[1], STDERR_FILENO);
                    return save_outcome(path, [&](std::ostream& out) {
                        out << "{\\rtf1\\ansi " << kLong << std::flush;
                        ::raise(signal_number);
                        return bool(out);
                    });
                },
                user);
            ::close(said[1]);
            std::string message;
            char chunk[4096];
            for (ssize_t n; (n = ::read(said[0], chunk, sizeof chunk)) > 0;)
                message.append(chunk, static_cast<size_t>(n));
            ::close(said[0]);
            EXPECT_EQ(end.signal, signal_number) << end.said;
            EXPECT_EQ(read_whole_file(path), "");
            EXPECT_EQ(message,
                      std::string(program_invocation_short_name) + ": cannot write " + path +
                          ": ended by " +
                          (signal_number == SIGINT    ? "SIGINT"
                           : signal_number == SIGTERM ? "SIGTERM"
                                                      : "SIGHUP") +
                          "; its folder cannot take a new file, so it was written in place "
                          "and has been left empty\n");
        }();
    }
}

// In a folder that takes our temporary, a write ended by INT or TERM keeps
// the old file; the user is told so, naming it, before the program ends.
TEST_F(safe_write, a_write_ended_by_a_signal_says_the_old_file_was_kept) {
    const std::string path = (dir / "doc.rtf").string();
    struct Case {
        int signal;
        const char* name;
        bool old_file; // the document was there before the write
        const char* tail;
    };
    const Case cases[] = {
        {SIGINT, "SIGINT", true, "; the old file was kept as it was\n"},
        {SIGTERM, "SIGTERM", true, "; the old file was kept as it was\n"},
        {SIGINT, "SIGINT", false, "; no file was made\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.old_file ? " over an old file" : " of a new file"));
        // A failed step ends this row only, not the rows after it.
        [&] {
            fs::remove(path);
            if (c.old_file) {
                ASSERT_EQ(save(path, "old document"), "");
            }
            int said[2];
            ASSERT_EQ(::pipe(said), 0);
            const ChildEnd end = run_in_child([&] {
                ::dup2(said[1], STDERR_FILENO);
                return save_outcome(path, [&](std::ostream& out) {
                    out << "{\\rtf1\\ansi " << kLong << std::flush;
                    ::raise(c.signal);
                    return bool(out);
                });
            });
            ::close(said[1]);
            std::string message;
            char chunk[4096];
            for (ssize_t n; (n = ::read(said[0], chunk, sizeof chunk)) > 0;)
                message.append(chunk, static_cast<size_t>(n));
            ::close(said[0]);
            EXPECT_EQ(end.signal, c.signal) << end.said;
            EXPECT_EQ(message, std::string(program_invocation_short_name) + ": cannot write " +
                                   path + ": ended by " + c.name + c.tail);
            if (c.old_file) {
                EXPECT_EQ(read_whole_file(path), "old document");
            }
            EXPECT_EQ(entries(), c.old_file ? std::vector<std::string>{"doc.rtf"}
                                            : std::vector<std::string>{});
        }();
    }
}

// Our temporary starts with these bytes until the document is whole: a NUL,
// which no reader takes for a document, and our name.
const std::string kTempMarker("\0Marlowen part.\n", 16);

// Killed where no handler runs (SIGKILL, a power cut), the ordinary write
// leaves its temporary, which opens as nothing; the next write of the same
// name removes it, and only it: not anyone else's file under the same
// pattern, nor the temporary of a write still going on.
TEST_F(safe_write,
       a_temporary_left_by_a_killed_run_opens_as_nothing_and_the_next_write_removes_it) {
    const std::string path = (dir / "doc.rtf").string();
    ASSERT_EQ(save(path, "old document"), "");
    const std::string start = "{\\rtf1\\ansi ";
    const ChildEnd end = run_in_child([&] {
        ::prctl(PR_SET_DUMPABLE, 0);
        return save_outcome(path, [&](std::ostream& out) {
            out << start << kLong << std::flush;
            ::raise(SIGKILL);
            return bool(out);
        });
    });
    ASSERT_EQ(end.signal, SIGKILL);
    std::vector<std::string> left = entries();
    ASSERT_EQ(left.size(), 2u);
    const std::string temp = left[0] == "doc.rtf" ? left[1] : left[0];
    EXPECT_EQ(temp.rfind(".doc.rtf.", 0), 0u) << temp;
    EXPECT_TRUE(read_whole_file((dir / temp).string()) ==
                kTempMarker + (start + kLong).substr(kTempMarker.size()));
    EXPECT_EQ(read_whole_file(path), "old document");

    struct Planted {
        const char* name;
        std::string bytes;
        const char* why_it_stays;
    };
    const Planted planted[] = {
        {".doc.rtf.Ab12Cd", "someone else's", "not marked"},
        {".doc.rtf.Ab12C", kTempMarker + "x", "five letters after the name"},
        {".doc.rtf.Ab12Cd7", kTempMarker + "x", "seven letters after the name"},
        {".doc.rtf.Ab-2Cd", kTempMarker + "x", "not a letter or digit"},
        {".doc.txt.Ab12Cd", kTempMarker + "x", "another name's"},
        {".doc.rtf.Live01", kTempMarker + "x", "a write still going on holds it"},
        {"marked", kTempMarker + "x", "the target of a link"},
    };
    for (const Planted& p : planted)
        std::ofstream(dir / p.name, std::ios::binary) << p.bytes;
    fs::create_symlink(dir / "marked", dir / ".doc.rtf.Link01");
    const int live = ::open((dir / ".doc.rtf.Live01").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(live, 0);
    ASSERT_EQ(::flock(live, LOCK_EX), 0);
    std::vector<std::string> stays = {".doc.rtf.Link01", "doc.rtf"};
    if (can_switch_users()) {
        std::ofstream(dir / ".doc.rtf.Other1", std::ios::binary) << kTempMarker;
        give(dir / ".doc.rtf.Other1", other_unprivileged_user());
        stays.push_back(".doc.rtf.Other1");
    }
    for (const Planted& p : planted)
        stays.push_back(p.name);
    std::sort(stays.begin(), stays.end());

    EXPECT_EQ(save(path, "new document"), "");
    ::close(live);
    EXPECT_EQ(read_whole_file(path), "new document");
    EXPECT_EQ(entries(), stays);
    for (const Planted& p : planted) {
        SCOPED_TRACE(std::string(p.name) + ": " + p.why_it_stays);
        EXPECT_TRUE(read_whole_file((dir / p.name).string()) == p.bytes);
    }
}

// The first bytes by which a reader knows a document go in last, so even a
// write cut short where no handler runs (SIGKILL, a power cut) leaves none.
TEST_F(safe_write, an_in_place_write_cut_short_does_not_start_as_a_document) {
    const Identity user = unprivileged_user();
    if (!reachable_by(user))
        GTEST_SKIP() << "an unprivileged user cannot reach " << dir;
    const fs::path folder = dir / "read-only";
    const std::string path = (folder / "doc.rtf").string();
    fs::create_directories(folder);
    for (const std::string start : {"{\\rtf1\\ansi ", "%PDF-1.4\n"}) {
        SCOPED_TRACE(start);
        // A failed step ends this row only, not the rows after it.
        [&] {
            ASSERT_EQ(old_document_in_read_only_folder(folder, path, user), "");
            const ChildEnd end = run_in_child(
                [&] {
                    ::prctl(PR_SET_DUMPABLE, 0);
                    return save_outcome(path, [&](std::ostream& out) {
                        out << start << kLong << std::flush;
                        ::raise(SIGKILL);
                        return bool(out);
                    });
                },
                user);
            EXPECT_EQ(end.signal, SIGKILL);
            // Everything but the first bytes, which are still NULs.
            std::string expected = start + kLong;
            std::fill(expected.begin(), expected.begin() + 16, '\0');
            EXPECT_TRUE(read_whole_file(path) == expected);
        }();
    }
}

TEST_F(safe_write, a_file_beyond_the_size_limit_fails_with_its_error) {
    const std::string old_path = (dir / "old.rtf").string();
    const std::string new_path = (dir / "new.rtf").string();
    const std::string out_path = (dir / "out.rtf").string();
    ASSERT_EQ(save(old_path, "old document"), "");
    const ChildEnd end = run_in_child([&] {
        limit_file_size(4096);
        std::string said = save_outcome(old_path, writes(kLong)) + "\n" +
                           save_outcome(new_path, writes(kLong)) + "\n";
        const int fd = ::open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int err = 0;
        const bool written = write_to_descriptor(fd, writes(kLong), err);
        ::close(fd);
        return said + (written ? "written" : std::strerror(err));
    });
    EXPECT_EQ(end.exit_code, 0);
    EXPECT_EQ(end.said, "Failed: cannot write " + old_path + ": File too large\n" +
                            "Failed: cannot write " + new_path + ": File too large\n" +
                            "File too large");
    EXPECT_EQ(read_whole_file(old_path), "old document");
    EXPECT_EQ(entries(), (std::vector<std::string>{"old.rtf", "out.rtf"}));
}

TEST_F(safe_write, reading_a_missing_file_or_a_folder_gives_nothing_and_says_why) {
    int err = 0;
    EXPECT_FALSE(read_whole_file((dir / "none").string(), &err));
    EXPECT_EQ(err, ENOENT);
    EXPECT_FALSE(read_whole_file(dir.string(), &err));
    EXPECT_EQ(err, EISDIR);
}

} // namespace
