/*
 * Runs run_output_to_path against real files and checks both its report and what is left on disk.
 * The tests put an old document at the path, run the output over it, then compare the file's bytes
 * and the folder's listing, so a leftover temporary file would show. A finished run replaces the
 * old document, and a refused, cancelled or out-of-memory run keeps it. The last test covers a
 * folder that takes no new file, where a failed write leaves the document empty; it runs in a
 * child process under another user and a file size limit.
 */
#include "documents/output_run.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <new>
#include <sstream>
#include <string>
#include <vector>

#include "../common/child_process.h"
#include "temp_folder.h"

namespace fs = std::filesystem;

namespace {

// Binary mode keeps the bytes unchanged. A missing file also reads as "", so an empty result
// proves that the file exists only together with names_in.
std::string slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The order of directory_iterator is unspecified; that does no harm while the expected listings
// hold a single name.
std::vector<std::string> names_in(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    return names;
}

// The list gets row number 1, which the refusal message below repeats as "Row 1".
DocumentRequest request_of(const ListDefinition& cells) {
    DocumentRequest request;
    request.project_id = "P1";
    request.seed = 5000;
    request.lists = {{1, cells}};
    return request;
}

class OutputRun : public ::testing::Test {
protected:
    TempFolder m_folder{"run-test"};
    // Must stay declared after m_folder, since members are initialised in that order and this one
    // reads its path.
    fs::path m_dir = m_folder.path();
};

} // namespace

TEST_F(OutputRun, writes_the_document_that_write_document_writes) {
    const DocumentRequest request = request_of({"A", "SRS", "30", "5", "Yes", "", "", ""});
    std::ostringstream expected;
    std::string error;
    ASSERT_EQ(write_document(expected, request, error), DocumentResult::Written);

    const fs::path path = m_dir / "out.rtf";
    // The temporary stream is closed at the end of this statement, so the old text is in the file
    // before the run starts.
    std::ofstream(path) << "old document";
    const OutputRunReport report = run_output_to_path(path.string(), request);
    EXPECT_EQ(report.result, OutputRunResult::Written);
    EXPECT_EQ(report.message, "");
    EXPECT_EQ(slurp(path), expected.str());
    EXPECT_EQ(names_in(m_dir), std::vector<std::string>{"out.rtf"});
}

TEST_F(OutputRun, a_run_that_ends_early_leaves_the_old_file_and_nothing_else) {
    const ListDefinition big = {"A", "SRS", "100000", "10", "Yes", "", "", ""};
    struct Case {
        const char* name;
        ListDefinition cells;
        DocumentProgress progress;
        OutputRunResult result;
        std::string message;
    };
    // The first case fails on its cells, as "1,500" has a comma. The other two use a valid list
    // and end through the callback: false gives Cancelled, and a thrown bad_alloc must come back
    // as a report instead of escaping.
    const Case cases[] = {
        {"refused",
         {"A", "SRS", "1,500", "5", "", "", "", ""},
         {},
         OutputRunResult::Refused,
         "Row 1 (list \"A\"): N \"1,500\" is not a whole number."},
        {"cancelled", big, [](int64_t, int64_t) { return false; }, OutputRunResult::Cancelled,
         "The output was cancelled."},
        {"out of memory", big, [](int64_t, int64_t) -> bool { throw std::bad_alloc(); },
         OutputRunResult::DocumentFailed, "There was not enough memory to write the document."},
    };
    const fs::path path = m_dir / "out.rtf";
    for (const Case& c : cases) {
        std::ofstream(path) << "old document";
        const OutputRunReport report =
            run_output_to_path(path.string(), request_of(c.cells), c.progress);
        EXPECT_EQ(report.result, c.result) << c.name;
        EXPECT_EQ(report.message, c.message) << c.name;
        EXPECT_EQ(slurp(path), "old document") << c.name;
        EXPECT_EQ(names_in(m_dir), std::vector<std::string>{"out.rtf"}) << c.name;
    }

    // The parent folder does not exist, so no file can be opened. Only the path is looked for in
    // the message.
    const fs::path nowhere = m_dir / "missing" / "out.rtf";
    const OutputRunReport report = run_output_to_path(nowhere.string(), request_of(big));
    EXPECT_EQ(report.result, OutputRunResult::NotOpened);
    EXPECT_NE(report.message.find(nowhere.string()), std::string::npos) << report.message;
}

TEST_F(OutputRun, a_failed_write_in_place_reports_the_document_left_empty) {
    // Only an unprivileged user meets a folder it cannot write; root writes anywhere.
    const Identity user = unprivileged_user();
    if (user.uid == 0)
        GTEST_SKIP() << "needs a user other than root";
    // The other user needs search permission on this folder to reach the file inside it.
    fs::permissions(m_dir, fs::perms(0755));
    const fs::path folder = m_dir / "read-only";
    fs::create_directories(folder);
    const fs::path path = folder / "out.rtf";
    std::ofstream(path) << "old document";
    // The user owns the file and may write to it, but the folder, at 0555, lets them create
    // nothing beside it. Both are needed to force writing in place.
    ASSERT_EQ(::chown(path.c_str(), user.uid, user.gid), 0);
    fs::permissions(folder, fs::perms(0555));

    // The size limit applies to the process that sets it, so the child takes it on and the test
    // process keeps its own. The report comes back as text, with the result as a number.
    const ChildEnd end = run_in_child(
        [&] {
            // The file system fills up after 4 KiB of a much longer document.
            const rlimit limit = {4096, 4096};
            ::setrlimit(RLIMIT_FSIZE, &limit);
            const OutputRunReport report = run_output_to_path(
                path.string(), request_of({"A", "SRS", "100000", "10", "Yes", "", "", ""}));
            return std::to_string(static_cast<int>(report.result)) +
                   (report.left_empty ? " left empty: " : " kept: ") + report.message;
        },
        user);
    // An ordinary user cannot delete entries from a folder without write permission, so it is
    // restored before the checks.
    fs::permissions(folder, fs::perms(0755));
    EXPECT_EQ(end.said, std::to_string(static_cast<int>(OutputRunResult::FileFailed)) +
                            " left empty: cannot write " + path.string() +
                            ": File too large; its folder cannot take a new file, so it was "
                            "written in place and has been left empty");
    EXPECT_EQ(slurp(path), "");
    EXPECT_EQ(names_in(folder), std::vector<std::string>{"out.rtf"});
}
