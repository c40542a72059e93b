// Elements of the report library's XML dialect: the child list and attribute access on the raw
// attribute text.
#include "report/vrXML.h"

#include "rtl/Format.h"
#include "rtl/StrUtils.h"

#include <algorithm>

TvrXMLItem::~TvrXMLItem() {
    Clear();
    if (FParent) FParent->DetachChild(this);
}

void TvrXMLItem::DetachChild(TvrXMLItem* item) {
    auto it = std::find(FItems.rbegin(), FItems.rend(), item);
    if (it != FItems.rend()) FItems.erase(std::next(it).base());
    item->FParent = nullptr;
}

void TvrXMLItem::FreeItems() const {
    std::vector<TvrXMLItem*> items;
    items.swap(FItems);
    for (TvrXMLItem* item : items) {
        item->FParent = nullptr;
        delete item;
    }
}

void TvrXMLItem::Clear() {
    FPacked.reset();
    FreeItems();
    if (IsUnloadable) IsLoaded = false;
}

TvrXMLItem* TvrXMLItem::GetItem(int index) const {
    if (index < 0 || index >= ItemCount()) ListIndexError(index);
    return FItems[static_cast<size_t>(index)];
}

TvrXMLItem* TvrXMLItem::Add() {
    auto item = std::make_unique<TvrXMLItem>();
    AppendItem(item.get());
    return item.release();
}

void TvrXMLItem::AppendItem(TvrXMLItem* item) {
    if (!item) return;
    if (item->FParent) item->FParent->DetachChild(item);
    if (FPacked) Unpack();
    FItems.push_back(item);
    item->FParent = this;
}

void TvrXMLItem::InsertItemAt(int index, TvrXMLItem* item) {
    AppendItem(item);
    if (index < 0 || index >= ItemCount()) {
        // Moving to a position outside the list is the list's index error; the item stays last.
        ListIndexError(index);
    }
    FItems.pop_back();
    FItems.insert(FItems.begin() + index, item);
}

int TvrXMLItem::IndexOfName(const String& name) const {
    if (FPacked) Unpack();
    for (size_t i = 0; i < FItems.size(); ++i)
        if (AnsiSameText(FItems[i]->Name, name)) return static_cast<int>(i);
    return -1;
}

TvrXMLItem* TvrXMLItem::FindItem(const String& name) {
    const int i = IndexOfName(name);
    if (i >= 0) return FItems[static_cast<size_t>(i)];
    TvrXMLItem* item = Add();
    item->Name = name;
    return item;
}

int TvrXMLItem::IndexOfItem(const TvrXMLItem* item) const {
    if (FPacked) Unpack();
    auto it = std::find(FItems.begin(), FItems.end(), item);
    return it == FItems.end() ? -1 : static_cast<int>(it - FItems.begin());
}

// Searches " " + AttrText for " " + name + "=\"" without regard to case; the blank in front keeps
// "Name" from matching inside "Font.Name". Values hold no raw double quote, so a match never
// lies inside a value.
size_t TvrXMLItem::FindProp(const String& name) const {
    const String& s = AttrText;
    const size_t len = name.size();
    if (len == 0 || s.size() < len + 2) return String::npos;
    for (size_t p = 0; p + len + 2 <= s.size(); ++p) {
        if (p > 0 && s[p - 1] != ' ') continue;
        if (s[p + len] != '=' || s[p + len + 1] != '"') continue;
        size_t k = 0;
        while (k < len && UpCase(s[p + k]) == UpCase(name[k]))
            ++k;
        if (k == len) return p;
    }
    return String::npos;
}

String TvrXMLItem::GetProp(const String& name) const {
    const size_t p = FindProp(name);
    if (p == String::npos) return String();
    const size_t start = p + name.size() + 2;
    const size_t end = AttrText.find('"', start);
    return UnescapeXMLText(AttrText.substr(start, end == String::npos ? String::npos : end - start));
}

bool TvrXMLItem::PropExists(const String& name) const {
    return FindProp(name) != String::npos;
}

void TvrXMLItem::SetProp(const String& name, const String& value) {
    size_t p = FindProp(name);
    if (p != String::npos) {
        const size_t close = AttrText.find('"', p + name.size() + 2);
        AttrText.erase(p, close == String::npos ? String::npos : close + 1 - p);
    } else {
        p = AttrText.size();
    }
    String attr;
    attr.reserve(name.size() + value.size() + 4);
    if (p > 0 && AttrText[p - 1] != ' ') attr += ' ';
    attr += name;
    attr += "=\"";
    attr += EscapeXMLText(value);
    attr += '"';
    AttrText.insert(p, attr);
}

// --- packed children ---
// Each child in order: the lengths of its name, attribute text and content and its number of
// children as variable-length numbers (seven bits a byte, low bits first), then the three texts,
// then its own children the same way.

