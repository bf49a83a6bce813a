// Unit KAWin32: the checkable list view, its items and its byte format.
#include "KAWin32.h"
#include <fcntl.h>
#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <string_view>
#include "core/TypInfo.h"
#include "ui/Forms.h"

namespace {

constexpr char kFieldEnd = '\x00', kItemEnd = '\x01';
constexpr size_t kBlockSize = 100;
constexpr size_t kReadSize = 64 * 1024;

bool HoldsSeparator(const String& text) { return text.find_first_of(String("\x00\x01", 2)) != String::npos; }

// Byte order by character code, as unsigned bytes; -1, 0 or 1.
int CompareBytes(const String& a, const String& b) {
    int c = a.compare(b);
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

// Raises EWriteError, before anything is written, when a text holds a separator byte: it would split
// into other fields, or other items, on reading.
String EncodeItems(const std::vector<TKAListRecord>& records) {
    size_t size = 0;
    for (size_t i = 0; i < records.size(); ++i) {
        const TKAListRecord& r = records[i];
        bool refused = HoldsSeparator(r.Caption);
        size += 2 + r.Caption.size();
        for (const String& s : r.SubItems) {
            refused = refused || HoldsSeparator(s);
            size += 1 + s.size();
        }
        if (refused) throw EWriteError(Format("Text of list item %d holds a separator byte", {int(i)}));
    }
    String out;
    out.reserve(size);
    for (const TKAListRecord& r : records) {
        out += r.Checked ? 'T' : 'F';
        out += r.Caption;
        for (const String& s : r.SubItems) {
            out += kFieldEnd;
            out += s;
        }
        out += kItemEnd;
    }
    return out;
}

// The whole stream from its start, read in blocks with beforeBlock called before each. The stream is
// asked for large pieces, one call for many blocks; the blocks only pace the callback.
String ReadPaced(TStream* stream, const std::function<void()>& beforeBlock) {
    stream->SetPosition(0);
    int64_t size = std::max<int64_t>(stream->Size(), 0);
    String bytes(size_t(size), '\0');
    size_t done = 0, available = 0;
    while (done < bytes.size()) {
        beforeBlock();
        if (done == available) {
            int32_t n = stream->Read(bytes.data() + done, int32_t(std::min<size_t>(kReadSize, bytes.size() - done)));
            if (n <= 0) break;  // the stream ended before the size it gave
            available += size_t(n);
        }
        done = std::min(done + kBlockSize, available);
    }
    bytes.resize(available);
    return bytes;
}

// Walks the fields of the byte format: item(checked, caption) at each item's first field, subItem(text)
// at each further one. A field the bytes end in without its separator is dropped.
template <class Item, class SubItem>
void ForEachField(std::string_view bytes, Item item, SubItem subItem) {
    bool inItem = false;
    size_t start = 0;
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (uint8_t(bytes[i]) > 1) continue;
        std::string_view field = bytes.substr(start, i - start);
        if (!inItem) {
            // The first field holds the state byte; an empty one (the input began with a separator,
            // or one followed an item's end) makes an unchecked item without a caption.
            item(!field.empty() && field[0] == 'T', field.empty() ? field : field.substr(1));
            inItem = true;
        } else {
            subItem(field);
        }
        if (bytes[i] == kItemEnd) inItem = false;
        start = i + 1;
    }
}

}  // namespace

// ---- TKAListItem -----------------------------------------------------------------------------

TKAListItem::TKAListItem(TListItems* owner) : TListItem(owner) {}

// The menu stays with the list view, which may have handed it to other items too.
TKAListItem::~TKAListItem() = default;

// ---- TKAListView -----------------------------------------------------------------------------

TKAListView::TKAListView(TComponent* AOwner) : TKAHover(AOwner) {}

TListItem* TKAListView::CreateListItem() { return new TKAListItem(Items()); }

TPopupMenu* TKAListView::GetItemPopup(TListItem* item) {
    auto* own = dynamic_cast<TKAListItem*>(item);
    if (!own) return nullptr;
    if (!own->FPopupAssigned) {
        own->FItemPopup = new TPopupMenu(this);
        own->FPopupAssigned = true;
    }
    return own->FItemPopup;
}

void TKAListView::SetItemPopup(TListItem* item, TPopupMenu* menu) {
    auto* own = dynamic_cast<TKAListItem*>(item);
    if (!own) return;
    own->FItemPopup = menu;
    own->FPopupAssigned = true;
    // A menu of another owner may go first: hear of it, so no item keeps a freed menu.
    if (menu) menu->FreeNotification(this);
}

void TKAListView::Notification(TComponent* component, TOperation operation) {
    TKAHover::Notification(component, operation);
    // Told from the component's base destructor: only its address is left to compare.
    if (operation != opRemove || !Items()) return;
    for (int i = 0; i < Items()->Count(); ++i) {
        auto* item = static_cast<TKAListItem*>(Items()->Item(i));
        if (static_cast<TComponent*>(item->FItemPopup) == component) item->FItemPopup = nullptr;
    }
}

