// The database data set over the platform's data sets.
#include "report/vrDBSet.h"

#include "classes/MetaBuilder.h"
#include "db/DataSet.h"
#include "db/DataSource.h"
#include "db/Field.h"
#include "report/vrClass.h"
#include "report/vrRes.h"
#include "report/vrUnicodeUtils.h"
#include "rtl/CodePage.h"
#include "rtl/Format.h"
#include "rtl/StrUtils.h"

// Feeds a report from a database data set, given directly or through a data source. PrepareForRun
// hooks the source's open and close events, Open fills the field cache and may take a bookmark,
// and EndOfRun goes back to the bookmark and restores the events. Moving and reading values open
// the source on demand while Initialized is false. FSource is the data set in actual use, and
// FFieldCache maps the names a report uses to its fields.
ORV_META_IMPL(TvrDBDataset)
void TvrDBDataset::DeclareMeta(meta::Class<TvrDBDataset>& c) {
    using T = TvrDBDataset;
    c.Property("DataSet", &T::DataSet, &T::SetDataSet).Stored(&T::IsSourceStored);
    c.Property("DataSource", &T::DataSource, &T::SetDataSource).Stored(&T::IsSourceStored);
    c.Property("BCDToCurrency", &T::BCDToCurrency, &T::BCDToCurrency);
}

TvrDBDataset::TvrDBDataset(TComponent* AOwner) : TvrCustomDBDataSet(AOwner) {}

TvrDBDataset::~TvrDBDataset() {
    // The installed handlers capture this object, so a source that outlives it must get its former
    // handlers back.
    if (FHandlersInstalled && FSource) {
        FSource->AfterOpen = FSavedAfterOpen;
        FSource->BeforeClose = FSavedBeforeClose;
    }
}

// The links are stored only while the data set belongs to no report.
bool TvrDBDataset::IsSourceStored() const {
    return GetReport() == nullptr;
}

void TvrDBDataset::SetDataSet(TDataSet* Value) {
    // A data set and a data source exclude each other, but setting null clears only its own link
    // and leaves the other in force.
    FDataSet = Value;
    if (Value) {
        FDataSource = nullptr;
        Value->FreeNotification(this);
    }
    UpdateSource();
}

void TvrDBDataset::SetDataSource(TDataSource* Value) {
    FDataSource = Value;
    if (Value) {
        FDataSet = nullptr;
        Value->FreeNotification(this);
    }
    UpdateSource();
}

void TvrDBDataset::UpdateSource() {
    // The data source's data set is read at this moment, which is why PrepareForRun and Open ask
    // again.
    FSource = FDataSet ? FDataSet : (FDataSource ? FDataSource->DataSet() : nullptr);
}

// Clears each link to the removed component. When the source itself goes, the flag is dropped
// without restoring its events, so EndOfRun and the destructor do not touch a freed data set.
void TvrDBDataset::Notification(TComponent* AComponent, TOperation Operation) {
    TvrCustomDBDataSet::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    if (AComponent == static_cast<TComponent*>(FDataSet)) {
        FDataSet = nullptr;
        FHandlersInstalled = false;
    }
    if (AComponent == static_cast<TComponent*>(FDataSource)) FDataSource = nullptr;
    if (AComponent == static_cast<TComponent*>(FSource)) {
        FSource = nullptr;
        FHandlersInstalled = false;
    }
}

void TvrDBDataset::PrepareForRun() {
    UpdateSource();
    if (!FSource) throw Exception(Format(GetResources().GetString("dbNotConn"), {Name()}));
    // Hooking twice would save our own handlers as the former ones, and AfterOpenHandler would
    // then call itself without end.
    if (!FHandlersInstalled) {
        FSavedAfterOpen = FSource->AfterOpen;
        FSavedBeforeClose = FSource->BeforeClose;
        FSource->AfterOpen = [this](TDataSet* ds) { AfterOpenHandler(ds, true); };
        FSource->BeforeClose = [this](TDataSet* ds) { BeforeCloseHandler(ds, true); };
        // A data set reached through a data source has not been asked for this notice by the
        // setters.
        FSource->FreeNotification(this);
        FHandlersInstalled = true;
    }
    FOwnEof = false;
    Initialized = false;
}

void TvrDBDataset::EndOfRun() {
    if (!FSource) return;
    // The bookmark is used before Close, since BeforeCloseHandler clears it.
    if (!FBookmark.empty()) {
        if (FSource->Active() && FSource->BookmarkValid(FBookmark)) FSource->GotoBookmark(FBookmark);
        FBookmark.clear();
    }
    if (CloseDataSource) Close();
    if (FHandlersInstalled) {
        FSource->AfterOpen = FSavedAfterOpen;
        FSource->BeforeClose = FSavedBeforeClose;
        FSavedAfterOpen = nullptr;
        FSavedBeforeClose = nullptr;
        FHandlersInstalled = false;
    }
    Initialized = false;
}

