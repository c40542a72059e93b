// The prepared-pages store: source copies and aliases, pages written as differences, logical
// page numbers, the page cache and page editing.
#include "report/vrPreviewPages.h"
#include "report/vrSameBytes.h"
#include "report/vrShortcuts.h"

#include "report/vrClassReport.h"
#include "report/vrClassBand.h"
#include "report/vrClassCast.h"
#include "report/vrClassMemo.h"
#include "report/vrClassPage.h"
#include "report/vrClassOptions.h"
#include "report/vrClassPicture.h"
#include "report/vrXMLSerializer.h"
#include "classes/ClassRegistry.h"
#include "classes/MetaProps.h"
#include "gui/Picture.h"
#include "rtl/CodePage.h"
#include "rtl/ScopeGuards.h"
#include "rtl/Streams.h"
#include "rtl/StrUtils.h"

#include <functional>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <exception>
#include <new>

namespace {

bool IsClass(const TvrComponent* obj, const char* name) {
    return obj && meta::ClassInfoOf(*obj).InheritsFrom(String(name));
}

// "b" for a band, otherwise the first letter of the class name less "Tvr" and "View".
String AliasPrefix(const TvrComponent* obj) {
    if (obj->IsBand()) return "b";
    String s = obj->ClassName();
    size_t p = s.find("Tvr");
    if (p != String::npos) s.erase(p, 3);
    p = s.find("View");
    if (p != String::npos) s.erase(p, 4);
    return s.empty() ? String("o") : LowerCase(s.substr(0, 1));
}

String Attr(const String& name, const String& value) {
    return " " + name + "=\"" + value + "\"";
}

Extended ItemValue(TvrXMLItem* item, const char* name, Extended fallback) {
    if (!item->PropExists(name)) return fallback;
    return StrToFloatDef(item->GetProp(name), fallback);
}

// Gives a source copy the object's properties. A picture object is copied without its picture,
// and its copy never writes one: prepared pages take pictures from the picture cache by
// ImageIndex, and a picture in the copy would stand in for every picture the object prints.
void AssignSourceCopy(TvrComponent* Copy, TvrComponent* Obj) {
    auto* picture = dynamic_cast<TvrPictureView*>(Obj);
    if (!picture) {
        Copy->Assign(Obj);
        return;
    }
    const bool stored = picture->IsPictureStored;
    picture->IsPictureStored = false;
    {
        const TScopeExit restore([&] { picture->IsPictureStored = stored; });
        Copy->Assign(Obj);
    }
    vrDropStoredPictures(Copy);
}

} // namespace

void vrDropStoredPictures(TvrComponent* Obj) {
    if (auto* picture = dynamic_cast<TvrPictureView*>(Obj)) picture->IsPictureStored = false;
}

String vrPageItemText(const String& Text, Integer Page, Integer Top) {
    return "text=\"" + EscapeXMLText(Text) + "\" page=\"" + IntToStr(Page) + "\" top=\"" + IntToStr(Top) + "\"";
}

TvrPreviewPages::TvrPreviewPages(TvrReport* Report)
    : TvrCustomPreviewPages(Report), FXMLDoc(std::make_unique<TvrXMLDocument>()),
      FDictionary(std::make_unique<TvrDictionary>()),
      FPictureCache(std::make_unique<TvrPictureCache>()), FPageCache(true) {
    SetOutline(std::make_unique<TvrOutline>(this));
    FXMLDoc->Root()->Name = "preparedreport";
    FXMLDoc->IndentOutput = true;
    FXMLDoc->DeclareUtf8Texts = true;
    CurPage = -1;
    FirstPage = 0;
}

TvrPreviewPages::~TvrPreviewPages() {
    ClearPageCache();
    FreeSourcePages();
}

TvrOutline* TvrPreviewPages::PagesOutline() const {
    return static_cast<TvrOutline*>(Outline());
}

bool TvrPreviewPages::EngineRunning() const {
    return Engine && Engine->Running;
}

bool TvrPreviewPages::FinalPass() const {
    return !Engine || Engine->FinalPass;
}

// True on the last pass of a two-pass run, where the first pass already numbered the pages.
Integer TvrPreviewPages::TwoPassRunning() const {
    return Engine && Engine->DoublePass() && Engine->FinalPass;
}

void TvrPreviewPages::FreeSourcePages() {
    DropSparePage();
    FPageShells.clear();
    for (TvrComponent* p : FSourcePages) delete p;
    FSourcePages.clear();
    FBaseTexts.clear();
    FBaseObjects.clear();
}

void TvrPreviewPages::ClearPageCache() {
    FPageCache.Clear();
    DropSparePage();
}

void TvrPreviewPages::ClearAll() {
    Incomplete = false;
    ClearPageCache();
    FreeSourcePages();
    FXMLDoc->Clear();
    FXMLDoc->Root()->Name = "preparedreport";
    FPagesItem = nullptr;
    FDictionary->Clear();
    FBlockRoom = std::vector<char>();
    FBuiltShared.reset();
    FPictureCache->Clear();
    FFailedPictures.clear();
    PagesOutline()->LevelRoot();
    CurPage = -1;
    FXMLSize = 0;
    FFirstPageIndex = -1;
    FFirstObjectIndex = FFirstOutlineIndex = 0;
    FLogicalPageCounter = 0;
    AddPageAction = apAdd;
}

Integer TvrPreviewPages::GetPageCount() {
    return RootChild("previewpages")->ItemCount();
}

TvrXMLItem* TvrPreviewPages::PageItem(Integer Index) {
    return RootChild("previewpages")->GetItem(Index);
}

void TvrPreviewPages::PrepareForRun() {
    FRunUncaught = std::uncaught_exceptions();
    if (TvrReport* r = Report()) {
        FPictureCache->SetFileCache(r->PreviewOptions()->PictureCacheInFile);
        FPictureCache->SetTempFolder(r->EngineOptions()->TempDir);
        FXMLDoc->TempFolder = r->EngineOptions()->TempDir;
        r->ProgressStart(ptRunning);
    }
}

void TvrPreviewPages::StorePicture(TvrComponent* View) {
    FPictureCache->AddPicture(View);
}

String TvrPreviewPages::BaseText(TvrComponent* Copy) const {
    auto it = FBaseTexts.find(Copy);
    return it == FBaseTexts.end() ? Copy->ClassName() : it->second;
}

void TvrPreviewPages::SetBaseText(TvrComponent* Copy) {
    DropSparePage();
    FBaseObjects.erase(Copy);
    if (Copy->Flags.Contains(ofAttributeDiff)) {
        FBaseTexts[Copy] = Copy->ClassName();
        return;
    }
    TvrXMLSerializer serializer;
    FBaseTexts[Copy] = serializer.WriteObjectText(Copy);
}

TvrComponent* TvrPreviewPages::CopyObject(TvrComponent* Obj, TvrComponent* ParentCopy) {
    auto* copy = dynamic_cast<TvrComponent*>(meta::ClassInfoOf(*Obj).CreateComponent(ParentCopy));
    if (!copy) throw Exception("Class " + Obj->ClassName() + " not found");
    AssignSourceCopy(copy, Obj);
    copy->SetName(Obj->Name());
    return copy;
}

