// The abstract collaborators of a report and the little behaviour their bases have.
#include "classes/MetaBuilder.h"
#include "report/vrClass.h"
#include "report/vrDsgnIntf.h"
#include "report/vrRes.h"
#include "rtl/Lists.h"

namespace {
// Stands in for pure virtual methods, so the bases can still be constructed: TvrCustomPreviewPages
// makes a plain TvrCustomOutline itself. A method left without an override throws when called.
// Being noreturn lets the bodies with a result type end without a return.
[[noreturn]] void Abstract() {
    throw EAbstractError("Abstract Error");
}

// Returned by reference so that callers can assign through it. The pointer owns nothing.
TvrCustomExportFilter*& DotMatrixFilter() {
    static TvrCustomExportFilter* filter = nullptr;
    return filter;
}
} // namespace

// Ask again rather than keep the result: the filter's destructor resets only the shared pointer,
// not copies of it.
TvrCustomExportFilter* vrDotMatrixExportFilter() {
    return DotMatrixFilter();
}

ORV_META_IMPL(TvrCustomEngine)
void TvrCustomEngine::DeclareMeta(meta::Class<TvrCustomEngine>& c) {
    using T = TvrCustomEngine;
    c.Property("CurColumn", &T::CurColumn, &T::CurColumn);
    c.Property("CurVColumn", &T::CurVColumn, &T::CurVColumn);
    c.Property("CurX", &T::CurX, &T::CurX);
    c.Property("CurY", &T::CurY, &T::CurY);
    // DoublePass and PageHeight are given a getter and no setter. PageHeight is virtual, so an
    // engine's override supplies the value.
    c.Property("DoublePass", &T::DoublePass);
    c.Property("FinalPass", &T::FinalPass, &T::FinalPass);
    c.Property("PageHeight", &T::PageHeight);
    c.Property("PageWidth", &T::PageWidth, &T::PageWidth);
    c.Property("StartDate", &T::StartDate, &T::StartDate).TypeName("TDateTime");
    c.Property("StartTime", &T::StartTime, &T::StartTime).TypeName("TDateTime");
    c.Property("TotalPages", &T::TotalPages, &T::TotalPages);
    c.Property("SecondScriptCall", &T::SecondScriptCall, &T::SecondScriptCall);
}

TvrCustomEngine::TvrCustomEngine(TvrReport* Report) : FReport(Report), FNotifyList(std::make_unique<TList>()) {}
TvrCustomEngine::~TvrCustomEngine() = default;

// Read from the report's options on each call, so a changed option counts at once; false without a
// report.
bool TvrCustomEngine::DoublePass() const {
    return FReport && FReport->EngineOptions()->DoublePass;
}

// Only raises the flag and returns normally; nothing is unwound here.
void TvrCustomEngine::StopReport() {
    if (FReport) FReport->Terminated = true;
}

// The throwing methods run from here to BuildReport. ResetKeeping has an empty body instead, so an
// engine may leave it alone.
void TvrCustomEngine::FinishPage() {
    Abstract();
}
void TvrCustomEngine::NewColumn() {
    Abstract();
}
void TvrCustomEngine::NewPage() {
    Abstract();
}
void TvrCustomEngine::ShowBand(TvrComponent*) {
    Abstract();
}
Extended TvrCustomEngine::TopBandsHeight() {
    Abstract();
}
Extended TvrCustomEngine::BottomBandsHeight() {
    Abstract();
}
Extended TvrCustomEngine::FreeSpace() {
    Abstract();
}
Variant TvrCustomEngine::CalcAggregate(const String&, const String&, TvrComponent*, Integer) {
    Abstract();
}
bool TvrCustomEngine::BuildReport() {
    Abstract();
}

ORV_META_IMPL(TvrCustomOutline)
void TvrCustomOutline::DeclareMeta(meta::Class<TvrCustomOutline>&) {}
Integer TvrCustomOutline::ChildCount() {
    Abstract();
}
void TvrCustomOutline::AddItem(const String&, Integer) {
    Abstract();
}
void TvrCustomOutline::LevelRoot() {
    Abstract();
}
void TvrCustomOutline::LevelUp() {
    Abstract();
}

