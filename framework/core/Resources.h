// Named resources embedded into a program at build time (bitmaps, raw data, form files).
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>
#include "core/Types.h"
#include "core/WinDefs.h"

inline constexpr const char* RT_BITMAP = "BITMAP";
inline constexpr const char* RT_RCDATA = "RCDATA";

// The module handle programs pass to resource calls; one module holds every resource.
inline HINSTANCE HInstance = nullptr;

// The bytes of an embedded resource.
struct TResourceData {
    const uint8_t* Data;
    size_t Size;
};

// Called by the code that ka_add_resources generates, before main.
void RegisterResource(const String& type, const String& name, const uint8_t* data, size_t size);
// Finds a resource by name and type, names compared without regard to case; nullptr when missing.
const TResourceData* FindResourceData(const String& name, const String& type);
std::vector<String> ResourceNames(const String& type);