void TKAListView::CNNotify(TMessage& m) {
    TKAHover::CNNotify(m);
    auto* hdr = reinterpret_cast<NMHDR*>(m.LParam);
    TPoint p = ScreenToClient(Mouse->CursorPos());
    if (!hdr || (hdr->code != NM_CLICK && hdr->code != NM_RCLICK)) return;
    if (TListItem* item = GetItemAt(p.X, p.Y)) SetSelected(item);
    TListItem* selected = Selected();
    if (!selected || hdr->code != NM_RCLICK) return;
    // An item whose menu nobody asked for still has its empty one, which shows nothing.
    auto* own = dynamic_cast<TKAListItem*>(selected);
    if (own && own->FPopupAssigned && own->FItemPopup) {
        TPopupMenu* menu = own->FItemPopup;
        TPoint at = Mouse->CursorPos();
        menu->Popup(at.X, at.Y);
    }
}

int TKAListView::CompareItems(TListItem* a, TListItem* b, int column) {
    if (column == 0) return CompareBytes(a->Caption(), b->Caption());
    TStrings* as = a->SubItems();
    TStrings* bs = b->SubItems();
    if (as->Count() < column) return bs->Count() < column ? 0 : -1;
    if (bs->Count() < column) return 1;
    return CompareBytes((*as)[column - 1], (*bs)[column - 1]);
}

void TKAListView::ColClick(TListColumn* column) {
    TKAHover::ColClick(column);
    if (!FSortOnClick) return;
    int index = column->Index();
    bool descending = index == FSortColumn;
    FSortColumn = descending ? -1 : index;
    CustomSort(
        [descending](TListItem* a, TListItem* b, intptr_t data) {
            int result = CompareItems(a, b, int(data));
            return descending ? -result : result;
        },
        index);
}

// ---- the byte format -------------------------------------------------------------------------

std::vector<TKAListRecord> TKAListView::Records() const {
    std::vector<TKAListRecord> records;
    records.reserve(size_t(Items()->Count()));
    for (int i = 0; i < Items()->Count(); ++i) {
        TListItem* item = Items()->Item(i);
        TKAListRecord& r = records.emplace_back();
        r.Checked = item->Checked();
        r.Caption = item->Caption();
        TStrings* subs = item->SubItems();
        for (int s = 0; s < subs->Count(); ++s) r.SubItems.push_back((*subs)[s]);
    }
    return records;
}

void TKAListView::SaveToStream(TStream* stream) { stream->WriteString(EncodeItems(Records())); }

void TKAListView::LoadFromStream(TStream* stream) {
    // The new items are read aside: handlers run by the message processing between blocks see the
    // old items whole, and no item is freed while one of them may hold it.
    String bytes = ReadPaced(stream, [] { Application->ProcessMessages(); });
    TListItems* items = Items();
    items->BeginUpdate();
    try {
        items->Clear();
        TListItem* item = nullptr;
        // Each field passes through one reused buffer: the item's copy is then its only allocation.
        String field;
        ForEachField(
            bytes,
            [&](bool checked, std::string_view caption) {
                item = items->Add();
                item->SetCaption(field.assign(caption));
                item->SetChecked(checked);
            },
            [&](std::string_view text) { item->SubItems()->Add(field.assign(text)); });
    } catch (...) {
        items->EndUpdate();
        throw;
    }
    items->EndUpdate();
}

void TKAListView::SaveToFile(const String& fileName) {
    String data = EncodeItems(Records());
    static std::atomic<unsigned> serial{0};
    String temp = fileName + ".~" + std::to_string(getpid()) + "-" + std::to_string(serial++);
    String hostTemp = HostFileName(temp);
    try {
        {
            TFileStream file(temp, fmCreate);
            file.WriteString(data);
        }
        // The data reaches the disk before the name does, so a crash leaves the old file or the new.
        int fd = ::open(hostTemp.c_str(), O_RDONLY | O_CLOEXEC);
        bool synced = fd >= 0 && ::fsync(fd) == 0;
        if (fd >= 0) ::close(fd);
        if (!synced || std::rename(hostTemp.c_str(), HostFileName(fileName).c_str()) != 0)
            throw EFCreateError(Format(ResStr::FCreateError, {fileName}));
    } catch (...) {
        std::remove(hostTemp.c_str());
        throw;
    }
}

void TKAListView::LoadFromFile(const String& fileName) {
    TFileStream file(fileName, fmOpenRead | fmShareDenyWrite);
    LoadFromStream(&file);
}

// ---- published properties --------------------------------------------------------------------

namespace {

const bool registeredKAWin32 = RegisterHover(RegisterClass<TKAListView, TListView>("KA Win32"))
                            .Property("SortOnClick", &TKAListView::SortOnClick, &TKAListView::SetSortOnClick, Default(true))
                            .Done();

}  // namespace
