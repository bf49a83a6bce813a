// Registering the framework's backends by name.
#include "backend/Backends.h"

void RegisterStandardBackends() {
    RegisterBackend("headless", CreateHeadlessBackend);
    RegisterBackend("sdl", CreateSdlBackend);
}
