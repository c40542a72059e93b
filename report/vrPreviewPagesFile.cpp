// Prepared report files (".dp3") and anchors. Reading checks everything it indexes by, so a
// damaged file raises "Invalid file format" and leaves the store cleared.
#include "report/vrPreviewPages.h"

#include "report/vrClassOptions.h"
#include "report/vrClassReport.h"
#include "report/vrXMLSerializer.h"
#include "classes/ClassRegistry.h"
#include "rtl/CodePage.h"
#include "rtl/FileUtils.h"
#include "rtl/MathUtils.h"
#include "rtl/StrUtils.h"
#include "rtl/SysUtils.h"

#include <cmath>
#include <utility>

namespace {

String Bool01(bool b) {
    return b ? "1" : "0";
}

// The exception type matters to ReadFile, which passes a TvrInvalidXMLException on unchanged and
// turns other errors into one.
[[noreturn]] void Invalid() {
    throw TvrInvalidXMLException();
}

// A decimal number of the whole text, or -1.
int Decimal(const String& text) {
    // At most nine digits pass, so the largest value, 999999999, fits an int and std::stoi cannot
    // overflow. Empty text gives -1 as well.
    if (text.empty() || text.size() > 9) return -1;
    for (char c : text)
        if (c < '0' || c > '9') return -1;
    return std::stoi(text);
}

// An integer attribute that must be present and well formed.
int CheckedInt(const TvrXMLItem* item, const char* name) {
    if (!item->PropExists(name)) Invalid();
    const String v = Trim(item->GetProp(name));
    // One leading minus is cut off so that Decimal sees digits alone: "-12" is checked as "12",
    // while "-" leaves empty text and "--5" leaves "-5", and both are refused.
    const String digits = !v.empty() && v[0] == '-' ? v.substr(1) : v;
    if (Decimal(digits) < 0) Invalid();
    return StrToInt(v);
}

// Checks the page and top attributes of each child. With nested set it descends into the
// children's own children, which the outline needs; anchors are a flat list.
void CheckItems(const TvrXMLItem* parent, int pageCount, bool nested) {
    for (int i = 0; i < parent->ItemCount(); ++i) {
        const TvrXMLItem* item = parent->GetItem(i);
        const int page = CheckedInt(item, "page");
        // Page numbers are zero-based: with 3 pages 0 to 2 pass. A file without pages still
        // accepts 0, since the upper bound is never taken below 1.
        if (page < 0 || page >= std::max(pageCount, 1)) Invalid();
        // The value is dropped; the call is made for its check that the attribute exists and is a
        // number. A negative top passes.
        CheckedInt(item, "top");
        if (nested) CheckItems(item, pageCount, true);
    }
}

} // namespace

// The file sections written beside the pages; they are emptied again after the save.
void TvrPreviewPages::FillFileSections() {
    TvrXMLItem* report = RootChild("report");
    // ClearFileSections leaves this section alone, so it has to be emptied here, or a second save
    // would add a second report item.
    report->Clear();
    if (TvrReport* r = Report()) {
        TvrXMLItem* item = report->Add();
        item->Name = r->ClassName();
        // AttrText is set as ready attribute text, so the report name is escaped first; a quote in
        // it would otherwise end the attribute early.
        item->AttrText = "DotMatrixReport=\"" + Bool01(r->DotMatrixReport) + "\" PreviewOptions.OutlineVisible=\"" +
                         Bool01(r->PreviewOptions()->OutlineVisible) + "\" PreviewOptions.OutlineWidth=\"" +
                         IntToStr(r->PreviewOptions()->OutlineWidth) + "\" ReportOptions.Name=\"" +
                         EscapeXMLText(r->ReportOptions()->Name) + "\"";
    }
    TvrXMLItem* sources = RootChild("sourcepages");
    sources->Clear();
    TvrXMLSerializer serializer;
    // The pages are written in list order, because the dictionary and the "page<n>" names refer to
    // a source page by its position in this list.
    for (TvrComponent* page : FSourcePages) serializer.WriteComponentTree(page, true, true, sources->Add());
    TvrXMLItem* dict = RootChild("dictionary");
    dict->Clear();
    FDictionary->ForEach([&](const String& alias, const String& sourceName) {
        TvrXMLItem* item = dict->Add();
        item->Name = alias;
        // ReadFile cuts this text by position instead of parsing it, so the attribute must stay
        // the single one, in exactly this form.
        item->AttrText = "name=\"" + sourceName + "\"";
    });
    FPictureCache->SaveToXML(RootChild("picturecache"));
}