void TvrPreviewPages::AddToDictionary(TvrComponent* Copy, TvrComponent* Original, int PageIndex) {
    Original->SourceObject = Copy;
    Copy->SourceObject = Original;
    const String alias =
        FDictionary->AddUnique(AliasPrefix(Copy), "Page" + IntToStr(PageIndex) + "." + Copy->Name(), Copy);
    // A text object's copy keeps no data binding: pages are rebuilt without the data.
    if (meta::ClassInfoOf(*Copy).InheritsFrom(String("TvrCustomMemoView")) || GetPropInfo(Copy, "DataField")) {
        if (GetPropInfo(Copy, "DataField")) SetStrProp(Copy, "DataField", String());
        if (const meta::TPropInfo* p = GetPropInfo(Copy, "DataSet"); p && p->Kind == decltype(p->Kind)::Component)
            SetObjectProp(Copy, *p, nullptr);
    }
    SetBaseText(Copy);
    Original->PreparedAlias = alias;
    Copy->PreparedAlias = alias;
}

void TvrPreviewPages::RegisterSourcePage(TvrComponent* ReportPage) {
    auto* pageCopy = dynamic_cast<TvrComponent*>(meta::ClassInfoOf(*ReportPage).CreateComponent(nullptr));
    pageCopy->Assign(ReportPage);
    pageCopy->SetName(ReportPage->Name());
    pageCopy->SourceObject = ReportPage;
    FSourcePages.push_back(pageCopy);
    const int index = static_cast<int>(FSourcePages.size()) - 1;
    std::vector<std::pair<TvrComponent*, TvrComponent*>> copies;
    std::unordered_map<const TvrComponent*, TvrComponent*> copyOf{{ReportPage, pageCopy}};
    for (TvrComponent* obj : ReportPage->AllObjects()) {
        if (!obj->Flags.Contains(ofPreviewCopy)) continue;
        auto parent = copyOf.find(obj->Parent());
        if (parent == copyOf.end()) continue;
        TvrComponent* copy = CopyObject(obj, parent->second);
        copyOf[obj] = copy;
        copies.emplace_back(obj, copy);
    }
    for (auto& [obj, copy] : copies) AddToDictionary(copy, obj, index);
}

void TvrPreviewPages::RegisterRuntimeObject(TvrComponent* Obj) {
    if (FSourcePages.empty()) return;
    TvrComponent* page = FSourcePages.back();
    auto* copy = dynamic_cast<TvrComponent*>(meta::ClassInfoOf(*Obj).CreateComponent(page));
    AssignSourceCopy(copy, Obj);
    copy->CreateUniqueName();
    AddToDictionary(copy, Obj, static_cast<int>(FSourcePages.size()) - 1);
}

TvrComponent* TvrPreviewPages::SourceCopyOf(TvrComponent* ReportPage, int* Index) const {
    for (size_t i = 0; i < FSourcePages.size(); ++i)
        if (FSourcePages[i]->SourceObject == ReportPage) {
            if (Index) *Index = static_cast<int>(i);
            return FSourcePages[i];
        }
    if (Index) *Index = -1;
    return nullptr;
}

void TvrPreviewPages::StartPreparedPage(TvrComponent* ReportPage) {
    FPagesItem = RootChild("previewpages");
    if (TvrReport* r = Report(); r && r->EngineOptions()->UseFileCache &&
                                  FXMLSize > Int64(r->EngineOptions()->MaxMemSize) * 1048576) {
        for (int i = FPagesItem->ItemCount() - 2; i >= 0; --i) {
            TvrXMLItem* item = FPagesItem->GetItem(i);
            if (!item->IsLoaded) break;
            if (item->IsUnloadable) FXMLDoc->UnloadItem(*item);
        }
        FXMLSize = 0;
    }
    ++CurPage;
    if (CurPage < GetPageCount() && AddPageAction == apWriteOver) return;
    int index = -1;
    SourceCopyOf(ReportPage, &index);
    TvrXMLItem* item = FPagesItem->Add();
    item->Name = "page" + IntToStr(index);
    if (FPagesItem->ItemCount() > 2) item->IsUnloadable = true;
    // The page two before the new one is done with as a rule: its elements are kept packed
    // (a page the run goes back to unpacks on its own).
    if (FPagesItem->ItemCount() > 2) FPagesItem->GetItem(FPagesItem->ItemCount() - 3)->PackItems();
    if (TvrReport* r = Report()) r->ProgressStep(ptRunning, CurPage + 1);
    AddPageAction = apWriteOver;
    CurPage = GetPageCount() - 1;
    NextLogicalPage();
}

void TvrPreviewPages::WriteObject(TvrComponent* Obj, TvrXMLItem* Parent) {
    if (!Obj->Visible() || !Obj->Flags.Contains(ofPreviewCopy)) return;
    TvrXMLItem* item = Parent->Add();
    TvrComponent* copy = Obj->SourceObject;
    if (copy && copy->SourceObject == Obj) {
        item->Name = Obj->PreparedAlias;
        String text;
        if (FinalPass()) {
            // The object's own difference; a picture object puts a changed picture into the
            // picture cache here, so only the final pass fills the cache.
            text = Obj->Diff(copy);
            if (Obj->Flags.Contains(ofAttributeDiff)) {
                TvrXMLSerializer serializer;
                text = serializer.WritePropsText(Obj, String(), nullptr) + text;
            }
        } else {
            text = Obj->TvrComponent::Diff(copy);
        }
        item->AttrText = TrimLeft(text);
    } else {
        item->Name = Obj->ClassName();
        TvrXMLSerializer serializer;
        String text = serializer.WritePropsText(Obj, String(), nullptr);
        if (IsClass(Obj, "TvrNullBand"))
            text += Attr("l", FloatToStr(Obj->Left())) + Attr("t", FloatToStr(Obj->Top()));
        item->AttrText = TrimLeft(text);
    }
    FXMLSize += static_cast<Int64>(item->Name.size() + item->AttrText.size() + sizeof(TvrXMLItem) + 16);
    for (TvrComponent* child : Obj->Children()) WriteObject(child, item);
}

void TvrPreviewPages::AddBandToPage(TvrComponent* Band) {
    if (CurPage < 0 || CurPage >= GetPageCount()) return;
    TvrXMLItem* page = PageItem(CurPage);
    if (!page->IsLoaded) FXMLDoc->LoadItem(*page);
    WriteObject(Band, page);
}

Integer TvrPreviewPages::CurrentPosition() {
    if (CurPage < 0 || CurPage >= GetPageCount()) return 0;
    return PageItem(CurPage)->ItemCount();
}

void TvrPreviewPages::CutFromPosition(Integer Position) {
    if (CurPage < 0 || CurPage >= GetPageCount()) return;
    TvrXMLItem* page = PageItem(CurPage);
    TvrXMLItem* cut = RootChild("cutted");
    while (page->ItemCount() > Position && Position >= 0) cut->AppendItem(page->GetItem(Position));
}

void TvrPreviewPages::PasteCutObjects(Extended X, Extended Y) {
    TvrXMLItem* root = FXMLDoc->Root();
    const int i = root->IndexOfName("cutted");
    if (i < 0) return;
    TvrXMLItem* cut = root->GetItem(i);
    if (!cut->ItemCount()) {
        PasteCutObjectsBy(0, 0);
        return;
    }
    TvrXMLItem* first = cut->GetItem(0);
    PasteCutObjectsBy(X - ItemValue(first, "l", 0), Y - ItemValue(first, "t", 0));
}

void TvrPreviewPages::PasteCutObjectsBy(Extended dx, Extended dy) {
    TvrXMLItem* root = FXMLDoc->Root();
    const int i = root->IndexOfName("cutted");
    if (i < 0) return;
    std::unique_ptr<TvrXMLItem> cut(root->GetItem(i));
    if (cut->ItemCount() && CurPage >= 0 && CurPage < GetPageCount()) {
        TvrXMLItem* page = PageItem(CurPage);
        LastPaste = {page->ItemCount(), cut->ItemCount(), dx, dy, ItemValue(cut->GetItem(0), "t", 0) + dy};
        while (cut->ItemCount()) {
            TvrXMLItem* item = cut->GetItem(0);
            item->SetProp("l", FloatToStr(ItemValue(item, "l", 0) + dx));
            item->SetProp("t", FloatToStr(ItemValue(item, "t", 0) + dy));
            page->AppendItem(item);
        }
    }
}

