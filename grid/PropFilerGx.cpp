/*
 * Pairs classes with the interceptors that stand in for them, and lets a form's stored properties
 * be collected first and applied together. The form interceptor starts from the form's current
 * values, its published setters merely record what is read, and ReadingDone scales the recorded
 * placement and hands it to the form. Nothing reaches the form before ReadingDone is called.
 */
#include "grid/PropFilerGx.h"

#include "classes/MetaBuilder.h"
#include "gui/Geometry.h"

#include <utility>
#include <vector>

namespace {

// Two parallel lists: Targets[i] belongs to Interceptors[i], so every insertion and removal has to
// touch both at the same index.
struct TInterceptorRegistry {
    std::vector<const meta::TClassInfo*> Targets;
    std::vector<const meta::TClassInfo*> Interceptors;
};

// Forms are read through their interceptor from the start: the registry begins with them (their
// class records are made when the registry is first used, not when the program starts).
TInterceptorRegistry& Registry() {
    static TInterceptorRegistry registry{{&TCustomForm::StaticClassInfo()},
                                         {&TFormStoragePropertyInterceptor::StaticClassInfo()}};
    return registry;
}

} // namespace

void RegisterInterceptorClass(const meta::TClassInfo* Target, const meta::TClassInfo* Interceptor) {
    TInterceptorRegistry& r = Registry();
    // Walks from the end so that an erase does not shift entries still to be visited; the test
    // before the decrement ends the unsigned loop at 0.
    for (size_t i = r.Targets.size(); i-- > 0;)
        if (r.Targets[i] == Target) {
            r.Targets.erase(r.Targets.begin() + static_cast<std::ptrdiff_t>(i));
            r.Interceptors.erase(r.Interceptors.begin() + static_cast<std::ptrdiff_t>(i));
        }
    // With the old pair gone, appending keeps at most one pair per target, so InterceptorClassFor
    // can stop at its first match.
    r.Targets.push_back(Target);
    r.Interceptors.push_back(Interceptor);
}

void UnregisterInterceptorClass(const meta::TClassInfo* Target, const meta::TClassInfo* Interceptor) {
    TInterceptorRegistry& r = Registry();
    // Both classes must match: if the target has since been paired with another interceptor, that
    // newer pair stays.
    for (size_t i = r.Targets.size(); i-- > 0;)
        if (r.Targets[i] == Target && r.Interceptors[i] == Interceptor) {
            r.Targets.erase(r.Targets.begin() + static_cast<std::ptrdiff_t>(i));
            r.Interceptors.erase(r.Interceptors.begin() + static_cast<std::ptrdiff_t>(i));
        }
}

const meta::TClassInfo* InterceptorClassFor(const meta::TClassInfo* Target) {
    const TInterceptorRegistry& r = Registry();
    // Compares class records by address and does not look at base classes: the entry for
    // TCustomForm does not answer for a class derived from it.
    for (size_t i = 0; i < r.Targets.size(); ++i)
        if (r.Targets[i] == Target) return r.Interceptors[i];
    return nullptr;
}

ORV_META_IMPL(TStoragePropertyInterceptor)
void TStoragePropertyInterceptor::DeclareMeta(meta::Class<TStoragePropertyInterceptor>&) {}

ORV_META_IMPL(TFormStoragePropertyInterceptor)
void TFormStoragePropertyInterceptor::DeclareMeta(meta::Class<TFormStoragePropertyInterceptor>& c) {
    c.Property("ActiveControl", &TFormStoragePropertyInterceptor::ActiveControl,
               &TFormStoragePropertyInterceptor::SetActiveControl);
    c.Property("Height", &TFormStoragePropertyInterceptor::Height,
               &TFormStoragePropertyInterceptor::SetHeight);
    c.Property("Left", &TFormStoragePropertyInterceptor::Left, &TFormStoragePropertyInterceptor::SetLeft);
    c.Property("PixelsPerInch", &TFormStoragePropertyInterceptor::PixelsPerInch,
               &TFormStoragePropertyInterceptor::SetPixelsPerInch);
    c.Property("Top", &TFormStoragePropertyInterceptor::Top, &TFormStoragePropertyInterceptor::SetTop);
    c.Property("Width", &TFormStoragePropertyInterceptor::Width, &TFormStoragePropertyInterceptor::SetWidth);
    c.Property("WindowState", &TFormStoragePropertyInterceptor::WindowState,
               &TFormStoragePropertyInterceptor::SetWindowState);
}

TFormStoragePropertyInterceptor::TFormStoragePropertyInterceptor(TObject* Target)
    : TStoragePropertyInterceptor(Target) {
    // Without a form as target the fields keep their defaults. The resolution starts as the
    // screen's, so when no PixelsPerInch is read nothing gets scaled. During construction the
    // virtual call reaches this class's ScreenPixelsPerInch, not an override in a derived class.
    if (TCustomForm* f = Form()) {
        FLeft = f->Left();
        FTop = f->Top();
        FWidth = f->Width();
        FHeight = f->Height();
        FPixelsPerInch = ScreenPixelsPerInch();
        FWindowState = f->WindowState();
        FActiveControl = f->ActiveControl();
    }
}

// Reading the placement gives the form's current one; the stored values wait for ReadingDone.
int TFormStoragePropertyInterceptor::Left() const {
    return Form() ? Form()->Left() : 0;
}
int TFormStoragePropertyInterceptor::Top() const {
    return Form() ? Form()->Top() : 0;
}
int TFormStoragePropertyInterceptor::Width() const {
    return Form() ? Form()->Width() : 0;
}
int TFormStoragePropertyInterceptor::Height() const {
    return Form() ? Form()->Height() : 0;
}

void TFormStoragePropertyInterceptor::SetLeft(int Value) {
    FLeft = Value;
    // Records that a position was read, which ReadingDone needs to decide about a centred form.
    FPositionAssigned = true;
}

void TFormStoragePropertyInterceptor::SetTop(int Value) {
    FTop = Value;
    FPositionAssigned = true;
}

int TFormStoragePropertyInterceptor::ScreenPixelsPerInch() const {
    return Screen() ? Screen()->PixelsPerInch() : 96;
}

void TFormStoragePropertyInterceptor::ReadingDone() {
    const int ppi = ScreenPixelsPerInch();
    // Equal resolutions skip the scaling, and a zero or negative stored one would make no usable
    // divisor. A width of 800 stored at 96 on a screen of 144 becomes 800 * 144 / 96 = 1200.
    if (FPixelsPerInch > 0 && ppi != FPixelsPerInch) {
        FHeight = MulDiv(FHeight, ppi, FPixelsPerInch);
        FLeft = MulDiv(FLeft, ppi, FPixelsPerInch);
        FTop = MulDiv(FTop, ppi, FPixelsPerInch);
        FWidth = MulDiv(FWidth, ppi, FPixelsPerInch);
    }
    TCustomForm* f = Form();
    if (!f) return;
    // The bounds first: they are the restored placement of a minimised or maximised form.
    f->SetBounds(FLeft, FTop, FWidth, FHeight);
    f->SetWindowState(FWindowState);
    // A null control means none was stored or set, and the form's own choice is left alone.
    if (FActiveControl) f->SetActiveControl(FActiveControl);
    // Centring would compete with the restored coordinates. A stored size without Left or Top
    // leaves the centring mode in place.
    if (FPositionAssigned && (f->Position() == poScreenCenter || f->Position() == poDesktopCenter))
        f->SetPosition(poDesigned);
}
