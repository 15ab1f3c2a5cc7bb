// Runs the built marlowen-cli and compares what it writes with the document
// that write_document produces for the same request.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <chrono>
#include <csignal>
#include <thread>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include "../common/child_process.h"
#include "documents/document.h"
#include "documents/document_sheets.h"
#include "documents/sheet_code.h"
#include "golden/golden.h"
#include "pdf_of_objects.h"
#include "temp_folder.h"

namespace fs = std::filesystem;

namespace {

// The column names in the order the cells of a row follow. It is a plain char pointer, so a test
// joins it to a literal through std::string(kHeader): two char pointers cannot be added.
const char* const kHeader =
    "ProjectID,Seed,ListID,ListType,N,Freq/KZ,FreqCard,SumKPI,MaxKPI,n3P\r\n";
// The cells of a row from ListID on, in the header's order; ProjectID and Seed are left out
// because a request holds them once for the whole document. The three rows repeat the lines SetUp
// writes, so a change to either must be made in both.
const ListDefinition kRowA = {"A", "SRS", "100", "5", "Yes", "", "", ""};
const ListDefinition kRowB = {"B", "3P", "40", "50", "", "1000", "20", "20"};
const ListDefinition kRowC = {"C", "SRS", "30", "3", "No", "", "", ""};

// What one run of the tool left behind. The status is the exit code, or 128 plus the signal's
// number when a signal ended the tool, so one integer comparison tells a refusal from a crash.
struct RunResult {
    int status = -1;
    std::string out;
    std::string err;
};

// Reads the whole file as bytes, with no change of line ends. A file that cannot be opened gives
// an empty string, so a test that must tell a missing file from an empty one asks fs::exists as
// well.
std::string slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Replaces whatever the file held. The stream is a temporary that closes at the end of the
// statement, so the bytes have left its buffer before a test starts the tool on the file.
void spit(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// The expected side of most comparisons, made inside the test process. It checks with EXPECT_EQ
// because gtest's ASSERT macros need a function that returns void; after a failure the partial
// bytes are still returned and the caller's comparison goes on.
std::string document_bytes(const DocumentRequest& request) {
    std::ostringstream out;
    std::string error;
    EXPECT_EQ(write_document(out, request, error), DocumentResult::Written) << error;
    return out.str();
}

// Pairs each row with its number in the project file, counted from 1, and keeps the order given.
// For --rows 3,1-2 a test passes {3, C}, {1, A}, {2, B}: the lists come in the order asked for but
// keep the numbers of their places in the file.
DocumentRequest request_for(const std::string& project_id, int32_t seed,
                            const std::vector<std::pair<int, ListDefinition>>& rows,
                            OutputOptions options = {}) {
    DocumentRequest request;
    request.project_id = project_id;
    request.seed = seed;
    request.options = options;
    for (const auto& [number, cells] : rows)
        request.lists.push_back({number, cells});
    return request;
}

// Splits at line feeds. A final line feed opens no further line, so "a\n" and "a" both give one
// line and an empty text gives none; a carriage return before the line feed would stay at the end
// of its line.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Gives a test its own folder with a three-list project file in it, and runs the real program
// there as a child process. Tests compare the result of run() with document_bytes(), and use
// other_files() to see that no temporary or unwanted output was left beside the project.
class CliRun : public ::testing::Test {
protected:
    // The lines hold the same cells as kRowA, kRowB and kRowC, under project ID P1 and seed 5000,
    // which is what the tests' expected requests name. Tests that need other content overwrite the
    // file before they run the tool.
    void SetUp() override {
        m_project = m_dir / "lists.csv";
        spit(m_project, std::string(kHeader) + "P1,5000,A,SRS,100,5,Yes,,,\r\n"
                                               "P1,5000,B,3P,40,50,,1000,20,20\r\n"
                                               "P1,5000,C,SRS,30,3,No,,,\r\n");
    }

    // Runs the tool with `stdout_fd` as its standard output when given, and
    // `in_child` (another user, a limit) just before it starts.
    RunResult run(const std::vector<std::string>& args, int stdout_fd = -1,
                  const std::function<void()>& in_child = nullptr) {
        // Both streams go to files and not to pipes, so the tool can write any amount while the
        // parent just waits; with a pipe nobody reads, a long document would fill it and both
        // processes would hang.
        const fs::path out = m_dir / "stdout", err = m_dir / "stderr";
        const pid_t pid = ::fork();
        if (pid == 0) {
            // A given descriptor takes the place of the file, and then no "stdout" file is made.
            // The error file is opened here in any case, before in_child runs, so a change of user
            // cannot keep the tool's messages from being caught.
            const int o = stdout_fd >= 0 ? stdout_fd
                                         : ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            const int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            ::dup2(o, 1);
            ::dup2(e, 2);
            // Opened first: another user may not reach the build folder.
            const int tool = ::open(MARLOWEN_CLI, O_RDONLY | O_CLOEXEC);
            // Runs after the descriptors are in place and directly before the exec, so a limit, an
            // alarm or another user applies to the tool and not to the opening of its output
            // files. The process is a fork, so the test itself keeps its own user and limits.
            if (in_child)
                in_child();
            // The first argument is by custom the program's own name. The casts are needed because
            // exec takes pointers to non-const char, though it does not change the strings.
            std::vector<char*> argv{const_cast<char*>(MARLOWEN_CLI)};
            for (const std::string& a : args)
                argv.push_back(const_cast<char*>(a.c_str()));
            // exec finds the end of the arguments by this null pointer. Should the exec fail, the
            // child leaves through _exit with 127, which skips the exit handlers and buffers it
            // copied from the test program.
            argv.push_back(nullptr);
            ::fexecve(tool, argv.data(), environ);
            ::_exit(127);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        RunResult result;
        // Follows the shell's way of naming a signal: a tool ended by SIGALRM, 14 on Linux, gives
        // 142, which no test's expected 0, 1 or 2 can be mistaken for.
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        // The file is missing when the caller passed a descriptor of its own, and the result's
        // output is then empty whatever the tool wrote there.
        result.out = fs::exists(out) ? slurp(out) : "";
        result.err = slurp(err);
        // Removed after reading so that other_files() does not count the harness's own files.
        // Removing a file that was not made is no error for fs::remove.
        fs::remove(out);
        fs::remove(err);
        return result;
    }

    // Everything in the directory besides the project file.
    std::vector<std::string> other_files() {
        // Names only, from this one folder and not from those below it. A directory is listed in
        // no fixed order, so a comparison with a list of names holds for one name at most unless
        // the result is sorted first.
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(m_dir))
            if (entry.path() != m_project)
                names.push_back(entry.path().filename().string());
        return names;
    }

    // Declared before m_dir because members are set up in the order of their declaration, and
    // m_dir asks this one for its path.
    TempFolder m_folder{"cli-test"};
    fs::path m_dir = m_folder.path();
    fs::path m_project;
};

} // namespace

// No options but the output: the seed, the project ID and the choice of rows must come from the
// file. The empty error stream matters too, since a good run is to say nothing.
TEST_F(CliRun, defaults_take_seed_and_project_id_from_the_file_and_write_every_row) {
    const fs::path doc = m_dir / "out.rtf";
    const RunResult r = run({m_project.string(), "-o", doc.string()});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(slurp(doc),
              document_bytes(request_for("P1", 5000, {{1, kRowA}, {2, kRowB}, {3, kRowC}})));
}

// Here the expected bytes are put together from golden pieces and not by write_document. A change
// that altered write_document and the tool alike would pass the comparisons elsewhere and fail
// here.
TEST_F(CliRun, writes_the_seed_5000_document_byte_for_byte) {
    spit(m_project, std::string(kHeader) + "P1,5000,A,SRS,30,5,No,,,\r\n"
                                           "P1,5000,B,3P,12,50,,1000,20,20\r\n");
    const fs::path doc = m_dir / "out.rtf";
    const RunResult r = run({m_project.string(), "-o", doc.string(), "--font", "8",
                             "--writing-space", "no", "--obscure", "no"});
    EXPECT_EQ(r.status, 0) << r.err;
    // The pieces are a head and one part for each of the two lists. The closing brace is added
    // last because it ends the RTF group that holds the whole document.
    EXPECT_EQ(slurp(doc), golden("heads/portrait_8pt.rtf") +
                              golden("pages/srs_30_independent_colour_numbers.rtf") +
                              golden("pages/three_p_12_colour_numbers.rtf") + "}");
}

// Sets each of these options away from what the other tests use, with options both before and
// after the project file. The braces in "Stand {7}" are RTF's own group marks, so the ID also
// shows that the text is escaped and does not break the document.
TEST_F(CliRun, options_and_rows_reach_the_document) {
    const fs::path doc = m_dir / "out.doc";
    const RunResult r =
        run({"--rows", "3,1-2", "--seed", "77", "--project-id", "Stand {7}", "--layout",
             "landscape", "--font", "12", "--color", "no", "--writing-space", "no", "--obscure",
             "no", m_project.string(), "--output", doc.string()});
    EXPECT_EQ(r.status, 0) << r.err;
    OutputOptions options;
    options.layout = PageLayout::Landscape;
    options.font_size = FontSize::Pt12;
    options.coloured = false;
    options.writing_space = false;
    options.obscured = false;
    // --rows 3,1-2 is read as 3, then 1 and 2, so the request lists C, A, B in that order with
    // their file numbers 3, 1 and 2. The seed 77 and the new project ID replace the file's 5000
    // and P1.
    EXPECT_EQ(slurp(doc), document_bytes(request_for(
                              "Stand {7}", 77, {{3, kRowC}, {1, kRowA}, {2, kRowB}}, options)));
}

// The one row holds kRowB's cells with tabs between them, an empty cell being two tabs in a row.
// Its seed, 31328, is the top of the range the tool's own message gives, so the test also covers
// that bound.
TEST_F(CliRun, dash_writes_to_standard_output_and_tab_files_are_read_by_their_name) {
    const fs::path tab = m_dir / "lists.txt";
    spit(tab, "ProjectID\tSeed\tListID\tListType\tN\tFreq/KZ\tFreqCard\tSumKPI\tMaxKPI\tn3P\r\n"
              "T9\t31328\tB\t3P\t40\t50\t\t1000\t20\t20\r\n");
    const RunResult r = run({tab.string(), "-o", "-", "--font", "8"});
    EXPECT_EQ(r.status, 0) << r.err;
    OutputOptions options;
    options.font_size = FontSize::Pt8;
    EXPECT_EQ(r.out, document_bytes(request_for("T9", 31328, {{1, kRowB}}, options)));
}

TEST_F(CliRun, cells_are_read_as_the_window_reads_them) {
    // A file that is not UTF-8 throughout is code page 1252 as a whole, even
    // where some bytes would pass for UTF-8; the seed and number cells may
    // have blanks around them.
    spit(m_project, std::string(kHeader) + "Gr\xfcn, 12 ,K\xc3\xa4"
                                           "fer,SRS, 20 ,4,Yes,,,\r\n");
    RunResult r = run({m_project.string(), "-o", "-"});
    EXPECT_EQ(r.status, 0) << r.err;
    // The lone byte FC is not UTF-8, so the file is read as code page 1252: C3 becomes U+00C3,
    // written C3 83, and A4 becomes U+00A4, written C2 A4. The seed cell " 12 " counts as 12,
    // while the N cell goes into the request with its blanks as written.
    EXPECT_EQ(r.out, document_bytes(request_for("Gr\xc3\xbcn", 12,
                                                {{1,
                                                  {"K\xc3\x83\xc2\xa4"
                                                   "fer",
                                                   "SRS", " 20 ", "4", "Yes", "", "", ""}}})));

    // The same names with FC written as C3 BC. Now the whole file is valid UTF-8, so C3 A4 stays
    // one letter and the cells arrive byte for byte.
    spit(m_project, std::string(kHeader) + "Gr\xc3\xbcn,7,K\xc3\xa4"
                                           "fer,SRS,20,4,Yes,,,\r\n");
    r = run({m_project.string(), "-o", "-"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, document_bytes(request_for("Gr\xc3\xbcn", 7,
                                                {{1,
                                                  {"K\xc3\xa4"
                                                   "fer",
                                                   "SRS", "20", "4", "Yes", "", "", ""}}})));
}

// The seed cannot be known beforehand, so the test reads it from the message and builds the
// expected document from it. That proves that the number reported is the number used, which is
// what lets a user make the same lists again.
TEST_F(CliRun, a_negative_seed_comes_from_the_clock_and_is_reported) {
    const RunResult r = run({m_project.string(), "-o", "-", "--seed", "-1", "--rows", "1"});
    EXPECT_EQ(r.status, 0) << r.err;
    const std::string prefix = "marlowen-cli: seed from the clock: ";
    const std::vector<std::string> lines = lines_of(r.err);
    // Both conditions must hold before the number is read: the first makes lines[0] exist, the
    // second makes the offset prefix.size() lie inside that line. Hence ASSERT, which ends the
    // test, and not EXPECT.
    ASSERT_EQ(lines.size(), 1u) << r.err;
    ASSERT_EQ(lines[0].rfind(prefix, 0), 0u) << r.err;
    const int seed = std::atoi(lines[0].c_str() + prefix.size());
    EXPECT_GE(seed, 0);
    // The clock gives seeds from 0 to 29999, a narrower range than the 0 to 31328 that may be
    // given by hand.
    EXPECT_LT(seed, 30000);
    EXPECT_EQ(r.out, document_bytes(request_for("P1", seed, {{1, kRowA}})));
}

TEST_F(CliRun, refusals_exit_1_with_one_line_and_leave_existing_output_alone) {
    struct Case {
        const char* name;
        std::string project; // empty: no project file at all
        std::vector<std::string> extra;
        std::string message; // expected stderr after "marlowen-cli: "
    };
    // A string and not a path, so that the cases can append their messages to it with +.
    const std::string path = m_project.string();
    const Case cases[] = {
        {"no data lines", kHeader, {}, path + ": no lists"},
        {"empty file", "", {}, path + " is not a project file: no line holds a comma."},
        {"a tab file without its header, named .csv",
         "P1\t5\tA\tSRS\t10\t2\tYes\t\t\t\r\n",
         {},
         path + " is not a project file: no line holds a comma."},
        {"row beyond the file",
         std::string(kHeader) + "P1,5,A,SRS,10,2,Yes,,,\r\n",
         {"--rows", "1,2"},
         path + ": there is no row 2; the file holds 1 row"},
    };
    const fs::path doc = m_dir / "out.rtf";
    for (const Case& c : cases) {
        // An empty project text leaves a file of no bytes at the path. The output file is written
        // anew for each case too, so that one case's result cannot stand in for the next one's.
        spit(m_project, c.project);
        spit(doc, "old document");
        std::vector<std::string> args{path, "-o", doc.string()};
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        const RunResult r = run(args);
        EXPECT_EQ(r.status, 1) << c.name;
        EXPECT_EQ(r.err, "marlowen-cli: " + c.message + "\n") << c.name;
        EXPECT_EQ(slurp(doc), "old document") << c.name;
        // The document still there and nothing beside it: a refusal must leave neither a changed
        // document nor a temporary file.
        EXPECT_EQ(other_files(), std::vector<std::string>{"out.rtf"}) << c.name;
    }
}

TEST_F(CliRun, refused_lists_and_seeds_name_the_file_and_list) {
    struct Case {
        const char* name;
        std::string line;
        std::vector<std::string> extra;
        std::string must_name;
    };
    // A cell with a comma, a tab or a line feed in it is put in quotes so that it stays one cell:
    // "1,500" must reach the check of N whole. Control bytes come back as text, a line feed as the
    // four characters \x0a, so that a message stays on one line and cannot steer a terminal.
    const Case cases[] = {
        {"SRS frequency below 1", "P1,5,Plot9,SRS,10,0,Yes,,,", {}, "Plot9"},
        {"3P KZ below 1", "P1,5,Tree4,3P,10,0,,100,5,3", {}, "Tree4"},
        {"unknown list type", "P1,5,Odd1,srs,10,2,Yes,,,", {}, "Odd1"},
        {"N beyond 32 bits", "P1,5,Big1,SRS,99999999999,2,Yes,,,", {}, "Big1"},
        {"N with a thousands separator", "P1,5,Sep1,SRS,\"1,500\",2,Yes,,,", {}, "N \"1,500\""},
        {"N empty", "P1,5,Empty1,3P,,2,,100,5,3", {}, "Empty1"},
        {"N negative", "P1,5,Neg1,SRS,-5,2,Yes,,,", {}, "(N) must be at least 1 (it reads as -5)"},
        {"N 0", "P1,5,Zero1,SRS,0,2,Yes,,,", {}, "(N) must be at least 1 (it reads as 0)"},
        {"no list ID", "P1,5,,SRS,10,2,Yes,,,", {}, "line 2 (no list ID): the list has no ID"},
        {"3P without a largest KPI",
         "P1,5,Max1,3P,100,33,,1000,,30",
         {},
         "line 2 (list \"Max1\"): the \"Expected Maximum KPI Value\" (MaxKPI) must be at least 1 "
         "(it is empty)"},
        {"3P with a largest KPI of 0",
         "P1,5,Max0,3P,100,33,,,0,",
         {},
         "line 2 (list \"Max0\"): the \"Expected Maximum KPI Value\" (MaxKPI) must be at least 1 "
         "(it reads as 0)"},
        {"control bytes are shown escaped",
         "P1,5,Esc\x1b[1m,SRS\x7f,1,2,Yes,,,",
         {},
         "Esc\\x1b[1m"},
        {"a list ID holding line feeds (RTF)",
         "P1,5,\"Plot\n9\n\",SRS,800,2,Yes,,,",
         {},
         "line 2 (list \"Plot\\x0a9\\x0a\"): the list ID holds a line feed"},
        {"a list ID holding line feeds (PDF)",
         "P1,5,\"Plot\n9\n\",SRS,800,2,Yes,,,",
         {"--format", "pdf"},
         "line 2 (list \"Plot\\x0a9\\x0a\"): the list ID holds a line feed"},
        {"a project ID holding a tab", "\"P\t1\",5,A,SRS,10,2,Yes,,,", {}, "P\\x091"},
        // The seed's spellings are the core's (document tests); here only
        // where a refused seed came from: the file's Seed cell or --seed.
        {"the file's seed",
         "P1,\"1,500\",Seed1,SRS,10,2,Yes,,,",
         {},
         "lists.csv, line 2 (list \"Seed1\"): the seed \"1,500\" is not a whole number"},
        {"the seed option", "P1,5,A,SRS,10,2,Yes,,,", {"--seed", "40000"}, "--seed"},
        {"negative SumKPI", "P1,5,K1,3P,10,50,,-6000,20,20", {}, "SumKPI) cannot be negative"},
        {"negative MaxKPI",
         "P1,5,K2,3P,10,50,,6000,-20,20",
         {},
         "MaxKPI) must be at least 1 (it reads as -20)"},
        {"negative n3P", "P1,5,K3,3P,10,50,,6000,20,-20", {}, "n3P) cannot be negative"},
        {"FreqCard in lower case", "P1,5,F1,SRS,700,10,yes,,,", {}, "FreqCard \"yes\""},
        {"FreqCard with a blank", "P1,5,F2,SRS,700,10, Yes,,,", {}, "FreqCard \" Yes\""},
    };
    const fs::path doc = m_dir / "out.rtf";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        spit(m_project, std::string(kHeader) + c.line + "\r\n");
        std::vector<std::string> args{m_project.string(), "-o", doc.string()};
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        const RunResult r = run(args);
        EXPECT_EQ(r.status, 1) << c.name;
        EXPECT_EQ(lines_of(r.err).size(), 1u) << c.name << ": " << r.err;
        EXPECT_NE(r.err.find(c.must_name), std::string::npos) << c.name << ": " << r.err;
        // Where char is signed, bytes from 0x80 on are negative and would pass a bare b < 0x20;
        // the test for b >= 0 keeps the bytes of UTF-8 letters out of the count. The one control
        // byte allowed is the line feed that ends the message.
        EXPECT_EQ(std::count_if(r.err.begin(), r.err.end(),
                                [](char b) { return (b >= 0 && b < 0x20) || b == 0x7f; }),
                  1)
            << c.name << ": only the final line end is a control byte";
        // No document existed before the run, so an empty list shows that the refusal came without
        // any output file being left.
        EXPECT_TRUE(other_files().empty()) << c.name;
    }
}

TEST_F(CliRun, project_files_are_read_by_their_content_as_the_window_reads_them) {
    const std::string lines = "P1,5000,A,SRS,100,5,Yes,,,\r\n"
                              "P1,5000,B,3P,40,50,,1000,20,20\r\n"
                              "P1,5000,C,SRS,30,3,No,,,\r\n";
    const std::string expected =
        document_bytes(request_for("P1", 5000, {{1, kRowA}, {2, kRowB}, {3, kRowC}}));
    std::string bare_cr = kHeader + lines;
    // Takes the line feed out of each CR LF pair, so "n3P\r\nP1" becomes "n3P\rP1". The search may
    // start again at the same place: the CR there is no longer followed by a line feed and is not
    // found twice.
    for (size_t at = bare_cr.find("\r\n"); at != std::string::npos; at = bare_cr.find("\r\n", at))
        bare_cr.erase(at + 1, 1);
    struct Case {
        const char* name;
        const char* file_name;
        std::string bytes;
    };
    const Case cases[] = {
        {"a comma file named .txt", "export.txt", kHeader + lines},
        {"bare CR line ends", "old.csv", bare_cr},
    };
    for (const Case& c : cases) {
        const fs::path file = m_dir / c.file_name;
        spit(file, c.bytes);
        const RunResult r = run({file.string(), "-o", "-"});
        EXPECT_EQ(r.status, 0) << c.name << ": " << r.err;
        EXPECT_EQ(r.out, expected) << c.name;
        fs::remove(file);
    }

    // Three stray opening quotes stay on their own lines: three lists.
    spit(m_project, std::string(kHeader) + "P1,5000,\"A,SRS,100,5,Yes,,,\r\n"
                                           "P1,5000,B,SRS,30,3,No,,,\r\n"
                                           "P1,5000,\"C,SRS,100,5,Yes,,,\r\n");
    // An opening quote without its closing one is kept as a plain character, so the IDs are "A and
    // "C with the quote in them. Were it taken as the start of a quoted cell, A's would run on to
    // the quote in the third line and swallow list B.
    const RunResult r = run({m_project.string(), "-o", "-"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out,
              document_bytes(request_for("P1", 5000,
                                         {{1, {"\"A", "SRS", "100", "5", "Yes", "", "", ""}},
                                          {2, {"B", "SRS", "30", "3", "No", "", "", ""}},
                                          {3, {"\"C", "SRS", "100", "5", "Yes", "", "", ""}}})));
}

// The name .csv does not help a file whose content is something else: a copied RTF document is
// known by its content, and the program's own binary by a NUL byte, which text does not hold.
TEST_F(CliRun, a_program_or_a_document_given_as_the_project_is_refused) {
    const fs::path doc = m_dir / "out.rtf";
    ASSERT_EQ(run({m_project.string(), "-o", doc.string()}).status, 0);
    const fs::path as_project = m_dir / "document.csv";
    fs::copy_file(doc, as_project);
    // The document must be gone before the cases run, as they prove by its absence that a refused
    // project writes nothing.
    fs::remove(doc);
    struct Case {
        std::string project;
        std::string reason;
    };
    const Case cases[] = {
        {MARLOWEN_CLI, "it holds a NUL byte."},
        {as_project.string(), "it is an RTF document."},
    };
    for (const Case& c : cases) {
        const RunResult r = run({c.project, "-o", doc.string()});
        EXPECT_EQ(r.status, 1) << c.project;
        EXPECT_EQ(r.err,
                  "marlowen-cli: " + c.project + " is not a project file: " + c.reason + "\n");
        EXPECT_FALSE(fs::exists(doc));
    }
}

// Messages name the file's line, whatever rows --rows picks and in
// whatever order: a file with a list that cannot be written is refused
// whole, as the window refuses to load it. The seed is named by the line it
// came from.
TEST_F(CliRun, messages_name_the_files_line_whatever_rows_are_chosen) {
    spit(m_project, std::string(kHeader) + "P1,5000,A,SRS,10,2,Yes,,,\r\n" +
                        "P1,5000,B,SRS,1x0,2,Yes,,,\r\n" + kHeader +
                        "P1,5000,C,SRS,10,2,Yes,,,\r\n" + "P1,5000,D,SRS,10,2,Yes,,,\r\n");
    const fs::path seeds = m_dir / "seeds.csv";
    spit(seeds, std::string(kHeader) + "P1,5000,A,SRS,10,2,Yes,,,\r\n" + kHeader + "\r\n" +
                    "P1,1.5,D,SRS,10,2,Yes,,,\r\n");
    const std::string file = m_project.string();
    const std::string line_3 =
        "marlowen-cli: " + file + ", line 3 (list \"B\"): N \"1x0\" is not a whole number.\n";
    struct Case {
        std::string file;
        std::vector<std::string> extra;
        std::string err;
    };
    // Row 2 is B, the list that cannot be written. The third case picks rows 4 and 1, which are
    // both good, and is refused all the same; the last picks only A and is refused for D's seed.
    const Case cases[] = {
        {file, {"--rows", "2", "--seed", "5"}, line_3},
        {file, {"--rows", "3,2", "--seed", "5"}, line_3},
        {file, {"--rows", "4,1", "--seed", "5"}, line_3},
        {file, {"--seed", "5"}, line_3},
        {seeds.string(),
         {"--rows", "1"},
         "marlowen-cli: " + seeds.string() +
             ", line 5 (list \"D\"): the seed \"1.5\" is not a whole number: the random number "
             "seed must be a whole number from 0 to 31328, or negative for a seed taken from the "
             "clock.\n"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args{c.file, "-o", "-"};
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        const RunResult r = run(args);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, c.err);
        // The document would go to standard output, so an empty stream shows that the file was
        // checked to its end before the first byte was written.
        EXPECT_EQ(r.out, "");
    }
}

// What cannot be a project file is refused unread, and at once: a FIFO
// with no writer, a device without end, a folder, a semicolon export.
TEST_F(CliRun, a_fifo_device_folder_or_semicolon_file_is_refused_at_once) {
    // Opening a FIFO for reading normally waits until some process opens it for writing, and none
    // does here. The tool must therefore find out what it is without such an open.
    const fs::path fifo = m_dir / "fifo.csv";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const fs::path semicolons = m_dir / "export.csv";
    // The cell 6000,5 puts a comma into the file, so it cannot be refused for having none; the
    // semicolons must be recognised as the separators.
    spit(semicolons, "ProjectID;Seed;ListID;ListType;N;Freq/KZ;FreqCard;SumKPI;MaxKPI;n3P\r\n"
                     "P1;5;B;3P;200;33;;6000,5;50;30\r\n");
    struct Case {
        std::string project;
        std::string err;
    };
    const Case cases[] = {
        {fifo.string(),
         "cannot read project file " + fifo.string() + ": it is a FIFO (named pipe), not a file."},
        {"/dev/zero", "cannot read project file /dev/zero: it is a device, not a file."},
        {m_dir.string(),
         "cannot read project file " + m_dir.string() + ": it is a folder, not a file."},
        {semicolons.string(), semicolons.string() + " is not a project file: its fields are "
                                                    "separated by semicolons (;), not commas."},
    };
    const fs::path doc = m_dir / "out.rtf";
    for (const Case& c : cases) {
        // A reader that blocked or read without end would be stopped here.
        const RunResult r = run({c.project, "-o", doc.string()}, -1, [] { ::alarm(20); });
        // The alarm set in the child outlasts the exec. If the tool hung, SIGALRM would end it
        // after 20 seconds and the status would be 128 + 14 = 142 and not 1.
        EXPECT_EQ(r.status, 1) << c.project;
        EXPECT_EQ(r.err, "marlowen-cli: " + c.err + "\n");
        EXPECT_FALSE(fs::exists(doc));
    }
}

// GCC says it builds with the address sanitizer by a macro, clang by a feature.
#if defined(__SANITIZE_ADDRESS__)
#define MARLOWEN_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// The feature test stands in an #if of its own because a compiler without __has_feature could not
// parse the call, even behind a defined() in the same condition.
#define MARLOWEN_ADDRESS_SANITIZER 1
#endif
#endif
#ifndef MARLOWEN_ADDRESS_SANITIZER
#define MARLOWEN_ADDRESS_SANITIZER 0
#endif

TEST_F(CliRun, running_out_of_memory_exits_1_with_one_line) {
#if MARLOWEN_ADDRESS_SANITIZER
    // The sanitizer reserves a very large range of addresses for its shadow memory, so the program
    // could not even start under the limit set below.
    GTEST_SKIP() << "the address sanitizer needs more address space than the limit allows";
#else
    // The reader sizes its buffer to the file before reading a byte.
    fs::resize_file(m_project, 512u << 20);
    const fs::path doc = m_dir / "out.rtf";
    // Forks by itself and sends only the error stream to a file. The project has been stretched to
    // 512 MiB, mostly a hole of zero bytes that takes little room on disk.
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int err = ::open((m_dir / "stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(err, 2);
        // 256 MiB of address space, soft and hard limit alike, is half of what the buffer for the
        // 512 MiB file needs, so the allocation fails however much memory the machine has. The
        // limit is set last, directly before the exec.
        const struct rlimit limit = {256u << 20, 256u << 20};
        ::setrlimit(RLIMIT_AS, &limit);
        ::execl(MARLOWEN_CLI, MARLOWEN_CLI, m_project.c_str(), "-o", doc.c_str(),
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // An exception that nobody caught would end the tool by SIGABRT, which WIFEXITED tells apart
    // from an orderly exit with 1.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
    EXPECT_EQ(slurp(m_dir / "stderr"), "marlowen-cli: out of memory\n");
    EXPECT_FALSE(fs::exists(doc));
#endif
}

TEST_F(CliRun, unreadable_project_and_unwritable_output_exit_1) {
    const std::string missing = (m_dir / "missing.csv").string();
    RunResult r = run({missing, "-o", (m_dir / "out.rtf").string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "marlowen-cli: cannot read project file " + missing +
                         ": No such file or directory\n");

    const std::string nowhere = (m_dir / "no-such-dir" / "out.rtf").string();
    r = run({m_project.string(), "-o", nowhere});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "marlowen-cli: cannot create " + nowhere + ": No such file or directory\n");

    // The output names the project file itself. The tool must refuse, and the first nine bytes
    // still being "ProjectID" shows that the user's lists were not replaced by a document.
    r = run({m_project.string(), "-o", m_project.string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(lines_of(r.err).size(), 1u);
    EXPECT_EQ(slurp(m_project).substr(0, 9), "ProjectID");
}

TEST_F(CliRun, devices_are_written_through_and_links_keep_pointing_at_the_document) {
    // /dev/full takes the open and fails writes with "no space", so the error comes from the
    // writing and not from the creating, and the message says "cannot write" where the test above
    // has "cannot create".
    RunResult r = run({m_project.string(), "-o", "/dev/full"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "marlowen-cli: cannot write /dev/full: No space left on device\n");
    r = run({m_project.string(), "-o", "/dev/null"});
    EXPECT_EQ(r.status, 0) << r.err;
    // A tool that wrote a temporary file and renamed it over the target would, when run as root,
    // put a plain file in place of the device. Both nodes must still be character devices.
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
    EXPECT_TRUE(fs::is_character_file("/dev/full"));

    const fs::path doc = m_dir / "real.rtf", link = m_dir / "link.rtf";
    spit(doc, "old document");
    // The link's target is the bare name real.rtf, which is looked up from the link's own folder.
    // A rename onto the link's path would replace the link and leave the old text in real.rtf; the
    // two checks after the run rule out both.
    fs::create_symlink(doc.filename(), link);
    r = run({m_project.string(), "-o", link.string()});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(slurp(doc),
              document_bytes(request_for("P1", 5000, {{1, kRowA}, {2, kRowB}, {3, kRowC}})));
}

TEST_F(CliRun, failed_writes_to_standard_output_are_failures) {
    const int full = ::open("/dev/full", O_WRONLY);
    ASSERT_GE(full, 0);
    // The descriptor stays the test's own: run() only gives the child a copy as its standard
    // output, so the test closes it afterwards.
    RunResult r = run({m_project.string(), "-o", "-"}, full);
    ::close(full);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "marlowen-cli: cannot write to standard output: No space left on device\n");

    // The read end is closed before the tool starts, so its first write finds no reader. By
    // default SIGPIPE would end it with no message, a status of 128 + 13 = 141; the tool has to
    // get the error back from the write and report it with exit code 1.
    int pipe_fds[2];
    ASSERT_EQ(::pipe(pipe_fds), 0);
    ::close(pipe_fds[0]);
    r = run({m_project.string(), "-o", "-"}, pipe_fds[1]);
    ::close(pipe_fds[1]);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "marlowen-cli: cannot write to standard output: Broken pipe\n");
}

TEST_F(CliRun, usage_errors_exit_2_and_write_nothing) {
    const fs::path doc = m_dir / "out.rtf";
    // No output named, a seed that is not a whole number, a font size that is not offered, and an
    // unknown option. These are faults of the command line, so the status is 2, where a faulty
    // file gives 1.
    const std::vector<std::vector<std::string>> bad = {
        {m_project.string()},
        {m_project.string(), "-o", doc.string(), "--seed", "1.5"},
        {m_project.string(), "-o", doc.string(), "--font", "11"},
        {m_project.string(), "-o", doc.string(), "--frobnicate"},
    };
    for (const auto& args : bad) {
        SCOPED_TRACE(args.back());
        const RunResult r = run(args);
        EXPECT_EQ(r.status, 2);
        const std::vector<std::string> lines = lines_of(r.err);
        EXPECT_GE(lines.size(), 2u) << r.err;
        // EXPECT_GE lets the test go on after a failure, so the size is asked again before
        // lines[1] is touched. The first line is left to the error's own message, the second is
        // the usage.
        if (lines.size() >= 2) {
            EXPECT_EQ(lines[1], "usage: marlowen-cli PROJECT_FILE -o OUTPUT [options]");
        }
        EXPECT_EQ(r.out, "");
        EXPECT_TRUE(other_files().empty());
        // Clears what a failing case may have left, so that the next case is judged by its own
        // files.
        for (const std::string& name : other_files())
            fs::remove(m_dir / name);
    }
}

TEST_F(CliRun, help_and_version_go_to_standard_output) {
    RunResult r = run({"--help"});
    EXPECT_EQ(r.status, 0);
    // rfind with a start of 0 looks at the very beginning only, so this asks whether the text
    // starts with the usage line, without a search through the rest.
    EXPECT_EQ(r.out.rfind("usage: marlowen-cli PROJECT_FILE -o OUTPUT [options]\n", 0), 0u);
    EXPECT_EQ(r.err, "");
    r = run({"--version"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out.rfind("marlowen-cli ", 0), 0u);
}

// Interrupted while writing over an earlier document: the temporary goes,
// the earlier document stays, and the user is told so, with the file.
TEST_F(CliRun, an_interrupted_write_leaves_no_temporary_file_keeps_the_old_one_and_says_so) {
    // Big enough that the tool is still writing when the signal comes.
    spit(m_project, std::string(kHeader) + "P1,5000,Huge,SRS,2000000000,2,No,,,\r\n");
    const fs::path doc = m_dir / "out.rtf";
    // Signals whose default action ends a process. Each is paired with the name the tool must
    // print for it.
    const std::pair<int, const char*> signals[] = {
        {SIGINT, "SIGINT"},   {SIGTERM, "SIGTERM"}, {SIGHUP, "SIGHUP"},  {SIGQUIT, "SIGQUIT"},
        {SIGUSR1, "SIGUSR1"}, {SIGUSR2, "SIGUSR2"}, {SIGALRM, "SIGALRM"}};
    for (const auto& [signal_number, name] : signals) {
        SCOPED_TRACE(name);
        spit(doc, "old document");
        // The error stream goes through a pipe here, as the test must act while the tool is still
        // running and run() returns only after it has ended.
        int said[2];
        if (::pipe(said) != 0) {
            ADD_FAILURE() << "no pipe";
            continue;
        }
        const pid_t pid = ::fork();
        if (pid == 0) {
            const int null = ::open("/dev/null", O_WRONLY);
            ::dup2(null, 1);
            ::dup2(said[1], 2);
            // SIGQUIT by default also writes a core file. With a limit of zero none is made, so
            // none can turn up in the folder that is checked for leftovers.
            const rlimit no_core = {0, 0};
            ::setrlimit(RLIMIT_CORE, &no_core);
            ::execl(MARLOWEN_CLI, MARLOWEN_CLI, m_project.c_str(), "-o", doc.c_str(),
                    static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(said[1]);
        // The signal must arrive during the writing, and the temporary file, whose name starts
        // with ".out.rtf.", is the sign of that. The wait is at most 2000 times 10 ms, about 20
        // seconds; after that the signal is sent anyway so that the test ends, and temp_seen
        // reports the failure.
        bool temp_seen = false;
        for (int k = 0; k < 2000 && !temp_seen; ++k) {
            for (const std::string& other : other_files())
                temp_seen = temp_seen || other.rfind(".out.rtf.", 0) == 0;
            if (!temp_seen)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ::kill(pid, signal_number);
        std::string message;
        char chunk[4096];
        // Reads until the last write end is closed, which happens when the tool ends, so the
        // message is complete. This works because the parent closed its own copy of said[1] above;
        // with that open, read would wait for ever.
        for (ssize_t n; (n = ::read(said[0], chunk, sizeof chunk)) > 0;)
            message.append(chunk, static_cast<size_t>(n));
        ::close(said[0]);
        int status = 0;
        ::waitpid(pid, &status, 0);
        EXPECT_TRUE(temp_seen);
        // The tool cleans up and speaks first, but must still end by the signal itself and not by
        // an ordinary exit, so that a shell or script that started it can see it was interrupted.
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal_number) << status;
        EXPECT_EQ(other_files(), std::vector<std::string>{"out.rtf"});
        EXPECT_EQ(slurp(doc), "old document");
        EXPECT_EQ(message, "marlowen-cli: cannot write " + doc.string() + ": ended by " + name +
                               "; the old file was kept as it was\n");
    }
}

TEST_F(CliRun, a_document_beyond_the_file_size_limit_is_reported_and_the_old_one_kept) {
    const fs::path doc = m_dir / "out.rtf";
    spit(doc, "old document");
    // The limit of 1024 bytes is less than the document needs. Going past it raises SIGXFSZ, which
    // by default kills the process; the tool must get "File too large" from the write instead and
    // exit with 1. The error file falls under the same limit, which its one line does not reach.
    const RunResult r = run({m_project.string(), "-o", doc.string()}, -1, [] {
        const rlimit limit = {1024, 1024};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    });
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "marlowen-cli: cannot write " + doc.string() + ": File too large\n");
    EXPECT_EQ(slurp(doc), "old document");
    EXPECT_EQ(other_files(), std::vector<std::string>{"out.rtf"});
}

TEST_F(CliRun, a_writable_document_in_a_folder_its_user_cannot_write_is_written_in_place) {
    const Identity user = unprivileged_user();
    const fs::path folder = m_dir / "read-only";
    const fs::path doc = folder / "out.rtf";
    fs::create_directory(folder);
    spit(doc, "old document");
    // The other user must be able to pass through the test's folder and read the project file, or
    // the run would fail for reasons that have nothing to do with the output.
    fs::permissions(m_dir, fs::perms(0755));
    fs::permissions(m_project, fs::perms(0644));
    // Root may write into a folder whatever its permissions say, so the case means something only
    // for an ordinary user. Where users can be switched, the document is handed to that user;
    // otherwise the test's own user already owns it.
    if (can_switch_users()) {
        ASSERT_EQ(::chown(doc.c_str(), user.uid, user.gid), 0);
    }
    // Without write permission on the folder no temporary file can be made beside the document,
    // and no rename can put one in its place. Writing into the existing file is the way left.
    fs::permissions(folder, fs::perms(0555));
    const std::string dir = m_dir.string();
    // Tries as that user whether the folder can be reached at all, since a folder further up may
    // bar the way. That depends on the machine and not on the tool, so the test is skipped and
    // does not fail.
    if (run_in_child([&] { return ::access(dir.c_str(), X_OK) == 0 ? "" : "no"; }, user).said != "")
        GTEST_SKIP() << "an unprivileged user cannot reach " << m_dir;

    // The change of user happens in the child, after run() has opened the output files and the
    // program. If it fails, 126 keeps it apart from the 127 of a failed exec.
    const RunResult r = run({m_project.string(), "-o", doc.string()}, -1, [&] {
        if (!become(user).empty())
            ::_exit(126);
    });
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(slurp(doc),
              document_bytes(request_for("P1", 5000, {{1, kRowA}, {2, kRowB}, {3, kRowC}})));
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"out.rtf"});
    // Taking an entry out of a folder needs write permission on the folder, so it is given back
    // before the test's files are cleared away.
    fs::permissions(folder, fs::perms(0755));
}

TEST_F(CliRun, the_output_name_or_format_chooses_the_pdf_and_the_locale_or_paper_its_sheets) {
    // LC_ALL overrides LC_PAPER, so it has to be out of the way for the cases to have an effect.
    // Its text is copied because the pointer from getenv need not stay valid after the environment
    // changes; later kAll only tells whether it was set.
    const char* const kAll = std::getenv("LC_ALL");
    const std::string saved_all = kAll ? kAll : "";
    ::unsetenv("LC_ALL");
    ::setenv("LC_PAPER", "de_DE.UTF-8", 1);
    // The two last fields have defaults, so a case names a locale or a form only where it differs.
    // For an RTF case the page size stays empty and is not looked at.
    struct Case {
        std::vector<std::string> args;
        bool pdf;
        const char* page_size; // pdfinfo's
        const char* paper_locale = "de_DE.UTF-8";
        const char* form = "Marlowen form 2"; // with a code on every sheet
    };
    const fs::path pdf = m_dir / "Lists.PDF", rtf = m_dir / "lists.rtf";
    // The ending counts in capitals too, --format beats the ending, and standard output without
    // --format is RTF. A4 is 210 x 297 mm, which is 595.276 x 841.89 points; letter is 8.5 x 11
    // inches at 72 points, 612 x 792, and turned for landscape. A locale without a territory,
    // "xx", gives letter.
    const Case cases[] = {
        {{"-o", pdf.string()}, true, "595.276 x 841.89 pts (A4)"},
        {{"-o", pdf.string(), "--paper", "letter", "--layout", "landscape"},
         true,
         "792 x 612 pts (letter)"},
        {{"-o", rtf.string(), "--format", "pdf"}, true, "595.276 x 841.89 pts (A4)"},
        {{"-o", pdf.string(), "--format", "rtf"}, false, ""},
        {{"-o", "-", "--format", "pdf", "--paper", "a4"}, true, "595.276 x 841.89 pts (A4)"},
        {{"-o", "-"}, false, ""},
        // Locales no system has: their territory decides, as the help says.
        {{"-o", pdf.string()}, true, "595.276 x 841.89 pts (A4)", "xx_YY"},
        {{"-o", pdf.string()}, true, "612 x 792 pts (letter)", "xx_US.UTF-8"},
        {{"-o", pdf.string()}, true, "612 x 792 pts (letter)", "xx"},
        {{"-o", pdf.string(), "--sheet-code", "no"},
         true,
         "595.276 x 841.89 pts (A4)",
         "de_DE.UTF-8",
         "Marlowen form 1"},
        {{"-o", pdf.string(), "--sheet-code", "yes"},
         true,
         "595.276 x 841.89 pts (A4)",
         "de_DE.UTF-8",
         "Marlowen form 2"},
        {{"-o", rtf.string(), "--sheet-code", "no"}, false, ""}};
    for (const Case& c : cases) {
        std::string row = c.paper_locale;
        for (const std::string& arg : c.args)
            row += " " + arg;
        SCOPED_TRACE(row);
        ::setenv("LC_PAPER", c.paper_locale, 1);
        std::vector<std::string> args = c.args;
        args.push_back(m_project.string());
        // run() passes on this process's environment, so the LC_PAPER set just above is what the
        // tool sees.
        const RunResult r = run(args);
        EXPECT_EQ(r.status, 0) << r.err;
        if (r.status != 0)
            continue;
        // Each case's arguments begin with -o, so the second is the target. The file is read back
        // under that name, or the captured output is taken for "-".
        const std::string& target = c.args[1];
        const std::string written =
            target == "-" ? r.out : slurp(target == pdf.string() ? pdf : rtf);
        if (!c.pdf) {
            // The same document for each RTF case: neither the paper locale nor --sheet-code no
            // may change its bytes.
            EXPECT_EQ(written, document_bytes(
                                   request_for("P1", 5000, {{1, kRowA}, {2, kRowB}, {3, kRowC}})));
            continue;
        }
        EXPECT_EQ(written.compare(0, 5, "%PDF-"), 0) << target;
        // pdfinfo is given a file, so the bytes are written to one of a fixed name; that also
        // covers the case whose PDF came through standard output.
        const fs::path copy = m_dir / "check.pdf";
        spit(copy, written);
        FILE* info = ::popen(("pdfinfo '" + copy.string() + "'").c_str(), "r");
        EXPECT_NE(info, nullptr);
        if (!info)
            continue;
        std::string text;
        char buffer[4096];
        for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, info)) > 0;)
            text.append(buffer, got);
        EXPECT_EQ(::pclose(info), 0);
        EXPECT_NE(text.find(c.page_size), std::string::npos) << text;
        // The line feed after the form's number is part of what is looked for, so a longer number
        // that begins with the same digit does not pass.
        EXPECT_NE(text.find(std::string("Producer:        ") + c.form + "\n"), std::string::npos)
            << text;
        // 100 SRS entries, 40 3P entries and 30 SRS entries: a page each.
        EXPECT_NE(text.find("Pages:           3\n"), std::string::npos) << text;
        fs::remove(copy);
    }
    ::unsetenv("LC_PAPER");
    // Put back only if it was set before; setting it to an empty text would not be the same as
    // leaving it unset for the tests that follow.
    if (kAll)
        ::setenv("LC_ALL", saved_all.c_str(), 1);
}

TEST_F(CliRun, plan_prints_the_table_and_warnings_and_csv_for_a_spreadsheet) {
    const RunResult text = run({"plan", m_project.string(), "--cv", "30"});
    EXPECT_EQ(text.status, 0) << text.err;
    const std::vector<std::string> lines = lines_of(text.out);
    ASSERT_GE(lines.size(), 5u) << text.out;
    EXPECT_EQ(lines[0].rfind("Row  List ID  Kind", 0), 0u) << text.out;
    EXPECT_EQ(lines[1], "  1  A        SRS block   100     5      1      21.0      21-21          "
                        "           11.3       100         27         13");
    EXPECT_NE(text.out.find("at 90% confidence"), std::string::npos);

    // One chosen row gives two lines, the column heads and the row. Its 16.0 is 40 x 20 = 800
    // divided by the KZ of 50; SumKPI's 1000 divided by 50 would give 20.
    const RunResult csv = run({"plan", "--format", "csv", "--rows", "2", m_project.string()});
    EXPECT_EQ(csv.status, 0) << csv.err;
    EXPECT_EQ(lines_of(csv.out).size(), 2u) << csv.out;
    // 40 trees of KPI at most 20 hold at most 800 of SumKPI's 1000: 16 sample trees, not 20.
    EXPECT_EQ(lines_of(csv.out)[1].rfind("2,B,3P,40,50,1,16.0,", 0), 0u) << csv.out;

    // Two faults at once: the first row's F of 50 is not below its N of 10, which is worth a
    // warning, and the second row's F of 0 makes it impossible to write. The shared ID "A" adds a
    // warning that names both rows.
    spit(m_project, std::string(kHeader) + "P1,5000,A,SRS,10,50,Yes,,,\r\n"
                                           "P1,5000,A,SRS,10,0,Yes,,,\r\n");
    const RunResult warned = run({"plan", m_project.string(), "--format", "csv"});
    EXPECT_EQ(warned.status, 1); // the second row cannot be written
    EXPECT_NE(warned.err.find("warning: list \"A\" (row 1): F = 50 is at least N = 10"),
              std::string::npos)
        << warned.err;
    EXPECT_NE(warned.err.find("rows 1, 2 have the same list ID"), std::string::npos);

    // A plan without a file and a value of --cv that is not a number are usage errors, so they
    // give 2, as in the output run, and not the 1 of a refused list.
    EXPECT_EQ(run({"plan"}).status, 2);
    EXPECT_EQ(run({"plan", m_project.string(), "--cv", "x"}).status, 2);
    const RunResult help = run({"plan", "--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.rfind("usage: marlowen-cli plan", 0), 0u);
}

// A 3P list without a largest KPI can take no tree: plan refuses it as the
// output run does. At F = N = 1 the one entry is always taken, and plan
// warns of no missing selection.
TEST_F(CliRun, plan_refuses_a_3p_list_without_a_largest_kpi) {
    spit(m_project, std::string(kHeader) + "P1,5000,Z,3P,100,33,,1000,,30\r\n"
                                           "P1,5000,O,SRS,1,1,Yes,,,\r\n");
    const RunResult r = run({"plan", m_project.string(), "--format", "csv"});
    EXPECT_EQ(r.status, 1);
    const std::vector<std::string> rows = lines_of(r.out);
    // A refused list keeps its line in the table, so there are the heads and both rows, and the
    // good list is still planned. The exit status 1 alone tells a script that something was
    // refused.
    ASSERT_EQ(rows.size(), 3u) << r.out;
    EXPECT_EQ(rows[1].rfind("1,Z,refused", 0), 0u) << r.out;
    EXPECT_EQ(rows[2].rfind("2,O,SRS block,1,1,1,1.0,1-1,", 0), 0u) << r.out;
    // The whole error stream is compared, so this also proves that list O caused no warning of its
    // own.
    EXPECT_EQ(r.err, "marlowen-cli: warning: Row 1 (list \"Z\"): the \"Expected Maximum KPI "
                     "Value\" (MaxKPI) must be at least 1 (it is empty): only numbers up to the "
                     "largest KPI can take a tree.\n");
}

TEST_F(CliRun, verify_answers_with_its_exit_status) {
    const fs::path document = m_dir / "lists.rtf";
    ASSERT_EQ(run({m_project.string(), "-o", document.string()}).status, 0);
    const RunResult good = run({"verify", document.string(), "--project", m_project.string()});
    EXPECT_EQ(good.status, 0) << good.err;
    // The counts follow from SetUp's rows: 100 + 40 + 30 = 170 entries, with each list on one
    // page.
    EXPECT_EQ(good.out, "verified: 3 lists, 3 pages, 170 entries, seed 5000\n");

    std::string bytes = slurp(document);
    // Both texts are 21 characters long, so nothing else in the document moves. The digit that
    // differs is the last one, which is why the report names column 21; the first match in the
    // file is the one on page 1.
    bytes.replace(bytes.find("The seed used is 5000"), 21, "The seed used is 5001");
    spit(document, bytes);
    const RunResult bad = run({"verify", document.string()});
    EXPECT_EQ(bad.status, 1);
    EXPECT_NE(bad.out.find("page 1, line 3, column 21: printed \"The seed used is 5001\", the "
                           "seed gives \"The seed used is 5000\""),
              std::string::npos)
        << bad.out;

    // Half a document is reported as one that cannot be checked: the reason goes to the error
    // stream and standard output stays empty, whereas a document that was read and found wrong is
    // described on standard output.
    spit(document, bytes.substr(0, bytes.size() / 2));
    const RunResult cut = run({"verify", document.string()});
    EXPECT_EQ(cut.status, 1);
    EXPECT_TRUE(cut.out.empty());
    EXPECT_NE(cut.err.find("cut short"), std::string::npos) << cut.err;

    const RunResult missing = run({"verify", (m_dir / "none.rtf").string()});
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("cannot read"), std::string::npos);
    EXPECT_EQ(run({"verify"}).status, 2);
}

// A project file the writer refuses is no reference for a document: verify
// refuses it with the writer's own message, naming its line and list.
TEST_F(CliRun, verify_refuses_a_project_the_writer_refuses) {
    const fs::path document = m_dir / "lists.rtf";
    ASSERT_EQ(run({m_project.string(), "-o", document.string(), "--seed", "99"}).status, 0);
    struct Case {
        const char* what;
        const char* rows;
        const char* message; // after the file's name
    };
    const Case cases[] = {
        {"a seed past the generator's", "P1,99999999999,A,SRS,100,10,Yes,,,\r\n",
         ", line 2 (list \"A\"): the seed \"99999999999\" is too large: the random number seed "
         "must be a whole number from 0 to 31328, or negative for a seed taken from the clock.\n"},
        {"a 3P row without its largest KPI",
         "P1,99,A,SRS,100,10,Yes,,,\r\nP1,99,Z,3P,100,33,,1000,,30\r\n",
         ", line 3 (list \"Z\"): the \"Expected Maximum KPI Value\" (MaxKPI) must be at least 1 "
         "(it is empty): only numbers up to the largest KPI can take a tree.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path reference = m_dir / "reference.csv";
        spit(reference, std::string(kHeader) + c.rows);
        const RunResult r = run({"verify", document.string(), "--project", reference.string()});
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, "marlowen-cli: " + reference.string() + c.message);
    }
}

// A document to verify is read under the project file's rule: a FIFO with no
// writer or a device without end is refused unread, and at once.
TEST_F(CliRun, verify_refuses_a_fifo_device_or_folder_at_once) {
    const fs::path fifo = m_dir / "fifo.rtf";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        std::string document;
        std::string err;
    };
    const Case cases[] = {
        {fifo.string(),
         "cannot read " + fifo.string() + ": it is a FIFO (named pipe), not a file."},
        {"/dev/zero", "cannot read /dev/zero: it is a device, not a file."},
        {m_dir.string(), "cannot read " + m_dir.string() + ": it is a folder, not a file."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.document);
        // A reader that blocked or read without end would be stopped here.
        const RunResult r = run({"verify", c.document}, -1, [] { ::alarm(20); });
        // With the alarm from the child a hanging read would show as 142 here, as in the test for
        // project files.
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, "marlowen-cli: " + c.err + "\n");
        EXPECT_EQ(r.out, "");
    }
}

namespace {

// A shell command of the test's own (poppler's pdftoppm, ImageMagick's
// convert); false when it failed.
bool shell(const std::string& command) {
    // A program that is not installed counts as a failure as well, since the shell then returns
    // 127. The output of both streams is dropped to keep the test log short.
    return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

// The most significant byte first, the order PNG uses for its lengths, sizes and checksums. 20000
// is 0x4E20 and gives the bytes 00 00 4E 20.
std::string big_endian(uint32_t v) {
    return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16),
                       static_cast<char>(v >> 8), static_cast<char>(v)};
}

// A PNG that claims `width` x `height` grey pixels and holds none: its
// header alone, each chunk with its CRC.
std::string png_claiming(uint32_t width, uint32_t height) {
    // A chunk is its length, its type, its data and a CRC. The length counts the data alone, while
    // the CRC covers type and data; an empty chunk is thus still 12 bytes long.
    const auto chunk = [](const std::string& type, const std::string& data) {
        const std::string body = type + data;
        return big_endian(static_cast<uint32_t>(data.size())) + body +
               big_endian(
                   static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()),
                                               static_cast<uInt>(body.size()))));
    };
    // The five bytes after the sizes say 8 bits a sample, grey, and 0 for compression, filter and
    // interlace. Their count must be given to std::string, as four of them are zero and the text
    // would otherwise end after the first byte.
    return std::string("\x89PNG\r\n\x1A\n", 8) +
           chunk("IHDR",
                 big_endian(width) + big_endian(height) + std::string("\x08\x00\x00\x00\x00", 5)) +
           chunk("IDAT", "") + chunk("IEND", "");
}

} // namespace

