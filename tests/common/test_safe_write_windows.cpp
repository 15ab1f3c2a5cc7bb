// The Windows form of the safe writer and the whole-file reader, run under
// Wine by the Windows build. Paths are UTF-8 text, as the window and the
// command line hand them over.
#include "common/safe_write.h"
#include "common/whole_file.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <new>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// An empty return means Written; any other result comes back as its error text, so a single
// comparison with "" checks the outcome and shows the reason when it fails.
std::string save(const fs::path& path, const std::string& bytes) {
    std::string error;
    const SafeWriteResult result = write_file_safely(
        path.u8string(),
        [&](std::ostream& out) {
            // The length is passed explicitly, so NUL bytes are written like the rest, and the
            // stream's state becomes the callback's verdict.
            return bool(out.write(bytes.data(), std::streamsize(bytes.size())));
        },
        error);
    return result == SafeWriteResult::Written ? std::string() : error;
}

// An empty optional equals no string, so comparing the result with "" tells an empty file from one
// that could not be read.
std::optional<std::string> read(const fs::path& path, int* err = nullptr) {
    return read_whole_file(path.u8string(), err);
}

// Gives each test its own folder, named after the process and the test, so that parallel runs do
// not meet and entries() sees only what the test itself made.
class safe_write_windows : public ::testing::Test {
protected:
    void SetUp() override {
        // A folder name outside every ANSI code page but UTF-16's.
        dir = fs::temp_directory_path() /
              (L"marlowen_\u00e9t\u00e9_\u0161um\u0103_" +
               std::to_wstring(::GetCurrentProcessId()) + L"_" +
               fs::path(::testing::UnitTest::GetInstance()->current_test_info()->name()).wstring());
        // Process ids are reused, so a folder left by an interrupted run may already bear this
        // name; its files would upset the entries() checks.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        // Windows will not delete a file marked read-only, and one test leaves locked.csv that
        // way, so the attributes are reset before the folder is removed.
        for (const auto& entry : fs::directory_iterator(dir))
            ::SetFileAttributesW(entry.path().c_str(), FILE_ATTRIBUTE_NORMAL);
        fs::remove_all(dir);
    }

