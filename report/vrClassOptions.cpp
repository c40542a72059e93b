// The report's option objects: defaults, copying and what Clear resets.
#include "classes/MetaBuilder.h"
#include "gui/Picture.h"
#include "report/vrClassOptions.h"
#include "report/vrRes.h"
#include "report/vrClassReport.h"
#include "rtl/DateUtils.h"
#include "rtl/Registry.h"

// --- engine options -----------------------------------------------------------------------------

ORV_META_IMPL(TvrEngineOptions)
void TvrEngineOptions::DeclareMeta(meta::Class<TvrEngineOptions>& c) {
    using T = TvrEngineOptions;
    // The defaults declared here repeat the member initialisers in the header; change both
    // together.
    c.Property("ConvertNulls", &T::ConvertNulls, &T::ConvertNulls).Default(true);
    c.Property("DoublePass", &T::DoublePass, &T::DoublePass).Default(false);
    c.Property("MaxMemSize", &T::MaxMemSize, &T::MaxMemSize).Default(10);
    c.Property("PrintIfEmpty", &T::PrintIfEmpty, &T::PrintIfEmpty).Default(true);
    // SilentMode is a boolean view of the NewSilentMode field and has no storage of its own.
    // Setting it writes simSilent or simMessageBoxes, so false replaces whatever mode was there;
    // when both properties are set in this order, NewSilentMode decides.
    c.Property("SilentMode", &T::SilentMode, &T::SetSilentMode).Default(false);
    c.Property("NewSilentMode", &T::NewSilentMode, &T::NewSilentMode).Default(simMessageBoxes);
    c.Property("TempDir", &T::TempDir, &T::TempDir);
    c.Property("UseFileCache", &T::UseFileCache, &T::UseFileCache).Default(false);
    c.Property("IgnoreDevByZero", &T::IgnoreDevByZero, &T::IgnoreDevByZero).Default(false);
}

// Clear() covers three values; the others start from the member initialisers in the header.
TvrEngineOptions::TvrEngineOptions() {
    Clear();
}

// Copies the published values; SilentMode follows from NewSilentMode. DestroyForms, HeadlessMode
// and LookupGlobalDataSets keep the values of this object.
void TvrEngineOptions::Assign(const TPersistent* Source) {
    auto* s = dynamic_cast<const TvrEngineOptions*>(Source);
    if (!s) return;
    ConvertNulls = s->ConvertNulls;
    DoublePass = s->DoublePass;
    MaxMemSize = s->MaxMemSize;
    PrintIfEmpty = s->PrintIfEmpty;
    NewSilentMode = s->NewSilentMode;
    TempDir = s->TempDir;
    UseFileCache = s->UseFileCache;
    IgnoreDevByZero = s->IgnoreDevByZero;
}

// MaxMemSize, PrintIfEmpty, the silent mode, TempDir and the file cache switch outlive a Clear.
void TvrEngineOptions::Clear() {
    ConvertNulls = true;
    IgnoreDevByZero = false;
    DoublePass = false;
}

// --- print options ------------------------------------------------------------------------------

ORV_META_IMPL(TvrPrintOptions)
void TvrPrintOptions::DeclareMeta(meta::Class<TvrPrintOptions>& c) {
    using T = TvrPrintOptions;
    c.Property("Copies", &T::Copies, &T::Copies).Default(1);
    c.Property("Collate", &T::Collate, &T::Collate).Default(true);
    c.Property("PageNumbers", &T::PageNumbers, &T::PageNumbers);
    c.Property("Printer", &T::Printer, &T::Printer);
    c.Property("PrintMode", &T::PrintMode, &T::PrintMode).Default(pmDefault);
    c.Property("PrintOnSheet", &T::PrintOnSheet, &T::PrintOnSheet);
    c.Property("PrintPages", &T::PrintPages, &T::PrintPages).Default(ppAll);
    c.Property("Reverse", &T::Reverse, &T::Reverse).Default(false);
    c.Property("ShowDialog", &T::ShowDialog, &T::ShowDialog).Default(true);
    // Can be set through the property, but is marked as not stored.
    c.Property("SwapPageSize", &T::SwapPageSize, &T::SwapPageSize).Stored(false);
}

// Needed although the members have initialisers: Clear() also fetches the text for Printer, which
// the header leaves empty.
TvrPrintOptions::TvrPrintOptions() {
    Clear();
}

// SpliceOverlap is copied although it is not published. SwapPageSize, DuplexOverride and
// OutputFileName are not copied and keep the values of this object.
void TvrPrintOptions::Assign(const TPersistent* Source) {
    auto* s = dynamic_cast<const TvrPrintOptions*>(Source);
    if (!s) return;
    Copies = s->Copies;
    Collate = s->Collate;
    PageNumbers = s->PageNumbers;
    Printer = s->Printer;
    PrintMode = s->PrintMode;
    PrintOnSheet = s->PrintOnSheet;
    PrintPages = s->PrintPages;
    Reverse = s->Reverse;
    ShowDialog = s->ShowDialog;
    SpliceOverlap = s->SpliceOverlap;
}