// A PDF holding each JPEG as a page's image, as scanners write them (the
// images' sizes read from their frame headers).
std::string pdf_of_jpegs(const std::vector<std::string>& jpegs) {
    // References are written by number: the catalog is object 1, the page tree 2, and image k,
    // counted from 0, takes 3 + 3k for its page, 4 + 3k for the drawing and 5 + 3k for the image,
    // so the second has 6, 7 and 8. The push_back calls must keep this order.
    std::vector<std::string> objects;
    objects.push_back("<< /Type /Catalog /Pages 2 0 R >>");
    std::string kids;
    for (size_t k = 0; k < jpegs.size(); ++k)
        kids += std::to_string(3 + 3 * k) + " 0 R ";
    objects.push_back("<< /Type /Pages /Count " + std::to_string(jpegs.size()) + " /Kids [" + kids +
                      "] >>");
    for (size_t k = 0; k < jpegs.size(); ++k) {
        const std::string& jpeg = jpegs[k];
        int width = 0, height = 0;
        // Starts behind the two bytes that open a JPEG and goes from segment to segment. A
        // segment's length counts its own two bytes but not the two of the marker, hence the step
        // of 2 + length: a first segment of length 16 at 2 leads to 20. The bound keeps byte(at +
        // 8) inside the data.
        for (size_t at = 2; at + 9 < jpeg.size();) {
            const auto byte = [&](size_t i) { return static_cast<unsigned char>(jpeg[i]); };
            const size_t length = byte(at + 2) * 256u + byte(at + 3);
            // The markers C0 to C2 begin the frame headers of baseline, extended and progressive
            // JPEGs. Behind marker, length and one byte of sample depth come the height and then
            // the width, two bytes each.
            if (byte(at + 1) >= 0xC0 && byte(at + 1) <= 0xC2) {
                height = static_cast<int>(byte(at + 5) * 256u + byte(at + 6));
                width = static_cast<int>(byte(at + 7) * 256u + byte(at + 8));
                break;
            }
            at += 2 + length;
        }
        const std::string size = std::to_string(width) + " " + std::to_string(height);
        const std::string image = std::to_string(5 + 3 * k) + " 0 R";
        objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + size + "] /Contents " +
                          std::to_string(4 + 3 * k) + " 0 R /Resources << /XObject << /Im0 " +
                          image + " >> >> >>");
        // PDF draws an image into a square of side 1, so the matrix stretches it to its width and
        // height in pixels. The page's box has the same numbers, one point for a pixel, and the
        // image fills it.
        const std::string draw =
            "q " + std::to_string(width) + " 0 0 " + std::to_string(height) + " 0 0 cm /Im0 Do Q";
        objects.push_back("<< /Length " + std::to_string(draw.size()) + " >>\nstream\n" + draw +
                          "\nendstream");
        objects.push_back(
            "<< /Type /XObject /Subtype /Image /Width " + std::to_string(width) + " /Height " +
            std::to_string(height) +
            " /ColorSpace /DeviceRGB /BitsPerComponent 8 /Filter /DCTDecode /Length " +
            std::to_string(jpeg.size()) + " >>\nstream\n" + jpeg + "\nendstream");
    }
    return pdf_of_objects(objects);
}

