/*
 * Ends the process at a chosen destructive step, or logs every step, as the environment asks. Plan
 * reads KA_FAULT_STEP and KA_FAULT_TRACE once, on the first FaultStep call, and holds one count
 * that each later call raises before comparing it with the chosen step.
 */
#include "platform/FaultInjection.h"
#include <fcntl.h>
#include <unistd.h>
#include <cstdlib>
#include <cstring>

namespace {

struct TFaultPlan {
    long Stop = 0;  // 0: never
    const char* Trace = nullptr;
    long Count = 0;
};

TFaultPlan& Plan() {
    static TFaultPlan plan = [] {
        TFaultPlan p;
        if (const char* step = std::getenv("KA_FAULT_STEP")) p.Stop = std::strtol(step, nullptr, 10);
        p.Trace = std::getenv("KA_FAULT_TRACE");
        return p;
    }();
    return plan;
}

}  // namespace

void FaultStep(const char* label) {
    TFaultPlan& plan = Plan();
    if (plan.Stop <= 0 && !plan.Trace) return;
    ++plan.Count;
    if (plan.Trace) {
        // One write per line, appended, so that several processes of one run share the file.
        int fd = open(plan.Trace, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        if (fd >= 0) {
            char line[256];
            size_t n = std::strlen(label) < 200 ? std::strlen(label) : 200;
            std::memcpy(line, label, n);
            line[n++] = '\n';
            [[maybe_unused]] ssize_t w = write(fd, line, n);
            close(fd);
        }
    }
    // Count is 1 at the first step, so a Stop of 0 or below never matches.
    if (plan.Count == plan.Stop) _exit(FaultExitStatus);
}
