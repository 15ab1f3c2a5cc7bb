// Memory of a 1,000,000-row project: the window that loads it (and saves it
// again) against marlowen-cli writing its document from the same file.
// Target: the window's peak within three times the CLI's.
//
// Each benchmark reports its own process's peak, so run them one at a time:
//   gui_bench_project_memory --benchmark_filter=window
//   gui_bench_project_memory --benchmark_filter=cli

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include <wx/grid.h>
#include <wx/notebook.h>

#include "gui_bench_output.h"

namespace {

const std::string kProject = "/tmp/marlowen_bench_" + std::to_string(::getpid()) + ".csv";
const std::string kSaved = "/tmp/marlowen_bench_" + std::to_string(::getpid()) + "_saved.csv";

// Short SRS lists of 100 entries, 33 bytes a line.
void write_project(int rows) {
    std::ofstream out(kProject, std::ios::binary);
    out << "ProjectID,Seed,ListID,ListType,N,Freq/KZ,FreqCard,SumKPI,MaxKPI,n3P\r\n";
    char line[64];
    for (int i = 1; i <= rows; ++i) {
        std::snprintf(line, sizeof line, "P1,-1,L%07d,SRS,100,5,Yes,,,\r\n", i);
        out << line;
    }
}

// This process's resident memory in megabytes: now, or at its peak.
double memory_mb(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0)
            return std::stod(line.substr(line.find(':') + 1)) / 1024.0;
    return 0;
}

void window_load_and_save(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    write_project(rows);
    MyFrame* frame = gui_bench::new_main_window();
    const window_controls::Controls ui(frame);
    ui.notebook->SetSelection(2); // the table in view
    gui_bench::settle(frame);
    state.counters["start MB"] = memory_mb("VmRSS");
    std::string answer = kProject;
    frame->AnswerPathsWith([&answer](const PathQuestion&) {
        return PathAnswer{wxString(answer), 0};
    });
    for (auto _ : state) {
        gui_bench::click(ui.load_project);
        gui_bench::settle(ui.table);
        state.counters["loaded MB"] = memory_mb("VmRSS");
        state.counters["load peak MB"] = memory_mb("VmHWM");
        answer = kSaved;
        gui_bench::click(ui.save_project);
        gui_bench::settle();
    }
    if (ui.table->GetNumberRows() != rows)
        state.SkipWithError("not every row was loaded");
    state.counters["held MB"] = memory_mb("VmRSS");
    state.counters["peak MB"] = memory_mb("VmHWM");
    gui_bench::destroy(frame);
    std::remove(kProject.c_str());
    std::remove(kSaved.c_str());
}
BENCHMARK(window_load_and_save)
    ->Arg(1000000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void cli_document(benchmark::State& state) {
    write_project(static_cast<int>(state.range(0)));
    long peak_kb = 0;
    for (auto _ : state) {
        const pid_t child = ::fork();
        if (child == 0) {
            ::execl(MARLOWEN_CLI, MARLOWEN_CLI, kProject.c_str(), "-o", "/dev/null", "--seed",
                    "5000", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        int status = 0;
        rusage usage{};
        if (child < 0 || ::wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) ||
            WEXITSTATUS(status) != 0)
            state.SkipWithError("marlowen-cli failed");
        peak_kb = usage.ru_maxrss;
    }
    state.counters["peak MB"] = static_cast<double>(peak_kb) / 1024.0;
    std::remove(kProject.c_str());
}
BENCHMARK(cli_document)->Arg(1000000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    return gui_bench::run(argc, argv);
}
