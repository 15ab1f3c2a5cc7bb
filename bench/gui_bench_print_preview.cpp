// "Print..." on a document of 1,000,000 entries (one SRS and one 3P list):
// from the press until the preview window shows with its first page drawn,
// and the last page after it. Target: the first page within 2 s.

#include <wx/grid.h>
#include <wx/notebook.h>
#include <wx/print.h>
#include <wx/stopwatch.h>

#include "app/printout_ui.h"
#include "gui_bench_output.h"
#include "open_preview.h"

namespace {

// Times the print preview of one list at a time; argument 0 picks the SRS row, 1 the 3P row. Both
// benchmarks set up a window through frame_with, press the print button, fetch the preview with
// open_preview and poll the printout's drawn_page until it reports the wanted page. The first
// measures from the press to page 1, the second only the jump from page 1 to the last page.
const ListDefinition kSrs = {"Big", "SRS", "1000000", "10", "Yes", "", "", ""};
const ListDefinition kThreeP = {"Big", "3P", "1000000", "40", "", "1000", "20", "25"};

// The caller ends the returned window with gui_bench::destroy.
MyFrame* frame_with(const ListDefinition& row) {
    MyFrame* frame = gui_bench::new_main_window();
    const window_controls::Controls ui(frame);
    ui.seed->SetValue("4711");
    ui.project_id->SetValue("Bench");
    window_controls::append_table_rows(*ui.table, {row});
    ui.table->SelectRow(0);
    ui.notebook->SetSelection(3);
    gui_bench::settle(frame);
    return frame;
}

void print_preview_first_page(benchmark::State& state) {
    MyFrame* frame = frame_with(state.range(0) == 0 ? kSrs : kThreeP);
    const window_controls::Controls ui(frame);
    int pages = 0;
    for (auto _ : state) {
        gui_bench::click(ui.print);
        DocumentPreviewFrame* preview = open_preview();
        if (!preview) {
            state.SkipWithError("no preview opened");
            // Leaving the loop here keeps the null preview from being used, while the frame is
            // still destroyed below.
            break;
        }
        // Until the preview has drawn its first page on screen.
        wxStopWatch watch;
        // Each turn lets pending paints run, then sleeps 1 ms; after 10 s the wait gives up, and
        // the check below reports an error instead of the run hanging.
        while (preview->printout()->drawn_page() != 1 && watch.Time() < 10000) {
            gui_bench::settle(preview);
            wxMilliSleep(1);
        }
        state.PauseTiming();
        if (preview->printout()->drawn_page() != 1)
            state.SkipWithError("the first page was never drawn");
        pages = preview->printout()->page_count();
        preview->Close(true);
        gui_bench::settle();
        state.ResumeTiming();
    }
    state.counters["pages"] = pages;
    gui_bench::destroy(frame);
}
BENCHMARK(print_preview_first_page)
    ->ArgName("3P")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The last page, which has the writer draw the whole list again.
void print_preview_last_page(benchmark::State& state) {
    MyFrame* frame = frame_with(state.range(0) == 0 ? kSrs : kThreeP);
    const window_controls::Controls ui(frame);
    gui_bench::click(ui.print);
    DocumentPreviewFrame* preview = open_preview();
    gui_bench::settle(preview);
    wxPrintPreviewBase* print_preview = preview->preview();
    const int last = preview->printout()->page_count();
    for (auto _ : state) {
        state.PauseTiming();
        // Going back to page 1 off the clock matters: otherwise drawn_page could still equal last
        // from the pass before, and the timed wait would end at once.
        print_preview->SetCurrentPage(1);
        print_preview->GetCanvas()->Refresh();
        gui_bench::settle(print_preview->GetCanvas());
        state.ResumeTiming();
        print_preview->SetCurrentPage(last);
        wxStopWatch watch;
        while (preview->printout()->drawn_page() != last && watch.Time() < 30000) {
            // Marks the canvas dirty on each turn, so that the Update inside settle has something
            // to paint.
            print_preview->GetCanvas()->Refresh();
            gui_bench::settle(print_preview->GetCanvas());
        }
        if (preview->printout()->drawn_page() != last)
            state.SkipWithError("the last page was never drawn");
    }
    preview->Close(true);
    gui_bench::settle();
    gui_bench::destroy(frame);
}
BENCHMARK(print_preview_last_page)
    ->ArgName("3P")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    return gui_bench::run(argc, argv);
}