// Sheets of the program's own PDF, drawn by poppler and made into scans and
// photos here (turned, shrunk, blurred, speckled, lit unevenly, saved as
// JPEG), each named by its code; a code covered, a code that no genuine
// sheet carries, and files that are no scan are said so, naming the file.
TEST_F(CliRun, check_sheets_names_each_scanned_sheet_by_its_code) {
    const fs::path pdf = m_dir / "lists.pdf";
    ASSERT_EQ(run({m_project.string(), "-o", pdf.string(), "--paper", "letter"}).status, 0);
    // Letter at 300 dots an inch is 2550 x 3300 pixels, the grid the coordinates further down rely
    // on. The document has three pages, so pdftoppm numbers them with a single digit, as the sheet
    // function below expects.
    ASSERT_TRUE(
        shell("pdftoppm -r 300 -png '" + pdf.string() + "' '" + (m_dir / "sheet").string() + "'"));
    const auto sheet = [&](int n) {
        return (m_dir / ("sheet-" + std::to_string(n) + ".png")).string();
    };
    // Makes one altered picture and returns its path, so a call can stand inside the table of
    // cases. The text in `how` reaches the shell unquoted; brackets meant for convert therefore
    // need a backslash.
    const auto made = [&](const std::string& name, const std::string& from,
                          const std::string& how) {
        const std::string path = (m_dir / name).string();
        EXPECT_TRUE(shell("convert '" + from + "' " + how + " '" + path + "'")) << name;
        return path;
    };
    // A code that names seed 5001 with the digest of the page seed 5000 gives.
    PreparedDocument prepared;
    // Must describe the same document as the command above, letter paper and PDF included, because
    // the code's digest depends on the page that the request gives.
    DocumentRequest request = request_for("P1", 5000, {{1, kRowA}, {2, kRowB}, {3, kRowC}});
    request.format = DocumentFormat::Pdf;
    request.options.paper = Paper::Letter;
    ASSERT_EQ(prepare_document(request, prepared), "");
    bool cancelled = false;
    const std::vector<TextPage> first = document_sheets(request, prepared, 0, 1, {}, cancelled);
    std::string forged = sheet_code_text(request, prepared.lists[0], 1, 1, first.at(0));
    // Only the seed is changed, at equal length, and the digest stays the one made for seed 5000.
    // The code can still be read well, but recomputing the page for seed 5001 cannot give that
    // digest.
    forged.replace(forged.find("seed 5000;"), 10, "seed 5001;");
    const SheetCodeModules modules = sheet_code_modules(forged);
    // A plain PBM, in which 1 is black. Four white modules are left on each side so that the code
    // can be found, which adds 8 to width and height: a code of 41 modules makes a picture of 49 x
    // 49, and 392 x 392 after the scaling by 800%.
    std::string pbm =
        "P1\n" + std::to_string(modules.size + 8) + " " + std::to_string(modules.size + 8) + "\n";
    for (int y = -4; y < modules.size + 4; ++y) {
        // x and y run into the margin, where no module exists, so the bounds are tested before
        // modules.at is called; && stops at the first condition that fails.
        for (int x = -4; x < modules.size + 4; ++x)
            pbm += x >= 0 && y >= 0 && x < modules.size && y < modules.size && modules.at(x, y)
                       ? "1 "
                       : "0 ";
        pbm += "\n";
    }
    spit(m_dir / "forged.pbm", pbm);
    spit(m_dir / "notes.txt", "not a scan\n");
    spit(m_dir / "huge.png", png_claiming(20000, 20000));

    struct Case {
        const char* what;
        std::string file;
        std::string line; // after "FILE: "
    };
    // The white rectangle covers the lower right corner of the 2550 x 3300 sheet, where the code
    // is. The noise has a fixed seed, so the photo is alike from run to run. The huge picture
    // claims 20000 x 20000 = 400 million pixels, twice the limit, in a file of a few dozen bytes.
    const Case cases[] = {
        {"a scan as it comes", sheet(1),
         "genuine: page 1 of 1 of list \"A\" of project \"P1\", seed 5000: its code and the "
         "numbers and marks of its 100 entries are as the seed gives them"},
        {"a photo: turned, shrunk, blurred, speckled, lit unevenly, a JPEG",
         made("photo.jpg", sheet(2),
              "-seed 7 -rotate 3 -resize 80% -blur 0x1.2 -attenuate 0.5 +noise Gaussian "
              "\\( +clone -sparse-color Barycentric '0,0 gray60 %w,%h white' \\) "
              "-compose Multiply -composite -quality 60"),
         "genuine: page 1 of 1 of list \"B\" of project \"P1\", seed 5000: its code and the "
         "numbers and marks of its 40 entries are as the seed gives them"},
        {"a scan upside down", made("turned.png", sheet(3), "-rotate 180"),
         "genuine: page 1 of 1 of list \"C\" of project \"P1\", seed 5000: its code and the "
         "numbers and marks of its 30 entries are as the seed gives them"},
        {"the code covered by a pasted strip",
         made("covered.png", sheet(1), "-fill white -draw 'rectangle 2050,2800 2500,3250'"),
         "no code of a sheet could be read"},
        {"a code no genuine sheet carries",
         made("forged.png", (m_dir / "forged.pbm").string(), "-scale 800%"),
         "NOT genuine: page 1 of 1 of list \"A\" of project \"P1\", seed 5001: its code's digest "
         "is not that of the page its seed gives: the code and the page it names disagree"},
        {"a file that is no image", (m_dir / "notes.txt").string(),
         "it is neither a PNG nor a JPEG image"},
        {"an image past the limit", (m_dir / "huge.png").string(),
         "the image is 20000 x 20000 pixels, more than the 200 million a scan of a sheet needs; "
         "scan it at 600 dots an inch or less"},
        {"no file", (m_dir / "missing.png").string(),
         "it cannot be read: No such file or directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const RunResult r = run({"check-sheets", c.file});
        EXPECT_EQ(r.out, c.file + ": " + c.line + "\n") << r.err;
        // The answer comes on standard output whether good or bad, and 0 is for a genuine sheet
        // alone. The text is compared from its first character, so "NOT genuine: " does not count
        // as a match.
        EXPECT_EQ(r.status, c.line.rfind("genuine: ", 0) == 0 ? 0 : 1);
    }
    // Several files at once, each named, in the order given; one bad one
    // makes the whole answer 1.
    const RunResult both = run({"check-sheets", sheet(1), (m_dir / "notes.txt").string()});
    EXPECT_EQ(both.out, sheet(1) +
                            ": genuine: page 1 of 1 of list \"A\" of project \"P1\", seed "
                            "5000: its code and the numbers and marks of its 100 entries are as "
                            "the seed gives them\n" +
                            (m_dir / "notes.txt").string() +
                            ": it is neither a PNG nor a JPEG image\n");
    EXPECT_EQ(both.status, 1);

    // A PDF of scans as a scanner writes one: a JPEG image a page. Its
    // pages are named by their place; a PDF holding no scan is said so.
    const std::string scan_of_b = made("b.jpg", sheet(2), "-quality 80");
    // Uses covered.png, which was made while the table of cases was filled, so this line has to
    // stay below it.
    const std::string scan_covered = made("covered.jpg", (m_dir / "covered.png").string(), "");
    spit(m_dir / "scans.pdf", pdf_of_jpegs({slurp(scan_of_b), slurp(scan_covered)}));
    const std::string scans = (m_dir / "scans.pdf").string();
    const RunResult of_pdfs = run({"check-sheets", scans, pdf.string()});
    // The pages of a scanned PDF are told apart by image number, counted from 1. The second file
    // is the program's own PDF, which holds no JPEG, so it gets one line that points to verify.
    EXPECT_EQ(of_pdfs.out,
              scans +
                  ", image 1: genuine: page 1 of 1 of list \"B\" of project \"P1\", seed "
                  "5000: its code and the numbers and marks of its 40 entries are as the "
                  "seed gives them\n" +
                  scans + ", image 2: no code of a sheet could be read\n" + pdf.string() +
                  ": no scanned page (a JPEG image) was found in the PDF; a PDF Marlowen "
                  "wrote is proven with verify\n")
        << of_pdfs.err;
    // One genuine page does not outweigh the covered one and the file without scans: the status is
    // 1 as soon as one answer is not "genuine".
    EXPECT_EQ(of_pdfs.status, 1);
}
