#pragma once
// The console report of the benchmarks, followed by the ratios between pairs of them that have a
// target: the median of the repetitions when there are several, otherwise the one run. A ratio whose
// benchmark reported an error says so, with the error, in place of a figure.

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

struct BenchRatio {
    std::string numerator;
    std::string denominator;
    double target;  // the ratio must not be above it
};

class RatioReporter final : public benchmark::ConsoleReporter {
public:
    RatioReporter(std::vector<BenchRatio> ratios, bool colour)
        : ConsoleReporter(colour ? OO_ColorTabular : OO_Tabular), ratios_(std::move(ratios)) {}

    void ReportRuns(const std::vector<Run>& runs) override;
    void Finalize() override;

private:
    std::vector<BenchRatio> ratios_;
    std::map<std::string, double> medians_;  // seconds per iteration, by benchmark name
    std::map<std::string, double> singles_;
    std::map<std::string, std::string> errors_;  // the error a benchmark reported, by its name
};
