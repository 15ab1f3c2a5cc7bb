// Generator draws per second, and the list writers' entries per second on
// 1,000,000-entry lists written to a file, beside a baseline that formats
// every entry with its own fprintf call. max_rss_kb shows that peak memory
// stays flat from 100,000 to 1,000,000 entries. The plan of a project of
// 1,000,000 rows beside the document of the same rows.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "checks/plan.h"
#include "documents/document.h"
#include "documents/rtf_page_sink.h"
#include "sampling/ranmar.h"
#include "sampling/srs_writer.h"
#include "sampling/three_p_writer.h"

namespace {

// A file that exists before timing starts; each run overwrites it in place,
// so the timings hold the writing, not the file system freeing and
// reallocating the blocks of the run before.
std::string temp_file(const char* name) {
    const std::string path =
        (std::filesystem::temp_directory_path() /
         (std::string("marlowen_bench_") + std::to_string(getpid()) + "_" + name + ".rtf"))
            .string();
    std::ofstream create(path, std::ios::binary);
    return path;
}

std::ofstream overwrite(const std::string& path) {
    return std::ofstream(path, std::ios::binary | std::ios::in | std::ios::out);
}

double max_rss_kb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss);
}

RanmarState seeded(int32_t run_seed = 5000) {
    RanmarState state{};
    int32_t first, second;
    run_seed_pair(run_seed, first, second);
    std::string error;
    rmarin(first, second, state, error);
    return state;
}

void BM_RanmarDraws(benchmark::State& st) {
    RanmarState state = seeded();
    int32_t out[775];
    std::string error;
    for (auto _ : st) {
        ranmar_units(out, 774, state, error);
        benchmark::DoNotOptimize(out);
    }
    st.SetItemsProcessed(st.iterations() * 774);
}
BENCHMARK(BM_RanmarDraws);

void BM_RanmarDrawsFloat(benchmark::State& st) {
    RanmarState state = seeded();
    float out[775];
    std::string error;
    for (auto _ : st) {
        ranmar(out, 774, state, error);
        benchmark::DoNotOptimize(out);
    }
    st.SetItemsProcessed(st.iterations() * 774);
}
BENCHMARK(BM_RanmarDrawsFloat);

// Portrait, 8 pt: 720 SRS entries a page, 9 x 66 3P entries without writing space.
void BM_SrsWriter(benchmark::State& st) {
    const auto n = static_cast<int32_t>(st.range(0));
    OutputOptions options; // colour, numbers shown
    options.font_size = FontSize::Pt8;
    options.obscured = false;
    const std::string path = temp_file("srs");
    auto list = std::make_unique<ListRecord>();
    for (auto _ : st) {
        std::ofstream out = overwrite(path);
        RanmarState state = seeded();
        list->generator = &state;
        list->list = ListParameters{};
        list->list.list_id = "A";
        list->list.entry_count = n;
        list->list.freq_kz = 10;
        list->list.selection = Selection::Block;
        list->seed = 5000;
        RtfPageSink sink(out);
        srs_list_writer(sink, *list, "P1", options);
        out.close();
    }
    std::filesystem::remove(path);
    st.SetItemsProcessed(st.iterations() * n);
    st.counters["max_rss_kb"] = max_rss_kb();
}
BENCHMARK(BM_SrsWriter)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_ThreePWriter(benchmark::State& st) {
    const auto n = static_cast<int32_t>(st.range(0));
    OutputOptions options; // colour, no writing space, numbers shown
    options.font_size = FontSize::Pt8;
    options.writing_space = false;
    options.obscured = false;
    const std::string path = temp_file("three_p");
    auto list = std::make_unique<ListRecord>();
    for (auto _ : st) {
        std::ofstream out = overwrite(path);
        RanmarState state = seeded();
        list->generator = &state;
        list->list = ListParameters{};
        list->list.kind = ListKind::ThreeP;
        list->list.list_id = "B";
        list->list.entry_count = n;
        list->list.freq_kz = 50;
        list->list.largest_kpi = 20;
        list->list.expected_kpi_sum = 1000;
        list->list.desired_three_p_samples = 20;
        list->seed = 5000;
        RtfPageSink sink(out);
        three_p_list_writer(sink, *list, "P1", options);
        out.close();
    }
    std::filesystem::remove(path);
    st.SetItemsProcessed(st.iterations() * n);
    st.counters["max_rss_kb"] = max_rss_kb();
}
BENCHMARK(BM_ThreePWriter)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The whole document through write_document, as the window and the CLI call it.
void BM_Document(benchmark::State& st) {
    DocumentRequest request;
    request.project_id = "P1";
    request.seed = 5000;
    request.options.font_size = FontSize::Pt8;
    const std::string n = std::to_string(st.range(0));
    request.lists = {DocumentList{1, {"A", "SRS", n, "10", "Yes", "", "", ""}},
                     DocumentList{2, {"B", "3P", n, "50", "", "1000", "20", "20"}}};
    const std::string path = temp_file("doc");
    for (auto _ : st) {
        std::ofstream out = overwrite(path);
        std::string error;
        write_document(out, request, error);
    }
    std::filesystem::remove(path);
    st.SetItemsProcessed(st.iterations() * 2 * st.range(0));
    st.counters["max_rss_kb"] = max_rss_kb();
}
BENCHMARK(BM_Document)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// 2,000,000 SRS entries as range(0) lists of equal length: many short lists
// should cost per entry about what one long list does (every list starts
// from the same seeded generator, which is set up once per document).
void BM_DocumentOfManyLists(benchmark::State& st) {
    const int64_t lists = st.range(0);
    const int64_t per_list = 2000000 / lists;
    DocumentRequest request;
    request.project_id = "P1";
    request.seed = 5000;
    for (int64_t i = 0; i < lists; ++i)
        request.lists.push_back(DocumentList{
            static_cast<int>(i + 1),
            {"L" + std::to_string(i), "SRS", std::to_string(per_list), "10", "Yes", "", "", ""}});
    const std::string path = temp_file("many");
    for (auto _ : st) {
        std::ofstream out = overwrite(path);
        std::string error;
        write_document(out, request, error);
    }
    std::filesystem::remove(path);
    st.SetItemsProcessed(st.iterations() * lists * per_list);
}
BENCHMARK(BM_DocumentOfManyLists)->Arg(1)->Arg(100000)->Unit(benchmark::kMillisecond);

