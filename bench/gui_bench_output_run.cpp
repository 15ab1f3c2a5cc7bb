// Generate Output! through the window, until its preview shows:
// - one list of 100,000 entries, beside the time the output text area takes
//   to load the same file as plain text (LoadFile). Target: the run with its
//   preview no slower than twice the plain load.
// - a project of 100,000 rows, "Use all" answered Yes, beside marlowen-cli
//   writing the same document from the same project saved as a file.
//   Target: the window within twice the CLI's time.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include <wx/filename.h>
#include <wx/grid.h>
#include <wx/modalhook.h>
#include <wx/notebook.h>

#include "gui_bench_output.h"
#include "project/project_file.h"

namespace {

const std::string kDocument = "/tmp/marlowen_bench_" + std::to_string(::getpid()) + ".rtf";
const std::string kProject = "/tmp/marlowen_bench_" + std::to_string(::getpid()) + ".csv";
const ListDefinition kSrs = {"Big", "SRS", "100000", "10", "Yes", "", "", ""};
const ListDefinition kThreeP = {"Big", "3P", "100000", "40", "", "1000", "20", "25"};

// The window with `rows` lists, the text area in view (the user presses
// "Generate Output!" on the Output page, so it has to be laid out and drawn).
MyFrame* frame_with_lists(const std::vector<ListDefinition>& rows) {
    MyFrame* frame = gui_bench::new_main_window();
    const window_controls::Controls ui(frame);
    ui.seed->SetValue("4711");
    ui.project_id->SetValue("Bench");
    window_controls::append_table_rows(*ui.table, rows);
    frame->AnswerPathsWith([](const PathQuestion&) { return PathAnswer{wxString(kDocument), 0}; });
    ui.notebook->SetSelection(3);
    gui_bench::settle(frame);
    return frame;
}

// Each measured step starts from the text area as the program starts.
void fresh_text_area(MyFrame* frame) {
    const window_controls::Controls ui(frame);
    ui.output_text->ChangeValue("This is where the output will be displayed...");
    gui_bench::settle(ui.output_text);
}

void generate_output_with_preview(benchmark::State& state) {
    MyFrame* frame = frame_with_lists({state.range(0) == 0 ? kSrs : kThreeP});
    const window_controls::Controls ui(frame);
    ui.table->SelectRow(0);
    for (auto _ : state) {
        state.PauseTiming();
        fresh_text_area(frame);
        state.ResumeTiming();
        gui_bench::click(ui.generate_output);
        gui_bench::settle(ui.output_text);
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
    MyFrame* frame = frame_with_lists({state.range(0) == 0 ? kSrs : kThreeP});
    const window_controls::Controls ui(frame);
    ui.table->SelectRow(0);
    gui_bench::click(ui.generate_output);
    gui_bench::settle();
    for (auto _ : state) {
        state.PauseTiming();
        fresh_text_area(frame);
        state.ResumeTiming();
        ui.output_text->LoadFile(kDocument);
        gui_bench::settle(ui.output_text);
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

// Many small lists: SRS and 3P rows in turn, 20 entries each.
std::vector<ListDefinition> many_rows(int count) {
    std::vector<ListDefinition> rows;
    rows.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        rows.push_back(
            i % 2 == 0
                ? ListDefinition{"S" + std::to_string(i), "SRS", "20", "4", "Yes", "", "", ""}
                : ListDefinition{"T" + std::to_string(i), "3P", "20", "7", "", "", "30", ""});
    return rows;
}

// Answers "Use all list(s) in the current project?" with Yes, as the user.
class AnswerYes : public wxModalDialogHook {
protected:
    int Enter(wxDialog*) override { return wxID_YES; }
    void Exit(wxDialog*) override {}
};

void generate_output_all_rows(benchmark::State& state) {
    MyFrame* frame = frame_with_lists(many_rows(static_cast<int>(state.range(0))));
    const window_controls::Controls ui(frame);
    AnswerYes yes;
    yes.Register();
    for (auto _ : state) {
        state.PauseTiming();
        ui.table->ClearSelection();
        fresh_text_area(frame);
        state.ResumeTiming();
        gui_bench::click(ui.generate_output);
        gui_bench::settle(ui.output_text);
    }
    yes.Unregister();
    state.counters["file bytes"] = static_cast<double>(wxFileName::GetSize(kDocument).ToDouble());
    gui_bench::destroy(frame);
    std::remove(kDocument.c_str());
}
BENCHMARK(generate_output_all_rows)
    ->ArgName("rows")
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The same rows through marlowen-cli, from the project saved as a file.
void cli_all_rows(benchmark::State& state) {
    Project project;
    project.project_id = "Bench";
    project.seed = "4711";
    project.rows = many_rows(static_cast<int>(state.range(0)));
    std::FILE* file = std::fopen(kProject.c_str(), "wb");
    const std::string text = project_file_text(project, ProjectFileForm::Comma);
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
    const std::string command =
        std::string(MARLOWEN_CLI) + " " + kProject + " -o " + kDocument + " >/dev/null";
    for (auto _ : state)
        if (std::system(command.c_str()) != 0)
            state.SkipWithError("marlowen-cli failed");
    state.counters["file bytes"] = static_cast<double>(wxFileName::GetSize(kDocument).ToDouble());
    std::remove(kProject.c_str());
    std::remove(kDocument.c_str());
}
BENCHMARK(cli_all_rows)->ArgName("rows")->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    return gui_bench::run(argc, argv);
}
