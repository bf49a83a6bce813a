// Linked whole into every executable that uses the backends: registers them before main runs.
#include "backend/Backends.h"

namespace {
const bool registeredBackendStart = (RegisterStandardBackends(), true);
}
