// A document's text written to a stream in blocks of about 64 KiB: a write to the file costs far
// more than copying its bytes. The buffer's bytes past the used ones are room to write in (Room,
// then Advance), so that short pieces cost a copy each. Lines end in CR LF.
#pragma once

#include "rtl/StringList.h"
#include "rtl/Streams.h"

#include <algorithm>
#include <charconv>
#include <cstring>

class TvrExportOut {
public:
    explicit TvrExportOut(TStream& stream) : FStream(stream) { FBuffer.resize(FlushAt + 8192); }
    // Room for n more bytes; Advance to the end of what was written there.
    char* Room(size_t n) {
        if (FUsed + n > FBuffer.size()) [[unlikely]]
            Grow(n);
        return FBuffer.data() + FUsed;
    }
    void Advance(const char* end) { FUsed = static_cast<size_t>(end - FBuffer.data()); }
    void Put(const char* bytes, size_t n) {
        std::memcpy(Room(n), bytes, n);
        FUsed += n;
    }
    void Put(const String& s) { Put(s.data(), s.size()); }
    // A literal, without measuring it: a copy of a known length, made in place.
    template <size_t N> void Put(const char (&literal)[N]) { Put(literal, N - 1); }
    void Put(Integer value) {
        char* p = Room(16);
        Advance(std::to_chars(p, p + 16, value).ptr);
    }
    void Line(const String& s) {
        Put(s);
        EndLine();
    }
    template <size_t N> void Line(const char (&literal)[N]) {
        Put(literal);
        EndLine();
    }
    void Lines(const TStrings& lines) {
        for (Integer i = 0; i < lines.Count(); ++i) Line(lines.Strings(i));
    }
    void EndLine() {
        Put("\r\n");
        if (FUsed > FlushAt) Flush();
    }
    void Flush() {
        if (FUsed > 0) FStream.WriteBuffer(FBuffer.data(), static_cast<Int64>(FUsed));
        FUsed = 0;
    }

private:
    [[gnu::noinline]] void Grow(size_t n) { FBuffer.resize(std::max(2 * FBuffer.size(), FUsed + n)); }
    static constexpr size_t FlushAt = 1 << 16;
    TStream& FStream;
    String FBuffer;
    size_t FUsed = 0;
};
