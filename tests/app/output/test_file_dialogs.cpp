// The file dialogs of Save Project, Load Project and Generate Output!: the
// toolkit's dialog as it is built, and what follows it (the filter's
// extension, the overwrite question, back to the dialog).

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#ifdef __WXGTK__
#include <dlfcn.h>
#endif

#include <wx/filedlg.h>
#include <wx/grid.h>

#include "app/ask_path_ui.h"
#include "app/my_frame.h"
#include "gui_test.h"
#include "output_test.h"

using gui_test::ExpectMessageBox;
using gui_test::Str;
using namespace output_test;

namespace {

// The order of the patterns fixes the filter numbers used throughout the tests: 0 is CSV and 1
// text here, while for output 0 is RTF, 1 DOC and 2 PDF. Reordering them changes which extension
// each case expects.
const char kProjectFilters[] = "CSV files (*.csv)|*.csv|Text files (*.txt)|*.txt";
const char kOutputFilters[] =
    "RTF files (*.rtf)|*.rtf|DOC files (*.doc)|*.doc|PDF files (*.pdf)|*.pdf";

// What the toolkit's file dialog held when it was shown.
struct DialogSeen {
    // Stays false when no dialog came up, so a test can tell that from a dialog with empty fields.
    bool shown = false;
    std::string message, wildcard, filename, directory;
    long style = 0;
    wxWindow* parent = nullptr;
    int filter = -1;
};

// Looks at the file dialog and cancels it (a hooked GTK file dialog has no
// path to give anyway).
class InspectFileDialog : public wxExpectModalBase<wxFileDialog, InspectFileDialog> {
public:
    // OnInvoked is const, so what it sees goes out through a pointer to the test's own object,
    // which must outlive the expectation.
    explicit InspectFileDialog(DialogSeen& seen) : m_seen(&seen) {}

protected:
    int OnInvoked(wxFileDialog* dialog) const override {
        m_seen->shown = true;
        m_seen->message = Str(dialog->GetMessage());
        m_seen->wildcard = Str(dialog->GetWildcard());
        m_seen->filename = Str(dialog->GetFilename());
        m_seen->directory = Str(dialog->GetDirectory());
        // Keeps just the three bits the cases compare; a dialog window carries other style bits
        // too, and these would spoil an equality check.
        m_seen->style = dialog->GetWindowStyle() & (wxFD_OPEN | wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
        m_seen->parent = dialog->GetParent();
        m_seen->filter = dialog->GetFilterIndex();
        return wxID_CANCEL;
    }

private:
    DialogSeen* m_seen;
};

// The %s takes the full path, folder included, so the expected text is built anew for each
// temporary folder.
const wxString kOverwrite = "File '%s' already exists, do you really want to overwrite it?";

using FileDialogs = gui_test::MainWindowTest;

// One window serves the four cases in turn. Each case sets the project ID it needs, and each
// dialog is cancelled, so no case saves or loads anything that could change the name offered to
// the next one.
TEST_F(FileDialogs, each_button_shows_the_toolkits_dialog_as_built) {
    struct Case {
        const char* name;
        const char* project_id;
        wxButton* button;
        const char* message;
        const char* wildcard;
        const char* filename;
        long style;
    };
    const long save = wxFD_SAVE | wxFD_OVERWRITE_PROMPT;
    const Case cases[] = {
        // A project never saved is offered under its ID.
        {"save project", "Sale 7", ui.save_project, "Save File Dialog", kProjectFilters,
         "Sale 7.csv", save},
        {"load project", "Sale 7", ui.load_project, "Load List File Dialog", kProjectFilters, "",
         wxFD_OPEN},
        {"output, named after the project", "Sale 7", ui.generate_output, "Save File Dialog",
         kOutputFilters, "Sale 7.rtf", save},
        {"output without a project ID", "", ui.generate_output, "Save File Dialog", kOutputFilters,
         "", save},
    };
    // The row is there for the output cases to work on, and its survival is checked at the end.
    add_srs_row(frame, "A", "10", "2", true);
    ui.table->SelectRow(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui.project_id->SetValue(c.project_id);
        DialogSeen seen;
        wxTEST_DIALOG(gui_test::Click(c.button), InspectFileDialog(seen));
        EXPECT_TRUE(seen.shown);
        // The checks below would compare mere defaults if no dialog was shown; `continue` still
        // lets the other buttons have their turn.
        if (!seen.shown)
            continue;
        EXPECT_EQ(seen.message, c.message);
        EXPECT_EQ(seen.wildcard, c.wildcard);
        EXPECT_EQ(seen.filename, c.filename);
        EXPECT_EQ(seen.style, c.style);
        EXPECT_EQ(seen.parent, frame);
        EXPECT_EQ(seen.filter, 0);
    }
    // A cancelled dialog changes nothing.
    EXPECT_EQ(Str(ui.output_path->GetValue()), "");
    // The row added above is still the only one, so the cancelled load neither cleared the table
    // nor added to it.
    EXPECT_EQ(ui.table->GetNumberRows(), 1);
}

TEST_F(FileDialogs, the_dialog_shown_again_offers_the_typed_name_folder_and_filter) {
    TempDir dir;
    PathQuestion question;
    question.message = "Save File Dialog";
    question.wildcard = kOutputFilters;
    question.save = true;
    // The answer is a path and a filter index: "P1" under filter 1 (DOC). The repeated dialog must
    // therefore open in that folder, on filter 1, with the name shown as P1.doc.
    const PathQuestion again = ask_again(question, PathAnswer{wxString(dir.file("P1")), 1});
    DialogSeen seen;
    PathAnswer answer;
    wxTEST_DIALOG(answer = show_file_dialog(frame, again), InspectFileDialog(seen));
    EXPECT_EQ(seen.filename, "P1.doc");
    // The dialog reports its folder without a trailing slash, while dir.file("") ends in one,
    // hence the slash added before comparing.
    EXPECT_EQ(seen.directory + "/", dir.file(""));
    EXPECT_EQ(seen.filter, 1);
    EXPECT_EQ(seen.message, "Save File Dialog");
    // InspectFileDialog cancels, and show_file_dialog passes a cancel on as an empty path.
    EXPECT_TRUE(answer.path.empty());
}

// The name as typed in the dialog and the filter chosen there give the
// path used; an existing file reached only through the added extension is
// asked about first.
TEST_F(FileDialogs, a_typed_name_gets_the_filters_extension_and_an_overwrite_question) {
    struct Case {
        const char* name;
        const char* wildcard;
        bool save;
        const char* typed; // in the test's folder; "" = cancelled
        int filter;
        const char* existing;            // a file already there
        int answer;                      // to the overwrite question; 0: none asked
        std::optional<std::string> used; // nothing: back to the dialog
    };
    // Traced: "P1" with filter 2 has no extension, so it becomes P1.pdf. In "v1.2/P1" the dot
    // stands before the last slash and does not count, so .rtf is still added. The question
    // depends on the completed name: "proj" with filter 1 becomes proj.txt, so an existing
    // proj.csv does not matter.
    const Case cases[] = {
        {"project, CSV filter", kProjectFilters, true, "proj", 0, "", 0, "proj.csv"},
        {"project, text filter", kProjectFilters, true, "proj", 1, "", 0, "proj.txt"},
        {"own extension kept", kProjectFilters, true, "proj.txt", 0, "", 0, "proj.txt"},
        {"output, RTF filter", kOutputFilters, true, "P1", 0, "", 0, "P1.rtf"},
        {"output, DOC filter", kOutputFilters, true, "P1", 1, "", 0, "P1.doc"},
        {"output, PDF filter", kOutputFilters, true, "P1", 2, "", 0, "P1.pdf"},
        {"a dot in a folder name is no extension", kOutputFilters, true, "v1.2/P1", 0, "", 0,
         "v1.2/P1.rtf"},
        {"existing with the added extension, yes", kOutputFilters, true, "P1", 0, "P1.rtf", wxYES,
         "P1.rtf"},
        {"existing with the added extension, no", kOutputFilters, true, "P1", 0, "P1.rtf", wxNO,
         std::nullopt},
        {"existing project file, no", kProjectFilters, true, "proj", 0, "proj.csv", wxNO,
         std::nullopt},
        {"the other filter's file is no reason to ask", kProjectFilters, true, "proj", 1,
         "proj.csv", 0, "proj.txt"},
        {"typed with its extension: the dialog asked", kOutputFilters, true, "P1.rtf", 0, "P1.rtf",
         0, "P1.rtf"},
        {"opening adds nothing", kProjectFilters, false, "proj", 0, "proj.csv", 0, "proj"},
        {"cancelled", kOutputFilters, true, "", 0, "", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case, since a P1.rtf left by one case would raise the overwrite
        // question in another.
        TempDir dir;
        std::filesystem::create_directories(dir.file("v1.2"));
        if (*c.existing)
            write_file(dir.file(c.existing), "earlier");
        PathQuestion question;
        question.message = "Save File Dialog";
        question.wildcard = c.wildcard;
        question.save = c.save;
        // A cancelled dialog must give a truly empty path; dir.file("") would give the folder
        // itself.
        const PathAnswer answer{*c.typed ? wxString(dir.file(c.typed)) : wxString(), c.filter};
        std::optional<wxString> used;
        // wxTEST_DIALOG fails when its dialog does not appear, so the cases that expect no
        // question call complete_path directly.
        if (c.answer == 0) {
            used = complete_path(frame, question, answer);
        } else {
            const wxString asked = wxString::Format(kOverwrite, dir.file(c.existing));
            wxTEST_DIALOG(used = complete_path(frame, question, answer),
                          ExpectMessageBox(asked, "Confirm", wxICON_QUESTION, c.answer));
        }
        // Two outcomes look alike and must be kept apart: no value means back to the dialog, while
        // a value holding an empty path means the user cancelled.
        EXPECT_EQ(used.has_value(), c.used.has_value());
        if (used && c.used) {
            EXPECT_EQ(Str(*used), c.used->empty() ? "" : dir.file(*c.used));
        }
        if (*c.existing) {
            // complete_path only settles the name. Even after Yes the earlier file must be
            // untouched, because replacing it is left to the code that writes.
            EXPECT_EQ(read_file(dir.file(c.existing)), "earlier");
        }
    }
}

// "No" to the overwrite question returns to the dialog, with the name as
// typed; the earlier file stays until the user agrees to replace it.
TEST_F(FileDialogs, no_to_the_overwrite_question_returns_to_the_dialog) {
    TempDir dir;
    PathAnswers answers;
    // Installed once for the whole test; each step below assigns fresh answers to the same object.
    answer_paths(frame, answers);
    ui.project_id->SetValue("P1");
    add_srs_row(frame, "A", "10", "2", true);
    ui.table->SelectRow(0);
    struct Case {
        const char* name;
        wxButton* button;
        const char* existing;
    };
    const Case cases[] = {
        {"save project", ui.save_project, "proj.csv"},
        {"generate output", ui.generate_output, "P1.rtf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string existing = dir.file(c.existing);
        // Splits ".../proj.csv" at its last dot into ".csv" and ".../proj". Typing the name
        // without its extension means the existing file is reached only once the extension is
        // added, so the window has to ask, not the toolkit's dialog.
        const std::string ext = existing.substr(existing.rfind('.'));
        const std::string typed = existing.substr(0, existing.size() - ext.size());
        write_file(existing, "earlier");
        // Used for both rounds answered with No; the Yes round builds its own.
        const ExpectMessageBox question(wxString::Format(kOverwrite, existing), "Confirm",
                                        wxICON_QUESTION, wxNO);

        // No, then the dialog again, cancelled there.
        answers = PathAnswers{{typed, ""}, {}, {}, {}};
        wxTEST_DIALOG(gui_test::Click(c.button), question);
        EXPECT_EQ(answers.questions.size(), 2u);
        // questions[1] is read below, so a wrong count has to stop this case, though not the other
        // button's.
        if (answers.questions.size() != 2u)
            continue;
        // Cutting off the length of dir.file("") removes the folder and its slash, leaving "proj"
        // or "P1": the name comes back without the extension that was added for the question.
        EXPECT_EQ(Str(answers.questions[1].default_name), typed.substr(dir.file("").size()));
        EXPECT_EQ(Str(answers.questions[1].default_dir) + "/", dir.file(""));
        EXPECT_EQ(read_file(existing), "earlier");

        // No, then another name.
        const std::string other = dir.file("other" + ext);
        answers = PathAnswers{{typed, other}, {}, {}, {}};
        wxTEST_DIALOG(gui_test::Click(c.button), question);
        EXPECT_EQ(read_file(existing), "earlier");
        // read_file gives "" for a file that does not exist as well as for an empty one, so this
        // shows that something was written.
        EXPECT_NE(read_file(other), "");

        // Yes replaces it.
        answers = PathAnswers{{typed}, {}, {}, {}};
        wxTEST_DIALOG(gui_test::Click(c.button),
                      ExpectMessageBox(wxString::Format(kOverwrite, existing), "Confirm",
                                       wxICON_QUESTION, wxYES));
        // Any other content will do, since this test is about whether the file is replaced and not
        // about what is written.
        EXPECT_NE(read_file(existing), "earlier");
        // A single question shows that Yes goes straight on to writing, without a second dialog.
        EXPECT_EQ(answers.questions.size(), 1u);
    }
}

#ifdef __WXGTK__
// GTK's own calls, looked up in the GTK the toolkit has loaded (its headers
// are not installed with the toolkit's).
struct GtkChooser {
    // GTK's types are replaced by void* and no header checks these signatures, so parameter count,
    // order and return type must be kept equal to the C functions' by hand.
    char* (*current_name)(void*) = nullptr;
    void* (*list_filters)(void*) = nullptr;
    void (*set_filter)(void*, void*) = nullptr;
    void* (*nth)(void*, unsigned) = nullptr;
    void (*free_list)(void*) = nullptr;
    void (*free)(void*) = nullptr;

    // RTLD_DEFAULT searches what the process has already loaded, so the calls reach the same GTK
    // that owns the dialog. They are meant for use while a dialog is up.
    GtkChooser() {
        current_name = reinterpret_cast<decltype(current_name)>(
            ::dlsym(RTLD_DEFAULT, "gtk_file_chooser_get_current_name"));
        list_filters = reinterpret_cast<decltype(list_filters)>(
            ::dlsym(RTLD_DEFAULT, "gtk_file_chooser_list_filters"));
        set_filter = reinterpret_cast<decltype(set_filter)>(
            ::dlsym(RTLD_DEFAULT, "gtk_file_chooser_set_filter"));
        nth = reinterpret_cast<decltype(nth)>(::dlsym(RTLD_DEFAULT, "g_slist_nth_data"));
        free_list = reinterpret_cast<decltype(free_list)>(::dlsym(RTLD_DEFAULT, "g_slist_free"));
        free = reinterpret_cast<decltype(free)>(::dlsym(RTLD_DEFAULT, "g_free"));
    }
    std::string name(wxFileDialog* dialog) const {
        // GTK hands over a newly allocated string that the caller must release with g_free, so the
        // text is copied first. A null result becomes "", because a std::string cannot be built
        // from null.
        char* text = current_name(dialog->GetHandle());
        const std::string result = text ? text : "";
        free(text);
        return result;
    }
    // As the user picks a filter from the dialog's list.
    void choose(wxFileDialog* dialog, unsigned index) const {
        // The list is the caller's but the filters in it stay the chooser's, so only the list is
        // freed, and only after nth has read from it. Its order is that of the wildcard, so index
        // 2 is PDF.
        void* filters = list_filters(dialog->GetHandle());
        set_filter(dialog->GetHandle(), nth(filters, index));
        free_list(filters);
    }
};

// Picks each filter in turn, noting the name the dialog then shows; a name
// of the user's own (without a filter's extension) is left as it is.
class PickFilters : public wxExpectModalBase<wxFileDialog, PickFilters> {
public:
    explicit PickFilters(std::vector<std::string>& names) : m_names(&names) {}

protected:
    int OnInvoked(wxFileDialog* dialog) const override {
        const GtkChooser gtk;
        m_names->push_back(gtk.name(dialog));
        // The dialog opens on filter 0, so that one is picked only after the others. The names
        // should then end in .pdf, .doc, .rtf and .pdf; the last pick shows that the name still
        // follows after returning to the first filter.
        for (unsigned index : {2u, 1u, 0u, 2u}) {
            gtk.choose(dialog, index);
            m_names->push_back(gtk.name(dialog));
        }
        // Filter 2 is active here, so picking 1 is a real change, and a name left alone is not
        // just the result of nothing happening.
        dialog->SetFilename("field notes");
        gtk.choose(dialog, 1);
        m_names->push_back(gtk.name(dialog));
        return wxID_CANCEL;
    }

private:
    std::vector<std::string>* m_names;
};

// Six names are expected: the one offered before any pick, one for each of the four picks, and the
// user's own. PickFilters then cancels, so no output is written.
TEST_F(FileDialogs, picking_a_filter_gives_the_offered_name_its_extension) {
    add_srs_row(frame, "A", "10", "2", true);
    ui.table->SelectRow(0);
    ui.project_id->SetValue("Blue Ridge Sale 2027");
    std::vector<std::string> names;
    wxTEST_DIALOG(gui_test::Click(ui.generate_output), PickFilters(names));
    EXPECT_EQ(names,
              (std::vector<std::string>{"Blue Ridge Sale 2027.rtf", "Blue Ridge Sale 2027.pdf",
                                        "Blue Ridge Sale 2027.doc", "Blue Ridge Sale 2027.rtf",
                                        "Blue Ridge Sale 2027.pdf", "field notes"}));
}
#endif

// Behind the dialog: the offered name kept while another filter was picked
// is saved with that filter's extension (should a dialog not follow the
// filter), and "No" to replacing it brings the dialog back as it was left.
TEST_F(FileDialogs, the_picked_filter_decides_the_kept_offered_names_extension) {
    struct Case {
        const char* name;
        const char* offered; // the question's name
        int offered_filter;
        const char* answered; // as the dialog returned it
        int filter;
        const char* used;
    };
    // What counts is whether the answer equals the name as offered, extension included. "Sale"
    // under filter 0 is offered as Sale.rtf; coming back unchanged with filter 2, it becomes
    // Sale.pdf. Sale.doc was not what was offered, so it is taken as typed and kept. In "Sale
    // 2.5.rtf" only .rtf is exchanged, since .5 belongs to no filter.
    const Case cases[] = {
        {"offered name, PDF picked", "Sale", 0, "Sale.rtf", 2, "Sale.pdf"},
        {"offered name, DOC picked", "Sale", 0, "Sale.rtf", 1, "Sale.doc"},
        {"offered name, same filter", "Sale", 0, "Sale.rtf", 0, "Sale.rtf"},
        {"offered with a dot of its own", "Sale 2.5", 0, "Sale 2.5.rtf", 2, "Sale 2.5.pdf"},
        {"the dialog followed the filter", "Sale", 0, "Sale.pdf", 2, "Sale.pdf"},
        {"a name of the user's own with its extension", "Sale", 0, "Mine.rtf", 2, "Mine.rtf"},
        {"the offered name typed again by the user", "Sale", 0, "Sale.doc", 2, "Sale.doc"},
        {"typed without one", "Sale", 0, "Mine", 2, "Mine.pdf"},
        {"offered after No, filter picked back", "Sale.pdf", 2, "Sale.pdf", 0, "Sale.rtf"},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PathQuestion question;
        question.wildcard = kOutputFilters;
        question.save = true;
        question.default_name = c.offered;
        question.filter_index = c.offered_filter;
        const PathAnswer answer{wxString(dir.file(c.answered)), c.filter};
        // chosen_path works out the name alone, and complete_path must arrive at the same one.
        // Nothing is written in this loop, so one folder serves all cases and no overwrite
        // question comes up.
        EXPECT_EQ(Str(chosen_path(question, answer)), dir.file(c.used));
        const std::optional<wxString> used = complete_path(frame, question, answer);
        EXPECT_TRUE(used.has_value());
        // value_or keeps a missing value an ordinary failed comparison instead of a read from an
        // empty optional.
        EXPECT_EQ(Str(used.value_or("")), dir.file(c.used));
    }

    // Through the window: the PDF is written under the PDF's name, after
    // asking about the one already there.
    PathAnswers answers;
    answer_paths(frame, answers);
    add_srs_row(frame, "A", "10", "2", true);
    ui.table->SelectRow(0);
    ui.project_id->SetValue("Blue Ridge Sale 2027");
    const std::string rtf = dir.file("Blue Ridge Sale 2027.rtf");
    const std::string pdf = dir.file("Blue Ridge Sale 2027.pdf");
    write_file(pdf, "earlier");
    // The first answer keeps the offered .rtf name with filter 2 picked, so the question must be
    // about the PDF; the second cancels the dialog that follows No.
    answers = PathAnswers{{rtf, ""}, {2}, {}, {}};
    wxTEST_DIALOG(
        gui_test::Click(ui.generate_output),
        ExpectMessageBox(wxString::Format(kOverwrite, pdf), "Confirm", wxICON_QUESTION, wxNO));
    // Both questions are indexed below, and nothing after this could run usefully without them, so
    // the test stops here.
    ASSERT_EQ(answers.questions.size(), 2u);
    EXPECT_EQ(Str(answers.questions[0].default_name), "Blue Ridge Sale 2027");
    // The first question offered the bare project ID; after No the name comes back with the picked
    // filter's extension, together with that filter.
    EXPECT_EQ(Str(answers.questions[1].default_name), "Blue Ridge Sale 2027.pdf");
    EXPECT_EQ(answers.questions[1].filter_index, 2);
    EXPECT_EQ(read_file(pdf), "earlier");

    answers = PathAnswers{{rtf}, {2}, {}, {}};
    wxTEST_DIALOG(
        gui_test::Click(ui.generate_output),
        ExpectMessageBox(wxString::Format(kOverwrite, pdf), "Confirm", wxICON_QUESTION, wxYES));
    // A PDF file starts with "%PDF-", so the content follows the picked filter as well as the name
    // does, and the earlier text is gone.
    EXPECT_EQ(read_file(pdf).substr(0, 5), "%PDF-");
    EXPECT_FALSE(std::filesystem::exists(rtf));
    // The window shows the path actually written, not the .rtf path the dialog returned.
    EXPECT_EQ(Str(ui.output_path->GetValue()), pdf);
}

} // namespace
