// Appends 10,000 rows to the project table through the "Add List to Project"
// handlers of the real main window, and reports rows per second and the time
// of the first and the last 1,000 rows (the last should stay within twice the
// first). Needs a display:
//   xvfb-run -a -s "-screen 0 1600x1200x24" build/bench/gui_bench_add_rows

#include <chrono>
#include <cstdio>

#include <benchmark/benchmark.h>
#include <wx/grid.h>
#include <wx/notebook.h>
#include <wx/wx.h>

#include "app/my_frame.h"
#include "app/my_text_ctrl.h"
#include "app/window_ids.h"
#include "window_controls.h"

namespace {

constexpr int kRows = 10000;
constexpr int kChunk = 1000;

class BenchApp : public wxApp {
public:
    bool OnInit() override { return true; }
};

MyFrame* NewShownFrame() {
    MyFrame* frame = new MyFrame(nullptr, wxID_ANY, wxEmptyString);
    frame->Show(true);
    window_controls::Controls(frame).notebook->SetSelection(2); // the table in view, as it grows
    for (int i = 0; i < 20; ++i)
        wxTheApp->Yield(true);
    return frame;
}

void Press(MyFrame* frame, int id) {
    wxCommandEvent click(wxEVT_BUTTON, id);
    frame->ProcessWindowEvent(click);
}

// state.range(0): 0 the handler alone; 1 also repaint the table after each
// add, as the user sees it. state.range(1): 0 SRS rows, 1 3P rows.
void BM_AddRows(benchmark::State& state) {
    const bool repaint = state.range(0) != 0;
    const bool three_p = state.range(1) != 0;
    double first = 0, last = 0, total = 0;
    for (auto _ : state) {
        MyFrame* frame = NewShownFrame();
        const window_controls::Controls ui(frame);
        ui.srs_list_id->SetValue("Stand 12");
        ui.srs_n->SetValue("500");
        ui.srs_frequency->SetValue("8");
        ui.three_p_list_id->SetValue("Stand 12");
        ui.three_p_n->SetValue("500");
        ui.three_p_max_kpi->SetValue("80");
        ui.three_p_sum_kpi->SetValue("12000");
        ui.three_p_n3p->SetValue("40");
        const int id = three_p ? ID_THREE_P_ADD : ID_SRS_ADD;

        using Clock = std::chrono::steady_clock;
        const auto start = Clock::now();
        auto chunk_start = start;
        for (int row = 1; row <= kRows; ++row) {
            Press(frame, id);
            if (repaint)
                ui.table->Update();
            if (row % kChunk == 0) {
                const auto now = Clock::now();
                const double seconds = std::chrono::duration<double>(now - chunk_start).count();
                if (row == kChunk)
                    first += seconds;
                if (row == kRows)
                    last += seconds;
                chunk_start = now;
            }
        }
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        total += seconds;
        state.SetIterationTime(seconds);
        if (ui.table->GetNumberRows() != kRows)
            state.SkipWithError("the table did not get every row");
        frame->Destroy();
        wxTheApp->Yield(true);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["rows_per_s"] = kRows * n / total;
    state.counters["first_1000_ms"] = 1000 * first / n;
    state.counters["last_1000_ms"] = 1000 * last / n;
    state.counters["last_over_first"] = last / first;
}
BENCHMARK(BM_AddRows)
    ->ArgNames({"repaint", "three_p"})
    ->Args({0, 0})
    ->Args({0, 1})
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
// Painting dominates here (about 10 ms a row under Xvfb); once is enough.
BENCHMARK(BM_AddRows)
    ->ArgNames({"repaint", "three_p"})
    ->Args({1, 0})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    wxApp::SetInstance(new BenchApp);
    int wx_argc = 1;
    if (!wxEntryStart(wx_argc, argv)) {
        std::fprintf(stderr, "This benchmark needs a display; run it under xvfb-run.\n");
        return 1;
    }
    wxTheApp->CallOnInit();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    wxTheApp->OnExit();
    wxEntryCleanup();
    return 0;
}
