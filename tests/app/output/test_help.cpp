// The Help page: the About text, and "Help" opening Marlowen.chm from the
// program directory or, installed, from the data folder beside it.

#include <filesystem>

#include <wx/html/helpctrl.h>
#include <wx/stattext.h>
#include <wx/uiaction.h>

#include "app/my_frame.h"
#include "app/my_help_controller_ui.h"
#include "app/program_directory_ui.h"
#include "gui_test.h"
#include "help/chm_archive.h"
#include "output_test.h"

using gui_test::ExpectMessageBox;
using gui_test::Str;

namespace {

// Exercises the Help page of the running main window and, in the last test, the archive reader on
// its own. Tests that open the help first call set_program_directory, because that path decides
// which places are searched for the file. They then press the button or F1 and look either for a
// viewer, through ShownHelpWindow, or for the message box that replaces it. The program directory
// outlives a single call and is not put back here, so each test that depends on it sets its own.
const std::string kHelpFile = MARLOWEN_HELP_FILE;
const std::string kHelpDir = std::filesystem::path(kHelpFile).parent_path().string();

// The help viewer's window on screen (the newest), or none.
wxHtmlHelpWindow* ShownHelpWindow() {
    wxHtmlHelpWindow* shown = nullptr;
    // wxWidgets appends top-level windows as they are created, so letting a later match overwrite
    // an earlier one leaves the newest. A destroyed window stays listed until idle time, hence the
    // check against wxPendingDelete.
    for (wxWindow* top : wxTopLevelWindows)
        if (top->IsShown() && !wxPendingDelete.Member(top))
            for (wxWindow* child : top->GetChildren())
                if (auto* window = dynamic_cast<wxHtmlHelpWindow*>(child))
                    shown = window;
    return shown;
}

// Where an installed help file lies for a program in the folder `bin`: in
// share/marlowen under the same prefix.
std::string installed_place(const std::string& bin) {
    // `bin` must not end in a slash: parent_path of "/opt/x/bin" is "/opt/x", but of "/opt/x/bin/"
    // it is "/opt/x/bin", which would put share inside bin.
    const std::filesystem::path prefix = std::filesystem::path(bin).parent_path();
    return (prefix / "share" / "marlowen" / "Marlowen.chm").string();
}

using Help = gui_test::MainWindowTest;

TEST_F(Help, the_about_text_names_program_version_and_date_line_by_line) {
    wxStaticText* about = nullptr;
    for (wxWindow* child : ui.help_page->GetChildren())
        if (auto* text = dynamic_cast<wxStaticText*>(child))
            about = text;
    ASSERT_NE(about, nullptr);
    // The '\0' turns off wxSplit's escape character, so a backslash would stay as text. Empty
    // pieces are kept: seven line ends give eight pieces, the last one empty.
    wxArrayString lines = wxSplit(about->GetLabel(), '\n', '\0');
    ASSERT_EQ(lines.size(), 8u) << Str(about->GetLabel());
    EXPECT_EQ(Str(lines[0]), "");
    EXPECT_EQ(Str(lines[1]), "Marlowen ver. 1.3");
    EXPECT_EQ(Str(lines[2]), "3P and Simple Random Number List Generator");
    EXPECT_EQ(Str(lines[3]), "");
    EXPECT_EQ(Str(lines[4]), "Release Date: June 1, 2007");
    EXPECT_FALSE(lines[5].empty()) << "the maker";
    EXPECT_FALSE(lines[6].empty()) << "the contact";
    EXPECT_EQ(Str(lines[7]), "") << "the text ends with a line end";
    EXPECT_TRUE(about->HasFlag(wxALIGN_CENTRE_HORIZONTAL));
}

TEST_F(Help, the_program_directory_comes_from_the_start_path) {
    set_program_directory("/opt/survey tools/bin/marlowen");
    EXPECT_EQ(Str(program_directory()), "/opt/survey tools/bin");
    EXPECT_EQ(Str(wxJoin(help_file_places(), '|', '\0')),
              "/opt/survey tools/bin/Marlowen.chm|/opt/survey tools/share/marlowen/Marlowen.chm");

    // A bare name says nothing about where the program lives.
    set_program_directory("marlowen");
    // The fallback is the folder of the running executable, which here is the test program itself.
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe");
    EXPECT_EQ(Str(program_directory()), self.parent_path().string());
}

TEST_F(Help, help_opens_the_viewer_on_the_default_topic_each_time_it_is_pressed) {
    set_program_directory(kHelpDir + "/marlowen");
    ui.notebook->SetSelection(4);
    // The viewer is not closed between the presses, so the second one covers pressing Help while
    // it is already open.
    for (int press = 1; press <= 2; ++press) {
        SCOPED_TRACE(press);
        gui_test::Click(ui.help_button);
        wxHtmlHelpWindow* window = ShownHelpWindow();
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(gui_test::WaitFor([window] { return window->IsShownOnScreen(); }));
        // Only the end is compared, since the front depends on where the help file was built. The
        // part after "#mchm:" is the page inside the archive.
        EXPECT_TRUE(
            window->GetHtmlWindow()->GetOpenedPage().EndsWith("Marlowen.chm#mchm:/html/index.html"))
            << Str(window->GetHtmlWindow()->GetOpenedPage());
        EXPECT_EQ(Str(window->GetHtmlWindow()->GetOpenedPageTitle()), "Marlowen");
        EXPECT_EQ(ui.notebook->GetSelection(), 4);
    }
}

// Installed (cmake --install, the Debian package), the help file is data:
// <prefix>/share/marlowen beside <prefix>/bin, where the program finds it.
TEST_F(Help, an_installed_help_file_is_found_in_the_data_folder) {
    output_test::TempDir prefix;
    const std::string bin = prefix.file("bin");
    ASSERT_TRUE(std::filesystem::create_directories(bin));
    ASSERT_TRUE(std::filesystem::create_directories(prefix.file("share/marlowen")));
    // The copy goes only into the data folder, so the search has to miss in bin before it
    // succeeds.
    std::filesystem::copy_file(kHelpFile, installed_place(bin));
    set_program_directory(bin + "/marlowen");
    EXPECT_EQ(Str(help_file_path()), installed_place(bin));
    ui.notebook->SetSelection(4);
    gui_test::Click(ui.help_button);
    wxHtmlHelpWindow* window = ShownHelpWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(gui_test::WaitFor([window] { return window->IsShownOnScreen(); }));
    EXPECT_EQ(Str(window->GetHtmlWindow()->GetOpenedPage()),
              "file://" + installed_place(bin) + "#mchm:/html/index.html");
}

TEST_F(Help, a_missing_help_file_is_reported_with_the_paths_looked_at) {
    output_test::TempDir empty;
    set_program_directory(empty.file("marlowen"));
    // file("") ends in a slash, which is cut off here so that installed_place climbs to the folder
    // above the temporary one, as the program does.
    const std::string bin = empty.file("").substr(0, empty.file("").size() - 1);
    wxTEST_DIALOG(gui_test::Click(ui.help_button),
                  ExpectMessageBox("The help file was not found. Marlowen looked for it here:\n" +
                                       empty.file("Marlowen.chm") + "\n" + installed_place(bin),
                                   "Message", wxICON_INFORMATION, wxOK));
    EXPECT_EQ(ShownHelpWindow(), nullptr);
}

TEST_F(Help, f1_opens_the_help_from_any_page) {
    output_test::TempDir empty;
    set_program_directory(empty.file("marlowen"));
    ASSERT_TRUE(gui_test::FocusOn(ui.srs_list_id));
    wxUIActionSimulator sim;
    // The condition waited for is never true, so WaitFor simply runs events for its full time
    // while the simulated key arrives. The message box expected below is what shows that F1 asked
    // for the help.
    bool asked = false;
    const std::string bin = empty.file("").substr(0, empty.file("").size() - 1);
    wxTEST_DIALOG(
        {
            sim.Char(WXK_F1);
            asked = gui_test::WaitFor([] { return false; }, 300);
        },
        ExpectMessageBox("The help file was not found. Marlowen looked for it here:\n" +
                             empty.file("Marlowen.chm") + "\n" + installed_place(bin),
                         "Message", wxICON_INFORMATION, wxOK));
    EXPECT_FALSE(asked);
}

TEST_F(Help, a_damaged_help_file_is_reported_too) {
    output_test::TempDir dir;
    // The file exists and starts with the CHM signature, so it is found and must be refused for
    // its contents, with a different message from a missing file's.
    output_test::write_file(dir.file("Marlowen.chm"), "ITSF but not really a help file");
    set_program_directory(dir.file("marlowen"));
    wxTEST_DIALOG(gui_test::Click(ui.help_button),
                  ExpectMessageBox("The help file could not be read:\n" + dir.file("Marlowen.chm"),
                                   "Message", wxICON_INFORMATION, wxOK));
}

TEST(chm_archive, reads_the_book_and_its_pages_from_the_compiled_help) {
    const std::optional<ChmBookInfo> info = read_chm_book_info(kHelpFile);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->title, "Marlowen Help");
    EXPECT_EQ(info->contents_file, "Marlowen.hhc");
    EXPECT_EQ(info->index_file, "Marlowen.hhk");
    EXPECT_EQ(info->default_topic, "html/index.html");

