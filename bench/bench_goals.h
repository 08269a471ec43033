#pragma once
// The goals a window benchmark program checks after Google Benchmark's
// table. Each result is the fastest repetition of its benchmark, the one
// least disturbed by whatever else the machine was doing; a baseline is
// another benchmark of the same run. A missed goal is printed, never turned
// into a failing exit status.

#include <map>
#include <string>

namespace mokorin::bench {

// One repetition of a benchmark: seconds per iteration (the benchmark's own
// time where it keeps it) and its counters.
struct RunResult {
    double seconds = 0;
    std::map<std::string, double> counters;
};

class Goals {
  public:
    explicit Goals(const std::map<std::string, RunResult>& fastest) : fastest_(fastest) {}

    // A call of `name` takes at most `mostUs` microseconds; `baseline`
    // (nullptr for none) is shown beside it.
    void timeAtMost(const char* name, const char* baseline, double mostUs);
    // A call of `name` takes at most `mostTimes` that of `baseline`.
    void ratioAtMost(const char* name, const char* baseline, double mostTimes);
    // Counter `counter` of `name`, in `unit`, is at most `most`.
    void counterAtMost(const char* name, const char* counter, const char* unit, double most);

    // Whether any goal's benchmark ran (a filter may have left none).
    bool anyChecked() const { return headerShown_; }
    bool allMet() const { return allMet_; }

  private:
    const RunResult* find(const char* name) const;
    void header();

    const std::map<std::string, RunResult>& fastest_;
    bool headerShown_ = false;
    bool allMet_ = true;
};

// Defined by each program: the goals it checks, in the order they print.
void checkGoals(Goals& goals);

} // namespace mokorin::bench
