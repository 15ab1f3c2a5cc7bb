/*
 * Checks how a project becomes file text, how such text is read back, and which paths on disk are
 * refused. project_file_text writes a header and one line per row; read_project_text turns bytes
 * into a LoadedProject, whose refusal is empty when the text was accepted; load_project_file does
 * the same from a path. The path suggests comma or tab form, but the other form's whole header at
 * the start of the text overrides it. The sample rows and headers are shared, so writing and
 * reading are held to the same data.
 */
#include "project/project_file.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "../common/child_process.h"
#endif

#include <optional>
#include <string>
#include <vector>

namespace {

// The cells follow the header from ListID on: ListID, ListType, N, Freq/KZ, FreqCard, SumKPI,
// MaxKPI, n3P. Project ID and seed are not among them, as they belong to the project and are
// repeated on its lines.
const ListDefinition kSrsRow = {"A", "SRS", "100", "5", "Yes", "", "", ""};
const ListDefinition kThreePRow = {"B", "3P", "200", "33", "", "1000", "50", "30"};
const ListDefinition kEmptyRow = {};

const char* const kCommaHeader =
    "ProjectID,Seed,ListID,ListType,N,Freq/KZ,FreqCard,SumKPI,MaxKPI,n3P\r\n";
const char* const kTabHeader =
    "ProjectID\tSeed\tListID\tListType\tN\tFreq/KZ\tFreqCard\tSumKPI\tMaxKPI\tn3P\r\n";

} // namespace

