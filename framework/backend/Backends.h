// The window backends the framework brings: headless windows in memory and real windows through SDL2.
#pragma once
#include <memory>
#include "ui/Backend.h"

// Registers both under their names, "headless" and "sdl"; calling it again changes nothing. An
// executable linked with ka_backend carries a start object that calls it before main, so the
// program really depends on this library and no linker setting can drop it.
void RegisterStandardBackends();

std::unique_ptr<TBackend> CreateHeadlessBackend();
std::unique_ptr<TBackend> CreateSdlBackend();
