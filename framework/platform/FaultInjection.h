// Crash tests for the programs that change the prefix: with KA_FAULT_STEP=N in the environment, the
// N-th destructive step ends the process at once, as a power cut or kill -9 would (no destructors, no
// flushing). With KA_FAULT_TRACE=FILE each step appends its label to FILE, so a test learns how many
// steps a run has. Without either variable a step costs one comparison.
#pragma once

// Marks the point just before a destructive step.
void FaultStep(const char* label);
// The status the process ends with at the chosen step.
inline constexpr int FaultExitStatus = 86;
