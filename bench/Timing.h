// Timing helpers shared by the benchmarks that report a ratio beside a reference run alongside.
#pragma once
#include <algorithm>
#include <ctime>
#include <vector>

namespace bench {

// Processor time of this thread, which other programs on a busy machine do not inflate.
inline double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// The middle value: one round disturbed by the machine moves it no more than any other round does.
inline double Median(std::vector<double> values) {
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

}  // namespace bench
