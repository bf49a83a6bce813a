// KAMain: the package's register unit.
#pragma once

namespace KAMain {
// Puts the pack's components on their palette pages.
void Register();
}  // namespace KAMain