void TvrDBDataset::Open() {
    if (Initialized) return;
    // Set before the source opens, so that a read or move made from an open handler does not enter
    // Open again.
    Initialized = true;
    UpdateSource();
    if (!FSource) throw Exception(Format(GetResources().GetString("dbNotConn"), {Name()}));
    if (!FSource->Active()) {
        FSource->Open();
        // With the hooks installed, opening has already run the handler through the event. An
        // already active source raises no event, so the other branch calls it directly.
        if (!FHandlersInstalled) AfterOpenHandler(FSource, false);
    } else {
        AfterOpenHandler(FSource, false);
    }
    // Taken before any move, while the source still stands on the record the range refers to.
    if (RangeBegin == rbCurrent || RangeEnd == reCurrent)
        FBookmark = FSource->GetBookmark();
    else
        FBookmark.clear();
    TvrDataSet::Open();
}

void TvrDBDataset::Close() {
    TvrDataSet::Close();
    if (!FSource) return;
    BeforeCloseHandler(FSource, false);
    // Our clean-up has just run by hand, so the program's own handler takes the hook's place
    // during the close. It runs once, and our hook is put back afterwards.
    const bool installed = FHandlersInstalled;
    TDataSetNotifyEvent own = FSource->BeforeClose;
    if (installed) FSource->BeforeClose = FSavedBeforeClose;
    FSource->Close();
    if (installed) FSource->BeforeClose = own;
}

void TvrDBDataset::AfterOpenHandler(TDataSet* DataSet, bool FromSource) {
    FFieldCache->Clear();
    TStringList names;
    GetFieldList(names);
    for (int i = 0; i < names.Count(); ++i) {
        // A name without a matching field is still cached, with a null field. Value returns Null
        // for it, while a name missing from the cache is reported as an error.
        TField* f = FSource ? FSource->FindField(FieldNameOfAlias(names[i])) : nullptr;
        FFieldCache->AddObject(names[i], f);
    }
    // The program's handler runs last, when the cache is already filled.
    if (FromSource && FSavedAfterOpen) FSavedAfterOpen(DataSet);
}

void TvrDBDataset::BeforeCloseHandler(TDataSet* DataSet, bool FromSource) {
    // Here the program's handler comes first, before the bookmark and Initialized are reset.
    if (FromSource && FSavedBeforeClose) FSavedBeforeClose(DataSet);
    FBookmark.clear();
    Initialized = false;
}

void TvrDBDataset::First() {
    if (!Initialized) Open();
    if (RangeBegin == rbCurrent && !FBookmark.empty())
        FSource->GotoBookmark(FBookmark);
    else
        FSource->First();
    FOwnEof = false;
    TvrDataSet::First();
}

void TvrDBDataset::Next() {
    if (!Initialized) Open();
    FOwnEof = false;
    // With the current record 4 and the range ending there, Next on record 4 sets FOwnEof and
    // moves nothing. Eof then answers true although the source has more records.
    if (RangeEnd == reCurrent && !FBookmark.empty() &&
        FSource->CompareBookmarks(FSource->GetBookmark(), FBookmark) == 0) {
        FOwnEof = true;
        return;
    }
    FSource->Next();
    TvrDataSet::Next();
}

void TvrDBDataset::Prior() {
    if (!Initialized) Open();
    FSource->Prior();
    TvrDataSet::Prior();
}

bool TvrDBDataset::Eof() {
    if (!Initialized) Open();
    return TvrDataSet::Eof() || FSource->Eof() || FOwnEof;
}

Integer TvrDBDataset::RecordCount() {
    if (!Initialized) Open();
    return FSource ? FSource->RecordCount() : 0;
}

void TvrDBDataset::GetFieldList(TStrings& List) {
    List.Clear();
    if (FFieldAliases->Count() > 0) {
        for (int i = 0; i < FFieldAliases->Count(); ++i) {
            // A line reads field=alias: "A=B" lists B, "A" lists A, and a line starting with "-"
            // is left out.
            const String& line = (*FFieldAliases)[i];
            if (StartsStr("-", line)) continue;
            const size_t eq = line.find('=');
            List.Add(eq == String::npos ? line : line.substr(eq + 1));
        }
        return;
    }
    if (!FSource) return;
    // A source that fails to name its fields causes no error here; the list keeps whatever was
    // added before.
    try {
        FSource->GetFieldNames(&List);
    } catch (const Exception&) {
    }
}

TField* TvrDBDataset::CachedField(const String& Name, bool& Found) const {
    Integer index = 0;
    Found = FFieldCache->Find(Name, index);
    return Found ? static_cast<TField*>(FFieldCache->Objects(index)) : nullptr;
}

void TvrDBDataset::ReportMissingField(const String& Text) {
    // The report being served takes the error before the owning one. Errors are only listed, so
    // the caller goes on, and with neither report the text is dropped.
    TvrReport* report = ServingReport ? ServingReport : GetReport();
    if (!report) return;
    report->ErrorList()->Add(report->CurrentObjectName.empty() ? Text : report->CurrentObjectName + ": " + Text);
}