// A project of range(0) rows, SRS and 3P by turns (as a large project file
// holds them), every F and KZ alike so the same-design warning names them all.
ListRows project_rows(int64_t count) {
    ListRows rows;
    for (int64_t i = 0; i < count; ++i) {
        const std::string id = (i % 2 ? "T" : "U") + std::to_string(i);
        rows.push_back(i % 2 ? DocumentList{static_cast<int>(i + 1),
                                            {id, "3P", "120", "25", "", "500", "20", "20"}}
                             : DocumentList{static_cast<int>(i + 1),
                                            {id, "SRS", "200", "10", "Yes", "", "", ""}});
    }
    return rows;
}

// The plan of a large project, its table and warnings written to a file as
// marlowen-cli plan prints them, beside the document of the same rows
// below: planning reads what writing reads and writes a line a list, so it
// should cost no more. Run each alone (--benchmark_filter) to read its own
// max_rss_kb.
void BM_PlanOfManyRows(benchmark::State& st) {
    const ListRows rows = project_rows(st.range(0));
    const std::string path = temp_file("plan");
    for (auto _ : st) {
        st.PauseTiming();
        PlanRequest request;
        request.lists = rows;
        request.cv_percent = 30;
        st.ResumeTiming();
        std::ofstream out = overwrite(path);
        write_plan_text(out, make_plan(request));
    }
    std::filesystem::remove(path);
    st.SetItemsProcessed(st.iterations() * st.range(0));
    st.counters["max_rss_kb"] = max_rss_kb();
}
BENCHMARK(BM_PlanOfManyRows)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_DocumentOfManyRows(benchmark::State& st) {
    DocumentRequest request;
    request.project_id = "P1";
    request.seed = 5000;
    request.lists = project_rows(st.range(0));
    const std::string path = temp_file("rows");
    for (auto _ : st) {
        std::ofstream out = overwrite(path);
        std::string error;
        write_document(out, request, error);
    }
    std::filesystem::remove(path);
    st.SetItemsProcessed(st.iterations() * st.range(0));
    st.counters["max_rss_kb"] = max_rss_kb();
}
BENCHMARK(BM_DocumentOfManyRows)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// Baselines: the same pages, every entry written by one fprintf call.
void BM_SrsBaselineFprintf(benchmark::State& st) {
    const auto n_total = static_cast<int32_t>(st.range(0));
    const std::string path = temp_file("srs_base");
    const int per_line = 12, per_page = 720;
    const int32_t f = 10;
    const float r = static_cast<float>(1.0 / f);
    std::vector<float> v(per_page + 1), sorted;
    for (auto _ : st) {
        FILE* out = std::fopen(path.c_str(), "r+b");
        RanmarState state = seeded();
        std::string error;
        const int pages = (n_total + per_page - 1) / per_page;
        int total = 0;
        for (int p = 1; p <= pages; ++p) {
            const int n = p < pages ? per_page : n_total - (p - 1) * per_page;
            ranmar(v.data(), n, state, error);
            float threshold = r;
            int selected = 0;
            for (int i = 1; i <= n; ++i)
                selected += v[i] <= r;
            if (f < n) {
                const int k = static_cast<int>(std::ceil(n * static_cast<double>(r)));
                sorted.assign(v.begin() + 1, v.begin() + 1 + n);
                std::nth_element(sorted.begin(), sorted.begin() + (k - 1), sorted.end());
                threshold = sorted[static_cast<size_t>(k - 1)];
                selected = k;
            }
            total += selected;
            std::fprintf(out, "%sProject: \\b %s \\b0 - List: \\b %s \\b0 - Page %d of %d \\line ",
                         p == 1 ? " " : "\\page ", "P1", "A", p, pages);
            std::fprintf(out, "Simple Random sample with desired frequency of 1 in %d \\line ", f);
            std::fprintf(out, "The seed used is %d \\line ", 5000);
            std::fprintf(out, "%s\\line ", std::string(88, '-').c_str());
            for (int i = 1; i <= n; ++i) {
                const int number = static_cast<int>(100.0 * v[i]) + 1;
                std::fprintf(out, "%3d %c  ", number, v[i] <= threshold ? '*' : ' ');
                if (i % per_line == 0)
                    std::fputs("\\line ", out);
            }
            std::fprintf(out, "\\line For this page: %4d out of %4d were selected \\line ",
                         selected, n);
            std::fprintf(out, "Actual frequency This Page: 1 in \\cf1 \\b %7.1f \\cf0 \\b0 \\line ",
                         static_cast<double>(n) / selected);
        }
        std::fprintf(out,
                     "Frequency for all pages: %d out of %d, frequency of 1 in \\cf1\\b %7.1f "
                     "\\cf0 \\b0 \\page ",
                     total, n_total, static_cast<double>(n_total) / total);
        std::fclose(out);
    }
    std::filesystem::remove(path);
    st.SetItemsProcessed(st.iterations() * n_total);
}
BENCHMARK(BM_SrsBaselineFprintf)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_ThreePBaselineFprintf(benchmark::State& st) {
    const auto n_total = static_cast<int32_t>(st.range(0));
    const std::string path = temp_file("three_p_base");
    const int per_line = 9, per_page = 9 * 66;
    const int32_t kz = 50, largest = 20;
    std::vector<float> v(per_page + 1);
    for (auto _ : st) {
        FILE* out = std::fopen(path.c_str(), "r+b");
        RanmarState state = seeded();
        std::string error;
        const int pages = (n_total + per_page - 1) / per_page;
        for (int p = 1; p <= pages; ++p) {
            const int n = p < pages ? per_page : n_total - (p - 1) * per_page;
            ranmar(v.data(), n, state, error);
            std::fprintf(out, "%sProject: \\b %s \\b0 - List: \\b %s \\b0 - Page %d of %d\\line ",
                         p == 1 ? " " : "\\page ", "P1", "B", p, pages);
            std::fprintf(out,
                         "3P Random sample with desired kz of \\cf1\\b %ld \\cf0 \\b0 and Largest "
                         "of \\cf1\\b %d "
                         "\\cf0 \\b0 \\line ",
                         static_cast<long>(kz), largest);
            std::fprintf(out,
                         "Estimated Sum KPI= \\cf1\\b %ld \\cf0 \\b0 and desired samples = "
                         "\\cf1\\b %d \\cf0 \\b0 \\line ",
                         1000L, 20);
            std::fprintf(out, "The seed used is %d \\line ", 5000);
            std::fprintf(out, "%s\\line ", std::string(88, '-').c_str());
            for (int i = 1; i <= n; ++i) {
                const int number = static_cast<int>(kz * static_cast<double>(v[i])) + 1;
                std::fprintf(out, "  %5d %s", number, number <= largest ? "*" : " ");
                if (i % per_line == 0)
                    std::fputs("\\line ", out);
            }
        }
        std::fputs("\\page ", out);
        std::fclose(out);
    }
    std::filesystem::remove(path);
    st.SetItemsProcessed(st.iterations() * n_total);
}
BENCHMARK(BM_ThreePBaselineFprintf)->Arg(1000000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
