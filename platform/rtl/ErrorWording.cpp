/*
 * Keeps one process-wide wording in a function-local static, which SetErrorWording swaps and
 * ErrorWording calls, falling back to what() while the slot is empty.
 */
#include "rtl/ErrorWording.h"

#include <utility>

namespace {

TErrorWording& InstalledWording() {
    static TErrorWording wording;
    return wording;
}

} // namespace

String ErrorWording(const std::exception& error) {
    const TErrorWording& wording = InstalledWording();
    return wording ? wording(error) : String(error.what());
}

TErrorWording SetErrorWording(TErrorWording wording) {
    TErrorWording previous = std::move(InstalledWording());
    InstalledWording() = std::move(wording);
    return previous;
}