Variant TvrDBDataset::Value(const String& Field) {
    if (!Initialized) Open();
    bool found = false;
    TField* f = CachedField(Field, found);
    if (!found) {
        ReportMissingField(GetResources().GetString("dbFldNotFound") + " " + UserName() + ".\"" + Field + "\"");
        return Null();
    }
    if (!f) return Null();
    // A field that shows nothing through a text of its own (a date the program holds as not set)
    // prints that empty text, as its lists show it (a Null would print as 0 where the report
    // converts Nulls); a date field with a text of its own (a time of day) prints that text.
    if (f->OnGetText) {
        // For fields other than dates, a text that is not empty is set aside and the value is read
        // below.
        const String text = f->DisplayText();
        if (text.empty() || dynamic_cast<TDateTimeField*>(f)) return Variant(text);
    }
    if (auto* bcd = dynamic_cast<TBCDField*>(f)) {
        if (f->IsNull()) return Null();
        // Money is read as money, so totals and formats see the exact amount.
        return BCDToCurrency || bcd->Currency() ? Variant(f->AsCurrency()) : Variant(f->AsFloat());
    }
    // Read as a 64-bit integer, with the null test first so that an empty field stays Null instead
    // of becoming a number.
    if (dynamic_cast<TLargeintField*>(f)) return f->IsNull() ? Null() : Variant(f->AsLargeInt());
    return f->AsVariant();
}

WideString TvrDBDataset::DisplayText(const String& Field) {
    // Without an open source the text is a placeholder built from the data set's user name and the
    // field name.
    if (!FSource || !FSource->Active()) return Utf8ToWide(UserName() + ".\"" + Field + "\"");
    // An active source may not have gone through Open yet; its field is then looked up directly,
    // without aliases.
    if (FFieldCache->Count() == 0) return Utf8ToWide(FSource->FieldByName(Field)->DisplayText());
    bool found = false;
    TField* f = CachedField(Field, found);
    if (!found) {
        const String text =
            GetResources().GetString("dbFldNotFound") + " " + UserName() + ".\"" + Field + "\"";
        ReportMissingField(text);
        return Utf8ToWide(text);
    }
    if (!f) return WideString();
    // Wide strings are taken as they are, without a pass through UTF-8 or the field's display
    // text.
    if (dynamic_cast<TWideStringField*>(f)) return f->AsWideString();
    return Utf8ToWide(f->DisplayText());
}

Integer TvrDBDataset::DisplayWidth(const String& Field) {
    const String name = FieldNameOfAlias(Field);
    if (FSource)
        if (TField* f = FSource->FindField(name)) return f->DisplayWidth();
    // A query that was never opened has no definitions yet: they are read without opening it.
    if (FSource && !FSource->FieldDefs().Find(name)) try {
            FSource->UpdateFieldDefs();
        } catch (const Exception&) {
        }
    const TFieldDef* def = FSource ? FSource->FieldDefs().Find(name) : nullptr;
    if (!def) throw Exception("Field '" + name + "' not found");
    switch (def->DataType) {
    case ftString:
    case ftWideString:
    case ftFixedChar:
        return def->Size;
    case ftDateTime:
        return 20;
    case ftLargeint:
        return 15;
    default:
        return 10;
    }
}

TvrFieldType TvrDBDataset::GetFieldType(const String& Field) {
    TField* f = FSource ? FSource->FindField(FieldNameOfAlias(Field)) : nullptr;
    // An unknown name counts as numeric, and so does each type not listed below, dates included.
    if (!f) return fftNumeric;
    switch (f->DataType()) {
    case ftString:
    case ftMemo:
    case ftFmtMemo:
    case ftWideString:
    case ftFixedChar:
        return fftString;
    case ftBoolean:
        return fftBoolean;
    default:
        return fftNumeric;
    }
}

bool TvrDBDataset::IsBlobField(const String& Field) {
    bool found = false;
    // Looks only in the cache and opens nothing; an unknown name or a null field answers false.
    TField* f = CachedField(Field, found);
    return f && f->IsBlob();
}

void TvrDBDataset::AssignBlobTo(const String& Field, TObject* Target) {
    bool found = false;
    TField* f = CachedField(Field, found);
    if (!found) ListIndexError(-1);
    auto* blob = dynamic_cast<TBlobField*>(f);
    // A field that is not a blob leaves the target untouched.
    if (!blob) return;
    TMemoryStream bytes;
    blob->SaveToStream(bytes);
    if (auto* lines = dynamic_cast<TWideStrings*>(Target)) {
        String text(static_cast<size_t>(bytes.Size()), '\0');
        bytes.SetPosition(0);
        if (!text.empty()) bytes.ReadBuffer(text.data(), bytes.Size());
        // The bytes are taken as ANSI text and reach the wide lines by way of UTF-8; an empty blob
        // sets an empty text.
        lines->SetText(Utf8ToWide(Utf8FromAnsi(text)));
    } else if (auto* stream = dynamic_cast<TStream*>(Target)) {
        bytes.SetPosition(0);
        stream->CopyFrom(bytes, bytes.Size());
        // Rewound so that the reader starts at the beginning and not behind the copied bytes.
        stream->SetPosition(0);
    }
}
