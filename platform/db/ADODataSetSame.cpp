// Whether a field's value is the same as the database stores it (ADODataSetValues.h): asked of
// every column of every changed row a batch writes, most of them the very value read.
#include "db/ADODataSetValues.h"

#include "db/DB.h"
#include "db/ValueCompare.h"
#include "rtl/Variant.h"

#include <cmath>

namespace adodataset {

namespace {

// The plain road: Null and Empty alike, anything else by the fields' comparison.
bool SameStoredPlain(const Variant& a, const Variant& b) {
    const bool an = VarIsNull(a) || VarIsEmpty(a), bn = VarIsNull(b) || VarIsEmpty(b);
    if (an || bn) return an == bn;
    return CompareFieldValues(a, b, false) == 0;
}

// Whether the two hold one value of one kind, which the comparison finds equal to itself: the
// same whole number (of any integer kind, a currency or a truth), the same number of a real kind
// (two NaNs compare equal too), the same text. Anything else (another kind, another value) goes
// the plain road.
bool SameValueOfKind(const Variant& a, const Variant& b) {
    if (a.VType() != b.VType()) return false;
    if (VarTypeIsInteger(a.VType())) return a.IntegerPayload() == b.IntegerPayload();
    switch (a.VType()) {
    case varCurrency:
    case varBoolean:
        return a.IntegerPayload() == b.IntegerPayload();
    case varSingle:
    case varDouble:
    case varDate: {
        const double x = a.AsDouble(), y = b.AsDouble();
        return x == y || (std::isnan(x) && std::isnan(y));
    }
    case varString:
        return *a.StringPayload() == *b.StringPayload();
    default:
        return false;
    }
}

} // namespace

bool SameStored(const Variant& a, const Variant& b) {
    const bool same = SameValueOfKind(a, b) || SameStoredPlain(a, b);
#if defined(ORV_CHECKING)
    if (same != SameStoredPlain(a, b))
        throw EDatabaseError("The values' comparison and its plain road differ about '" + VarToStr(a) + "' and '" +
                             VarToStr(b) + "'.");
#endif
    return same;
}

} // namespace adodataset