namespace {
TvrComponent* SourceOfItem(TvrDictionary& dict, TvrXMLItem* item) {
    return dict.GetObject(item->Name);
}

// A band whose place counts where the bands of a page end: no page footer or overlay, which lie
// where the page puts them.
TvrComponent* FlowBandOfItem(TvrDictionary& dict, TvrXMLItem* item) {
    TvrComponent* src = SourceOfItem(dict, item);
    if (!src || !src->IsBand() || IsClass(src, "TvrPageFooter") || IsClass(src, "TvrOverlay")) return nullptr;
    return src;
}
} // namespace

Extended TvrPreviewPages::LastBandBottom(Extended X) {
    if (CurPage < 0 || CurPage >= GetPageCount()) return 0;
    TvrXMLItem* page = PageItem(CurPage);
    Extended result = 0;
    for (int i = 0; i < page->ItemCount(); ++i) {
        TvrXMLItem* item = page->GetItem(i);
        TvrComponent* src = FlowBandOfItem(*FDictionary, item);
        if (!src) continue;
        const Extended l = ItemValue(item, "l", src->Left());
        if (X != 0 && std::fabs(l - X) >= 0.001 && !IsClass(src, "TvrPageHeader") &&
            !IsClass(src, "TvrReportTitle"))
            continue;
        result = std::max(result, ItemValue(item, "t", src->Top()) + ItemValue(item, "h", src->Height()));
    }
    return result;
}

Extended TvrPreviewPages::LowestBottomFrom(Integer Position) {
    if (CurPage < 0 || CurPage >= GetPageCount()) return 0;
    TvrXMLItem* page = PageItem(CurPage);
    Extended result = 0;
    for (int i = std::max<Integer>(Position, 0); i < page->ItemCount(); ++i) {
        TvrXMLItem* item = page->GetItem(i);
        if (TvrComponent* src = FlowBandOfItem(*FDictionary, item))
            result = std::max(result, ItemValue(item, "t", src->Top()) + ItemValue(item, "h", src->Height()));
    }
    return result;
}

void TvrPreviewPages::MoveItemsDownTo(Integer From, Integer To, Extended Top) {
    if (CurPage < 0 || CurPage >= GetPageCount()) return;
    TvrXMLItem* page = PageItem(CurPage);
    To = std::min<Integer>(To, page->ItemCount());
    if (From < 0 || From >= To) return;
    Extended highest = ItemValue(page->GetItem(From), "t", 0);
    for (Integer i = From + 1; i < To; ++i)
        highest = std::min(highest, ItemValue(page->GetItem(i), "t", 0));
    const Extended dy = Top - highest;
    if (dy <= 0) return;
    for (Integer i = From; i < To; ++i) {
        TvrXMLItem* item = page->GetItem(i);
        item->SetProp("t", FloatToStr(ItemValue(item, "t", 0) + dy));
    }
}

std::vector<TvrPreviewPages::TPlacedBand> TvrPreviewPages::PlacedBands(Integer Index) {
    std::vector<TPlacedBand> bands;
    if (Index < 0 || Index >= GetPageCount()) return bands;
    TvrXMLItem* page = PageItem(Index);
    if (!page->IsLoaded) FXMLDoc->LoadItem(*page);
    for (int i = 0; i < page->ItemCount(); ++i) {
        TvrXMLItem* item = page->GetItem(i);
        TvrComponent* src = SourceOfItem(*FDictionary, item);
        if (!src || !src->IsBand()) continue;
        TPlacedBand band{src, ItemValue(item, "l", src->Left()), ItemValue(item, "t", src->Top()),
                         ItemValue(item, "w", src->Width()), ItemValue(item, "h", src->Height()), {}};
        for (int k = 0; k < item->ItemCount(); ++k) {
            TvrXMLItem* child = item->GetItem(k);
            TvrComponent* obj = SourceOfItem(*FDictionary, child);
            if (!obj) continue;
            String text;
            if (auto* memo = dynamic_cast<TvrCustomMemoView*>(obj))
                text = child->PropExists("u") ? child->GetProp("u") : WideToUtf8(memo->Text());
            band.Objects.push_back({obj, band.Left + ItemValue(child, "l", obj->Left()),
                                    band.Top + ItemValue(child, "t", obj->Top()), ItemValue(child, "w", obj->Width()),
                                    ItemValue(child, "h", obj->Height()), std::move(text)});
        }
        bands.push_back(std::move(band));
    }
    return bands;
}

bool TvrPreviewPages::HasBandOnPage(TvrComponent* Band) {
    return HasBandFrom(0, Band);
}

bool TvrPreviewPages::HasBandFrom(Integer Position, TvrComponent* Band) {
    if (CurPage < 0 || CurPage >= GetPageCount()) return false;
    TvrXMLItem* page = PageItem(CurPage);
    for (int i = std::max<Integer>(Position, 0); i < page->ItemCount(); ++i) {
        TvrComponent* src = SourceOfItem(*FDictionary, page->GetItem(i));
        if (!src) continue;
        if (src->SourceObject == Band) return true;
        for (const char* kind : {"TvrPageFooter", "TvrColumnFooter"})
            if (IsClass(Band, kind) && IsClass(src, kind)) return true;
    }
    return false;
}

void TvrPreviewPages::MarkPassStart() {
    FFirstPageIndex = GetPageCount() - 1;
    if (FFirstPageIndex >= 0) {
        FFirstObjectIndex = PageItem(FFirstPageIndex)->ItemCount();
        FFirstOutlineIndex = RootChild("outline")->ItemCount();
    }
    RestartLogicalPages();
}

void TvrPreviewPages::DropPassOutput() {
    TvrXMLItem* root = FXMLDoc->Root();
    ClearPageCache();
    if (FFirstPageIndex == -1) {
        for (int i = 0; i < root->ItemCount(); ++i) {
            TvrXMLItem* item = root->GetItem(i);
            if (!SameText(item->Name, "anchors") && !SameText(item->Name, "logicalpagenumbers")) item->Clear();
        }
        PagesOutline()->LevelRoot();
    } else {
        TvrXMLItem* pages = RootChild("previewpages");
        TvrXMLItem* first = pages->GetItem(FFirstPageIndex);
        while (first->ItemCount() > FFirstObjectIndex) delete first->GetItem(first->ItemCount() - 1);
        while (pages->ItemCount() > FFirstPageIndex + 1) delete pages->GetItem(pages->ItemCount() - 1);
        TvrXMLItem* outline = RootChild("outline");
        while (outline->ItemCount() > FFirstOutlineIndex) delete outline->GetItem(outline->ItemCount() - 1);
        PagesOutline()->LevelRoot();
    }
    RestartLogicalPages();
    CurPage = FFirstPageIndex;
    FXMLSize = 0;
}

void TvrPreviewPages::PackPages() {
    TvrXMLItem* root = FXMLDoc->Root();
    const int at = root->IndexOfName("previewpages"); // looked up without adding it
    if (at < 0) return;
    TvrXMLItem* pages = root->GetItem(at);
    try {
        for (int i = 0; i < pages->ItemCount(); ++i)
            pages->GetItem(i)->PackItems();
    } catch (const std::bad_alloc&) {
        // Packing only saves memory; pages it could not pack stay as they are.
    }
}