// Resets the published values except SwapPageSize; that one, DuplexOverride, SpliceOverlap and
// OutputFileName stay as they are.
void TvrPrintOptions::Clear() {
    Copies = 1;
    Collate = true;
    PageNumbers.clear();
    // The default printer goes by a text from the resources, not by an empty string. As the
    // constructor comes through here, the resources must be usable before the first options object
    // is made.
    Printer = GetResources().GetString("prDefault");
    PrintMode = pmDefault;
    PrintOnSheet = 0;
    PrintPages = ppAll;
    Reverse = false;
    ShowDialog = true;
}

// --- preview options ----------------------------------------------------------------------------

ORV_META_IMPL(TvrPreviewOptions)
void TvrPreviewOptions::DeclareMeta(meta::Class<TvrPreviewOptions>& c) {
    using T = TvrPreviewOptions;
    c.Property("AllowEdit", &T::AllowEdit, &T::AllowEdit).Default(true);
    // Declared without a default, as is Zoom; their starting values come from the constructor and
    // from the header.
    c.Property("Buttons", &T::Buttons, &T::Buttons);
    c.Property("DoubleBuffered", &T::DoubleBuffered, &T::DoubleBuffered).Default(true);
    c.Property("Maximized", &T::Maximized, &T::Maximized).Default(true);
    c.Property("MDIChild", &T::MDIChild, &T::MDIChild).Default(false);
    c.Property("Modal", &T::Modal, &T::Modal).Default(true);
    c.Property("OutlineExpand", &T::OutlineExpand, &T::OutlineExpand).Default(true);
    c.Property("OutlineVisible", &T::OutlineVisible, &T::OutlineVisible).Default(false);
    c.Property("OutlineWidth", &T::OutlineWidth, &T::OutlineWidth).Default(120);
    c.Property("PagesInCache", &T::PagesInCache, &T::PagesInCache).Default(50);
    c.Property("ThumbnailVisible", &T::ThumbnailVisible, &T::ThumbnailVisible).Default(false);
    c.Property("ShowCaptions", &T::ShowCaptions, &T::ShowCaptions).Default(false);
    c.Property("Zoom", &T::Zoom, &T::Zoom);
    c.Property("ZoomMode", &T::ZoomMode, &T::ZoomMode).Default(zmDefault);
    c.Property("PictureCacheInFile", &T::PictureCacheInFile, &T::PictureCacheInFile).Default(false);
}

TvrPreviewOptions::TvrPreviewOptions() {
    // 4095 is twelve set bits, 0 to 11, which by position in TvrPreviewButton are pbPrint to
    // pbExportQuick. The three pbNo... values at 12 to 14 take something away and start unset. A
    // new button put in before them shifts this mask.
    Buttons = TvrPreviewButtons::FromBits(4095);
    Clear();
}

// Copies all the fields, RTLPreview included; a new field has to be added here by hand.
void TvrPreviewOptions::Assign(const TPersistent* Source) {
    auto* s = dynamic_cast<const TvrPreviewOptions*>(Source);
    if (!s) return;
    AllowEdit = s->AllowEdit;
    Buttons = s->Buttons;
    DoubleBuffered = s->DoubleBuffered;
    Maximized = s->Maximized;
    MDIChild = s->MDIChild;
    Modal = s->Modal;
    OutlineExpand = s->OutlineExpand;
    OutlineVisible = s->OutlineVisible;
    OutlineWidth = s->OutlineWidth;
    PagesInCache = s->PagesInCache;
    ThumbnailVisible = s->ThumbnailVisible;
    ShowCaptions = s->ShowCaptions;
    Zoom = s->Zoom;
    ZoomMode = s->ZoomMode;
    PictureCacheInFile = s->PictureCacheInFile;
    RTLPreview = s->RTLPreview;
}

// The constructor calls this after setting Buttons, which Clear does not touch; a later Clear
// therefore keeps the chosen buttons, zoom and window settings.
void TvrPreviewOptions::Clear() {
    OutlineExpand = true;
    OutlineVisible = false;
    OutlineWidth = 120;
    PagesInCache = 50;
    ThumbnailVisible = false;
}

// --- report options -----------------------------------------------------------------------------

