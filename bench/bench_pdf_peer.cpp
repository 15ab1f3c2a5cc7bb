// marlowen-cli's PDF beside a minimal direct PDF writer (a peer that embeds
// the same font whole), each a whole process writing an SRS list of
// 1,000,000 and 10,000,000 entries in portrait, 10 pt, on Letter; and
// marlowen-cli's verify of the PDF it wrote. Each run's time is the child's
// CPU time (user and system), its memory the child's peak, so the peer and
// Marlowen are measured alike. Compare the rows' times: the writer's aim is
// within 1.5 times the peer's, verify's within 2 times the writer's, and
// peak_rss_kb flat from one size to the next.
//
// The peer is built from its source when the build is given it:
// -DMARLOWEN_PEER_DIRECT_PDF=path/to/direct_pdf.c; without it only
// Marlowen's rows run.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct ChildUse {
    double cpu_seconds = 0;
    double peak_kb = 0;
    bool ok = false;
};

ChildUse run(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    ChildUse use;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        rusage usage{};
        wait4(pid, &status, 0, &usage);
        use.cpu_seconds =
            static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
            static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
        use.peak_kb = static_cast<double>(usage.ru_maxrss);
        use.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    posix_spawn_file_actions_destroy(&actions);
    return use;
}

std::string temp(const std::string& name) {
    return (std::filesystem::temp_directory_path() /
            ("marlowen_bench_" + std::to_string(getpid()) + "_" + name))
        .string();
}

// One SRS list of `entries`, 1 in 10, block sampling: the project file both
// programs read.
std::string project_of(int64_t entries) {
    const std::string path = temp("rows_" + std::to_string(entries) + ".csv");
    std::ofstream(path, std::ios::binary)
        << "ProjectID,Seed,ListID,ListType,N,Freq/KZ,FreqCard,SumKPI,MaxKPI,n3P\n"
        << "P1,5000,A,SRS," << entries << ",10,Yes,,,\n";
    return path;
}

void measure(benchmark::State& st, const std::vector<std::string>& args) {
    double peak = 0;
    for (auto _ : st) {
        const ChildUse use = run(args);
        if (!use.ok) {
            st.SkipWithError(("failed: " + args.front()).c_str());
            return;
        }
        st.SetIterationTime(use.cpu_seconds);
        peak = std::max(peak, use.peak_kb);
    }
    st.SetItemsProcessed(st.iterations() * st.range(0));
    st.counters["peak_rss_kb"] = peak;
}

void BM_MarlowenPdf(benchmark::State& st) {
    const std::string rows = project_of(st.range(0)), out = temp("marlowen.pdf");
    measure(st, {MARLOWEN_CLI, rows, "-o", out, "--paper", "letter"});
    std::filesystem::remove(rows);
    std::filesystem::remove(out);
}

void BM_MarlowenVerifyPdf(benchmark::State& st) {
    const std::string rows = project_of(st.range(0)), out = temp("verified.pdf");
    if (!run({MARLOWEN_CLI, rows, "-o", out, "--paper", "letter"}).ok)
        st.SkipWithError("the PDF to verify was not written");
    else
        measure(st, {MARLOWEN_CLI, "verify", out});
    std::filesystem::remove(rows);
    std::filesystem::remove(out);
}

#ifdef MARLOWEN_PEER_DIRECT_PDF
void BM_PeerDirectPdf(benchmark::State& st) {
    const std::string rows = project_of(st.range(0)), out = temp("peer.pdf");
    measure(st, {MARLOWEN_PEER_DIRECT_PDF, "5000", "P1", rows, out, MARLOWEN_FONT_FILE});
    std::filesystem::remove(rows);
    std::filesystem::remove(out);
}
BENCHMARK(BM_PeerDirectPdf)
    ->Arg(1000000)
    ->Arg(10000000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
#endif
BENCHMARK(BM_MarlowenPdf)
    ->Arg(1000000)
    ->Arg(10000000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MarlowenVerifyPdf)
    ->Arg(1000000)
    ->Arg(10000000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
