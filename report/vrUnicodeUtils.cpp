// TWideStrings: the list of UTF-16 strings.
#include "report/vrUnicodeUtils.h"

#include "classes/MetaBuilder.h"
#include "report/vrClassCast.h"
#include "report/vrUtils.h"
#include "rtl/CodePage.h"
#include "rtl/Format.h"
#include "rtl/ScopeGuards.h"
#include "rtl/Streams.h"

// Keeps an ordered vector of string and object pairs and carries it to and from text, streams,
// files and other lists. Text and SetText are the centre: loading decodes the bytes into one
// string that SetText cuts into lines, and saving encodes what Text joins. Reading outside the
// list gives an empty string or 0, whereas Insert and Delete treat a wrong index as an error.
// Refilling reuses the entries already there, so that their string memory is kept.
ORV_META_IMPL(TWideStrings)

void TWideStrings::DeclareMeta(meta::Class<TWideStrings>&) {}

Integer TWideStrings::Add(const WideString& s) {
    FItems.push_back(TItem{s, 0});
    return Count() - 1;
}

// Relies on Add appending: the last entry is then the new one.
Integer TWideStrings::AddObject(const WideString& s, std::intptr_t object) {
    const Integer index = Add(s);
    FItems.back().object = object;
    return index;
}

void TWideStrings::Insert(Integer index, const WideString& s) {
    if (index < 0 || index > Count()) throw Exception("Wide String Out of Bounds");
    if (index == Count())
        Add(s);
    else
        FItems[static_cast<size_t>(index)].s = s;
}

// Later entries move up, so indexes kept beyond this one are one too high afterwards.
void TWideStrings::Delete(Integer index) {
    if (index < 0 || index >= Count()) ListIndexError(index);
    FItems.erase(FItems.begin() + index);
}

Integer TWideStrings::IndexOf(const WideString& s) const {
    for (size_t i = 0; i < FItems.size(); ++i)
        if (FItems[i].s == s) return static_cast<Integer>(i);
    return -1;
}

WideString TWideStrings::Strings(Integer index) const {
    if (index < 0 || index >= Count()) return WideString();
    return FItems[static_cast<size_t>(index)].s;
}

std::intptr_t TWideStrings::Objects(Integer index) const {
    if (index < 0 || index >= Count()) return 0;
    return FItems[static_cast<size_t>(index)].object;
}

void TWideStrings::SetObjects(Integer index, std::intptr_t object) {
    if (index < 0 || index >= Count()) return;
    FItems[static_cast<size_t>(index)].object = object;
}

// The 2 added per string is its CR LF: "a" and "b" reserve and fill 6 units. An empty list gives
// an empty text, one empty string gives a lone CR LF. A string that itself contains a line break
// comes back from SetText as several lines.
WideString TWideStrings::Text() const {
    size_t length = 0;
    for (const TItem& item : FItems)
        length += item.s.size() + 2;
    WideString result;
    result.reserve(length);
    for (const TItem& item : FItems) {
        result += item.s;
        result += u"\r\n";
    }
    return result;
}

void TWideStrings::SetText(const WideString& text) {
    // The lines go into the entries already here (keeping their room), then the rest is dropped.
    size_t count = 0;
    const char16_t* p = text.c_str();
    const char16_t* end = p + text.size();
    // A unit above CR other than U+2028 (nearly every one) is told apart with one comparison.
    const auto endsLine = [](char16_t c) {
        return c <= u'\r' ? c == 0 || c == u'\r' || c == u'\n' : c == u'\u2028';
    };
    // A NUL ends the current line in the inner loop and is not stepped over, so this condition
    // then ends the cutting.
    while (p < end && *p != 0) {
        const char16_t* start = p;
        while (p < end && !endsLine(*p))
            ++p;
        if (count == FItems.size()) FItems.emplace_back();
        TItem& item = FItems[count++];
        // A line as long as the one it replaces (an export fills the same objects page after
        // page) is copied over it, without the string's general assignment.
        const auto length = static_cast<size_t>(p - start);
        if (item.s.size() == length)
            std::char_traits<char16_t>::move(item.s.data(), start, length);
        else
            item.s.assign(start, length);
        // A reused entry may still carry the object of its former line.
        item.object = 0;
        // Each unit is skipped at most once and in this order, which makes CR LF a single break:
        // "a", CR LF, CR LF, "b" gives "a", "" and "b". LF followed by CR counts as two breaks.
        if (p < end && *p == u'\r') ++p;
        if (p < end && *p == u'\n') ++p;
        if (p < end && *p == u'\u2028') ++p;
    }
    // Drops entries left from a longer text before; an empty text leaves the list empty.
    FItems.resize(count);
}

