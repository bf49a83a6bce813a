// libFuzzer entry: the list view's reader on arbitrary bytes. Whatever loads must save, and load back
// to the same items and the same bytes.
#include <cstdint>
#include <cstdlib>
#include "KAWin32.h"
#include "testing/GuiDriver.h"

namespace {

String Saved(TKAListView& list) {
    TStringStream stream("");
    list.SaveToStream(&stream);
    return stream.DataString();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = (gui::Reset(), true);
    (void)ready;
    TKAListView first(nullptr), second(nullptr);
    TCustomMemoryStream input(data, size);
    first.LoadFromStream(&input);
    String bytes = Saved(first);
    TStringStream again(bytes);
    second.LoadFromStream(&again);
    if (second.Records() != first.Records() || Saved(second) != bytes) std::abort();
    return 0;
}
