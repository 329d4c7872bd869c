#pragma once

// Thread-CPU samples of a whole path and of the reference it is measured against, reported as
// medians: the figure, the reference, their ratio and the goal, on the benchmark's line.
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

class PathTiming {
public:
    // Thread CPU time in microseconds: what this thread spent, waiting not counted.
    static double ThreadCpuMicros() {
        timespec now{};
        ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
    }

    void AddFigure(double micros) { m_figures.push_back(micros); }
    void AddReference(double micros) { m_references.push_back(micros); }
    // A reference that is not measured, such as a wire time or a budget.
    void SetReference(double micros) { m_references.assign(1, micros); }

    // goal: the largest ratio figure / reference that meets it. A wire-time reference prints the
    // ratio as 1/N.
    void Report(benchmark::State& state, double goal, bool asFraction) {
        const double figure = Median(m_figures);
        const double reference = Median(m_references);
        const double ratio = reference > 0 ? figure / reference : 0;
        state.counters["figure_us"] = figure;
        state.counters["reference_us"] = reference;
        state.counters["ratio"] = ratio;
        state.counters["goal"] = goal;
        char label[160];
        if (asFraction) {
            std::snprintf(label, sizeof label, "figure %.1f us, reference %.1f us, ratio 1/%.0f, goal <= 1/%.0f: %s",
                          figure, reference, ratio > 0 ? 1 / ratio : 0, 1 / goal, ratio <= goal ? "met" : "NOT MET");
        } else {
            std::snprintf(label, sizeof label, "figure %.1f us, reference %.1f us, ratio %.2f, goal <= %.2f: %s",
                          figure, reference, ratio, goal, ratio <= goal ? "met" : "NOT MET");
        }
        state.SetLabel(label);
    }

    static double Median(std::vector<double> samples) {
        if (samples.empty()) return 0;
        std::nth_element(samples.begin(), samples.begin() + static_cast<long>(samples.size() / 2), samples.end());
        return samples[samples.size() / 2];
    }

private:

    std::vector<double> m_figures;
    std::vector<double> m_references;
};