void TvrPreviewPages::EndRunCleanup() {
    ClearPageCache();
    PackPages();
    for (TvrComponent* p : FSourcePages) p->SourceObject = nullptr;
    // An error leaving the run (a data set that could not be read) ends it with what was built so
    // far; told before the preview hears that the run stopped.
    if (std::uncaught_exceptions() > FRunUncaught) Incomplete = true;
    if (TvrReport* r = Report()) r->ProgressStop(ptRunning);
}

void TvrPreviewPages::NextLogicalPage() {
    if (TwoPassRunning()) return;
    ++FLogicalPageCounter;
    TvrXMLItem* item = RootChild("logicalpagenumbers")->Add();
    item->Name = "page";
    item->AttrText = "n=\"" + IntToStr(FLogicalPageCounter) + "\"";
}

void TvrPreviewPages::RestartLogicalPages() {
    if (TwoPassRunning()) return;
    TvrXMLItem* numbers = RootChild("logicalpagenumbers");
    for (int i = CurPage; i > FFirstPageIndex && i >= 0; --i) {
        if (i >= numbers->ItemCount()) continue;
        TvrXMLItem* item = numbers->GetItem(i);
        item->SetProp("t", IntToStr(FLogicalPageCounter));
        if (item->GetProp("n") == "1") break;
    }
    FLogicalPageCounter = 0;
}

Integer TvrPreviewPages::LogicalPageNumber() {
    TvrXMLItem* numbers = RootChild("logicalpagenumbers");
    if (CurPage >= 0 && CurPage < numbers->ItemCount())
        return StrToIntDef(numbers->GetItem(CurPage)->GetProp("n"), 0);
    return CurPage - FirstPage + 1;
}

Integer TvrPreviewPages::LogicalPageTotal() {
    TvrXMLItem* numbers = RootChild("logicalpagenumbers");
    if (CurPage >= 0 && CurPage < numbers->ItemCount())
        return StrToIntDef(numbers->GetItem(CurPage)->GetProp("t"), 0);
    return (Engine ? Engine->TotalPages : 0) - FirstPage;
}

// --- rebuilding pages ---

TvrPreviewPages::TBaseObject& TvrPreviewPages::BaseObject(TvrComponent* Copy) {
    auto [it, added] = FBaseObjects.try_emplace(Copy);
    if (!added) return it->second;
    TBaseObject& base = it->second;
    const String text = BaseText(Copy);
    if (text.empty() || static_cast<unsigned char>(text[0]) <= ' ') return base;
    const size_t blank = text.find(' ');
    const meta::TClassInfo* cls = GetClass(text.substr(0, blank));
    if (!cls) return base;
    const bool whole = blank == String::npos ||
                       vrParseAttributes(std::string_view(text).substr(blank + 1), [&](String&& name, String&& value) {
                           TvrKeptAttribute& a = base.Attributes.emplace_back();
                           a.Name = std::move(name);
                           a.Value = std::move(value);
                       });
    if (whole) base.Class = cls;
    else base.Attributes.clear();
    return base;
}

