/*
 * Checks write_whole_file_replacing() and read_whole_file() on real files. Each test gets an empty
 * directory of its own, removed afterwards. The writer returns an empty string on success and a
 * message on failure, and the tests also list the directory, so that a temporary file left behind
 * would show.
 */
#include "project/whole_file.h"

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

class whole_file : public ::testing::Test {
protected:
    void SetUp() override {
        // The process ID and test name keep test processes that run at the same time out of each
        // other's directory.
        dir = fs::temp_directory_path() /
              ("marlowen_whole_file_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process IDs are reused, so a directory left by a run that crashed may still be here.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir))
            names.push_back(entry.path().filename().string());
        // directory_iterator gives no fixed order, so the names are sorted before comparing.
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path dir;
};

TEST_F(whole_file, writes_a_new_file_and_replaces_an_old_one_keeping_its_permissions) {
    const std::string path = (dir / "p.csv").string();
    // The explicit length keeps the zero byte and the 0xff after it; a plain literal would end at
    // the zero.
    const std::string first("a,b\r\n\0\xff", 7);
    EXPECT_EQ(write_whole_file_replacing(path, first), "");
    EXPECT_EQ(read_whole_file(path), first);

    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    EXPECT_EQ(write_whole_file_replacing(path, "second"), "");
    EXPECT_EQ(read_whole_file(path), "second");
    struct stat info;
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    EXPECT_EQ(entries(), std::vector<std::string>{"p.csv"});

    EXPECT_EQ(write_whole_file_replacing(path, ""), "");
    EXPECT_EQ(read_whole_file(path), "");
}

TEST_F(whole_file, a_failed_write_leaves_the_old_file_and_no_new_one) {
    // A folder that does not exist: nothing can be created.
    const std::string missing = (dir / "gone" / "p.csv").string();
    const std::string message = write_whole_file_replacing(missing, "x");
    EXPECT_NE(message.find(missing), std::string::npos) << message;
    EXPECT_FALSE(fs::exists(dir / "gone"));

    // The last step fails: a folder stands where the file should go.
    fs::create_directory(dir / "taken.csv");
    // The file inside shows afterwards that the folder was neither replaced nor emptied.
    std::ofstream(dir / "taken.csv" / "inside") << "kept";
    EXPECT_NE(write_whole_file_replacing((dir / "taken.csv").string(), "x"), "");
    EXPECT_EQ(read_whole_file((dir / "taken.csv" / "inside").string()), "kept");
    EXPECT_EQ(entries(), std::vector<std::string>{"taken.csv"});
}

TEST_F(whole_file, never_overwrites_a_stranger_file_with_the_temporary_name) {
    const std::string path = (dir / "p.txt").string();
    // Takes the name path + ".saving" first, so the writer has to use another one and leave this
    // file alone.
    std::ofstream(path + ".saving") << "someone else's";
    EXPECT_EQ(write_whole_file_replacing(path, "mine"), "");
    EXPECT_EQ(read_whole_file(path), "mine");
    EXPECT_EQ(read_whole_file(path + ".saving"), "someone else's");
    EXPECT_EQ(entries(), (std::vector<std::string>{"p.txt", "p.txt.saving"}));
}

TEST_F(whole_file, reading_a_missing_file_gives_nothing) {
    // A missing file tests false, unlike an existing empty one, which reads as "".
    EXPECT_FALSE(read_whole_file((dir / "none").string()));
}

} // namespace
