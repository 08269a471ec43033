// main() for the window benchmarks: a QApplication (offscreen unless
// QT_QPA_PLATFORM says otherwise) around Google Benchmark's run, then the
// program's goals (bench_goals.h).

#include "bench/bench_goals.h"

#include "ui/application_setup.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <unistd.h>

namespace mokorin::bench {

namespace {

// The console table as usual, and the fastest repetition of each benchmark
// kept for the goals.
class FastestRunReporter : public benchmark::ConsoleReporter {
  public:
    using ConsoleReporter::ConsoleReporter;

    // Called by the library with batches of finished runs. The table is printed first, then each
    // usable run is folded into fastest_, so the map is complete only when RunSpecifiedBenchmarks
    // has returned.
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            // Aggregates such as mean and median are passed over because they are not measured
            // runs, and a run without iterations would divide by zero below.
            if (run.error_occurred || run.run_type != Run::RT_Iteration || run.iterations <= 0) {
                continue;
            }
            // Built from the function name and arguments alone. The full name of StepThroughFile
            // also carries its iteration, repetition and manual-time settings, and a goal looked
            // up by the plain name would not find it.
            std::string name = run.run_name.function_name;
            if (!run.run_name.args.empty()) {
                name += '/' + run.run_name.args;
            }
            // Manual time, where a benchmark keeps it, is already in here.
            const double seconds = run.real_accumulated_time / static_cast<double>(run.iterations);
            // On a name's first run the entry is new and always filled; later only a strictly
            // faster run replaces it, so a tie keeps the earlier one.
            const auto [it, first] = fastest_.try_emplace(name);
            if (!first && it->second.seconds <= seconds) {
                continue;
            }
            it->second.seconds = seconds;
            // Counters stay with the time of their own run: step_worst_us is the worst step of the
            // fastest walk, not of all five.
            it->second.counters.clear();
            for (const auto& [counter, value] : run.counters) {
                it->second.counters[counter] = value.value;
            }
        }
    }

    const std::map<std::string, RunResult>& fastest() const { return fastest_; }

  private:
    std::map<std::string, RunResult> fastest_;
};

} // namespace

// Null when no usable run was recorded under this name, which the checks below take as nothing to
// judge.
const RunResult* Goals::find(const char* name) const {
    const auto it = fastest_.find(name);
    return it == fastest_.end() ? nullptr : &it->second;
}

void Goals::header() {
    if (!headerShown_) {
        std::printf("\n%-36s %13s  %-16s %11s %9s  %s\n", "Goals (fastest repetition)", "result",
                    "baseline", "", "ratio", "goal");
        headerShown_ = true;
    }
}

// The limit is absolute, in microseconds: a run of 0.0042 s gives 4200 us and meets a goal of
// 5000.
void Goals::timeAtMost(const char* name, const char* baseline, double mostUs) {
    const RunResult* run = find(name);
    if (!run) {
        return; // filtered out
    }
    header();
    const double us = run->seconds * 1e6;
    const bool met = us <= mostUs;
    // One miss keeps this false through all later checks.
    allMet_ = allMet_ && met;
    std::printf("%-36s %10.1f us  ", name, us);
    // The baseline is shown for comparison and has no part in the verdict. Without one, blanks of
    // the same total width keep the goal column aligned.
    if (const RunResult* base = baseline ? find(baseline) : nullptr) {
        std::printf("%-16s %8.1f us %8.2fx", baseline, base->seconds * 1e6,
                    us / (base->seconds * 1e6));
    } else {
        std::printf("%-16s %11s %9s", "", "", "");
    }
    std::printf("  <= %.0f us %s\n", mostUs, met ? "ok" : "MISSED");
}

// Here the baseline decides, so both runs are needed: 3000 us against 2000 us is 1.50x and meets a
// limit of 2.
void Goals::ratioAtMost(const char* name, const char* baseline, double mostTimes) {
    const RunResult* run = find(name);
    const RunResult* base = find(baseline);
    if (!run || !base) {
        return;
    }
    header();
    const double ratio = run->seconds / base->seconds;
    const bool met = ratio <= mostTimes;
    allMet_ = allMet_ && met;
    std::printf("%-36s %10.1f us  %-16s %8.1f us %8.2fx  <= %.2fx %s\n", name, run->seconds * 1e6,
                baseline, base->seconds * 1e6, ratio, mostTimes, met ? "ok" : "MISSED");
}

// The limit is in the counter's own unit; nothing is converted, and `unit` is only printed.
void Goals::counterAtMost(const char* name, const char* counter, const char* unit, double most) {
    const RunResult* run = find(name);
    if (!run) {
        return;
    }
    const auto it = run->counters.find(counter);
    if (it == run->counters.end()) {
        return;
    }
    header();
    const bool met = it->second <= most;
    allMet_ = allMet_ && met;
    const std::string label = std::string(name) + ' ' + counter;
    std::printf("%-36s %10.1f %-2s  %-16s %11s %9s  <= %g %s %s\n", label.c_str(), it->second, unit,
                "", "", "", most, unit, met ? "ok" : "MISSED");
}

} // namespace mokorin::bench

int main(int argc, char** argv) {
    // Must come before the QApplication, which picks its platform plugin while it is constructed.
    // A variable set but empty counts as unset.
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    mokorin::ui::prepareApplication(app);
    // Takes the library's own flags out of argv, so anything left over is a mistyped option and
    // ends the program.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    // Colour codes go to a terminal only, not into redirected output.
    mokorin::bench::FastestRunReporter reporter(isatty(STDOUT_FILENO)
                                                    ? benchmark::ConsoleReporter::OO_ColorTabular
                                                    : benchmark::ConsoleReporter::OO_Tabular);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    mokorin::bench::Goals goals(reporter.fastest());
    // Each benchmark source defines its own checkGoals, so a program links just one of them with
    // this main.
    mokorin::bench::checkGoals(goals);
    // Timings vary from run to run, so a miss is reported, not turned into a failure.
    if (goals.anyChecked()) {
        std::printf("%s\n", goals.allMet() ? "All goals met." : "A goal was missed.");
    }
    std::fflush(stdout);
    benchmark::Shutdown();
    return 0;
}
