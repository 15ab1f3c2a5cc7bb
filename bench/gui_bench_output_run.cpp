// Generate Output! for a document of 100,000 entries, through the window,
// until its preview shows; beside it the time the output text area takes to
// load the same file as plain text (LoadFile). Target: the run with its
// preview no slower than twice the plain load.

#include <unistd.h>

#include <cstdio>
#include <string>

#include <wx/filename.h>
#include <wx/grid.h>
#include <wx/notebook.h>

#include "gui_bench_output.h"

namespace {

const std::string kDocument = "/tmp/marlowen_bench_" + std::to_string(::getpid()) + ".rtf";

// One list of 100,000 entries: SRS (kind 0) or 3P (kind 1).
MyFrame* frame_with_list(int kind) {
    MyFrame* frame = gui_bench::new_main_window();
    frame->m_seed->SetValue("4711");
    frame->m_project_id->SetValue("Bench");
    frame->m_table->AppendRows(1);
    const char* srs[] = {"Big", "SRS", "100000", "10", "Yes", "", "", ""};
    const char* three_p[] = {"Big", "3P", "100000", "40", "", "1000", "20", "25"};
    for (int col = 0; col < 8; ++col)
        frame->m_table->SetCellValue(0, col, kind == 0 ? srs[col] : three_p[col]);
    frame->m_list_count = 1;
    frame->m_table->SelectRow(0);
    frame->m_ask_path = [](const PathQuestion&) { return wxString(kDocument); };
    // The user presses "Generate Output!" on the Output page, so the text
    // area is on screen and has to be laid out and drawn.
    frame->m_notebook->SetSelection(3);
    gui_bench::settle(frame);
    return frame;
}

// Each measured step starts from the text area as the program starts.
void fresh_text_area(MyFrame* frame) {
    frame->m_output_text->ChangeValue("This is where the output will be displayed...");
    gui_bench::settle(frame->m_output_text);
}

void generate_output_with_preview(benchmark::State& state) {
    MyFrame* frame = frame_with_list(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        fresh_text_area(frame);
        state.ResumeTiming();
        gui_bench::click(frame->m_generate_output);
        gui_bench::settle(frame->m_output_text);
    }
    state.counters["file bytes"] = static_cast<double>(wxFileName::GetSize(kDocument).ToDouble());
    gui_bench::destroy(frame);
}
BENCHMARK(generate_output_with_preview)
    ->ArgName("3P")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void text_area_load_file(benchmark::State& state) {
    MyFrame* frame = frame_with_list(static_cast<int>(state.range(0)));
    gui_bench::click(frame->m_generate_output);
    gui_bench::settle();
    for (auto _ : state) {
        state.PauseTiming();
        fresh_text_area(frame);
        state.ResumeTiming();
        frame->m_output_text->LoadFile(kDocument);
        gui_bench::settle(frame->m_output_text);
    }
    gui_bench::destroy(frame);
    std::remove(kDocument.c_str());
}
BENCHMARK(text_area_load_file)
    ->ArgName("3P")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    return gui_bench::run(argc, argv);
}
