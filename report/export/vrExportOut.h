// A document's text written to a stream in blocks of about 64 KiB: a write to the file costs far
// more than copying its bytes. The buffer's bytes past the used ones are room to write in (Room,
// then Advance), so that short pieces cost a copy each. Lines end in CR LF.
#pragma once

#include "rtl/StringList.h"
#include "rtl/Streams.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <string_view>

// Bytes gathered in memory, pieces copied in place (Room, then Advance): a part of a document that
// is made before it is known where, or whether, it goes, and the buffer of TvrExportOut. Its room
// is kept when it is cleared.
class TvrExportBytes {
public:
    [[gnu::always_inline]] char* Room(size_t n) {
        if (FUsed + n > FBuffer.size()) [[unlikely]]
            Grow(n);
        return FBuffer.data() + FUsed;
    }
    void Advance(const char* end) { FUsed = static_cast<size_t>(end - FBuffer.data()); }
    [[gnu::always_inline]] void Put(const char* bytes, size_t n) {
        std::memcpy(Room(n), bytes, n);
        FUsed += n;
    }
    [[gnu::always_inline]] void Put(std::string_view s) { Put(s.data(), s.size()); }
    void Put(const TvrExportBytes& b) { Put(b.Data(), b.Size()); }
    template <size_t N> [[gnu::always_inline]] void Put(const char (&literal)[N]) { Put(literal, N - 1); }
    [[gnu::always_inline]] void Put(char c) { *Room(1) = c, ++FUsed; }
    void Put(Integer value) {
        char* p = Room(16);
        Advance(std::to_chars(p, p + 16, value).ptr);
    }
    const char* Data() const { return FBuffer.data(); }
    size_t Size() const { return FUsed; }
    std::string_view View() const { return {FBuffer.data(), FUsed}; }
    bool Empty() const { return FUsed == 0; }
    void Clear() { FUsed = 0; }
    // Removes n bytes at at.
    void Erase(size_t at, size_t n) {
        std::memmove(FBuffer.data() + at, FBuffer.data() + at + n, FUsed - at - n);
        FUsed -= n;
    }
    // The first place of `what` at or after from; npos when none.
    size_t Find(std::string_view what, size_t from) const {
        return std::string_view(FBuffer.data(), FUsed).find(what, from);
    }

private:
    [[gnu::noinline]] void Grow(size_t n) { FBuffer.resize(std::max({2 * FBuffer.size(), FUsed + n, size_t{256}})); }
    String FBuffer;
    size_t FUsed = 0;
};

// The document's bytes gathered and written to the stream a block at a time.
class TvrExportOut : public TvrExportBytes {
public:
    // The buffer has room for a block and the line or record that ends past it, made at once.
    explicit TvrExportOut(TStream& stream) : FStream(stream) { Room(FlushAt + 8192); }
    // A line of a text or a literal.
    template <class TText> void Line(const TText& text) {
        Put(text);
        Put("\r\n");
        FlushWhenFull();
    }
    void Lines(const TStrings& lines) {
        for (Integer i = 0; i < lines.Count(); ++i) Line(lines.Strings(i));
    }
    // Writes the buffer when it holds a block (after a piece that ended no line).
    void FlushWhenFull() {
        if (Size() > FlushAt) Flush();
    }
    void Flush() {
        if (!Empty()) FStream.WriteBuffer(Data(), static_cast<Int64>(Size()));
        Clear();
    }

private:
    static constexpr size_t FlushAt = 1 << 16;
    TStream& FStream;
};