    std::vector<std::wstring> entries() const {
        std::vector<std::wstring> names;
        for (const auto& entry : fs::directory_iterator(dir))
            names.push_back(entry.path().filename().wstring());
        // Directory order is unspecified; sorting lets tests compare the whole list, which also
        // brings any leftover temporary to light.
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path dir;
};

TEST_F(safe_write_windows, writes_and_replaces_files_in_a_folder_named_with_accents) {
    const fs::path path = dir / L"proj\u00e8t.csv";
    // The length 8 is needed because construction from the bare literal would stop at the NUL,
    // after five bytes.
    const std::string first("a,b\r\n\0\xff\n", 8); // no CR added before the LF
    EXPECT_EQ(save(path, first), "");
    EXPECT_EQ(read(path), first);
    // The size on disk is checked apart from the reader, which could hide an added CR by dropping
    // it again.
    EXPECT_EQ(fs::file_size(path), first.size());

    EXPECT_EQ(save(path, "second"), "");
    EXPECT_EQ(read(path), "second");
    // Always replaced whole here, never written in place.
    SafeWriteDetails details;
    // Both flags start as true, so finding them false below proves that the call set them.
    details.in_place = details.left_empty = true;
    std::string error;
    EXPECT_EQ(write_file_safely(
                  path.u8string(), [](std::ostream& out) { return bool(out << "third"); }, error,
                  details),
              SafeWriteResult::Written);
    EXPECT_FALSE(details.in_place);
    EXPECT_FALSE(details.left_empty);
    EXPECT_EQ(read(path), "third");
    EXPECT_EQ(save(path, ""), "");
    EXPECT_EQ(read(path), "");
    EXPECT_EQ(entries(), std::vector<std::wstring>{L"proj\u00e8t.csv"});
}

TEST_F(safe_write_windows, a_failed_or_abandoned_write_leaves_the_old_file_and_no_new_one) {
    // The parent folder does not exist. The save has to fail with the file's name in the message
    // and must not create the folder.
    const fs::path missing = dir / L"gone" / L"p.csv";
    const std::string message = save(missing, "x");
    EXPECT_NE(message.find("p.csv"), std::string::npos) << message;
    EXPECT_FALSE(fs::exists(dir / L"gone"));

    // A folder already holds the target name, so the save must fail and leave the folder standing.
    fs::create_directory(dir / L"taken.csv");
    EXPECT_NE(save(dir / L"taken.csv", "x"), "");
    EXPECT_TRUE(fs::is_directory(dir / L"taken.csv"));

    const fs::path path = dir / L"doc.rtf";
    ASSERT_EQ(save(path, "old document"), "");
    std::string error;
    // The callback's expression is false whatever the stream's state, after half the text went out
    // on a healthy stream; GaveUp therefore reports the callback's own refusal, not a stream
    // error.
    EXPECT_EQ(write_file_safely(
                  path.u8string(),
                  [](std::ostream& out) { return !(out << "half a list").fail() && false; }, error),
              SafeWriteResult::GaveUp);
    EXPECT_EQ(read(path), "old document");
    EXPECT_EQ(entries(), (std::vector<std::wstring>{L"doc.rtf", L"taken.csv"}));
}

TEST_F(safe_write_windows, a_writer_that_throws_leaves_no_temporary_and_the_exception_goes_on) {
    const fs::path old_path = dir / L"old.rtf";
    ASSERT_EQ(save(old_path, "old document"), "");
    const fs::path new_path = dir / L"new.rtf";
    // A little, and more than the stream's buffer holds, before the throw.
    for (const std::string& bytes : {std::string("a little"), std::string(200000, 'x')})
        for (const fs::path& path : {old_path, new_path}) {
            std::string error;
            // The callback has no return statement, so its bool result type has to be spelt out.
            EXPECT_THROW(write_file_safely(
                             path.u8string(),
                             [&](std::ostream& out) -> bool {
                                 out.write(bytes.data(), std::streamsize(bytes.size()));
                                 throw std::bad_alloc();
                             },
                             error),
                         std::bad_alloc);
            // The old file is checked in the rounds for new.rtf as well, where nothing may touch
            // it.
            EXPECT_EQ(read(old_path), "old document");
            // A temporary still held open would linger here, its deletion pending.
            EXPECT_EQ(entries(), std::vector<std::wstring>{L"old.rtf"});
        }
}

TEST_F(safe_write_windows, a_read_only_file_is_kept_and_devices_are_written_through) {
    const fs::path path = dir / L"locked.csv";
    ASSERT_EQ(save(path, "kept"), "");
    ASSERT_TRUE(::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_READONLY));
    std::string error;
    // The file could be replaced by way of its folder in spite of the attribute; the expected
    // result is a refusal that keeps the contents.
    EXPECT_EQ(write_file_safely(
                  path.u8string(), [](std::ostream& out) { return bool(out << "x"); }, error),
              SafeWriteResult::NotOpened);
    EXPECT_EQ(read(path), "kept");

    EXPECT_EQ(write_file_safely(
                  "NUL", [](std::ostream& out) { return bool(out << "x"); }, error),
              SafeWriteResult::Written)
        << error;
}

TEST_F(safe_write_windows, a_file_open_in_another_program_is_kept_and_the_message_says_so) {
    const fs::path path = dir / L"lists.rtf";
    ASSERT_EQ(save(path, "old document"), "");
    // Held as Word holds the document it shows: others may read it, no more.
    const HANDLE held = ::CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    // Sharing only reads denies other openers both writing and deleting, so the file can be
    // neither overwritten nor replaced while `held` is open. The handle is closed before the
    // checks because its own write access could also keep a reader out.
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    const std::string message = save(path, "new document");
    ::CloseHandle(held);
    EXPECT_EQ(message, "cannot write " + path.u8string() +
                           ": it is open in another program; close it there and try again");
    EXPECT_EQ(read(path), "old document");
    EXPECT_EQ(entries(), std::vector<std::wstring>{L"lists.rtf"});

    // The same save succeeds once the handle is gone, which shows that the open handle was the
    // only obstacle.
    EXPECT_EQ(save(path, "new document"), "");
    EXPECT_EQ(read(path), "new document");
}

TEST_F(safe_write_windows, reading_what_is_no_file_gives_nothing_and_says_why) {
    // Win32 has separate errors for a missing file and a missing folder on the way to it; both
    // must arrive as ENOENT.
    const struct {
        fs::path path;
        int err;
    } cases[] = {
        {dir, EISDIR},
        {dir / L"none.csv", ENOENT},
        {dir / L"no folder" / L"none.csv", ENOENT},
    };
    for (const auto& c : cases) {
        int err = 0;
        // This tests whether the optional holds a value, so even an empty string returned for a
        // folder would fail.
        EXPECT_FALSE(read(c.path, &err)) << c.path.u8string();
        EXPECT_EQ(err, c.err) << c.path.u8string();
    }
}

} // namespace