void TWideStrings::SetText(const char16_t* text) {
    if (!text) {
        Clear();
        return;
    }
    SetText(WideString(text));
}

void TWideStrings::LoadFromStream(TStream& stream) {
    const Int64 start = stream.Position();
    const Int64 n = stream.Size() - start;
    if (n > 2) {
        Byte mark[2] = {0, 0};
        stream.ReadBuffer(mark, 2);
        if (mark[0] == 0xFF && mark[1] == 0xFE) {
            std::vector<Byte> bytes(static_cast<size_t>(n - 2));
            stream.ReadBuffer(bytes.data(), n - 2);
            // An odd last byte is dropped by the division: after the mark, 41 00 42 gives just
            // "A". Putting each unit together from its low and high byte keeps the result
            // independent of the machine's byte order.
            WideString text(bytes.size() / 2, u'\0');
            for (size_t i = 0; i < text.size(); ++i)
                text[i] = static_cast<char16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
            SetText(text);
            return;
        }
        // Without the mark these two bytes belong to the text, so the stream goes back and all n
        // bytes are read again below.
        stream.Seek(-2, TSeekOrigin::soCurrent);
    }
    // At the end of the stream n is 0, and the empty string then empties the list.
    AnsiString bytes(static_cast<size_t>(n > 0 ? n : 0), '\0');
    if (n > 0) stream.ReadBuffer(bytes.data(), n);
    SetText(Utf8ToWide(Utf8FromAnsi(bytes)));
}

void TWideStrings::LoadFromFile(const String& fileName) {
    // Others may read the file meanwhile but not write it; it is closed on return, also when
    // loading raises.
    TFileStream stream(fileName, fmOpenRead | fmShareDenyWrite);
    LoadFromStream(stream);
}

void TWideStrings::SaveToStream(TStream& stream) const {
    const WideString text = Text();
    std::vector<Byte> bytes(text.size() * 2);
    for (size_t i = 0; i < text.size(); ++i) {
        // Low byte first: U+4E2D is written as 2D 4E.
        bytes[2 * i] = static_cast<Byte>(text[i] & 0xFF);
        bytes[2 * i + 1] = static_cast<Byte>(text[i] >> 8);
    }
    if (!bytes.empty()) stream.WriteBuffer(bytes.data(), static_cast<Int64>(bytes.size()));
}

void TWideStrings::SaveToFile(const String& fileName) const {
    WriteFileReplacing(fileName, [this](TStream& stream) {
        static const Byte mark[2] = {0xFF, 0xFE};
        stream.WriteBuffer(mark, 2);
        SaveToStream(stream);
    });
}

void TWideStrings::Assign(const TPersistent* source) {
    // The cast remembered per class: an export copies the lines of every text object it meets.
    const auto* list = vrClassCast<const TWideStrings>(source);
    if (!list) {
        TPersistent::Assign(source);
        return;
    }
    if (list == this) return;
    // Element by element: the strings already here keep their room.
    FItems = list->FItems;
}

// A TWideStrings destination copies through its own Assign, which recognises this class and copies
// the items directly, so the two methods do not call each other endlessly.
void TWideStrings::AssignTo(TPersistent* dest) const {
    if (auto* list = dynamic_cast<TWideStrings*>(dest))
        list->Assign(this);
    else
        TPersistent::AssignTo(dest);
}

// Objects are kept as bare pointer values: this list neither owns nor frees them, and they must
// outlive any use made of them through it.
void TWideStrings::Assign(const TStrings& source) {
    Clear();
    for (Integer i = 0; i < source.Count(); ++i)
        AddObject(Utf8ToWide(source.Strings(i)), reinterpret_cast<std::intptr_t>(source.Objects(i)));
}

void TWideStrings::AssignTo(TStrings& dest) const {
    // Taken before Clear, so that the clearing and all additions fall within one update of the
    // destination, ended on every way out.
    const TUpdateGuard updating(dest);
    dest.Clear();
    for (const TItem& item : FItems)
        dest.AddObject(WideToUtf8(item.s), reinterpret_cast<TObject*>(item.object));
}