// The outline only stores the pointer, so passing this during construction is fine. Its methods
// throw until a descendant puts in its own through SetOutline, which frees this one.
TvrCustomPreviewPages::TvrCustomPreviewPages(TvrReport* Report)
    : FReport(Report), FOutline(std::make_unique<TvrCustomOutline>(this)) {}
TvrCustomPreviewPages::~TvrCustomPreviewPages() = default;
Integer TvrCustomPreviewPages::GetPageCount() {
    Abstract();
}
void TvrCustomPreviewPages::ClearAll() {
    Abstract();
}
Integer TvrCustomPreviewPages::LogicalPageNumber() {
    Abstract();
}
Integer TvrCustomPreviewPages::LogicalPageTotal() {
    Abstract();
}
// The base throws instead of returning false, so false keeps its meaning for overrides.
bool TvrCustomPreviewPages::SendToPrinter() {
    Abstract();
}
bool TvrCustomPreviewPages::SendToExportFilter(TvrCustomExportFilter*) {
    Abstract();
}

ORV_META_IMPL(TvrCustomPreview)
void TvrCustomPreview::DeclareMeta(meta::Class<TvrCustomPreview>&) {}
// These four need an override, while LockView, UnlockView and RebuildReport do nothing by default.
void TvrCustomPreview::InitPreview() {
    Abstract();
}
void TvrCustomPreview::BuildStarted() {
    Abstract();
}
void TvrCustomPreview::BuildStep(Integer) {
    Abstract();
}
void TvrCustomPreview::BuildFinished() {
    Abstract();
}

ORV_META_IMPL(TvrCustomExportFilter)
void TvrCustomExportFilter::DeclareMeta(meta::Class<TvrCustomExportFilter>& c) {
    using T = TvrCustomExportFilter;
    // The defaults declared here repeat the field initialisers in the class; change both together.
    c.Property("ShowDialog", &T::ShowDialog, &T::ShowDialog).Default(true);
    c.Property("FileName", &T::FileName, &T::FileName);
    c.Property("ExportNotPrintable", &T::ExportNotPrintable, &T::ExportNotPrintable).Default(false);
    c.Property("UseFileCache", &T::UseFileCache, &T::UseFileCache);
    c.Property("DefaultPath", &T::DefaultPath, &T::DefaultPath);
    c.Property("ShowProgress", &T::ShowProgress, &T::ShowProgress);
    c.Property("OverwritePrompt", &T::OverwritePrompt, &T::OverwritePrompt);
    c.Event("OnBeginExport", &T::OnBeginExport);
}

// Registration happens before any descendant's constructor body has run, so the registry then
// holds a filter that is not fully built.
TvrCustomExportFilter::TvrCustomExportFilter(TComponent* AOwner) : TComponent(AOwner) {
    ExportFilterRegistry()->Register(this);
}

// No owner is set, so the unique_ptr from CreateNoRegister is what frees the filter.
TvrCustomExportFilter::TvrCustomExportFilter(TUnlisted) : TComponent(nullptr) {
    Unlisted = true;
}

TvrCustomExportFilter::~TvrCustomExportFilter() {
    // Only when it is this one: a later dot-matrix filter stays the one.
    if (DotMatrixFilter() == this) DotMatrixFilter() = nullptr;
    // Unlisted must still have its value from construction here, or Register and Unregister no
    // longer pair up.
    if (!Unlisted) ExportFilterRegistry()->Unregister(this);
}

String TvrCustomExportFilter::GetDescription() {
    return MenuKey.empty() ? String() : GetResources().GetString(MenuKey);
}

// An earlier filter is not remembered: if A and then B call this, freeing A leaves B, and freeing
// B leaves nullptr even while A lives.
void TvrCustomExportFilter::BecomeDotMatrixFilter() {
    DotMatrixFilter() = this;
}

// The one export step without a default: Start, StartPage, FinishPage and Finish may be left as
// they are.
void TvrCustomExportFilter::ExportObject(TvrComponent*) {
    Abstract();
}
