// What the file-writing exports share: the output file written under a temporary name, the file
// name as a filter takes it, opening the written file, and the report's way of telling errors.
#pragma once

#include "report/export/vrExportOut.h"
#include "report/vrClassCollaborators.h"
#include "report/vrRounding.h"
#include "report/vrShortcuts.h"
#include "report/vrUtils.h"

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

class TvrReport;
class TvrIEMatrix;
class TvrComponent;

// Names a filter: the export texts loaded, its file type's description and default extension
// (export text ids) and the resource key of its menu entry.
void vrNameFilter(TvrCustomExportFilter& filter, Integer description, Integer extension, const String& menuKey);

// An export's output file: the report library's replacing file (written under a temporary name
// and renamed over the target by Commit; destroyed uncommitted, it removes the temporary file).
class TvrExportFile : public TvrReplacingFile {
public:
    using TvrReplacingFile::TvrReplacingFile;
    // The file's bytes, gathered and written to the file's stream a block at a time (the exports
    // that write a page at a time write a few kilobytes each): an export writes through Out or
    // through Stream, not both.
    TvrExportOut& Out() { return FOut; }
    // Writes what was gathered, then closes and renames the file (TvrReplacingFile::Commit).
    void Commit() {
        FOut.Flush();
        TvrReplacingFile::Commit();
    }

private:
    TvrExportOut FOut{Stream()};
};

// The filter's file name as an export takes it: empty when none; a name without a folder gets the
// filter's DefaultPath in front when that is set ("\" in stored paths accepted).
String vrExportTarget(const TvrCustomExportFilter& filter);

// Reports an export's error the report's way (EngineOptions.NewSilentMode): simMessageBoxes shows
// the library's error box, simSilent adds the text to the report's error list, simReThrow raises
// it again. Without a report the text goes to an error box.
void vrExportError(TvrReport* report, const String& text);

// Hands an object to a matrix of the whole report that lays each page's objects the matrix's
// MergeTolerance below the page's origin: the page the object lies on (when it lies on one) gets
// that Top first, then the object goes to the matrix unless it is the page background or not a
// view. The page is moved through the report's prepared pages, which then still take it over for
// the next page of an export.
void vrAddToPageTopMatrix(TvrIEMatrix& matrix, TvrComponent* obj, TvrReport* report);

// Adds the page record of a prepared page that ends (FinishPage) to a matrix of the whole report:
// a report page's orientation, mirroring, margins, size (its paper's when it has none of its own),
// name and PrintOnPreviousPage; another page gives its size alone.
void vrAddPageRecord(TvrIEMatrix& matrix, TvrComponent* page, Integer index);

// Whether an object's name is that of the page background the preview hands the exports first.
inline bool vrPageBackgroundName(const String& name) {
    return name == "_pagebackground";
}

// What ask() answers for obj's class (an answer that depends on the class alone, as a cast's).
// Shortcut: the answer is asked once and kept while the class stays among the few met last at
// this place of the code (each call site, being another ask type, keeps its own, per thread): the
// objects of a page come in runs of a few classes.
template <class TObject, class TAsk> auto vrClassAnswer(const TObject& obj, TAsk ask) -> decltype(ask()) {
    using TAnswer = decltype(ask());
    static_assert(std::has_unique_object_representations_v<TAnswer>, "answers compared as bytes");
    if (!vrShortcutsOn()) return ask();
    struct TSlot {
        const std::type_info* Type = nullptr;
        TAnswer Answer{};
    };
    thread_local TSlot slots[4];
    const std::type_info* const type = &typeid(obj);
    TSlot& slot = slots[(reinterpret_cast<std::uintptr_t>(type) >> 4) & 3];
    if (slot.Type != type) {
        // Asked apart, once for each class met anew (the call of a known class stays small).
        [&slot, type, &ask]() __attribute__((noinline, cold)) {
            slot.Answer = ask();
            slot.Type = type;
        }();
    } else if constexpr (vrChecking) {
        const TAnswer plain = ask();
        vrCheck(std::memcmp(&plain, &slot.Answer, sizeof plain) == 0, "a class's kept answer");
    }
    return slot.Answer;
}

// Opens a written file with the desktop's program ("open"); a failure is an export error.
void vrOpenExportedFile(TvrReport* report, const String& fileName);

// The texts of an exported cell as the 8-bit exports write them: the program's code page (GBK),
// or with oem the OEM code page (the same length).
AnsiString vrExportBytes(const String& utf8, bool oem);

// Whether n bytes are ASCII alone (the bytes the 8-bit exports write for a narrow line that is).
inline bool vrAsciiBytes(const char* bytes, size_t n) {
    unsigned char any = 0;
    for (size_t k = 0; k < n; ++k) any |= static_cast<unsigned char>(bytes[k]);
    return any < 0x80;
}

// What a table export wrote lately for a text of one line (its field, in the file's code page),
// by the line as the matrix's store keeps it (its characters, narrow or UTF-16, and their count):
// a table repeats many texts away from the column where they were met last (a ledger's fee items,
// prices and estates move between rows and columns), and each is made (and converted) once while
// it stays among the 256 kept by the characters' hash. Plain road: every field made; the checking
// build makes every field given from here again and compares. An export empties it when it starts
// (its switches and code page may have changed).
class TvrRecentFields {
public:
    // What make() gives for the line, made only when the line is not among the kept ones.
    template <class TMake>
    const AnsiString& Of(const unsigned char* chars, size_t length, bool narrow, TMake&& make) {
        if (!vrShortcutsOn()) {
            FPlain = make();
            return FPlain;
        }
        const std::string_view key(reinterpret_cast<const char*>(chars), narrow ? length : 2 * length);
        if (FSlots.empty()) FSlots.resize(256);
        TSlot& slot = FSlots[(std::hash<std::string_view>()(key) + narrow) % FSlots.size()];
        if (!slot.Known || slot.Narrow != narrow || slot.Chars != key) {
            slot.Chars.assign(key);
            slot.Narrow = narrow;
            slot.Bytes = make();
            slot.Known = true;
        } else if constexpr (vrChecking) {
            vrCheck(slot.Bytes == make(), "a line's field kept among the fields made lately");
        }
        return slot.Bytes;
    }
    void Clear() { FSlots.clear(); }

private:
    struct TSlot {
        std::string Chars;
        AnsiString Bytes;
        bool Narrow = false;
        bool Known = false;
    };
    std::vector<TSlot> FSlots;
    AnsiString FPlain;
};

// A table column's kept field: the text of one line the column wrote last, known by its characters
// as the matrix's store keeps them, and the field's bytes made of it. The store keeps equal texts
// met lately once, so the same stored characters are the same text while the matrix is not cleared.
struct TvrKeptField {
    const unsigned char* Chars = nullptr;
    size_t Length = 0;
    AnsiString Bytes;
};

// A position in device units or characters rounded to the nearest whole one (halves to even); a
// value beyond Integer's range gives Integer's lowest value, as the exports have always written it.
inline Integer vrNearestInteger(Extended value) {
    const long long r = vrRoundHalfEven(value);
    return r < INT32_MIN || r > INT32_MAX ? INT32_MIN : static_cast<Integer>(r);
}