ORV_META_IMPL(TvrReportOptions)
void TvrReportOptions::DeclareMeta(meta::Class<TvrReportOptions>& c) {
    using T = TvrReportOptions;
    c.Property("Author", &T::Author, &T::Author);
    c.Property("Compressed", &T::Compressed, &T::Compressed).Default(false);
    // Bound to the plain field and not to SetConnectionName, so setting the property neither looks
    // in the registry nor calls OnSetConnection.
    c.Property("ConnectionName", &T::ConnectionName, &T::ConnectionName);
    c.Property("CreateDate", &T::CreateDate, &T::CreateDate).TypeName("TDateTime");
    c.Property("Description", &T::Description, &T::SetDescription);
    c.Property("InitString", &T::InitString, &T::InitString);
    c.Property("Name", &T::Name, &T::Name);
    c.Property("LastChange", &T::LastChange, &T::LastChange).TypeName("TDateTime");
    // The stored form is a byte string: never converted between code pages.
    c.Property("Password", &T::Password, &T::Password).TypeName("TvrPasswordText");
    // Description and Picture go through setters because the object owns both: the content is
    // copied and the pointers stay the same.
    c.Property("Picture", &T::Picture, &T::SetPicture);
    c.Property("VersionBuild", &T::VersionBuild, &T::VersionBuild);
    c.Property("VersionMajor", &T::VersionMajor, &T::VersionMajor);
    c.Property("VersionMinor", &T::VersionMinor, &T::VersionMinor);
    c.Property("VersionRelease", &T::VersionRelease, &T::VersionRelease);
}

TvrReportOptions::TvrReportOptions(TvrReport* Report)
    : FReport(Report), FDescription(std::make_unique<TStringList>()), FPicture(std::make_unique<TPicture>()) {
    // Clear() uses FDescription and FPicture, so both must exist by now; the initialiser list
    // creates them.
    Clear();
}

// Defined here because the header only forward-declares TPicture, and unique_ptr needs the
// complete type to delete it.
TvrReportOptions::~TvrReportOptions() = default;

// Copies the lines; the caller keeps its list. Null empties the description.
void TvrReportOptions::SetDescription(TStringList* Value) {
    if (Value)
        FDescription->Assign(*Value);
    else
        FDescription->Clear();
}

void TvrReportOptions::SetPicture(TPicture* Value) {
    if (Value)
        FPicture->Assign(Value);
    else
        FPicture->SetGraphic(static_cast<const TGraphic*>(nullptr));
}

// The connection name is copied as a plain value, without a lookup. The owning report,
// AcceptedPassword and HostPassword are not copied: they belong to this object and not to the
// description of the report.
void TvrReportOptions::Assign(const TPersistent* Source) {
    auto* s = dynamic_cast<const TvrReportOptions*>(Source);
    if (!s) return;
    Author = s->Author;
    Compressed = s->Compressed;
    ConnectionName = s->ConnectionName;
    CreateDate = s->CreateDate;
    FDescription->Assign(*s->FDescription);
    InitString = s->InitString;
    Name = s->Name;
    LastChange = s->LastChange;
    Password = s->Password;
    FPicture->Assign(s->FPicture.get());
    VersionBuild = s->VersionBuild;
    VersionMajor = s->VersionMajor;
    VersionMinor = s->VersionMinor;
    VersionRelease = s->VersionRelease;
}

// The name is stored first, so it is kept even when there is no report, no handler or no registry
// entry to go with it.
void TvrReportOptions::SetConnectionName(const String& value) {
    ConnectionName = value;
    if (value.empty() || !FReport || !FReport->OnSetConnection) return;
    // The search does not stop at a hit: with two keys under two roots the handler can be called
    // up to four times for one name. For each key the machine's entry comes before the user's, so
    // a handler that keeps the last string it gets ends up with the user's.
    for (const char* key : {"\\Software\\Vure Vuviror\\Connections", "\\Software\\Vure Vuviror\\ConnectionsFIB"})
        for (HKEY root : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER}) {
            // A new object for each try, so that no key opened in the round before is still open.
            TRegistry registry;
            registry.SetRootKey(root);
            if (!registry.OpenKeyReadOnly(key)) continue;
            // Skips an entry that is not a plain string, before it is read as one.
            if (registry.GetDataType(value) != TRegDataType::rdString) continue;
            const String connection = registry.ReadString(value);
            if (!connection.empty()) FReport->OnSetConnection(connection);
        }
}

// Puts the description back to that of a new report; the constructor uses it for the starting
// values too.
void TvrReportOptions::Clear() {
    Author.clear();
    Compressed = false;
    ConnectionName.clear();
    CreateDate = Now();
    // Copied from CreateDate and not taken from a second Now(), so that both dates of a new report
    // are exactly equal.
    LastChange = CreateDate;
    FDescription->Clear();
    InitString.clear();
    Name.clear();
    Password.clear();
    FPicture->SetGraphic(static_cast<const TGraphic*>(nullptr));
    VersionBuild.clear();
    VersionMajor.clear();
    VersionMinor.clear();
    VersionRelease.clear();
    // HostPassword is left out on purpose of this list of resets: it comes from the host program
    // and stays through a Clear.
    AcceptedPassword.clear();
}
