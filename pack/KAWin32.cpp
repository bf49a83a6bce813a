// Unit KAWin32: the checkable list view, its items and its byte format.
#include "KAWin32.h"
#include <fcntl.h>
#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include "core/TypInfo.h"
#include "ui/Forms.h"

namespace {

constexpr char kFieldEnd = '\x00', kItemEnd = '\x01';
constexpr int kBlockSize = 100;
constexpr int64_t kReadSize = 64 * 1024;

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

// A decoded stream: the texts of all fields one after another in Text, each field a slice of it.
// One string for the lot keeps a long list from costing an allocation per field before the items
// take their texts.
struct TDecodedList {
    struct Field {
        size_t Start, Length;
        bool StartsItem, Checked;
    };
    String Text;
    std::vector<Field> Fields;
};

TDecodedList Decode(TStream* stream, const std::function<void()>& beforeBlock) {
    TDecodedList list;
    size_t fieldStart = 0;
    bool inItem = false;
    stream->SetPosition(0);
    int64_t size = stream->Size(), done = 0;
    list.Text.reserve(size_t(std::max<int64_t>(size, 0)));
    // The stream is read in large pieces, one call for many blocks; the blocks pace the callback.
    std::vector<char> buffer(size_t(std::clamp<int64_t>(size, 0, kReadSize)));
    size_t buffered = 0, used = 0;
    while (done < size) {
        if (beforeBlock) beforeBlock();
        if (used == buffered) {
            int32_t n = stream->Read(buffer.data(), int32_t(std::min<int64_t>(int64_t(buffer.size()), size - done)));
            if (n <= 0) break;  // the stream ended before the size it gave
            buffered = size_t(n), used = 0;
        }
        size_t n = std::min<size_t>(kBlockSize, buffered - used);
        const char* p = buffer.data() + used;
        const char* end = p + n;
        used += n;
        done += int64_t(n);
        while (p < end) {
            // Text runs are appended whole; only the separators need a look of their own.
            const char* sep = p;
            while (sep < end && uint8_t(*sep) > 1) ++sep;
            list.Text.append(p, size_t(sep - p));
            if (sep == end) break;
            size_t length = list.Text.size() - fieldStart;
            if (!inItem) {
                // The first field holds the state byte; an empty one (the input began with a
                // separator, or one followed an item's end) makes an unchecked item without a caption.
                bool state = length > 0;
                list.Fields.push_back({fieldStart + state, length - state, true, state && list.Text[fieldStart] == 'T'});
                inItem = true;
            } else {
                list.Fields.push_back({fieldStart, length, false, false});
            }
            if (*sep == kItemEnd) inItem = false;
            fieldStart = list.Text.size();
            p = sep + 1;
        }
    }
    return list;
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
    TDecodedList decoded = Decode(stream, [] { Application->ProcessMessages(); });
    TListItems* items = Items();
    items->BeginUpdate();
    try {
        items->Clear();
        TListItem* item = nullptr;
        for (const TDecodedList::Field& f : decoded.Fields) {
            String text(decoded.Text, f.Start, f.Length);
            if (f.StartsItem) {
                item = items->Add();
                item->SetCaption(text);
                item->SetChecked(f.Checked);
            } else {
                item->SubItems()->Add(text);
            }
        }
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

const bool registered = RegisterHover(RegisterClass<TKAListView, TListView>("KA Win32"))
                            .Property("SortOnClick", &TKAListView::SortOnClick, &TKAListView::SetSortOnClick, Default(true))
                            .Done();

}  // namespace
