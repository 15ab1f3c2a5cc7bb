#pragma once

// A wx application without a main loop for the window benchmarks: the
// benchmarks drive the real main window and let the toolkit finish its work
// (layout, drawing) after each step, as a user would wait for it.

#include <benchmark/benchmark.h>
#include <wx/wx.h>

#include <cstdio>

#include "app/my_frame.h"
#include "window_controls.h"

namespace gui_bench {

// Lets the toolkit finish what a step left behind: the window is drawn and
// every event the step caused (layout, redraws) is handled.
inline void settle(wxWindow* window = nullptr) {
    if (window)
        window->Update();
    for (int i = 0; i < 1000000 && wxTheApp->Pending(); ++i)
        wxTheApp->Dispatch();
    wxTheApp->ProcessIdle();
}

inline MyFrame* new_main_window() {
    MyFrame* frame = new MyFrame(nullptr, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                 wxDEFAULT_FRAME_STYLE);
    frame->Show(true);
    settle();
    return frame;
}

inline void destroy(MyFrame* frame) {
    frame->Destroy();
    settle();
}

inline void click(wxButton* button) {
    wxCommandEvent click(wxEVT_BUTTON, button->GetId());
    click.SetEventObject(button);
    button->ProcessWindowEvent(click);
}

class BenchApp : public wxApp {
public:
    bool OnInit() override { return true; }
};

inline int run(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    wxApp::SetInstance(new BenchApp);
    if (!wxEntryStart(argc, argv)) {
        std::fprintf(stderr, "The window benchmarks need a display; run them under xvfb-run.\n");
        return 1;
    }
    wxTheApp->CallOnInit();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    wxEntryCleanup();
    return 0;
}

} // namespace gui_bench
