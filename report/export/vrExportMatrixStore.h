// The compact store of the objects of the cell matrix (TvrIEMatrix, vrExportMatrix.h): records
// in blocks that never move, places shared between objects, texts encoded once, and what is
// seldom there (links, pictures, very long texts) aside. Part of how the matrix works inside:
// vrExportMatrixWork.h includes it, and through the inline readers (vrExportMatrixInline.h) so
// does every writer's source, but only the matrix's own sources use it.
#pragma once

#include "report/export/vrExportMatrix.h"
#include "report/export/vrExportMatrixLines.h"
#include "report/vrRounding.h"
#include "report/vrShortcuts.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <vector>


// The compact store's parts (named: the matrix's store holds them).
namespace vrIEMStore {

// Items in blocks of 4096 that never move; Clear keeps the blocks for the next run (an export
// that clears its matrix each page reuses the same memory).
template <class T> class TChunks {
public:
    static constexpr size_t Shift = 12, Block = size_t{1} << Shift;
    T& operator[](size_t i) { return FBlocks[i >> Shift][i & (Block - 1)]; }
    const T& operator[](size_t i) const { return FBlocks[i >> Shift][i & (Block - 1)]; }
    size_t Size() const { return FSize; }
    // (Inline, a new block apart: every object placed adds a record.)
    [[gnu::always_inline]] T& Add() {
        if (FSize == FBlocks.size() * Block) [[unlikely]]
            AddBlock();
        return (*this)[FSize++];
    }
    void Clear() { FSize = 0; }

private:
    [[gnu::noinline]] void AddBlock() { FBlocks.push_back(std::make_unique_for_overwrite<T[]>(Block)); }
    std::vector<std::unique_ptr<T[]>> FBlocks;
    size_t FSize = 0;
};

// A coordinate as the ten bytes of its value.
struct TTenBytes {
    unsigned char Bytes[10];
    void Set(const Extended& v) { std::memcpy(Bytes, &v, sizeof Bytes); }
    // to := the value, its ten bytes copied (the padding after them left as it is).
    void CopyTo(Extended& to) const { std::memcpy(static_cast<void*>(&to), Bytes, sizeof Bytes); }
    Extended Get() const {
        Extended v;
        std::memset(static_cast<void*>(&v), 0, sizeof v);
        std::memcpy(static_cast<void*>(&v), Bytes, sizeof Bytes);
        return v;
    }
};

// A place along one axis (left and width, or top and height) shared by the objects that have it.
struct TPlace {
    TTenBytes Value, Size;
};
static_assert(sizeof(TPlace) == 20);

// The cells a place covers along its axis: the index of its first edge and how many edges on it
// ends. Prepare finds them for the places the objects share; a place of its own is given them.
struct TCovered {
    std::int32_t Index, Span;
};

// The places of one axis; a place met lately is found again instead of kept twice (objects of a
// row share their top and height, objects of a column their left and width).
class TPlaces {
public:
    TPlace& operator[](size_t i) { return FPlaces[i]; }
    const TPlace& operator[](size_t i) const { return FPlaces[i]; }
    size_t Size() const { return FPlaces.Size(); }
    [[gnu::always_inline]] std::uint32_t Shared(const Extended& value, const Extended& size) {
        // Mostly the place of the object before (objects of a row share their top and height), or
        // one found lately by its bytes (the columns of a page): the slot of its hash keeps them.
        const TKey key(value, size);
        const bool shortcuts = vrShortcutsOn(); // on the plain road every object has a place of its own
        if (FLast > 0 && key == FLastKey && shortcuts) {
            if constexpr (vrChecking) vrCheck(Holds(FPlaces[FLast - 1], value, size), "the place of the object before");
            return FLast - 1;
        }
        TSlot& slot = FSlots[key.Slot()];
        if (slot.Round != FRound || !(slot.Key == key) || !shortcuts) {
            slot.Known = static_cast<std::uint32_t>(FPlaces.Size()) + 1;
            slot.Round = FRound;
            slot.Key = key;
            Add(value, size);
        } else if constexpr (vrChecking) {
            vrCheck(Holds(FPlaces[slot.Known - 1], value, size), "a place met lately");
        }
        FLast = slot.Known;
        FLastKey = key;
        return FLast - 1;
    }
    // Shared(value, size) for the object at `position` on its page: the place the object at that
    // position took last (pages of one layout place their columns alike) is compared by its bytes
    // instead of the place being hashed. An equal place is as good as any other: the cells a place
    // covers depend on its bytes alone.
    [[gnu::always_inline]] std::uint32_t SharedAt(size_t position, const Extended& value, const Extended& size) {
        if (position < FByPosition.size()) {
            const std::uint32_t at = FByPosition[position];
            if (at < FPlaces.Size() && Holds(FPlaces[at], value, size)) return at;
        } else if (position >= MostPositions) [[unlikely]] {
            return Shared(value, size);
        } else {
            FByPosition.resize(std::max(position + 1, 2 * FByPosition.size()), NoPlace);
        }
        const std::uint32_t at = Shared(value, size);
        FByPosition[position] = at;
        return at;
    }
    // A place of its own, covering the cells given.
    std::uint32_t Own(const Extended& value, const Extended& size, Integer index, Integer span) {
        const auto at = static_cast<std::uint32_t>(FPlaces.Size());
        Add(value, size);
        while (Found.size() + Given.Size() < at) Given.Add() = {0, 1};
        Given.Add() = {index, span};
        return at;
    }
    // By place index, the cells each covers (kept apart from the places: only Prepare and the
    // readers of cells need them): Prepare finds them for the places there are (Found, Given
    // emptied); the places of their own added after them are given theirs (Given, in blocks that
    // never move: many are added to a whole report's).
    std::vector<TCovered> Found;
    TChunks<TCovered> Given;
    // Place i's cells: the first edge alone before Prepare has found them.
    TCovered CoveredOf(size_t i) const {
        if (i < Found.size()) return Found[i];
        i -= Found.size();
        return i < Given.Size() ? Given[i] : TCovered{0, 1};
    }
    void Clear() {
        // The slots filled before are told by their round (a matrix cleared every page looks at none
        // of them here); they are emptied only when the count of rounds starts again.
        if (++FRound == 0) {
            for (TSlot& slot : FSlots) slot.Round = 0;
            FRound = 1;
        }
        FPlaces.Clear();
        Found.clear();
        Given.Clear();
        FLast = 0;
    }

private:
    // A place's value and size bytes, compared as numbers.
    struct TKey {
        std::uint64_t Value = 0, Size = 0;
        std::uint16_t ValueTop = 0, SizeTop = 0;
        TKey() = default;
        TKey(const Extended& v, const Extended& s) {
            std::memcpy(&Value, &v, 8);
            std::memcpy(&ValueTop, reinterpret_cast<const unsigned char*>(&v) + 8, 2);
            std::memcpy(&Size, &s, 8);
            std::memcpy(&SizeTop, reinterpret_cast<const unsigned char*>(&s) + 8, 2);
        }
        bool operator==(const TKey& o) const {
            return Value == o.Value && Size == o.Size && ValueTop == o.ValueTop && SizeTop == o.SizeTop;
        }
        size_t Slot() const {
            const std::uint64_t v = (Value ^ (Value >> 32) ^ (std::uint64_t{ValueTop} << 16)) * 0x9E3779B97F4A7C15ull;
            const std::uint64_t s = (Size ^ (Size >> 32) ^ SizeTop) * 0xC2B2AE3D27D4EB4Full;
            return static_cast<size_t>((v ^ s) >> (64 - SlotBits));
        }
    };
    // Whether place p has the bytes of `value` and `size`, so reads back as a place of its own
    // would (the cells a place covers and the coordinates the readers give depend on these bytes
    // alone).
    static bool Holds(const TPlace& p, const Extended& value, const Extended& size) {
        return std::memcmp(&value, p.Value.Bytes, 10) == 0 && std::memcmp(&size, p.Size.Bytes, 10) == 0;
    }
    static constexpr int SlotBits = 8;
    struct TSlot {
        TKey Key;
        std::uint32_t Known = 0; // index + 1, when Round is FRound
        std::uint32_t Round = 0;
    };
    void Add(const Extended& value, const Extended& size) {
        TPlace& p = FPlaces.Add();
        p.Value.Set(value);
        p.Size.Set(size);
    }
    TChunks<TPlace> FPlaces;
    std::array<TSlot, size_t{1} << SlotBits> FSlots{};
    std::uint32_t FRound = 1; // the slots filled since the last Clear hold it
    std::uint32_t FLast = 0; // the place found or added last, + 1; 0: none
    TKey FLastKey;
    // By position on the page, the place SharedAt gave last (kept past Clear: a matrix cleared
    // every page adds its places in the same order page after page); positions from MostPositions
    // on keep none.
    static constexpr std::uint32_t NoPlace = UINT32_MAX;
    static constexpr size_t MostPositions = size_t{1} << 16;
    std::vector<std::uint32_t> FByPosition;
};

// The texts, encoded in bytes in blocks that never move. A text of one line is a number
// (length << 2 | narrow << 1 | 1) and its characters; a text of other line counts a number
// (count << 1) and each line as a number (length << 1 | narrow) and its characters. Numbers are
// written in 7-bit groups, lowest first, the top bit telling that more follow. Characters below
// 256 are kept as bytes ("narrow"), others as UTF-16. A text met lately is found again instead of
// kept twice. Reference 0 is no text.
class TTexts {
public:
    static constexpr size_t BlockBytes = size_t{1} << 18;
    // The text's reference; 0 for no lines, and for a text too long for a block (kept aside).
    // `lines` is anything with Count() and StringRef(i): the text is encoded straight from the
    // lines it comes in, into the free room of the blocks, and is kept there only when it is new.
    template <class TLines> std::uint32_t Keep(const TLines& lines) {
        const Integer count = lines.Count();
        if (count == 0) return 0;
        if (count == 1) return KeepLine(lines, lines.StringRef(0));
        const size_t most = MostBytes(lines);
        if (!Fits(most)) return KeepLong(lines);
        unsigned char* const start = FreeRoom();
        std::uint64_t hash = HashSeed;
        unsigned char* const end = EncodeLines(start, lines, hash);
        const std::uint32_t ref = Settle(start, static_cast<size_t>(end - start), false, FinishHash(hash));
        if constexpr (vrChecking) vrCheck(Gives(ref, lines), "a text kept once");
        return ref;
    }
    void Read(std::uint32_t ref, TvrIEMLines& lines) const {
        if (ref == 0) {
            lines.Clear();
            return;
        }
        const unsigned char* b = At(ref);
        std::uint64_t head;
        const unsigned char* after = GetNumber(b, head);
        if (head & 1) {
            if (lines.Count() != 1) lines.Resize(1);
            Decode(b, 2, lines.Edit(0));
            return;
        }
        b = after;
        const auto count = static_cast<Integer>(head >> 1);
        lines.Resize(count);
        for (Integer i = 0; i < count; ++i)
            b = Decode(b, 1, lines.Edit(i));
    }
    // The characters of text `ref` when it has exactly one line, as they are kept: `length` of
    // them at `chars`, a byte each when `narrow`, else UTF-16 units of two bytes (not aligned);
    // false (nothing set) for no text or a text of other line counts.
    bool OneLineChars(std::uint32_t ref, const unsigned char*& chars, size_t& length, bool& narrow) const {
        if (ref == 0) return false;
        const unsigned char* b = At(ref);
        if ((*b & 1) == 0) return false;
        std::uint64_t head;
        chars = GetNumber(b, head);
        length = static_cast<size_t>(head >> 2);
        narrow = (head >> 1) & 1;
        return true;
    }
    // Keep(lines) for the lines of the object at `position` on its page: the reference of the one
    // line the object at that position gave last is kept by the position, and the same line met
    // again there takes that reference without being encoded (pages of one layout hold their
    // objects in the same order, and an object mostly gives the same text as the one at its
    // position on the page before, or one new to the matrix). Only the line itself is compared,
    // with the text the reference names (no copy of the line is kept): the position only finds
    // the reference. The references lie by position, one after the other as the objects come.
    // Without `Recent` a new line is kept anew, as on the plain road, without being looked for
    // among the texts met lately (nor hashed to be): for a page whose lines the page before gave
    // at the same positions where they are not new to the export.
    // (Inline: every object of a page comes through it.)
    template <bool Recent = true, class TLines>
    [[gnu::always_inline]] std::uint32_t KeepAt(size_t position, const TLines& lines) {
        if (lines.Count() != 1) return Keep(lines);
        const WideString& line = lines.StringRef(0);
        if (position >= FLastLines.size()) [[unlikely]] {
            if (position >= MostPositions) return KeepLine<Recent>(lines, line);
            FLastLines.resize(std::max(position + 1, 2 * FLastLines.size()));
        }
        TLastLine& last = FLastLines[position];
        if (last.Round == FRound && last.Ref != 0 && HoldsLine(last.Ref, line)) {
            if constexpr (vrChecking) vrCheck(Gives(last.Ref, lines), "the text at the same position on the page before");
            return last.Ref;
        }
        const std::uint32_t ref = KeepLine<Recent>(lines, line);
        last.Round = FRound;
        last.Ref = ref;
        return ref;
    }
    // The texts kept before a Clear stay where they lie while the free room goes on after them, so
    // that a reference KeepAt remembers from before still names its text (an export clearing its
    // matrix every page meets the same texts at the same positions page after page). The room starts
    // again at the first block once half of it is used; that begins a new round, and the
    // references of the rounds before are no longer taken (their bytes get written over). Within a
    // round, the texts met lately stay known too: a text of a page before is still a text.
    void Clear() {
        if (FUsed > BlockBytes / 2) {
            // (A round number starting again would make old references look new: they are
            // forgotten then.)
            if (++FRound == 0) {
                std::fill(FLastLines.begin(), FLastLines.end(), TLastLine{});
                FRound = 1;
            }
            FUsed = 1;
            FRecent.fill(TKnown{});
        }
    }

private:
    const unsigned char* At(std::uint32_t ref) const { return FBlocks[ref / BlockBytes].get() + ref % BlockBytes; }
    // Keep(lines) for lines that are the one line given (most texts): encoded and settled inline
    // (without `Recent`, kept anew: see KeepAt).
    template <bool Recent = true, class TLines>
    [[gnu::always_inline]] std::uint32_t KeepLine(const TLines& lines, const WideString& line) {
        // (MostBytes of one line.)
        if (!Fits(20 + 2 * line.size())) return KeepLong(lines);
        unsigned char* const start = FreeRoom();
        std::uint64_t hash = HashSeed;
        unsigned char* const end = Encode<1, 2, Recent>(start, line, hash);
        std::uint32_t ref;
        if constexpr (Recent) {
            ref = Settle(start, static_cast<size_t>(end - start), false, FinishHash(hash));
        } else {
            // (Settle's last step: the bytes lie at the free room.)
            ref = static_cast<std::uint32_t>(FUsed);
            FUsed += static_cast<size_t>(end - start);
        }
        if constexpr (vrChecking) vrCheck(Gives(ref, lines), "a text kept once");
        return ref;
    }
    // The most bytes the text's encoding takes: 10 a number and 2 a character.
    template <class TLines> static size_t MostBytes(const TLines& lines) {
        size_t most = 10;
        for (Integer i = 0; i < lines.Count(); ++i) most += 10 + 2 * lines.StringRef(i).size();
        return most;
    }
    // Whether that many bytes fit in the free room of the current block.
    bool Fits(size_t most) const { return FUsed % BlockBytes + most <= BlockBytes && FUsed + most <= UINT32_MAX; }
    // The free room, in the current block (a new one when it begins a block).
    [[gnu::always_inline]] unsigned char* FreeRoom() {
        const size_t block = FUsed / BlockBytes;
        if (block == FBlocks.size()) [[unlikely]]
            AddBlock();
        return FBlocks[block].get() + FUsed % BlockBytes;
    }
    [[gnu::noinline]] void AddBlock() { FBlocks.push_back(std::make_unique_for_overwrite<unsigned char[]>(BlockBytes)); }
    // A text that may not fit in the free room of the current block: encoded aside first (a text
    // goes to the next block when the rest of the current one is too small for it).
    template <class TLines> std::uint32_t KeepLong(const TLines& lines) {
        FBytes.resize(MostBytes(lines));
        std::uint64_t hash = HashSeed;
        unsigned char* const end = EncodeLines(FBytes.data(), lines, hash);
        const size_t n = static_cast<size_t>(end - FBytes.data());
        if (n > BlockBytes) return 0;
        const std::uint32_t ref = Settle(FBytes.data(), n, true, FinishHash(hash));
        if constexpr (vrChecking) vrCheck(ref == 0 || Gives(ref, lines), "a text kept once");
        return ref;
    }
    // Whether text `ref` reads back as `lines` (what the text kept anew would give). (Read into
    // room kept for the next: the checking build asks it for every text kept.)
    template <class TLines> bool Gives(std::uint32_t ref, const TLines& lines) const {
        TvrIEMLines& kept = FGivesRoom;
        Read(ref, kept);
        if (kept.Count() != lines.Count()) return false;
        for (Integer i = 0; i < kept.Count(); ++i)
            if (kept.StringRef(i) != lines.StringRef(i)) return false;
        return true;
    }
    // The text's encoding at `out` (room enough for it), its end returned; `hash` takes in the
    // text's characters as they are encoded (equal texts give equal hashes).
    template <class TLines> static unsigned char* EncodeLines(unsigned char* out, const TLines& lines, std::uint64_t& hash) {
        const Integer count = lines.Count();
        if (count == 1) return Encode<1, 2>(out, lines.StringRef(0), hash);
        out = PutNumber(out, static_cast<std::uint64_t>(count) << 1);
        hash = MixHash(hash, static_cast<std::uint64_t>(count));
        for (Integer i = 0; i < count; ++i) out = Encode<0, 1>(out, lines.StringRef(i), hash);
        return out;
    }
    static constexpr std::uint64_t HashSeed = 0x9E3779B97F4A7C15ull;
    static std::uint64_t MixHash(std::uint64_t h, std::uint64_t w) {
        h = (h ^ w) * 0xFF51AFD7ED558CCDull;
        return h ^ (h >> 32);
    }
    static std::uint64_t FinishHash(std::uint64_t h) {
        h *= 0xC4CEB9FE1A85EC53ull;
        return h ^ (h >> 29);
    }
    // The reference of the n encoded bytes at `bytes` (their text's hash given): a text met lately
    // that is the same, else the bytes kept at the free room (`aside`: they are copied there; else
    // they lie there).
    // (Inline: a text of one line is settled where it was encoded.)
    [[gnu::always_inline]] std::uint32_t Settle(const unsigned char* bytes, size_t n, bool aside, std::uint64_t hash) {
        TKnown& recent = FRecent[hash % FRecent.size()];
        std::uint32_t& known = recent.Ref;
        std::uint32_t& tag = recent.Tag;
        // Texts are self-delimiting: comparing byte by byte stops within the kept text. The kept
        // text is read only when its hash's high half matches: a text of a whole report lies far
        // back in the blocks, and most texts met are new.
        const auto high = static_cast<std::uint32_t>(hash >> 32);
        if (known > 0 && tag == high && std::equal(bytes, bytes + n, At(known)) && vrShortcutsOn()) return known;
        if (aside) {
            if (FUsed % BlockBytes + n > BlockBytes) FUsed += BlockBytes - FUsed % BlockBytes;
            if (FUsed + n > UINT32_MAX) return 0;
            std::memcpy(FreeRoom(), bytes, n);
        }
        const auto ref = static_cast<std::uint32_t>(FUsed);
        FUsed += n;
        known = ref;
        tag = high;
        return ref;
    }
    static unsigned char* PutNumber(unsigned char* out, std::uint64_t v) {
        while (v >= 0x80) {
            *out++ = static_cast<unsigned char>(v | 0x80);
            v >>= 7;
        }
        *out++ = static_cast<unsigned char>(v);
        return out;
    }
    static const unsigned char* GetNumber(const unsigned char* b, std::uint64_t& v) {
        if (*b < 0x80) { // most numbers (short lines' lengths) are one byte
            v = *b;
            return b + 1;
        }
        v = 0;
        for (int shift = 0;; shift += 7) {
            const unsigned char c = *b++;
            v |= static_cast<std::uint64_t>(c & 0x7F) << shift;
            if (c < 0x80) return b;
        }
    }
    // The line after a number with `flags` below the length; the narrow flag is the highest. The
    // number's size depends on the length alone (the flags lie below it), so the characters are
    // written first, as bytes, and as UTF-16 over them should one not fit in a byte. The hash
    // takes in the length, then each character as it is written (one pass over the line), unless
    // not `hashed` (hash left as it is).
    // (Inline, the flags and their width known: most texts are new lines.)
    template <std::uint64_t flags, int shift, bool hashed = true>
    [[gnu::always_inline]] static unsigned char* Encode(unsigned char* out, const WideString& line, std::uint64_t& hash) {
        const size_t length = line.size();
        const std::uint64_t lengthBits = static_cast<std::uint64_t>(length) << shift;
        size_t head = 1;
        for (std::uint64_t v = lengthBits; v >= 0x80; v >>= 7) ++head;
        unsigned char* const chars = out + head;
        const char16_t* const src = line.data();
        unsigned high = 0;
        if constexpr (hashed) {
            std::uint64_t h = MixHash(hash, length);
            for (size_t i = 0; i < length; ++i) {
                high |= src[i];
                chars[i] = static_cast<unsigned char>(src[i]);
                h = (h << 5 | h >> 59) ^ src[i];
            }
            hash = h;
        } else {
            for (size_t i = 0; i < length; ++i) {
                high |= src[i];
                chars[i] = static_cast<unsigned char>(src[i]);
            }
        }
        const bool narrow = high < 256;
        if (!narrow) std::memcpy(chars, src, length * 2);
        PutNumber(out, lengthBits | (narrow ? std::uint64_t{1} << (shift - 1) : 0) | flags);
        return chars + (narrow ? length : length * 2);
    }
    static const unsigned char* Decode(const unsigned char* b, int shift, WideString& line) {
        std::uint64_t head;
        b = GetNumber(b, head);
        const size_t length = head >> shift;
        const bool narrow = (head >> (shift - 1)) & 1;
        Widen(b, length, narrow, line);
        return b + (narrow ? length : length * 2);
    }

public:
    // line := the `length` characters kept at `chars`, a byte each when `narrow`, else UTF-16.
    static void Widen(const unsigned char* chars, size_t length, bool narrow, WideString& line) {
        line.resize(length);
        if (!narrow) {
            if (length > 0) std::memcpy(line.data(), chars, length * 2);
            return;
        }
        std::copy(chars, chars + length, line.data());
    }

private:
    std::vector<std::unique_ptr<unsigned char[]>> FBlocks;
    size_t FUsed = 1;
    mutable TvrIEMLines FGivesRoom;
    std::vector<unsigned char> FBytes;
    // A text met lately, in the slot of its hash: its reference (0: none) and its hash's high half
    // (side by side: one look-up reads one place).
    struct TKnown {
        std::uint32_t Ref = 0, Tag = 0;
    };
    // Few enough slots to stay in the cache: most texts met are new, and each looks up a slot all
    // the same (slots read seldom were waited for; a page's texts take far fewer).
    std::array<TKnown, 2048> FRecent{};
    // KeepAt's references of one line, with the round they were kept in (a reference names a text
    // until the room starts again at the first block).
    struct TLastLine {
        std::uint32_t Ref = 0; // 0: none
        std::uint32_t Round = 0;
    };
    // Whether text `ref`, a text of one line, is `line`: the line's length and characters against
    // the encoded ones (as Decode would give them).
    // (Inline: KeepAt asks it for most objects of a page.)
    [[gnu::always_inline]] bool HoldsLine(std::uint32_t ref, const WideString& line) const {
        std::uint64_t head;
        const unsigned char* b = GetNumber(At(ref), head);
        const size_t length = line.size();
        if ((head >> 2) != length) return false;
        const char16_t* const src = line.data();
        if ((head & 2) == 0) return length == 0 || std::memcmp(b, src, length * 2) == 0;
        return std::equal(src, src + length, b);
    }
    // By position on the page; positions from MostPositions on keep none.
    static constexpr size_t MostPositions = size_t{1} << 16;
    std::vector<TLastLine> FLastLines;
    std::uint32_t FRound = 1;
};

// The objects as compact records: the text's reference, the indexes of the two places, Written,
// the style and the flags; a link, pictures and a text too long for the text blocks aside.
struct TStore {
    static constexpr std::uint32_t fHoldsText = 1, fInHeader = 2, fInFooter = 4, fHtml = 8, fAside = 16;
    struct TRec {
        std::uint32_t Text;
        std::uint32_t X, Y;
        std::int32_t Written;
        std::int32_t StyleNo : 24;
        std::uint32_t Flags : 8;
    };
    static_assert(sizeof(TRec) == 20);
    struct TAside {
        String Hyperlink;
        std::unique_ptr<TBitmap> Bitmap;
        std::unique_ptr<TMetafile> MetaPicture;
        std::unique_ptr<TvrIEMLines> Lines; // a text too long for the text blocks
    };
    TChunks<TRec> Recs;
    TPlaces Xs, Ys;
    TTexts Texts;
    std::unordered_map<std::uint32_t, TAside> Aside;

    // Emptied for the next run (the blocks kept).
    void Clear();
    void ReadLines(const TRec& r, size_t k, TvrIEMLines& lines) const;
    // Every value of record k but its lines (ReadLines reads those).
    void Fill(TvrIEMObject& o, const TRec& r, size_t k,
              const std::vector<std::unique_ptr<TvrIEMStyle>>& styles) const;
    // The record's coordinates, made as bytes (their padding cleared when made).
    // (Inline: the exports read every object's place through it.)
    [[gnu::always_inline]] void ReadPlace(const TRec& r, Extended& left, Extended& top, Extended& width, Extended& height) const {
        const TPlace &x = Xs[r.X], &y = Ys[r.Y];
        x.Value.CopyTo(left);
        x.Size.CopyTo(width);
        y.Value.CopyTo(top);
        y.Size.CopyTo(height);
    }
};

} // namespace vrIEMStore
