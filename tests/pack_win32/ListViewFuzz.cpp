// libFuzzer entry: the list view's reader on arbitrary bytes. Whatever loads must save, and load back
// to the same items and the same bytes.
#include <cstdint>
#include <cstdlib>
#include "KAWin32.h"
#include "testing/GuiDriver.h"

namespace {

std::vector<TKAListRecord> Items(TKAListView& list) {
    std::vector<TKAListRecord> records;
    for (int i = 0; i < list.Items()->Count(); ++i) {
        TListItem* item = list.Items()->Item(i);
        TKAListRecord& r = records.emplace_back();
        r.Checked = item->Checked();
        r.Caption = item->Caption();
        for (int s = 0; s < item->SubItems()->Count(); ++s) r.SubItems.push_back((*item->SubItems())[s]);
    }
    return records;
}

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
    if (Items(second) != Items(first) || Saved(second) != bytes) std::abort();
    return 0;
}