// These three sections repeat what FSourcePages, FDictionary and FPictureCache hold, so the
// document needs them only while it is being saved.
void TvrPreviewPages::ClearFileSections() {
    RootChild("sourcepages")->Clear();
    RootChild("dictionary")->Clear();
    RootChild("picturecache")->Clear();
}

// Runs the given save between filling and clearing, so the stream and file variants share one
// order of steps. An error from the save passes on after the sections have been cleared.
void TvrPreviewPages::SaveWithFileSections(const std::function<void()>& Save) {
    FillFileSections();
    try {
        Save();
    } catch (...) {
        ClearFileSections();
        throw;
    }
    ClearFileSections();
}

void TvrPreviewPages::WriteToStream(TStream& Stream) {
    SaveWithFileSections([&] { FXMLDoc->SaveToStream(Stream); });
}

void TvrPreviewPages::WriteToFile(const String& FileName) {
    // The document writes a file beside the old one and renames it over it, so a failed save
    // keeps the old file.
    SaveWithFileSections([&] { FXMLDoc->SaveToFile(FileName); });
}

// Returns whether the file existed. A missing file gives false and leaves the current pages as
// they are, unless RaiseIfMissing is set; then the attempt to open it raises the error.
bool TvrPreviewPages::ReadFromFile(const String& FileName, bool RaiseIfMissing) {
    const bool exists = FileExists(FileName);
    if (exists || RaiseIfMissing) {
        auto stream = std::make_unique<TFileStream>(FileName, fmOpenRead | fmShareDenyWrite);
        // The reference is taken before the pointer is moved, as the order in which call arguments
        // are evaluated is not fixed. Moving the pointer leaves the stream object where it is.
        TStream& s = *stream;
        ReadFile(s, false, std::move(stream));
    }
    return exists;
}

void TvrPreviewPages::ReadFromStream(TStream& Stream, bool AllowPartial) {
    ReadFile(Stream, AllowPartial, nullptr);
}