namespace {

template <class T> T Load(const char* p) {
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// What a byte of an attribute's value is to ValueWithoutQuote: 1, a quote; 2, the start of a
// reference.
constexpr std::array<unsigned char, 256> ValueByteKinds = [] {
    std::array<unsigned char, 256> kinds{};
    kinds['"'] = 1;
    kinds['&'] = 2;
    return kinds;
}();

// Whether the value of Old from n on, up to Old's last byte (a closing quote, n below it), holds
// no quote; Plain is told whether it holds no reference ('&'). The value (a few characters
// mostly) is looked at once for both.
[[gnu::always_inline]] inline bool ValueWithoutQuote(std::string_view Old, size_t n, bool& Plain) {
    const size_t length = Old.size() - 1 - n; // the value's
    if constexpr (std::endian::native == std::endian::little) {
        // A value of at most 8 bytes in a text of 9 or more is looked at in one word: the 8 bytes
        // before the closing quote, those of the value kept (the others made 0xFF, which is
        // neither byte looked for).
        if (length <= 8 && Old.size() >= 9) {
            constexpr std::uint64_t Ones = 0x0101010101010101u, Highs = 0x8080808080808080u;
            const std::uint64_t word = Load<std::uint64_t>(Old.data() + Old.size() - 9);
            const std::uint64_t others = length == 8 ? 0 : ~std::uint64_t{0} >> (8 * length);
            // Whether the word holds the byte c among the value's bytes.
            const auto holds = [&](unsigned char c) {
                const std::uint64_t x = (word ^ (Ones * c)) | others;
                return ((x - Ones) & ~x & Highs) != 0;
            };
            Plain = !holds('&');
            return !holds('"');
        }
    }
    unsigned kinds = 0;
    const auto* end = reinterpret_cast<const unsigned char*>(Old.data() + Old.size() - 1);
    for (const auto* p = reinterpret_cast<const unsigned char*>(Old.data() + n); p < end; ++p)
        kinds |= ValueByteKinds[*p];
    Plain = (kinds & 2) == 0;
    return (kinds & 1) == 0;
}

// Whether Old is Prefix followed by a value and its closing quote, where Prefix is an attribute
// text's only attribute up to its value's opening quote: Old then holds only that attribute too,
// as vrOnlyAttribute reads it (a shortcut, not the only way it can). Plain is told whether the
// value holds no reference ('&').
[[gnu::always_inline]] inline bool OnlyAttributeAfter(std::string_view Old, std::string_view Prefix, bool& Plain) {
    const size_t n = Prefix.size();
    if (Old.size() <= n || Old.back() != '"' || !vrSameBytes(std::string_view(Old.data(), n), Prefix)) return false;
    return ValueWithoutQuote(Old, n, Plain);
}

// Takes Parent's children from Place on off it, the last first, into Loose.
void TakeOffFrom(TvrComponent* Parent, size_t Place, std::vector<TvrComponent*>& Loose) {
    const std::vector<TvrComponent*>& children = Parent->Children();
    while (children.size() > Place) {
        TvrComponent* c = children.back();
        Loose.push_back(c);
        c->SetParent(nullptr);
    }
}

} // namespace

void TvrPreviewPages::ReadPageChildren(const std::vector<TvrPackedElement>& Elements, int First, int End,
                                       TvrComponent* Parent, TvrXMLSerializer& serializer, TRebuild* Rebuild,
                                       int OldFirst, int OldEnd, bool InPlace) {
    std::vector<TBuiltNode>* built = Rebuild ? Rebuild->Built : nullptr;
    int old = OldFirst;
    // Parent's children before place are this page's; from place on, while InPlace, they are
    // those of the nodes not matched yet, in order.
    size_t place = 0;
    const auto leavePlace = [&] {
        if (!InPlace) return;
        const size_t loose = Rebuild->Loose.size();
        TakeOffFrom(Parent, place, Rebuild->Loose);
        if (Rebuild->Loose.size() != loose) Rebuild->Moved = true;
        InPlace = false;
    };
    for (int i = First; i < End; i = Elements[static_cast<size_t>(i)].End) {
        const TvrPackedElement* child = &Elements[static_cast<size_t>(i)];
        TBuiltNode* oldNode = old < OldEnd ? &(*Rebuild->Old)[static_cast<size_t>(old)] : nullptr;
        // An element named as the node at its place names the same copy while the dictionary
        // was not changed.
        TvrComponent* copy = oldNode && Rebuild->SameNames && vrSameBytes(oldNode->Name, child->Name)
                                 ? const_cast<TvrComponent*>(oldNode->Copy)
                                 : FDictionary->GetObject(String(child->Name));
        // The object at the same place of the spare page is taken over when it was read from the
        // same copy and attributes and was not changed since (see BuildPage): it is what reading
        // them gives. So is an object read from one attribute that sets its whole text, and
        // another value of it, once that value is set on it. An object taken over keeps its
        // children, which are matched in turn; where the page differs from the spare page, the
        // objects after are taken off their parent and placed again, so that each object of the
        // page meets the same parent and earlier siblings as when it is read anew.
        TBuiltNode* match = nullptr;
        // Where the element's only attribute lies in its text, when that is known.
        int valueAt = 0, nameAt = 0, nameLength = 0;
        if (oldNode) {
            TBuiltNode& n = *oldNode;
            if (copy && n.Reusable && n.Copy == copy) {
                const std::string_view text = child->AttrText;
                if (vrSameBytes(n.AttrText, text)) {
                    match = &n;
                    valueAt = n.ValueAt, nameAt = n.NameAt, nameLength = n.NameLength;
                } else {
                    std::string_view name, value;
                    bool plain = false;
                    if (n.ValueAt > 0 &&
                        OnlyAttributeAfter(text, std::string_view(n.AttrText.data(), static_cast<size_t>(n.ValueAt)),
                                           plain)) {
                        // The one attribute of the node's text, another value of it.
                        valueAt = n.ValueAt, nameAt = n.NameAt, nameLength = n.NameLength;
                        name = std::string_view(text.data() + nameAt, static_cast<size_t>(nameLength));
                        value = std::string_view(text.data() + valueAt, text.size() - static_cast<size_t>(valueAt) - 1);
                    } else {
                        std::string_view oldName, oldValue;
                        if (vrOnlyAttribute(text, name, value)) {
                            const std::string_view prefix(text.data(), static_cast<size_t>(value.data() - text.data()));
                            bool oldPlain = false;
                            if (OnlyAttributeAfter(n.AttrText, prefix, oldPlain) ||
                                (vrOnlyAttribute(n.AttrText, oldName, oldValue) && oldName == name)) {
                                valueAt = static_cast<int>(prefix.size());
                                nameAt = static_cast<int>(name.data() - text.data());
                                nameLength = static_cast<int>(name.size());
                            }
                        }
                    }
                    if (valueAt > 0) {
                        const int errors = serializer.ErrorList().Count();
                        if (serializer.SetWholeText(n.Obj, name, value, FAttributeTargets, n.TextTarget, plain) &&
                            serializer.ErrorList().Count() == errors)
                            match = &n;
                        else
                            n.Reusable = false;
                    }
                }
            }
            old = n.Next;
        }
        TvrComponent* obj;
        bool reusable = false;
        bool childrenInPlace = false;
        if (match) {
            obj = match->Obj;
            const std::vector<TvrComponent*>& siblings = Parent->Children();
            if (InPlace && place < siblings.size() && siblings[place] == obj) {
                ++place;
            } else {
                leavePlace();
                obj->SetParent(Parent);
                Rebuild->Moved = true;
            }
            childrenInPlace = true;
            reusable = true;
        } else {
            leavePlace();
            if (Rebuild) Rebuild->Moved = true;
            const Int64 linking = serializer.LinkingReads();
            const int errors = serializer.ErrorList().Count();
            if (copy) {
                // The copy's base text and the element's attributes, read as one text; the base
                // text is parsed once.
                TBaseObject& base = BaseObject(copy);
                if (base.Class)
                    obj = serializer.ReadObject(Parent, *base.Class, base.Attributes, String(child->AttrText),
                                                FAttributeTargets);
                else
                    obj = serializer.ReadObjectText(Parent, BaseText(copy) + " " + String(child->AttrText));
                if (obj) obj->SetName(copy->Name());
            } else {
                obj = serializer.ReadObjectText(Parent, String(child->Name) + " " + String(child->AttrText));
            }
            if (!obj) continue;
            // A picture view keeps only the number of its graphic in the picture cache.
            const meta::TClassInfo& cls = meta::ClassInfoOf(*obj);
            auto [known, added] = FCachedPictureClasses.try_emplace(&cls, false);
            if (added) known->second = GetPropInfo(cls, "ImageIndex") && GetPropInfo(cls, "Picture");
            if (known->second) {
                auto* picture = dynamic_cast<TPicture*>(GetObjectProp(obj, "Picture"));
                if (picture && !picture->Graphic()) {
                    try {
                        FPictureCache->GetPicture(obj);
                    } catch (const Exception& e) {
                        PictureFailed(obj, e.Message());
                    }
                }
            }
            reusable = built && copy && !known->second && serializer.LinkingReads() == linking &&
                       serializer.ErrorList().Count() == errors;
        }
        // Built holds a node for every element (see BuildPage): the node stays where it is while
        // the element's children are read.
        TBuiltNode* node = nullptr;
        if (built) {
            node = &(*built)[static_cast<size_t>(Rebuild->BuiltCount++)];
            TBuiltNode& n = *node;
            n.Obj = obj;
            n.Copy = copy;
            n.Name = child->Name;
            n.AttrText = child->AttrText;
            n.Stamp = obj->ChangeStamp();
            n.TextTarget = match ? match->TextTarget : nullptr;
            n.Memo = match ? match->Memo : nullptr;
            if (!n.Memo && n.TextTarget && n.TextTarget->Action != TvrAttributeTarget::aAnsiLayoutText)
                n.Memo = vrClassCast<TvrCustomMemoView>(obj);
            n.ValueAt = match ? valueAt : 0;
            n.NameAt = nameAt;
            n.NameLength = nameLength;
            n.Fixed = static_cast<int>(n.Name.size() + (n.ValueAt > 0 ? static_cast<size_t>(n.ValueAt) : n.AttrText.size()));
            n.Reusable = reusable;
        }
        // An element without children onto an object without children reads nothing more.
        if (child->End > i + 1 || (match && !obj->Children().empty())) {
            if (match) {
                const int first = static_cast<int>(match - Rebuild->Old->data()) + 1;
                ReadPageChildren(Elements, i + 1, child->End, obj, serializer, Rebuild, first, match->Next,
                                 childrenInPlace);
            } else {
                ReadPageChildren(Elements, i + 1, child->End, obj, serializer, Rebuild, 0, 0, false);
            }
        }
        if (node) node->Next = Rebuild->BuiltCount;
    }
    // Children of a parent taken over that no element names any more.
    leavePlace();
}

bool TvrPreviewPages::TakeOverInPlace(std::string_view Block, TvrComponent* Page,
                                      std::vector<TBuiltNode>& Nodes, TvrXMLSerializer& Serializer,
                                      bool& StampsKept) {
    StampsKept = true;
    const int count = static_cast<int>(Nodes.size());
    TBuiltNode* nodes = Nodes.data();
    TvrPackedReader reader(Block);
    // Whether Parent's children are the objects of the nodes from First to End (the children of
    // one node), in their order, and no others, and whether they are Items: the nodes are those of
    // the elements read so far, so that an element and its node stand in the same place as long
    // as each element read has as many children as its node.
    const auto childrenInPlace = [&](const TvrComponent* Parent, int First, int End, size_t Items) {
        const std::vector<TvrComponent*>& children = Parent->Children();
        size_t place = 0;
        for (int j = First; j < End; j = nodes[j].Next) {
            if (place == children.size() || children[place] != nodes[j].Obj) return false;
            ++place;
        }
        return place == children.size() && place == Items;
    };
    size_t top = 0;
    if (!reader.ReadCount(top) || !childrenInPlace(Page, 0, count, top)) return false;
    const TStringList& errorList = Serializer.ErrorList();
    const int errors = errorList.Count();
    // Each element read in turn over the same views (not made anew and cleared for each).
    std::string_view name, text;
    size_t items = 0;
    for (int k = 0; k < count; ++k) {
        TBuiltNode& n = nodes[k];
        // The same shape (the element has as many children as the node), the same copy, unchanged.
        if (!reader.ReadElement(name, text, items) || !n.Reusable || n.Obj->ChangeStamp() != n.Stamp) return false;
        // An element's name and attribute text lie one after the other in its block, the node's
        // in the block before. The bytes up to the value of the node's one attribute (all of them
        // where that is not known) are to be the node's, and are compared once, as one text; the
        // value after them, a few bytes that differ on most pages, is compared in place.
        const size_t nameSize = name.size();
        if (nameSize != n.Name.size() || n.AttrText.data() != n.Name.data() + nameSize) return false;
        const char* const at = name.data();
        const char* const was = n.Name.data();
        const size_t whole = nameSize + text.size();
        const auto fixed = static_cast<size_t>(n.Fixed);
        if (whole < fixed || !vrSameBytes(std::string_view(at, fixed), std::string_view(was, fixed))) return false;
        if (text.size() != n.AttrText.size() ||
            !vrSameBytes(std::string_view(at + fixed, whole - fixed), std::string_view(was + fixed, whole - fixed))) {
            // Another value of the node's one attribute.
            bool plain = false;
            const auto valueAt = static_cast<size_t>(n.ValueAt);
            if (n.ValueAt <= 0 || !n.TextTarget || text.size() <= valueAt || text.back() != '"' ||
                !ValueWithoutQuote(text, valueAt, plain))
                return false;
            const std::string_view value(text.data() + n.ValueAt, text.size() - static_cast<size_t>(n.ValueAt) - 1);
            if (plain && n.Memo) {
                // What SetWholeText does for a text object's text without a reference (which sets
                // nothing else and reports nothing).
                n.Memo->InLoading = true;
                n.Memo->SetLayoutTextFrom(value);
                n.Memo->InLoading = false;
            } else {
                StampsKept = false;
                const std::string_view attribute(text.data() + n.NameAt, static_cast<size_t>(n.NameLength));
                if (!Serializer.SetWholeText(n.Obj, attribute, value, FAttributeTargets, n.TextTarget, plain) ||
                    errorList.Count() != errors) {
                    // Read anew then, as ReadPageChildren reads it.
                    n.Reusable = false;
                    return false;
                }
            }
            n.Stamp = n.Obj->ChangeStamp();
        }
        n.Name = name;
        n.AttrText = text;
        if (n.Next == k + 1 ? items != 0 || !n.Obj->Children().empty()
                            : !childrenInPlace(n.Obj, k + 1, n.Next, items))
            return false;
    }
    return true;
}

namespace {

#if defined(ORV_CHECKING)
// Two page trees written side by side, an element of each at a time, as WriteComponentTree writes
// them (a serializer each, its owner its page): each element's tag name and attributes into room
// kept for the next element, neither tree kept.
struct TPageTreePair {
    TvrXMLSerializer A, B;
    String NameA, AttrA, NameB, AttrB;
    // Whether a and b, and their children in order, are written alike.
    bool Same(TvrComponent* a, TvrComponent* b, bool isRoot) {
        A.WriteElement(a, true, isRoot, NameA, AttrA);
        B.WriteElement(b, true, isRoot, NameB, AttrB);
        if (NameA != NameB || AttrA != AttrB) return false;
        const std::vector<TvrComponent*>&childrenA = a->Children(), &childrenB = b->Children();
        if (childrenA.size() != childrenB.size()) return false;
        for (size_t c = 0; c < childrenA.size(); ++c)
            if (!Same(childrenA[c], childrenB[c], false)) return false;
        return true;
    }
};

// Whether two page trees hold the same objects with all their attributes, defaults included: the
// same elements with the same attributes, in the same order. The elements are compared as they are
// written: a page's whole text, or its written tree, built to be compared, cost the checking
// build's long lists most of their time (a string and an item for every element of both pages).
bool SamePageTrees(TvrComponent* a, TvrComponent* b) {
    TPageTreePair pair;
    pair.A.WriteDefaults = pair.B.WriteDefaults = true;
    pair.A.OwnerReport = a;
    pair.B.OwnerReport = b;
    return pair.Same(a, b, true);
}
#endif

} // namespace

TvrComponent* TvrPreviewPages::BuildPage(TvrXMLItem* Item) {
    const bool takenOver = RecyclingPages && FSpare.Page && vrShortcutsOn();
    TvrComponent* page = BuildPageFrom(Item);
#if defined(ORV_CHECKING)
    if (page && takenOver) {
        // The plain road builds the page anew (the page built last and what it keeps for the next
        // stay as they are).
        const TvrComponent* const built = FBuiltPage;
        std::unique_ptr<TvrComponent> anew;
        {
            const TvrPlainRoads plain;
            anew.reset(BuildPageFrom(Item));
        }
        FBuiltPage = built;
        vrCheck(anew && SamePageTrees(anew.get(), page), "a page taken over from the page before");
    }
#else
    (void)takenOver;
#endif
    return page;
}

TvrComponent* TvrPreviewPages::BuildPageFrom(TvrXMLItem* Item) {
    FBuiltPage = nullptr;
    // On the plain road (vrShortcutsOn) every page is built anew: none is kept for the next.
    const bool recycling = RecyclingPages && vrShortcutsOn();
    if (!Item->IsLoaded) FXMLDoc->LoadItem(*Item);
    const String& name = Item->Name;
    // The elements are read in place from the page's packed block, held while they are read (and
    // while the nodes of a page kept for the next one point into it, which holds it with them); a
    // page whose children are not packed is read from its children packed so, made over the room
    // of the blocks read before. A packed page stays packed.
    std::vector<char> block;
    block.swap(FBlockRoom);
    std::vector<TvrPackedElement> elements;
    elements.swap(FElementsRoom);
    const TScopeExit keepRoom([&] {
        if (FElementsRoom.capacity() < elements.capacity()) FElementsRoom.swap(elements);
        if (FBlockRoom.capacity() < block.capacity()) FBlockRoom.swap(block);
    });
    std::shared_ptr<const String> shared = Item->PackedBlock();
    if (shared)
        block.clear();
    else
        Item->ItemsAsPacked(block);
    const std::string_view bytes = shared ? std::string_view(*shared) : std::string_view(block.data(), block.size());
    // The spare page is used up by this page whatever happens: what is left of it (and the objects
    // taken off a parent and not placed again) is freed at the end.
    TSparePage spare;
    std::swap(spare, FSpare);
    // The page is freed with what was read of it when a damaged element raises.
    std::unique_ptr<TvrComponent> page;
    TRebuild rebuild;
    const TScopeExit freeLoose([&] {
        for (TvrComponent* o : rebuild.Loose)
            if (!o->Parent()) delete o;
    });
    if (StartsText("page", name) && name.size() > 4) {
        const int index = StrToIntDef(name.substr(4), -1);
        if (index < 0 || index >= static_cast<int>(FSourcePages.size())) return nullptr;
        TvrComponent* source = FSourcePages[index];
        const bool matching = spare.Page && spare.Source == index;
        // The spare page itself, unchanged since it was read from its source page's shell as it
        // stands, is what reading the shell again gives; its objects stay on it while they match.
        const auto shell = FPageShells.find(source);
        const bool takeOver = matching && spare.ShellReusable && shell != FPageShells.end() && shell->second.Doc &&
                              shell->second.Stamp == source->ChangeStamp() && spare.ShellStamp == shell->second.Stamp;
        TvrBounds shellBounds;
        if (takeOver) {
            page = std::move(spare.Page);
            shellBounds = spare.ShellBounds;
        } else {
            page.reset(NewPageOf(source));
            page->SetName(source->Name());
            shellBounds = TvrBounds{page->Left(), page->Top(), page->Width(), page->Height()};
        }
        // One serializer reads every object (each object's references are resolved as it is
        // read, and what the reading reports goes nowhere).
        TvrXMLSerializer serializer;
        serializer.LegacyFormat = FLegacyFormat;
        std::vector<TBuiltNode> built;
        if (recycling) {
            built.swap(FNodeRoom);
            rebuild.Built = &built;
        }
        if (matching) {
            rebuild.Old = &spare.Nodes;
            rebuild.SameNames = spare.DictionaryStamp == FDictionary->Changes();
        }
        // The spare page holding the same objects in the same places, as nearly every page of a
        // list is, is taken over as it is but for the texts that differ; else (and with what was
        // taken over so) it is read element by element.
        bool stampsKept = false;
        const bool inPlace = takeOver && rebuild.Built && rebuild.SameNames &&
                             TakeOverInPlace(bytes, page.get(), spare.Nodes, serializer, stampsKept);
        if (inPlace) {
#if defined(ORV_CHECKING)
            vrPagesTakenOverInPlace.fetch_add(1, std::memory_order_relaxed);
#endif
            rebuild.BuiltCount = static_cast<int>(spare.Nodes.size());
            built.swap(spare.Nodes);
        } else {
            // Only objects not changed since their page was built are taken over (the stamps are
            // looked at before taking objects off their parents changes them; the nodes that
            // TakeOverInPlace went through hold their objects' stamps, unless setting a text
            // changed another object).
            if (matching)
                for (TBuiltNode& n : spare.Nodes)
                    if (n.Obj->ChangeStamp() != n.Stamp) n.Reusable = false;
            vrReadPackedItems(bytes, elements);
            const int count = static_cast<int>(elements.size());
            // A node for each element at most (an element that reads no object has none).
            if (rebuild.Built && built.size() < elements.size()) built.resize(elements.size());
            ReadPageChildren(elements, 0, count, page.get(), serializer, &rebuild, 0,
                             matching ? static_cast<int>(spare.Nodes.size()) : 0, takeOver);
        }
        built.resize(static_cast<size_t>(rebuild.BuiltCount));
        // An object changed after it was read (by what was read after it) holds more than its
        // element. The page taken over with each text set straight on its text object holds
        // objects whose nodes hold their stamps.
        if (!(inPlace && stampsKept))
            for (TBuiltNode& n : built)
                if (n.Obj->ChangeStamp() != n.Stamp) n.Reusable = false;
        // The spare page taken over with every object of it, each in its place and unchanged since
        // the page was aligned (but for the whole text of a text object, which aligning does not
        // read): aligning it again would change nothing of its bands, only give the page its size.
        auto* reportPage = vrClassCast<TvrReportPage>(page.get());
        const bool ownSizeOnly = reportPage && takeOver && !rebuild.Moved;
        if (ownSizeOnly)
            reportPage->AlignOwnSize();
        else
            page->AlignChildren();
        if (recycling) {
            // An object that aligning the page changed may hold what its siblings made of it, except
            // a band of a report page: aligning the page gives each band a width (a vertical band a
            // height) made of the page and the band's place alone, whatever it had, and then aligns
            // the band's objects, so that a band taken over is aligned to what a band read anew is.
            // Giving the page its size changes the page alone: the nodes of a page taken over with
            // each text set straight on its object still hold their objects' stamps then.
            if (!(ownSizeOnly && inPlace && stampsKept))
                for (TBuiltNode& n : built) {
                    if (n.Obj->ChangeStamp() == n.Stamp) continue;
                    if (!(reportPage && n.Obj->Parent() == page.get() && vrClassCast<TvrBand>(n.Obj)))
                        n.Reusable = false;
                    n.Stamp = n.Obj->ChangeStamp();
                }
            FBuiltNodes.swap(built);
            FBuiltPage = page.get();
            FBuiltSource = index;
            // Aligning a report page gives it its paper's size again, whatever it had: what the
            // page holds then is its shell's, as a page read anew holds it.
            const auto kept = FPageShells.find(source);
            FBuiltShellStamp = reportPage && kept != FPageShells.end() ? kept->second.Stamp : 0;
            FBuiltPageStamp = page->ChangeStamp();
            FBuiltBounds = shellBounds;
            FBuiltDictionaryStamp = FDictionary->Changes();
            FNodeRoom.swap(spare.Nodes);
            FBuiltBlock.swap(block);
            FBuiltShared = std::move(shared);
            // The spare page's block is room for the next.
            if (block.capacity() < spare.Block.capacity()) block.swap(spare.Block);
        }
        return page.release();
    }
    TvrXMLSerializer serializer;
    serializer.LegacyFormat = FLegacyFormat;
    page.reset(serializer.ReadObjectText(nullptr, name + " " + Item->AttrText));
    vrReadPackedItems(bytes, elements);
    if (page)
        ReadPageChildren(elements, 0, static_cast<int>(elements.size()), page.get(), serializer, nullptr, 0, 0, false);
    if (page) page->AlignChildren();
    return page.release();
}

TvrComponent* TvrPreviewPages::NewPageOf(TvrComponent* Source) {
    std::unique_ptr<TvrComponent> page(dynamic_cast<TvrComponent*>(meta::ClassInfoOf(*Source).CreateComponent(nullptr)));
    if (!page) return nullptr;
    TPageShell& shell = FPageShells[Source];
    if (!shell.Doc || shell.Stamp != Source->ChangeStamp()) {
        // Written as Assign writes it.
        shell.Doc.reset();
        TMemoryStream stream;
        Source->SaveToStream(stream, false, true, false);
        stream.SetPosition(0);
        auto doc = std::make_unique<TvrXMLDocument>();
        doc->LoadFromStream(stream);
        shell.Doc = std::move(doc);
        shell.Stamp = Source->ChangeStamp();
    }
    // Read as Assign reads it.
    page->LoadFromDocument(*shell.Doc);
    return page.release();
}

bool TvrPreviewPages::RecyclePage(TvrComponent* Page) {
    // A preview draws the pages of the cache: those stay.
    const bool preview = Report() && Report()->Preview();
    if (Page && Page == FBuiltPage && FPageCache.Count() > 0 && FPageCache.Objects(0) == Page) {
        FPageCache.SetObjects(0, nullptr);
        FPageCache.Delete(0);
        if (preview)
            DropSparePage();
        else
            ClearPageCache();
        // Changed only by aligning it and by MovePage since it was read from its shell: given back
        // the bounds it was read with.
        const bool shellReusable = FBuiltShellStamp != 0 && Page->ChangeStamp() == FBuiltPageStamp;
        if (shellReusable) {
            const TvrBounds& b = FBuiltBounds;
            if (Page->Left() != b.Left || Page->Top() != b.Top || Page->Width() != b.Width ||
                Page->Height() != b.Height)
                Page->SetBounds(b.Left, b.Top, b.Width, b.Height);
        }
        FSpare.Page.reset(Page);
        FSpare.Source = FBuiltSource;
        FSpare.Nodes.swap(FBuiltNodes);
        FSpare.Block.swap(FBuiltBlock);
        FSpare.Shared = std::move(FBuiltShared);
        FSpare.ShellReusable = shellReusable;
        FSpare.ShellStamp = FBuiltShellStamp;
        FSpare.ShellBounds = FBuiltBounds;
        FSpare.DictionaryStamp = FBuiltDictionaryStamp;
        FBuiltNodes.clear();
        FBuiltPage = nullptr;
        return true;
    }
    if (!preview) ClearPageCache();
    return false;
}

void TvrPreviewPages::MovePage(TvrComponent* Page, Extended Left, Extended Top) {
    const bool unchanged = Page == FBuiltPage && Page->ChangeStamp() == FBuiltPageStamp;
    Page->SetLeft(Left);
    Page->SetTop(Top);
    if (unchanged) FBuiltPageStamp = Page->ChangeStamp();
}

void TvrPreviewPages::DropSparePage() {
    FSpare.Page.reset();
    FSpare.Source = -1;
    FSpare.Nodes.clear();
    FSpare.Block.clear();
    FSpare.Shared.reset();
    FSpare.ShellReusable = false;
    FBuiltPage = nullptr;
}

TvrComponent* TvrPreviewPages::GetPreparedPage(Integer Index) {
    // The pages' element, looked up by name once here (an export asks for every page).
    TvrXMLItem* pagesItem = RootChild("previewpages");
    const Integer pageCount = pagesItem->ItemCount();
    if (pageCount == 0 || Index < 0 || Index >= pageCount) return nullptr;
    const String key = IntToStr(Index);
    if (!EngineRunning()) {
        const int i = FPageCache.IndexOf(key);
        if (i >= 0) {
            if (i > 0) FPageCache.Exchange(0, i);
            return static_cast<TvrComponent*>(FPageCache.Objects(0));
        }
    }
    TvrComponent* page = BuildPage(pagesItem->GetItem(Index));
    if (!page) return nullptr;
    FPageCache.InsertObject(0, key, page);
    const int limit = Report() ? Report()->PreviewOptions()->PagesInCache : 50;
    if (FPageCache.Count() > 1 && FPageCache.Count() > limit) {
        const int last = FPageCache.Count() - 1;
        const int dropped = StrToIntDef(FPageCache[last], -1);
        if (Report() && Report()->EngineOptions()->UseFileCache && dropped >= 0 && dropped < GetPageCount()) {
            TvrXMLItem* item = PageItem(dropped);
            if (item->IsUnloadable && item->IsLoaded) FXMLDoc->UnloadItem(*item);
        }
        FPageCache.Delete(last);
    }
    return page;
}

TPoint TvrPreviewPages::GetPreparedPageSize(Integer Index) {
    if (Index < 0 || Index >= GetPageCount()) return TPoint{0, 0};
    const String& name = PageItem(Index)->Name;
    if (StartsText("page", name) && name.size() > 4) {
        const int index = StrToIntDef(name.substr(4), -1);
        if (index < 0 || index >= static_cast<int>(FSourcePages.size())) return TPoint{0, 0};
        TvrComponent* src = FSourcePages[index];
        return TPoint{static_cast<int>(std::lround(src->Width())), static_cast<int>(std::lround(src->Height()))};
    }
    TvrComponent* page = GetPreparedPage(Index);
    if (!page) return TPoint{0, 0};
    return TPoint{static_cast<int>(std::lround(page->Width())), static_cast<int>(std::lround(page->Height()))};
}

// --- editing ---

void TvrPreviewPages::InsertBlankPage(Integer Index) {
    if (GetPageCount() == 0) return;
    TvrXMLItem* pages = RootChild("previewpages");
    auto* item = new TvrXMLItem;
    // The element's name is read as the source page it is drawn from: the blank page takes the
    // name of the page it goes before (the last one when it is appended).
    const int at = std::clamp(Index, 0, pages->ItemCount());
    item->Name = pages->GetItem(std::min(at, pages->ItemCount() - 1))->Name;
    pages->InsertItemAt(at, item);
    ClearPageCache();
}

void TvrPreviewPages::RemovePage(Integer Index) {
    if (GetPageCount() < 2 || Index < 0 || Index >= GetPageCount()) return;
    delete PageItem(Index);
    ClearPageCache();
}

void TvrPreviewPages::WritePageInFull(TvrComponent* Page, TvrXMLItem* Item) {
    if (!Item->IsLoaded) FXMLDoc->LoadItem(*Item);
    Item->Clear();
    TvrXMLSerializer serializer;
    serializer.WriteComponentTree(Page, true, true, Item);
    Item->IsUnloadable = false;
    Item->IsLoaded = true;
}

void TvrPreviewPages::ReplacePage(Integer Index, TvrComponent* Page) {
    if (Index < 0 || Index >= GetPageCount() || !Page) return;
    WritePageInFull(Page, PageItem(Index));
    ClearPageCache();
}

void TvrPreviewPages::AppendReport(TvrReport* Other) {
    auto* other = dynamic_cast<TvrPreviewPages*>(Other ? Other->PreparedPages() : nullptr);
    if (!other || other == this) return;
    const Integer shift = GetPageCount();
    TvrXMLItem* pages = RootChild("previewpages");
    for (Integer i = 0; i < other->GetPageCount(); ++i) {
        TvrComponent* page = other->GetPreparedPage(i);
        TvrXMLItem* item = pages->Add();
        if (page) WritePageInFull(page, item);
        else item->Name = other->PageItem(i)->Name;
    }
    TvrXMLItem* anchors = RootChild("anchors");
    TvrXMLItem* otherAnchors = other->RootChild("anchors");
    for (int i = 0; i < otherAnchors->ItemCount(); ++i) {
        TvrXMLItem* a = otherAnchors->GetItem(i);
        TvrXMLItem* item = anchors->Add();
        item->Name = "item";
        item->AttrText = vrPageItemText(a->GetProp("text"), StrToIntDef(a->GetProp("page"), 0) + shift,
                                        StrToIntDef(a->GetProp("top"), 0));
    }
    // The outline keeps its nesting; pages move by the pages before the appended report.
    std::function<void(TvrXMLItem*, TvrXMLItem*)> copyOutline = [&](TvrXMLItem* from, TvrXMLItem* to) {
        for (int i = 0; i < from->ItemCount(); ++i) {
            TvrXMLItem* src = from->GetItem(i);
            TvrXMLItem* item = to->Add();
            item->Name = "item";
            item->AttrText = vrPageItemText(src->GetProp("text"), StrToIntDef(src->GetProp("page"), 0) + shift,
                                            StrToIntDef(src->GetProp("top"), 0));
            copyOutline(src, item);
        }
    };
    copyOutline(other->RootChild("outline"), RootChild("outline"));
    ClearPageCache();
}

namespace {
String SizeText(Extended v) {
    const Extended r = std::round(v * 100) / 100;
    if (r == std::floor(r)) return IntToStr(static_cast<Int64>(r));
    return FormatFloat("0.00", r);
}

// Replaces or appends name="value" in a "ClassName attr..." text.
String SetTextProp(const String& text, const String& name, const String& value) {
    const size_t blank = text.find(' ');
    TvrXMLItem item;
    item.AttrText = blank == String::npos ? String() : text.substr(blank + 1);
    item.SetProp(name, value);
    return text.substr(0, blank) + " " + TrimLeft(item.AttrText);
}
} // namespace

void TvrPreviewPages::SetSourcePageSize(TvrComponent* ReportPage, Extended Height, Extended Width) {
    TvrComponent* copy = SourceCopyOf(ReportPage);
    if (!copy) copy = FSourcePages.empty() ? nullptr : FSourcePages.back();
    if (!copy) return;
    const Extended w = Width / fr01cm, h = Height / fr01cm;
    if (GetPropInfo(copy, "PaperSize")) {
        SetPropValue(copy, "PaperSize", Variant(256));
        SetPropValue(copy, "PaperWidth", Variant(static_cast<double>(w)));
        SetPropValue(copy, "PaperHeight", Variant(static_cast<double>(h)));
    }
    String text = BaseText(copy);
    text = SetTextProp(text, "PaperSize", "256");
    text = SetTextProp(text, "PaperWidth", SizeText(w));
    text = SetTextProp(text, "PaperHeight", SizeText(h));
    FBaseTexts[copy] = text;
    FBaseObjects.erase(copy);
    FPageShells.erase(copy);
    DropSparePage();
}
