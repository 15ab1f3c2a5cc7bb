// Entry point of every GUI test program: a wx application whose main loop
// runs the tests, so that modal dialogs, menus and simulated input behave as
// they do for a user.

#include <cstdio>

#include <wx/config.h>
#include <wx/dialog.h>
#include <wx/log.h>
#include <wx/modalhook.h>

#include "gui_test.h"

namespace {

class TestApp : public wxApp {
public:
    // The command line belongs to GoogleTest, and no window is made here.
    bool OnInit() override {
        SetExitOnFrameDelete(false);
        return true;
    }
};

void FailOnAssert(const wxString& file, int line, const wxString& func, const wxString& cond,
                  const wxString& msg) {
    ADD_FAILURE_AT(file.utf8_str(), line)
        << "wx assertion failed in " << func.utf8_string() << ": " << cond.utf8_string()
        << (msg.empty() ? "" : " (" + msg.utf8_string() + ")");
}

// Last in line: a dialog that no wxTEST_DIALOG answered would block the run
// for good, so it fails the test and is dismissed instead.
class UnexpectedDialogHook : public wxModalDialogHook {
protected:
    int Enter(wxDialog* dialog) override {
        wxString what = dialog->GetTitle();
        if (auto* box = dynamic_cast<wxMessageDialog*>(dialog))
            what = box->GetMessage();
        ADD_FAILURE() << "unexpected modal dialog: " << what.utf8_string();
        return wxID_CANCEL;
    }
    void Exit(wxDialog*) override {}
};

} // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (::testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();

    wxApp::SetInstance(new TestApp);
    if (!wxEntryStart(argc, argv)) {
        std::fprintf(stderr, "GUI tests need a display; run them under xvfb-run.\n");
        return 1;
    }
    wxSetAssertHandler(FailOnAssert);
    // No test reads or writes the user's own settings: the window keeps
    // none unless a test gives it a store of its own.
    wxConfigBase::DontCreateOnDemand();
    delete wxLog::SetActiveTarget(new wxLogStderr);
    UnexpectedDialogHook unexpected_dialogs;
    unexpected_dialogs.Register();

    int result = 1;
    if (wxTheApp->CallOnInit()) {
        wxTheApp->CallAfter([&result] {
            result = RUN_ALL_TESTS();
            wxTheApp->ExitMainLoop();
        });
        wxTheApp->OnRun();
        wxTheApp->OnExit();
    }
    unexpected_dialogs.Unregister();
    wxEntryCleanup();
    return result;
}