namespace {

void PutLength(String& out, size_t n) {
    while (n >= 0x80) {
        out += static_cast<char>((n & 0x7F) | 0x80);
        n >>= 7;
    }
    out += static_cast<char>(n);
}

size_t GetLength(const char*& p) {
    size_t n = 0;
    for (int shift = 0;; shift += 7) {
        const auto byte = static_cast<unsigned char>(*p++);
        n |= static_cast<size_t>(byte & 0x7F) << shift;
        if (byte < 0x80) return n;
    }
}

bool Packable(const TvrXMLItem& item) {
    if (!item.IsLoaded || item.IsUnloadable || item.UserData != 0 || item.StreamOffset != 0) return false;
    for (int i = 0; i < item.ItemCount(); ++i)
        if (!Packable(*item.GetItem(i))) return false;
    return true;
}

void PackInto(String& out, const TvrXMLItem& item) {
    PutLength(out, item.Name.size());
    PutLength(out, item.AttrText.size());
    PutLength(out, item.Content.size());
    PutLength(out, static_cast<size_t>(item.ItemCount()));
    out += item.Name;
    out += item.AttrText;
    out += item.Content;
    for (int i = 0; i < item.ItemCount(); ++i)
        PackInto(out, *item.GetItem(i));
}

// Reads one element's name, attributes and content from p into item; returns its children's count.
size_t UnpackFields(const char*& p, TvrXMLItem& item) {
    const size_t name = GetLength(p), attr = GetLength(p), content = GetLength(p), items = GetLength(p);
    item.Name.assign(p, name);
    p += name;
    item.AttrText.assign(p, attr);
    p += attr;
    item.Content.assign(p, content);
    p += content;
    return items;
}

// Reads count children from p into parent; p ends after them.
void UnpackInto(const char*& p, size_t count, TvrXMLItem& parent) {
    for (size_t i = 0; i < count; ++i) {
        TvrXMLItem* item = parent.Add();
        UnpackInto(p, UnpackFields(p, *item), *item);
    }
}

// Makes parent's children copies of count children read from p, reusing the children parent has
// (their strings keep their room); p ends after them.
void UnpackOver(const char*& p, size_t count, TvrXMLItem& parent) {
    for (size_t i = 0; i < count; ++i) {
        TvrXMLItem* item = i < static_cast<size_t>(parent.ItemCount()) ? parent.GetItem(static_cast<int>(i)) : parent.Add();
        UnpackOver(p, UnpackFields(p, *item), *item);
    }
    while (static_cast<size_t>(parent.ItemCount()) > count) delete parent.GetItem(parent.ItemCount() - 1);
}

} // namespace

void TvrXMLItem::ItemsAsPacked(std::vector<char>& Out) const {
    if (FPacked) {
        Out.assign(FPacked->begin(), FPacked->end());
        return;
    }
    thread_local String buffer;
    buffer.clear();
    PutLength(buffer, FItems.size());
    for (const TvrXMLItem* item : FItems)
        PackInto(buffer, *item);
    Out.assign(buffer.begin(), buffer.end());
}

namespace {

// GetLength for the lengths of one element, nearly always below 128: one byte each.
inline size_t GetShortLength(const char*& p) {
    const auto byte = static_cast<unsigned char>(*p);
    if (byte < 0x80) {
        ++p;
        return byte;
    }
    return GetLength(p);
}

// Reads count elements from p into Out, each followed by its descendants; p ends after them.
void ReadPackedInto(const char*& p, size_t count, std::vector<TvrPackedElement>& Out) {
    for (size_t i = 0; i < count; ++i) {
        const size_t name = GetShortLength(p), attr = GetShortLength(p), content = GetShortLength(p),
                     items = GetShortLength(p);
        const size_t at = Out.size();
        TvrPackedElement& e = Out.emplace_back();
        e.Name = std::string_view(p, name);
        p += name;
        e.AttrText = std::string_view(p, attr);
        p += attr + content;
        if (items == 0) {
            e.End = static_cast<int>(at + 1);
            continue;
        }
        ReadPackedInto(p, items, Out);
        Out[at].End = static_cast<int>(Out.size());
    }
}

} // namespace

void vrReadPackedItems(std::string_view Block, std::vector<TvrPackedElement>& Out) {
    Out.clear();
    if (Block.empty()) return;
    const char* p = Block.data();
    ReadPackedInto(p, GetLength(p), Out);
}

bool TvrPackedReader::ReadLongLength(size_t& N) {
    size_t n = 0;
    for (int shift = 0; FAt != FEnd && shift < 64; shift += 7) {
        const auto byte = static_cast<unsigned char>(*FAt++);
        n |= static_cast<size_t>(byte & 0x7F) << shift;
        if (byte < 0x80) {
            N = n;
            return true;
        }
    }
    FAt = FEnd;
    return false;
}

bool TvrXMLItem::PackItems() {
    if (FPacked || FItems.empty()) return false;
    for (const TvrXMLItem* item : FItems)
        if (!Packable(*item)) return false;
    // One buffer for every packing; the block keeps only the bytes it needs.
    thread_local String buffer;
    buffer.clear();
    PutLength(buffer, FItems.size());
    for (const TvrXMLItem* item : FItems)
        PackInto(buffer, *item);
    auto packed = std::make_shared<const String>(buffer);
    FreeItems();
    FPacked = std::move(packed);
    return true;
}

void TvrXMLItem::CopyPackedItemsTo(TvrXMLItem& into) const {
    if (!FPacked) return;
    const char* p = FPacked->data();
    UnpackInto(p, GetLength(p), into);
}

void TvrXMLItem::CopyPackedItemsOver(TvrXMLItem& into) const {
    if (!FPacked) return;
    const char* p = FPacked->data();
    UnpackOver(p, GetLength(p), into);
}

void TvrXMLItem::Unpack() const {
    std::shared_ptr<const String> packed = std::move(FPacked);
    try {
        const char* p = packed->data();
        UnpackInto(p, GetLength(p), const_cast<TvrXMLItem&>(*this));
    } catch (...) {
        // Out of memory half way: the element stays packed as it was.
        FreeItems();
        FPacked = std::move(packed);
        throw;
    }
}
