/*
 * Collects each benchmark's time or error as the runs are reported, then prints the ratios after
 * the usual console output. ReportRuns fills three maps under names built by NameOf, and Finalize
 * looks up both sides of each ratio in them, so the names in a BenchRatio must match those keys
 * exactly.
 */
#include "RatioReporter.h"

#include <cstdio>
#include <ostream>

namespace {

// Built from the function name and arguments alone, so that the repetitions and the median of one
// benchmark share a key.
std::string NameOf(const benchmark::BenchmarkReporter::Run& run) {
    std::string name = run.run_name.function_name;
    if (!run.run_name.args.empty()) name += "/" + run.run_name.args;
    return name;
}

// The adjusted time is in the run's own unit; 250 ms divided by the multiplier 1000 gives 0.25 s.
// Benchmarks with different units can thus be compared.
double SecondsOf(const benchmark::BenchmarkReporter::Run& run) {
    return run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
}

}  // namespace

void RatioReporter::ReportRuns(const std::vector<Run>& runs) {
    for (const Run& run : runs) {
        if (run.error_occurred) {
            // emplace keeps the first error of a benchmark when several repetitions fail.
            errors_.emplace(NameOf(run), run.error_message);
            continue;
        }
        if (run.run_type == Run::RT_Aggregate) {
            if (run.aggregate_name == "median") medians_[NameOf(run)] = SecondsOf(run);
        } else {
            // Later repetitions overwrite earlier ones, which does not matter once there is a
            // median, as Finalize looks there first.
            singles_[NameOf(run)] = SecondsOf(run);
        }
    }
    ConsoleReporter::ReportRuns(runs);
}

void RatioReporter::Finalize() {
    auto figure = [this](const std::string& name, double& seconds) {
        if (auto it = medians_.find(name); it != medians_.end()) return seconds = it->second, true;
        if (auto it = singles_.find(name); it != singles_.end()) return seconds = it->second, true;
        return false;
    };
    std::ostream& out = GetOutputStream();
    bool header = false;
    for (const BenchRatio& ratio : ratios_) {
        char line[512];
        double top = 0, bottom = 0;
        if (figure(ratio.numerator, top) && figure(ratio.denominator, bottom) && bottom > 0) {
            const double value = top / bottom;
            std::snprintf(line, sizeof line, "%-28s / %-28s = %7.3f   target <= %.2f   %s\n", ratio.numerator.c_str(),
                          ratio.denominator.c_str(), value, ratio.target, value <= ratio.target ? "met" : "MISSED");
        } else if (auto failed = errors_.find(ratio.numerator);
                   failed != errors_.end() || (failed = errors_.find(ratio.denominator)) != errors_.end()) {
            std::snprintf(line, sizeof line, "%-28s / %-28s   not measured (target <= %.2f): %s: %s\n",
                          ratio.numerator.c_str(), ratio.denominator.c_str(), ratio.target, failed->first.c_str(),
                          failed->second.c_str());
        } else {
            continue;  // not run: filtered out
        }
        if (!header) {
            out << "\nRatios (real time" << (medians_.empty() ? "" : ", medians") << "):\n";
            header = true;
        }
        out << line;
    }
    ConsoleReporter::Finalize();
}