TEST(project_file, path_search_takes_txt_before_csv_anywhere_case_sensitively) {
    struct Case {
        const char* path;
        std::optional<ProjectFileForm> form;
    };
    // A folder's name counts as much as the file's: C:\lists.txt\p.csv is Tab because .txt is
    // looked for first, and /home/a.csv.d/p is Comma although the file itself has no extension.
    const Case cases[] = {
        {"lists.csv", ProjectFileForm::Comma},
        {"lists.txt", ProjectFileForm::Tab},
        {"C:\\lists.txt\\p.csv", ProjectFileForm::Tab},
        {"/home/a.csv.d/p.txt", ProjectFileForm::Tab},
        {"/home/a.csv.d/p", ProjectFileForm::Comma},
        {"LISTS.CSV", std::nullopt},
        {"lists.Txt", std::nullopt},
        {"lists", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(project_form_for_path(c.path), c.form) << c.path;
    // Reading has to start from some form, so a path that names none falls back to Comma here,
    // where project_form_for_path gives nullopt.
    EXPECT_EQ(project_read_form_for_path("lists"), ProjectFileForm::Comma);
    EXPECT_EQ(project_read_form_for_path("x.txt"), ProjectFileForm::Tab);
}

TEST(project_file, writes_the_example_rows_byte_for_byte_in_both_forms) {
    const Project project{"P1", "-1", {kSrsRow, kThreePRow}};
    EXPECT_EQ(project_file_text(project, ProjectFileForm::Comma),
              std::string(kCommaHeader) + "P1,-1,A,SRS,100,5,Yes,,,\r\n"
                                          "P1,-1,B,3P,200,33,,1000,50,30\r\n");
    EXPECT_EQ(project_file_text(project, ProjectFileForm::Tab),
              std::string(kTabHeader) + "P1\t-1\tA\tSRS\t100\t5\tYes\t\t\t\r\n"
                                        "P1\t-1\tB\t3P\t200\t33\t\t1000\t50\t30\r\n");
}

TEST(project_file, empty_table_writes_the_header_alone) {
    // With no row to carry them, the project ID P1 and the seed 7 do not reach the file at all.
    const Project project{"P1", "7", {}};
    EXPECT_EQ(project_file_text(project, ProjectFileForm::Comma), kCommaHeader);
    EXPECT_EQ(project_file_text(project, ProjectFileForm::Tab), kTabHeader);
}

TEST(project_file, quotes_only_fields_that_need_it) {
    // A field is quoted if it holds a quote, a CR, an LF or the separator of the form being
    // written, and quotes inside it are doubled. So a,b is quoted in the comma form alone and 1\t2
    // in the tab form alone. The plain word ProjectID is quoted too, since unquoted it would turn
    // its line into a header when read.
    const Project project{
        "P \"1\"", "-1", {{"a,b", "SRS", "1\t2", "x\r\ny", "Yes", "\r", "\n", "ProjectID"}}};
    EXPECT_EQ(
        project_file_text(project, ProjectFileForm::Comma),
        std::string(kCommaHeader) +
            "\"P \"\"1\"\"\",-1,\"a,b\",SRS,1\t2,\"x\r\ny\",Yes,\"\r\",\"\n\",\"ProjectID\"\r\n");
    EXPECT_EQ(project_file_text(project, ProjectFileForm::Tab),
              std::string(kTabHeader) +
                  "\"P "
                  "\"\"1\"\"\"\t-1\ta,"
                  "b\tSRS\t\"1\t2\"\t\"x\r\ny\"\tYes\t\"\r\"\t\"\n\"\t\"ProjectID\"\r\n");
}

namespace {

struct ReadCase {
    const char* name;
    // The bytes as a file would hold them. The encoding is settled for the whole text: in the case
    // with K\xE4se that byte is not valid UTF-8, so the pair C3 A9 on the next line is also read
    // as code page 1252 and becomes two characters instead of one.
    std::string bytes;
    // The form the caller asks for, not always the one used: a whole header of the other form
    // switches it, even after a byte order mark. The mixed line ProjectID\tSeed,ListID is no such
    // header, so that text stays in the tab form and A,B stays one cell.
    ProjectFileForm form;
    std::vector<ListDefinition> rows;
    // nullopt means that no data line set the field, as with a file of just a header; a line that
    // sets it to nothing gives an empty string instead.
    std::optional<std::string> project_id;
    std::optional<std::string> seed;
};

} // namespace

// Of a line's fields the first two are project ID and seed, the next eight the cells, and cells
// without a field stay empty. A data line with two or more fields sets both top fields, so the
// last such line wins: after P2,9 the line without a separator still adds an empty row but leaves
// P2 and 9 as they are.
TEST(project_file, reads_lines_as_the_window_loads_them) {
    // A std::string, so that the cases can join text to it with + and the lone CR case can cut off
    // its final CRLF.
    const std::string header = kCommaHeader;
    // An opening quote counts as one only if a closing quote follows that stands right before a
    // separator, a line end or the end of the text. Otherwise it is an ordinary character:
    // "A,SRS,100 gives the cells "A, SRS and 100, and "B"x stays as written. Without this rule,
    // one stray quote would swallow the lines after it.
    const ReadCase cases[] = {
        {"crlf line ends",
         header + "P1,-1,A,SRS,100,5,Yes,,,\r\nP1,-1,B,3P,200,33,,1000,50,30\r\n",
         ProjectFileForm::Comma,
         {kSrsRow, kThreePRow},
         "P1",
         "-1"},
        {"bare lf line ends",
         "ProjectID,Seed,ListID,ListType,N,Freq/KZ,FreqCard,SumKPI,MaxKPI,n3P\n"
         "P1,-1,A,SRS,100,5,Yes,,,\nP1,-1,B,3P,200,33,,1000,50,30\n",
         ProjectFileForm::Comma,
         {kSrsRow, kThreePRow},
         "P1",
         "-1"},
        {"tab form",
         std::string(kTabHeader) + "P1\t-1\tA\tSRS\t100\t5\tYes\t\t\t\r\n",
         ProjectFileForm::Tab,
         {kSrsRow},
         "P1",
         "-1"},
        {"a tab file named as a comma file is read by its header",
         std::string(kTabHeader) + "P1\t-1\tA\tSRS\t100\t5\tYes\t\t\t\r\n",
         ProjectFileForm::Comma,
         {kSrsRow},
         "P1",
         "-1"},
        {"a comma file named as a tab file is read by its header",
         "\xEF\xBB\xBF" + header + "P1,-1,A,SRS,100,5,Yes,,,\r\n",
         ProjectFileForm::Tab,
         {kSrsRow},
         "P1",
         "-1"},
        {"only the whole header of the other form switches the form",
         "ProjectID\tSeed,ListID\r\nP1\t-1\tA,B\tSRS\r\n",
         ProjectFileForm::Tab,
         {{"A,B", "SRS", "", "", "", "", "", ""}},
         "P1",
         "-1"},
        {"last line without line end",
         header + "P1,-1,A,SRS,100,5,Yes,,,",
         ProjectFileForm::Comma,
         {kSrsRow},
         "P1",
         "-1"},
        {"lines with nothing in any field add no row and keep the fields",
         header + "P1,-1,A,SRS,100,5,Yes,,,\r\n\r\n,,,,,,,,,\r\n,,\r\n",
         ProjectFileForm::Comma,
         {kSrsRow},
         "P1",
         "-1"},
        {"two fields set both top fields",
         "Q,12\r\n",
         ProjectFileForm::Comma,
         {kEmptyRow},
         "Q",
         "12"},
        {"header only", header, ProjectFileForm::Comma, {}, std::nullopt, std::nullopt},
        {"ProjectID in any field marks a header line",
         "P1,-1,A,SRS,100,5,Yes,,,\r\nP2,3,X,SRS,1,1,ProjectID,,,\r\n",
         ProjectFileForm::Comma,
         {kSrsRow},
         "P1",
         "-1"},
        {"fields after the tenth are ignored",
         "P1,-1,A,SRS,100,5,Yes,,,,extra,more\r\n",
         ProjectFileForm::Comma,
         {kSrsRow},
         "P1",
         "-1"},
        {"a comma in an old unquoted ListID shifts the line",
         "P1,-1,A,x,SRS,100,5,Yes,,,\r\n",
         ProjectFileForm::Comma,
         {{"A", "x", "SRS", "100", "5", "Yes", "", ""}},
         "P1",
         "-1"},
        {"fewer fields leave cells empty",
         "P1,-1,A,SRS\r\n",
         ProjectFileForm::Comma,
         {{"A", "SRS", "", "", "", "", "", ""}},
         "P1",
         "-1"},
        {"the last data line sets the top fields",
         "P1,-1,A,SRS,100,5,Yes,,,\r\nP2,9\r\nno separator\r\n",
         ProjectFileForm::Comma,
         {kSrsRow, kEmptyRow, kEmptyRow},
         "P2",
         "9"},
        {"quoted separator, quote and line ends stay whole",
         "\"P,1\",-1,\"a \"\"b\"\"\",SRS,\"1\r\n2\",\"x\ny\",Yes,,,\r\n",
         ProjectFileForm::Comma,
         {{"a \"b\"", "SRS", "1\r\n2", "x\ny", "Yes", "", "", ""}},
         "P,1",
         "-1"},
        {"a quoted ProjectID is data",
         "P1,-1,\"ProjectID\",SRS,100,5,Yes,,,\r\n",
         ProjectFileForm::Comma,
         {{"ProjectID", "SRS", "100", "5", "Yes", "", "", ""}},
         "P1",
         "-1"},
        {"a quote inside an unquoted field is text",
         "P1,-1,5\"x\",SRS\r\n",
         ProjectFileForm::Comma,
         {{"5\"x\"", "SRS", "", "", "", "", "", ""}},
         "P1",
         "-1"},
        {"an unterminated quote is read literally up to its line end",
         "P1,-1,\"A,SRS,100\r\nP2,-2,B,3P\r\n",
         ProjectFileForm::Comma,
         {{"\"A", "SRS", "100", "", "", "", "", ""}, {"B", "3P", "", "", "", "", "", ""}},
         "P2",
         "-2"},
        {"a byte order mark before the header is skipped",
         "\xEF\xBB\xBF" + header + "P1,-1,A,SRS,100,5,Yes,,,\r\n",
         ProjectFileForm::Comma,
         {kSrsRow},
         "P1",
         "-1"},
        {"a lone CR ends a line as old spreadsheets write it",
         header.substr(0, header.size() - 2) +
             "\rP1,-1,A,SRS,100,5,Yes,,,\rP2,-2,B,3P,200,33,,1000,50,30\r",
         ProjectFileForm::Comma,
         {kSrsRow, kThreePRow},
         "P2",
         "-2"},
        {"a lone CR in the tab form, and inside quotes it is text",
         "P1\t-1\t\"A\rB\"\tSRS\rP2\t-2\tC\r\n",
         ProjectFileForm::Tab,
         {{"A\rB", "SRS", "", "", "", "", "", ""}, {"C", "", "", "", "", "", "", ""}},
         "P2",
         "-2"},
        {"stray opening quotes stay on their lines",
         "P1,-1,\"A,SRS,100,5,Yes,,,\r\nP1,-1,B,SRS,100,5,Yes,,,\r\nP1,-1,\"C,SRS,100,5,Yes,,,\r\n",
         ProjectFileForm::Comma,
         {{"\"A", "SRS", "100", "5", "Yes", "", "", ""},
          {"B", "SRS", "100", "5", "Yes", "", "", ""},
          {"\"C", "SRS", "100", "5", "Yes", "", "", ""}},
         "P1",
         "-1"},
        {"a quote followed by other text does not close a field",
         "P1,-1,\"A,SRS\r\nP1,-1,\"B\"x,SRS\r\nP1,-1,\"C\",SRS\r\n",
         ProjectFileForm::Comma,
         {{"\"A", "SRS", "", "", "", "", "", ""},
          {"\"B\"x", "SRS", "", "", "", "", "", ""},
          {"C", "SRS", "", "", "", "", "", ""}},
         "P1",
         "-1"},
        {"a quoted field may close at the end of the file",
         "P1,-1,\"A,B\"",
         ProjectFileForm::Comma,
         {{"A,B", "", "", "", "", "", "", ""}},
         "P1",
         "-1"},
        {"a file not UTF-8 throughout is read as code page 1252 in every cell",
         "P\xE4,-1,K\xE4se,SRS\r\nP,-1,\xC3\xA9,3P\r\n",
         ProjectFileForm::Comma,
         {{"K\xC3\xA4se", "SRS", "", "", "", "", "", ""},
          {"\xC3\x83\xC2\xA9", "3P", "", "", "", "", "", ""}},
         "P",
         "-1"},
        {"fields after the tenth are ignored but still mark a header",
         "P1,-1,A,SRS,100,5,Yes,,,,\"x,y\",ProjectID\r\nP1,-1,A,SRS,100,5,Yes,,,,\"x,y\",\"z\"\r\n",
         ProjectFileForm::Comma,
         {kSrsRow},
         "P1",
         "-1"},
    };
    for (const ReadCase& c : cases) {
        const LoadedProject loaded = read_project_text(c.bytes, c.form);
        // Odd lines are taken as they come and not refused; a header alone is accepted as well and
        // gives no rows.
        EXPECT_EQ(loaded.refusal, "") << c.name;
        EXPECT_EQ(loaded.rows.definitions(), c.rows) << c.name;
        EXPECT_EQ(loaded.project_id, c.project_id) << c.name;
        EXPECT_EQ(loaded.seed, c.seed) << c.name;
    }
}

TEST(project_file, each_row_knows_the_file_line_it_starts_on) {
    // Header, a quoted field over two lines, a blank line, a line of
    // separators alone, a header again, a lone CR as a line end.
    const std::string bytes = std::string(kCommaHeader) +
                              "P1,-1,\"A\r\nB\",SRS,1,1,,,,\r\n"
                              "\r\n"
                              ",,,,,,,,,\n" +
                              kCommaHeader + "P1,-1,C,SRS,1,1,,,,\rP1,-1,D,SRS,1,1,,,,\r\n";
    const LoadedProject loaded = read_project_text(bytes, ProjectFileForm::Comma);
    EXPECT_EQ(loaded.refusal, "");
    EXPECT_EQ(loaded.rows.size(), 3u);
    EXPECT_EQ(loaded.row_lines, (std::vector<int>{2, 7, 8}));
}

TEST(project_file, written_files_read_back_whole_in_both_forms) {
    // The second: a row of nothing under an empty Project ID and seed, which
    // as separators alone would read back as no row.
    const Project projects[] = {
        {"P\t\"1\",",
         "-1",
         {kSrsRow,
          kThreePRow,
          kEmptyRow,
          {"a,b", "3P", "x\r\ny", "\"", "\t", "ProjectID", "\n", "\r"}}},
        {"", "", {kEmptyRow, kSrsRow}},
    };
    // Either separator occurs inside some field of the first project, so both forms have to quote,
    // and the reader has to undo it, for the comparison to hold.
    for (const Project& project : projects)
        for (ProjectFileForm form : {ProjectFileForm::Comma, ProjectFileForm::Tab}) {
            const LoadedProject loaded = read_project_text(project_file_text(project, form), form);
            EXPECT_EQ(loaded.rows.definitions(), project.rows);
            // The loaded value is optional, so for the second project this asks for an empty
            // string that was really set; nullopt would not be equal to it.
            EXPECT_EQ(loaded.project_id, project.project_id);
            EXPECT_EQ(loaded.seed, project.seed);
        }
    // The quoted empty first field is what tells the empty row from a line of separators alone,
    // which the reader skips. The SRS row below it has text of its own and needs no such mark.
    EXPECT_EQ(project_file_text(projects[1], ProjectFileForm::Comma),
              std::string(kCommaHeader) + "\"\",,,,,,,,,\r\n,,A,SRS,100,5,Yes,,,\r\n");
}

TEST(project_file, refuses_what_cannot_be_a_project_naming_the_file) {
    struct Case {
        // Where the bytes hold a NUL, the string is built with a count, since a bare literal would
        // end at the first one. \x7f stands apart from ELF because E is a hex digit and would be
        // taken into the escape.
        std::string bytes;
        // Also decides which separator the message names: a file without it is said to hold no
        // comma or no tab.
        ProjectFileForm form;
        std::string refusal;
    };
    // Finding a separator is not enough to accept a text: the ELF bytes and the RTF text both
    // contain a comma, and so does the decimal value 6000,5. A semicolon export without any comma
    // must get the message about semicolons, not the one about a missing comma, and one semicolon
    // line after a good comma line is enough to refuse the file.
    const Case cases[] = {
        {"", ProjectFileForm::Comma, "in\\x1b.csv is not a project file: no line holds a comma."},
        {"\r\n\r\n\n", ProjectFileForm::Comma,
         "in\\x1b.csv is not a project file: no line holds a comma."},
        {"P1\t-1\tA\tSRS\r\n", ProjectFileForm::Comma,
         "in\\x1b.csv is not a project file: no line holds a comma."},
        {"P1,-1,A,SRS\r\n", ProjectFileForm::Tab,
         "in\\x1b.csv is not a project file: no line holds a tab."},
        {std::string(kCommaHeader) + "P1,-1,A,SRS" + std::string(1, '\0') + ",100,5,Yes,,,\r\n",
         ProjectFileForm::Comma, "in\\x1b.csv is not a project file: it holds a NUL byte."},
        {std::string("\x7f"
                     "ELF\x02\x01\x01\0\0,",
                     10),
         ProjectFileForm::Comma, "in\\x1b.csv is not a project file: it holds a NUL byte."},
        {"{\\rtf1\\ansi{\\colortbl ;\\red255\\green0\\blue0;}\r\n 5 out of 30, frequency}",
         ProjectFileForm::Comma, "in\\x1b.csv is not a project file: it is an RTF document."},

        // A spreadsheet's semicolon export, with or without decimal commas
        // in its values, with or without its header.
        {"ProjectID;Seed;ListID;ListType;N;Freq/KZ;FreqCard;SumKPI;MaxKPI;n3P\r\n"
         "P1;-1;A;SRS;100;5;Yes;;;\r\n",
         ProjectFileForm::Comma,
         "in\\x1b.csv is not a project file: its fields are separated by semicolons (;), not "
         "commas."},
        {"ProjectID;Seed;ListID;ListType;N;Freq/KZ;FreqCard;SumKPI;MaxKPI;n3P\r\n"
         "P1;-1;B;3P;200;33;;6000,5;50;30\r\n",
         ProjectFileForm::Comma,
         "in\\x1b.csv is not a project file: its fields are separated by semicolons (;), not "
         "commas."},
        {"P1;5;50;45;SRS;100;5;Yes;;\r\nP1;5;B;3P;200;33;;6000,5;50;30\r\n", ProjectFileForm::Comma,
         "in\\x1b.csv is not a project file: its fields are separated by semicolons (;), not "
         "commas."},
        {std::string(kCommaHeader) +
             "P1,5,A,SRS,100,5,Yes,,,\r\nP1;5;B;3P;200;33;;6000,5;50;30\r\n",
         ProjectFileForm::Comma,
         "in\\x1b.csv is not a project file: its fields are separated by semicolons (;), not "
         "commas."},
        {"ProjectID;Seed;ListID;ListType;N;Freq/KZ;FreqCard;SumKPI;MaxKPI;n3P\r\n"
         "P1;-1;B;3P;200;33;;6000,5;50;30\r\n",
         ProjectFileForm::Tab,
         "in\\x1b.csv is not a project file: its fields are separated by semicolons (;), not "
         "tabs."},
    };
    for (const Case& c : cases) {
        // The name holds a real ESC byte, and the message must show it as the four characters
        // \x1b, so that a file's name puts no control character into the text shown to the user.
        const LoadedProject loaded = read_project_text(c.bytes, c.form, "in\x1b.csv");
        EXPECT_EQ(loaded.refusal, c.refusal) << c.bytes;
        // Nothing is kept from a refused text, not even from the case whose first data line is
        // well formed.
        EXPECT_TRUE(loaded.rows.empty());
        EXPECT_EQ(loaded.project_id, std::nullopt);
        EXPECT_EQ(loaded.seed, std::nullopt);
    }
}

// The counterpart to the semicolon refusals: the ListID holds nine semicolons, as many as a line
// of ten fields has separators, yet the line splits properly at its commas and must be accepted.
TEST(project_file, semicolons_inside_the_fields_of_a_comma_file_are_text) {
    const LoadedProject loaded = read_project_text(
        std::string(kCommaHeader) + "P1,5,a;b;c;d;e;f;g;h;i;j,SRS,100,5,Yes,,,\r\n",
        ProjectFileForm::Comma);
    EXPECT_EQ(loaded.refusal, "");
    // Stops the test here if the row is missing, as cells(0) below needs it.
    ASSERT_EQ(loaded.rows.size(), 1u);
    EXPECT_EQ(loaded.rows.cells(0),
              (ListDefinition{"a;b;c;d;e;f;g;h;i;j", "SRS", "100", "5", "Yes", "", "", ""}));
}

TEST(project_file, the_seed_names_the_data_row_and_list_it_came_from) {
    const LoadedProject loaded =
        read_project_text(std::string(kCommaHeader) + "P1,5,A,SRS,100,5,Yes,,,\r\n" + kCommaHeader +
                              "P1,\"1,500\",B,SRS,100,5,Yes,,,\r\nonly one field\r\n",
                          ProjectFileForm::Comma);
    EXPECT_EQ(loaded.seed, "1,500");
    EXPECT_EQ(loaded.seed_row, 2);
    EXPECT_EQ(loaded.seed_list_id, "B");
}

#ifndef _WIN32
TEST(project_file, only_a_regular_file_within_the_limit_is_read) {
    // The process ID keeps two test runs at the same time out of each other's folder.
    const std::string dir =
        ::testing::TempDir() + "marlowen_project_reads_" + std::to_string(::getpid());
    ::mkdir(dir.c_str(), 0700);
    const std::string fifo = dir + "/fifo.csv";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string big = dir + "/big.csv";
    {
        // Sparse: one byte over the limit costs no disk.
        const int fd = ::open(big.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ASSERT_GE(fd, 0);
        // Extends the new, empty file to one byte past the limit, the smallest size that has to be
        // refused.
        ASSERT_EQ(::ftruncate(fd, static_cast<off_t>(kProjectFileLimit + 1)), 0);
        ::close(fd);
    }
    struct Case {
        std::string path;
        std::string refusal;
    };
    // The first three paths exist but are no regular files, and the message names the kind of
    // each. The fourth is a regular file refused for its size, and the last does not exist, so its
    // message ends in the system's own error text.
    const Case cases[] = {
        // A FIFO with no writer would block the reader for ever.
        {fifo, "cannot read project file " + fifo + ": it is a FIFO (named pipe), not a file."},
        // A device without end would fill the memory.
        {"/dev/zero", "cannot read project file /dev/zero: it is a device, not a file."},
        {dir, "cannot read project file " + dir + ": it is a folder, not a file."},
        {big, "cannot read project file " + big +
                  ": it holds more than 1073741824 bytes, more "
                  "than any file Marlowen writes."},
        {dir + "/none.csv",
         "cannot read project file " + dir + "/none.csv: No such file or directory"},
    };
    for (const Case& c : cases) {
        // In a child that an alarm ends, should the read wait or never end.
        const ChildEnd end = run_in_child([&] {
            ::alarm(20);
            // The text returned here is what the parent compares as end.said. Should a path load
            // after all, the fixed phrase matches none of the expected refusals and the case
            // fails.
            const LoadedProject loaded = load_project_file(c.path);
            return loaded.rows.empty() ? loaded.refusal : "rows were read";
        });
        // A refusal is an ordinary result, so the child has to finish with exit code 0 as well as
        // return the right text.
        EXPECT_EQ(end.exit_code, 0) << c.path;
        EXPECT_EQ(end.said, c.refusal);
    }
    ::unlink(fifo.c_str());
    ::unlink(big.c_str());
    ::rmdir(dir.c_str());
}
#endif