    // Every page the contents name is in the archive.
    const std::optional<std::string> contents = read_chm_entry(kHelpFile, "Marlowen.hhc");
    ASSERT_TRUE(contents);
    size_t at = 0;
    int pages = 0;
    while ((at = contents->find("name=\"Local\" value=\"", at)) != std::string::npos) {
        // 20 is the length of the text searched for, so `at` lands on the first character of the
        // path, and the substring runs to the closing quote. Searching on from there keeps the
        // loop from finding the same entry again.
        at += 20;
        const std::string page = contents->substr(at, contents->find('"', at) - at);
        const std::optional<std::string> html = read_chm_entry(kHelpFile, page);
        ASSERT_TRUE(html) << page;
        // The closing tag stands at the end of a page, so finding it shows that the page was
        // unpacked that far.
        EXPECT_NE(html->find("</html>"), std::string::npos) << page;
        ++pages;
    }
    // Without a minimum, a contents file in which the search matched nothing would pass unnoticed.
    EXPECT_GE(pages, 7);
    EXPECT_FALSE(read_chm_entry(kHelpFile, "html/none.html"));
    EXPECT_FALSE(read_chm_book_info("/nonexistent/Marlowen.chm"));
    // The ".." cancels the first "html", the "." vanishes, and a leading slash is added. In the
    // next case there is nothing left to climb out of, so the extra ".." steps are dropped at the
    // root.
    EXPECT_EQ(normalize_chm_name("html/../html/./a.html"), "/html/a.html");
    EXPECT_EQ(normalize_chm_name("../../a.html"), "/a.html");
}

} // namespace
