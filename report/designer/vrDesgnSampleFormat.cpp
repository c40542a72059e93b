// The sample format behind new text objects.
#include "report/designer/vrDesgnSampleFormat.h"

#include "report/designer/vrDesgnComponent.h"
#include "report/vrClassMemo.h"
#include "report/vrDMPClass.h"

namespace {

void CopyFormat(TvrCustomMemoView* from, TvrCustomMemoView* to) {
    to->SetColor(from->Color());
    // The font is left alone when either side is a dot-matrix text, so taking a format from one
    // keeps the sample's font as well.
    if (!dynamic_cast<TvrDMPMemoView*>(from) && !dynamic_cast<TvrDMPMemoView*>(to)) to->SetFont(from->Font());
    to->SetFrame(from->Frame());
    to->SetHAlign(from->HAlign());
    to->SetVAlign(from->VAlign());
    to->RTLReading = from->RTLReading;
    // Comes after SetFont, so the copied flag is what stands, whatever setting the font does to
    // it.
    to->SetParentFont(from->ParentFont());
}

} // namespace

TSampleFormat::TSampleFormat() { Reset(); }

TSampleFormat::~TSampleFormat() = default;

void TSampleFormat::Reset() {
    // The old sample is freed here; a pointer taken from Sample() earlier is then no longer valid.
    FSample = std::make_unique<TvrMemoView>(nullptr);
    if (DesignerComponent) {
        FSample->SetFont(DesignerComponent->DefaultFont());
        FSample->RTLReading = DesignerComponent->RTLLanguage;
        FSample->SetParentFont(DesignerComponent->MemoParentFont);
    }
}

void TSampleFormat::ApplyTo(TvrCustomMemoView* view) {
    if (view) CopyFormat(FSample.get(), view);
}

void TSampleFormat::TakeFrom(TvrCustomMemoView* view) {
    if (view) CopyFormat(view, FSample.get());
}
