/*
 * Supplies the preview's magnifier and hand cursors from a table of named pictures. The first
 * request for either one loads and registers both, and later requests return the stored numbers. A
 * failed load throws and stores nothing, so the next request tries again.
 */
#include "gridprint/PrViewGxCursors.h"

#include "gui/Bitmap.h"
#include "gui/CursorTable.h"
#include "rtl/StrUtils.h"

namespace {

struct TPreviewCursors {
    TCursor Magnifier = crDefault;
    TCursor Hand = crDefault;
};

void CursorPicture(const TGridGxResource* table, int count, const char* name, TBitmap& picture) {
    for (int i = 0; i < count; ++i) {
        if (!SameText(table[i].Name, name)) continue;
        try {
            picture.LoadFromBytes(std::vector<Byte>(table[i].Data, table[i].Data + table[i].Size));
        } catch (const Exception&) {
            // Emptied so that a damaged picture ends in the same error as a missing name.
            picture.SetSize(0, 0);
        }
        break;
    }
    if (picture.Empty()) throw EOutOfResources("Cannot load cursor resource");
}

// A number that still shows the standard arrow.
TCursor FreeCursorNumber() {
    for (int n = 1; n <= 32767; ++n)
        if (!ScreenCursorRegistered(static_cast<TCursor>(n))) return static_cast<TCursor>(n);
    throw EOutOfResources("Too many user-defined cursors");
}

const TPreviewCursors& Cursors() {
    static const TPreviewCursors cursors = [] {
        TPreviewCursors c;
        RegisterPreviewGxCursors(PreviewGxCursorResources, PreviewGxCursorResourceCount, c.Magnifier, c.Hand);
        return c;
    }();
    return cursors;
}

} // namespace

void RegisterPreviewGxCursors(const TGridGxResource* table, int count, TCursor& magnifier, TCursor& hand) {
    TBitmap magnifierPicture, handPicture;
    // Both pictures load before either is registered, so a bad one leaves the cursor table
    // unchanged.
    CursorPicture(table, count, "MAGNIFIERGX", magnifierPicture);
    CursorPicture(table, count, "HANDGX", handPicture);
    // The hot spots: the centre of the lens, the palm (tools/gridprint_cursors.py).
    magnifier = FreeCursorNumber();
    RegisterScreenCursor(magnifier, magnifierPicture, 6, 6);
    // Searched only now: before the magnifier is registered, the search would return its number
    // again.
    hand = FreeCursorNumber();
    RegisterScreenCursor(hand, handPicture, 8, 8);
}

TCursor crMagnifierGx() {
    return Cursors().Magnifier;
}

TCursor crHandGx() {
    return Cursors().Hand;
}
