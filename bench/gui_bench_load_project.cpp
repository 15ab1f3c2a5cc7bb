// Load Project with a 10,000-row project file, through the window.
// Target: under half a second.

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include <wx/grid.h>

#include "gui_bench_output.h"
#include "project/project_file.h"

namespace {

// Saves a project of alternating SRS and 3P rows to a per-process file in /tmp, then times one
// press of the load button until the toolkit has settled. Building the main window, checking the
// row count and destroying the window happen while the timer is paused.
std::string project_of(int rows) {
    Project project;
    project.project_id = "Bench";
    project.seed = "4711";
    for (int i = 0; i < rows; ++i) {
        if (i % 2)
            project.rows.push_back(
                {"3P list " + std::to_string(i), "3P", "2000", "33", "", "1000", "50", "30"});
        else
            project.rows.push_back(
                {"SRS list " + std::to_string(i), "SRS", "1500", "7", "Yes", "", "", ""});
    }
    return project_file_text(project, ProjectFileForm::Comma);
}

void load_project(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    const std::string path = "/tmp/marlowen_bench_" + std::to_string(::getpid()) + ".csv";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the window reads it.
    std::ofstream(path, std::ios::binary) << project_of(rows);

    for (auto _ : state) {
        state.PauseTiming();
        MyFrame* frame = gui_bench::new_main_window();
        const window_controls::Controls ui(frame);
        // The lambda holds path by reference, which works because path outlives each frame.
        frame->AnswerPathsWith([&path](const PathQuestion&) {
            return PathAnswer{wxString(path), 0};
        });
        state.ResumeTiming();

        gui_bench::click(ui.load_project);
        gui_bench::settle();

        state.PauseTiming();
        if (ui.table->GetNumberRows() != rows)
            state.SkipWithError("not every row was loaded");
        gui_bench::destroy(frame);
        state.ResumeTiming();
    }
    std::remove(path.c_str());
    // Rows times iterations over elapsed real time: 10,000 rows loaded in 0.4 s give 25,000
    // rows/s.
    state.counters["rows/s"] = benchmark::Counter(static_cast<double>(rows),
                                                  benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(load_project)
    ->Arg(10000)
    ->Arg(1000000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    return gui_bench::run(argc, argv);
}
