#include "common/safe_write.h"
#include "common/whole_file.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The message of a whole-bytes save; empty when it succeeded.
std::string save(const std::string& path, const std::string& bytes) {
    std::string error;
    const SafeWriteResult result = write_file_safely(
        path,
        [&](std::ostream& out) {
            return bool(out.write(bytes.data(), std::streamsize(bytes.size())));
        },
        error);
    return result == SafeWriteResult::Written ? std::string() : error;
}

class safe_write : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("marlowen_safe_write_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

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

TEST_F(safe_write, a_failed_write_leaves_the_old_file_and_no_new_one) {
    // A folder that does not exist: nothing can be created.
    const std::string missing = (dir / "gone" / "p.csv").string();
    const std::string message = save(missing, "x");
    EXPECT_NE(message.find(missing), std::string::npos) << message;
    EXPECT_FALSE(fs::exists(dir / "gone"));

    // The last step fails: a folder stands where the file should go.
    fs::create_directory(dir / "taken.csv");
    std::ofstream(dir / "taken.csv" / "inside") << "kept";
    EXPECT_NE(save((dir / "taken.csv").string(), "x"), "");
    EXPECT_EQ(read_whole_file((dir / "taken.csv" / "inside").string()), "kept");
    EXPECT_EQ(entries(), std::vector<std::string>{"taken.csv"});
}

TEST_F(safe_write, never_overwrites_a_stranger_file_with_the_temporary_name) {
    const std::string path = (dir / "p.txt").string();
    std::ofstream(path + ".saving") << "someone else's";
    EXPECT_EQ(save(path, "mine"), "");
    EXPECT_EQ(read_whole_file(path), "mine");
    EXPECT_EQ(read_whole_file(path + ".saving"), "someone else's");
    EXPECT_EQ(entries(), (std::vector<std::string>{"p.txt", "p.txt.saving"}));
}

TEST_F(safe_write, reading_a_missing_file_gives_nothing) {
    EXPECT_FALSE(read_whole_file((dir / "none").string()));
}

TEST_F(safe_write, a_writer_that_gives_up_or_a_failing_disk_leaves_the_old_file) {
    const std::string path = (dir / "doc.rtf").string();
    ASSERT_EQ(save(path, "old document"), "");

    std::string error;
    EXPECT_EQ(
        write_file_safely(
            path, [](std::ostream& out) { return !(out << "half a list").fail() && false; }, error),
        SafeWriteResult::GaveUp);
    EXPECT_EQ(read_whole_file(path), "old document");
    EXPECT_EQ(entries(), std::vector<std::string>{"doc.rtf"});

    // /dev/full stands in for a disk that fills up: every write fails.
    if (fs::exists("/dev/full")) {
        const std::string full = "/dev/full";
        EXPECT_EQ(write_file_safely(
                      full,
                      [](std::ostream& out) { return bool(out << std::string(1 << 17, 'x')); },
                      error),
                  SafeWriteResult::Failed);
        EXPECT_NE(error.find("/dev/full"), std::string::npos) << error;
        EXPECT_TRUE(fs::is_character_file(full));
    }
}

TEST_F(safe_write, devices_are_written_through_and_links_keep_their_target) {
    std::string error;
    EXPECT_EQ(write_file_safely(
                  "/dev/null", [](std::ostream& out) { return bool(out << "x"); }, error),
              SafeWriteResult::Written);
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
    if (::geteuid() == 0)
        GTEST_SKIP() << "root may write to any file";
    const std::string path = (dir / "locked.csv").string();
    ASSERT_EQ(save(path, "kept"), "");
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    std::string error;
    EXPECT_EQ(write_file_safely(
                  path, [](std::ostream& out) { return bool(out << "x"); }, error),
              SafeWriteResult::NotOpened);
    EXPECT_EQ(read_whole_file(path), "kept");
}

TEST_F(safe_write, reading_a_folder_gives_nothing_and_says_why) {
    int err = 0;
    EXPECT_FALSE(read_whole_file(dir.string(), &err));
    EXPECT_EQ(err, EISDIR);
}

} // namespace