// Loads the document, then reads its sections in an order that matters: the source pages come
// first, because dictionary entries and page names are checked against them, and the page count
// must be known before the outline and anchors are checked. Owned, when given, is the same stream
// as Stream, with its ownership passed to the document.
void TvrPreviewPages::ReadFile(TStream& Stream, bool AllowPartial, std::unique_ptr<TStream> Owned) {
    ClearAll();
    AllowPartialLoading = AllowPartial;
    try {
        if (Owned)
            FXMLDoc->LoadFromStream(std::move(Owned), AllowPartial);
        else if (AllowPartial) {
            // The document keeps its input for the pages left on disk; it reads a copy.
            auto copy = std::make_unique<TMemoryStream>();
            // The copy starts at the beginning of the stream wherever the caller left its
            // position, and is itself rewound after copying.
            Stream.SetPosition(0);
            copy->CopyFrom(Stream, Stream.Size());
            copy->SetPosition(0);
            FXMLDoc->LoadFromStream(std::move(copy), true);
        } else
            FXMLDoc->LoadFromStream(Stream);
        TvrXMLItem* root = FXMLDoc->Root();
        if (!SameText(root->Name, "preparedreport")) Invalid();
        // Must be set before the sections are read: the report name and the source page serializer
        // both depend on it.
        FLegacyFormat = FXMLDoc->LegacyFormat;

        TvrXMLItem* report = RootChild("report");
        if (report->ItemCount() && Report()) {
            // Only the four properties the file carries: a foreign file sets nothing else of the
            // report (its script, data or events).
            TvrXMLItem* item = report->GetItem(0);
            TvrReport* r = Report();
            // A missing attribute keeps the report's current value. "1" and "True" in any letter
            // case mean true, and any other text means false.
            const auto flag = [&](const char* name, bool current) {
                return item->PropExists(name) ? item->GetProp(name) == "1" || SameText(item->GetProp(name), "True")
                                              : current;
            };
            r->DotMatrixReport = flag("DotMatrixReport", r->DotMatrixReport);
            r->PreviewOptions()->OutlineVisible = flag("PreviewOptions.OutlineVisible", r->PreviewOptions()->OutlineVisible);
            if (item->PropExists("PreviewOptions.OutlineWidth"))
                r->PreviewOptions()->OutlineWidth = CheckedInt(item, "PreviewOptions.OutlineWidth");
            if (item->PropExists("ReportOptions.Name")) {
                const String name = item->GetProp("ReportOptions.Name");
                r->ReportOptions()->Name = FLegacyFormat ? Utf8FromAnsi(name) : name;
            }
        }

        TvrXMLItem* sources = RootChild("sourcepages");
        for (int i = 0; i < sources->ItemCount(); ++i) {
            TvrXMLItem* item = sources->GetItem(i);
            const meta::TClassInfo* cls = GetClass(item->Name);
            // The class name comes from the file, so it must be a registered descendant of TvrPage
            // before an object is created from it.
            if (!cls || !cls->InheritsFrom(String("TvrPage"))) Invalid();
            auto* page = dynamic_cast<TvrComponent*>(cls->CreateComponent(nullptr));
            if (!page) Invalid();
            // The page joins the list before its contents are read, so it is already there for
            // ClearAll if reading them fails.
            FSourcePages.push_back(page);
            TvrXMLSerializer serializer;
            serializer.LegacyFormat = FLegacyFormat;
            serializer.ReadComponentTree(page, item);
            for (TvrComponent* obj : page->AllObjects()) {
                vrDropStoredPictures(obj);
                SetBaseText(obj);
            }
        }
        sources->Clear();

        const int sourceCount = static_cast<int>(FSourcePages.size());
        TvrXMLItem* dict = RootChild("dictionary");
        for (int i = 0; i < dict->ItemCount(); ++i) {
            TvrXMLItem* item = dict->GetItem(i);
            const String& text = item->AttrText;
            // name="Page<n>.<object>"
            if (text.size() < 7 || text.compare(0, 6, "name=\"") != 0 || text.back() != '"') Invalid();
            // For name="Page0.Memo1", 18 characters long, this takes 11 characters from position
            // 6: Page0.Memo1. The length test above keeps size() - 7 from wrapping on the text
            // name=" alone, which is 6 characters long and ends in a quote.
            const String sourceName = text.substr(6, text.size() - 7);
            const size_t dot = sourceName.find('.');
            if (dot == String::npos || sourceName.compare(0, 4, "Page") != 0) Invalid();
            // In "Page12.Memo1" the dot is at 6, so two characters from position 4 give 12. The
            // "Page" prefix puts the dot at 4 or later, so the subtraction cannot wrap;
            // "Page.Memo1" gives empty text and is refused.
            const int pageIndex = Decimal(sourceName.substr(4, dot - 4));
            if (pageIndex < 0 || pageIndex >= sourceCount) Invalid();
            const String objName = sourceName.substr(dot + 1, 255);
            if (objName.empty()) Invalid();
            FDictionary->Add(item->Name, sourceName, FSourcePages[pageIndex]->FindObject(objName));
        }
        dict->Clear();

        TvrXMLItem* pages = RootChild("previewpages");
        for (int i = 0; i < pages->ItemCount(); ++i) {
            const String& name = pages->GetItem(i)->Name;
            if (StartsText("page", name)) {
                // "page3" stands for a copy of source page 3, so its number must lie within the
                // source pages. Text after the digits, as in "page3x", makes Decimal return -1.
                const int index = Decimal(name.substr(4));
                if (index < 0 || index >= sourceCount) Invalid();
            } else {
                const meta::TClassInfo* cls = GetClass(name);
                if (!cls || !cls->InheritsFrom(String("TvrPage"))) Invalid();
            }
        }
        TvrXMLItem* pictures = RootChild("picturecache");
        FPictureCache->LoadFromXML(pictures);
        pictures->Clear();
        const int pageCount = pages->ItemCount();
        // Only the sections the file has: looking one up would add it, and the next save would
        // write an element the file did not hold.
        for (const auto& [name, nested] : {std::pair{"outline", true}, std::pair{"anchors", false}})
            if (const int i = root->IndexOfName(name); i >= 0)
                CheckItems(root->GetItem(i), pageCount, nested);
        PagesOutline()->LevelRoot();
        // Kept packed as the prepared pages of a run are; pages left in the file stay there.
        PackPages();
    } catch (const TvrInvalidXMLException&) {
        ClearAll();
        throw;
    } catch (const Exception&) {
        // Other errors met while reading, such as one from the stream or a serializer, reach the
        // caller as the same invalid format error.
        ClearAll();
        throw TvrInvalidXMLException();
    }
}

