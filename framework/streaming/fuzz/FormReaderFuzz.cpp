// libFuzzer target: any input either fails with a framework exception or loads into components
// whose written form file loads again and writes the same text.
#include <cstdlib>
#include "TestComponents.h"
#include "streaming/FormReader.h"
#include "streaming/FormWriter.h"

namespace {
String LoadAndWrite(const String& text) {
    std::unique_ptr<TComponent> root(CreateComponentFromText(text));
    return WriteComponentToText(root.get());
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TTestComponent::loadOrder.clear();
    String written;
    try {
        written = LoadAndWrite(String(reinterpret_cast<const char*>(data), size));
    } catch (const Exception&) {
        return 0;
    }
    if (LoadAndWrite(written) != written) std::abort();
    return 0;
}
