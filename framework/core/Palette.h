// The component palette: the pages and classes a package registers when an IDE loads it.
#pragma once
#include <initializer_list>
#include <vector>
#include "core/Types.h"

// One page of the component palette and the classes on it.
struct TPalettePage {
    String Name;
    std::vector<String> Classes;
};

// Puts registered classes on a palette page (pages in the order first named, a class once per page).
// A class that is not registered raises EClassNotFound, so a package cannot name what it does not hold.
void RegisterComponents(const String& page, std::initializer_list<const char*> classNames);
const std::vector<TPalettePage>& ComponentPalette();
// The entry point a package exports: it calls each of its units' Register.
inline constexpr const char* PackageRegisterEntry = "KAPackageRegister";