// --- anchors ---

void TvrPreviewPages::AddAnchor(const String& Text) {
    TvrXMLItem* item = RootChild("anchors")->Add();
    item->Name = "item";
    // Without an engine there is no current position, so the anchor points to the top of the page.
    const Int64 top = Engine ? Round(Engine->CurY) : 0;
    item->AttrText = vrPageItemText(Text, CurPage, static_cast<Integer>(top));
}

// Searches from the end, so of several anchors with the same text the one added last is found.
// Letter case is ignored, and the result is null when nothing matches.
TvrXMLItem* TvrPreviewPages::FindAnchor(const String& Text) {
    TvrXMLItem* anchors = RootChild("anchors");
    for (int i = anchors->ItemCount() - 1; i >= 0; --i)
        if (AnsiSameText(anchors->GetItem(i)->GetProp("text"), Text)) return anchors->GetItem(i);
    return nullptr;
}

Integer TvrPreviewPages::GetAnchorPage(const String& Text) {
    TvrXMLItem* a = FindAnchor(Text);
    // Anchors store zero-based pages while the result counts from 1. An unknown anchor gives page
    // 1, and so does one whose page is not a number.
    return a ? StrToIntDef(a->GetProp("page"), 0) + 1 : 1;
}

Integer TvrPreviewPages::AnchorPosition() {
    // The index of the last anchor, or -1 when there are none. Taken before more anchors are
    // added, it can serve as From in ShiftAnchorTops.
    return RootChild("anchors")->ItemCount() - 1;
}

// Moves the anchors after From to the next page, keeping the distances between them. With NewTop
// 50 and tops 700 and 730, delta is -650 and the new tops are 50 and 80.
void TvrPreviewPages::ShiftAnchorTops(Integer From, Integer NewTop) {
    TvrXMLItem* anchors = RootChild("anchors");
    // From may be -1, which moves the whole list. When From is the last index there is nothing to
    // move.
    if (From + 1 < 0 || From + 1 >= anchors->ItemCount()) return;
    // Worked out before the loop, which overwrites the top it is derived from.
    const Integer delta = NewTop - StrToIntDef(anchors->GetItem(From + 1)->GetProp("top"), 0);
    for (int i = From + 1; i < anchors->ItemCount(); ++i) {
        TvrXMLItem* a = anchors->GetItem(i);
        a->SetProp("page", IntToStr(StrToIntDef(a->GetProp("page"), 0) + 1));
        a->SetProp("top", IntToStr(StrToIntDef(a->GetProp("top"), 0) + delta));
    }
}
