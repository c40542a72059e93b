// The prepared report: every printed page kept in one XML document as the differences between its
// objects and copies of the layout's objects, rebuilt into real objects for drawing, with a cache
// of rebuilt pages, logical page numbers, the outline and anchors, and the prepared report file.
#pragma once

#include "report/vrClassCollaborators.h"
#include "report/vrPictureCache.h"
#include "report/vrXML.h"
#include "report/vrXMLSerializer.h"
#include "gui/Input.h"
#include "rtl/Format.h"
#include "rtl/StringList.h"

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <unordered_map>
#include <vector>

// Aliases of the objects of a prepared report: "m1" → "Page0.Memo1" → the source copy.
class TvrDictionary : public TObject {
public:
    TvrDictionary();
    ~TvrDictionary() override;
    String ClassName() const override { return "TvrDictionary"; }

    void Clear();
    void Add(const String& Alias, const String& SourceName, TvrComponent* Obj);
    String AddUnique(const String& Prefix, const String& SourceName, TvrComponent* Obj);
    // Prefix followed by the first free number, found by halving from 10000.
    String CreateUniqueName(const String& Prefix) const;
    TvrComponent* GetObject(const String& Alias) const;
    String GetSourceName(const String& Alias) const;
    // Aliases in sorted order.
    int Count() const { return static_cast<int>(FNames.size()); }
    // A number that changes whenever an alias is added or the dictionary is emptied: while it
    // stays the same, an alias looks up the same object.
    UInt64 Changes() const { return FChanges; }
    // Visits the aliases in sorted order with their source names.
    template <class F> void ForEach(F&& f) const {
        for (const auto& [alias, index] : FNames) f(alias, FSourceNames[index]);
    }

private:
    struct TLess {
        bool operator()(const String& a, const String& b) const;
    };
    int SourceIndex(const String& Alias) const;
    std::map<String, int, TLess> FNames; // alias (case-blind) -> index into FSourceNames
    // The aliases looked up as they were written (a rebuilt page looks up each of its elements'
    // names, the same few again and again), until an alias is added.
    mutable std::unordered_map<String, int> FLookedUp;
    TStringList FSourceNames;            // insertion order: source name -> source copy
    UInt64 FChanges = 0;
};

class TvrPreviewPages;
class TvrCustomMemoView;
class TvrPictureView;

// The outline of a prepared report, kept as "item" elements under the document's "outline".
class TvrOutline : public TvrCustomOutline {
    ORV_META(TvrOutline, TvrCustomOutline)
    explicit TvrOutline(TvrCustomPreviewPages* PreviewPages);

    Integer ChildCount() override;
    void AddItem(const String& Text, Integer Top) override;
    void EnterChild(Integer Index);
    void LevelRoot() override;
    void LevelUp() override;
    void ReadChild(Integer Index, String& Text, Integer& Page, Integer& Top);
    // Moves the item after From, with its descendants, to the next page at NewTop.
    void ShiftFollowing(TvrXMLItem* From, Integer NewTop);
    TvrXMLItem* LastChildItem();
    TvrXMLItem* Root();
    TvrXMLItem* CurItem() { return FCurItem ? FCurItem : Root(); }

private:
    TvrPreviewPages* Pages() const;
    TvrXMLItem* FCurItem = nullptr;
};

class TCanvas;
struct TvrPageNumbers;

// What a hit test asks of the preview that shows the page.
struct TvrHitTestResult {
    TvrComponent* Object = nullptr; // the topmost view under the point
    String LinkText, HintText;      // the preview's two status texts
    String ShortHint;               // shown as the preview's hint
    bool ShowHint = false;
    Integer JumpPage = -1, JumpTop = 0; // a link asks to show this page at this top
    bool Repaint = false;               // a click handler changed the page
    bool Rebuild = false;               // a drill-down was toggled: prepare the report again
};

using TvrClickObjectEvent =
    std::function<void(TvrComponent* View, TMouseButton Button, TShiftState Shift, bool& Modified)>;

class TvrPreviewPages : public TvrCustomPreviewPages {
public:
    explicit TvrPreviewPages(TvrReport* Report);
    ~TvrPreviewPages() override;
    String ClassName() const override { return "TvrPreviewPages"; }

    enum TAddPageAction { apWriteOver, apAdd };
    TAddPageAction AddPageAction = apAdd;
    Integer CopyNo = 0;
    Extended PrintScale = 1;
    bool AllowPartialLoading = false;

    TvrXMLDocument* XMLDoc() const { return FXMLDoc.get(); }
    TvrDictionary* Dictionary() const { return FDictionary.get(); }
    TvrPictureCache* PictureCache() const { return FPictureCache.get(); }
    TvrOutline* PagesOutline() const;
    const std::vector<TvrComponent*>& SourcePages() const { return FSourcePages; }
    // The text an object is rebuilt from: its class name and, unless it uses the generic diff,
    // its full attribute text.
    String BaseText(TvrComponent* Copy) const;
    Integer PagesInCacheCount() const { return FPageCache.Count(); }
    bool PageInCache(Integer Index) const { return FPageCache.IndexOf(IntToStr(Index)) >= 0; }
    Int64 XMLSize() const { return FXMLSize; }
    // The page element at index ("previewpages" child).
    TvrXMLItem* PageItem(Integer Index);
    TvrXMLItem* RootChild(const String& Name) { return FXMLDoc->Root()->FindItem(Name); }

    // --- the store's operations ---
    Integer GetPageCount() override;
    TvrComponent* GetPreparedPage(Integer Index);
    // Pages taken one at a time and handed back once used (exports and prints): while set, each
    // page rebuilt keeps what RecyclePage needs.
    bool RecyclingPages = false;
    // Takes Page (the page rebuilt last while RecyclingPages) out of the page cache and keeps it for
    // the next page to take over what it can of its objects; Page is not to be used any more. The
    // rest of the cache is emptied, but for the pages a preview draws. False when Page is not such
    // a page: with a preview it stays in the cache as it is, without one the cache is emptied.
    bool RecyclePage(TvrComponent* Page);
    // Places a page at (Left, Top) of the paper, as an export places the page it hands over: the
    // page rebuilt last, when nothing else of it was changed since, is put back where it was built
    // when handed back, so that the next page can take it over.
    void MovePage(TvrComponent* Page, Extended Left, Extended Top);
    TPoint GetPreparedPageSize(Integer Index);
    void ClearAll() override;
    void ClearPageCache();
    void PrepareForRun();
    void AddBandToPage(TvrComponent* Band);
    void StartPreparedPage(TvrComponent* ReportPage);
    void RegisterSourcePage(TvrComponent* ReportPage);
    void RegisterRuntimeObject(TvrComponent* Obj);
    void MarkPassStart();
    void DropPassOutput();
    void CutFromPosition(Integer Position);
    // After a run, also one an error ends on its way: the pages are then Incomplete.
    void EndRunCleanup();
    void NextLogicalPage();
    void RestartLogicalPages();
    void PasteCutObjects(Extended X, Extended Y);
    // The cut objects back onto the current page, each moved by (dx, dy).
    void PasteCutObjectsBy(Extended dx, Extended dy);
    // The last paste: where on its page the pasted objects begin, how many, how far they moved and
    // the top the first of them landed at (as the page holds it).
    struct TPaste {
        Integer Position = 0, Count = 0;
        Extended DX = 0, DY = 0, Top = 0;
    };
    TPaste LastPaste;
    void ShiftAnchorTops(Integer From, Integer NewTop);
    bool HasBandOnPage(TvrComponent* Band);
    // Whether the current page holds the band from the item at Position on.
    bool HasBandFrom(Integer Position, TvrComponent* Band);
    // A band placed on a prepared page as the store holds it (read without building the page):
    // its layout band and box, and the boxes of its objects, all in the page's coordinates, with
    // the text a text object prints there.
    struct TPlacedBand {
        TvrComponent* Source = nullptr;
        Extended Left = 0, Top = 0, Width = 0, Height = 0;
        struct TBox {
            TvrComponent* Source = nullptr;
            Extended Left = 0, Top = 0, Width = 0, Height = 0;
            String Text; // a text object's (its layout copy's where the page keeps none); else empty
        };
        std::vector<TBox> Objects;
    };
    std::vector<TPlacedBand> PlacedBands(Integer Index);
    Integer CurrentPosition();
    Integer AnchorPosition();
    Extended LastBandBottom(Extended X);
    // The lowest bottom of the bands placed on the current page from Position on, its page
    // footers and overlays aside (0 where there are none).
    Extended LowestBottomFrom(Integer Position);
    // Moves the items From up to To of the current page down, together, so that none lies above
    // Top (a footer placed under bands that move in above it).
    void MoveItemsDownTo(Integer From, Integer To, Extended Top);
    Integer LogicalPageNumber() override;
    Integer LogicalPageTotal() override;
    void InsertBlankPage(Integer Index);
    void RemovePage(Integer Index);
    void ReplacePage(Integer Index, TvrComponent* Page);
    void AppendReport(TvrReport* Other);
    // Keeps the view's graphic once in the picture cache and sets its ImageIndex.
    void StorePicture(TvrComponent* View);
    void SetSourcePageSize(TvrComponent* ReportPage, Extended Height, Extended Width);

    // --- drawing and the preview ---
    // Draws page Index; views outside the canvas's visible area are skipped.
    void PaintPage(Integer Index, TCanvas* Canvas, Extended ScaleX, Extended ScaleY, Extended OffsetX,
                   Extended OffsetY);
    // The number of views the last PaintPage drew.
    Integer PaintedViews() const { return FPaintedViews; }
    // Finds the view under (X, Y) of page Index and acts on a click; false when nothing was hit.
    bool HitTestObject(Integer Index, Integer X, Integer Y, TMouseButton Button, TShiftState Shift, Extended Scale,
                       Extended OffsetX, Extended OffsetY, bool Click, int& Cursor, bool DoubleClick);
    const TvrHitTestResult& LastHitTest() const { return FHit; }
    bool PreviewShowsHints = true;
    TvrClickObjectEvent OnClickObject, OnDblClickObject;
    // Opens a confirmed web or mail link; the desktop's ShellOpen unless a test sets another.
    std::function<bool(const String& URL)> OpenLink;

    // --- printing and exporting ---
    // The interfaces are described at TvrCustomPreviewPages. CopyNo and PrintScale are those of
    // the sheet being printed while a job runs (0 and 1 outside).
    bool SendToPrinter() override;
    bool SendToExportFilter(TvrCustomExportFilter* Filter) override;

    // --- anchors ---
    void AddAnchor(const String& Text);
    Integer GetAnchorPage(const String& Text);
    TvrXMLItem* FindAnchor(const String& Text);

    // --- prepared report files ---
    void ReadFromStream(TStream& Stream, bool AllowPartial);
    void WriteToStream(TStream& Stream);
    bool ReadFromFile(const String& FileName, bool RaiseIfMissing);
    void WriteToFile(const String& FileName);

    // Set by the engine while a pass that is not the last one of two runs.
    bool FinalPass() const;
    bool EngineRunning() const;

private:
    void WriteObject(TvrComponent* Obj, TvrXMLItem* Parent);
    TvrComponent* SourceCopyOf(TvrComponent* ReportPage, int* Index = nullptr) const;
    TvrComponent* CopyObject(TvrComponent* Obj, TvrComponent* ParentCopy);
    void AddToDictionary(TvrComponent* Copy, TvrComponent* Original, int PageIndex);
    // What a page rebuilt from its elements was made of, kept so that the next page can take over
    // its objects: an object read from a source copy and attributes, and whether it still holds
    // exactly what reading them gave (the change stamp it had then; nothing of it ties it to other
    // objects of its page). Nodes in pre-order, Next the node after the object's descendants.
    struct TBuiltNode {
        TvrComponent* Obj = nullptr;
        const TvrComponent* Copy = nullptr;
        // The element's name (which the dictionary gave Copy for) and attributes, in the block
        // of packed elements the page was read from.
        std::string_view Name, AttrText;
        UInt64 Stamp = 0;
        // The target of the only attribute of AttrText on Obj, once its text was set through it
        // (nullptr before).
        const TvrAttributeTarget* TextTarget = nullptr;
        // Obj as a text object whose whole text SetWholeText sets through SetLayoutTextFrom, once
        // TextTarget is known and is not the ANSI text's (nullptr otherwise).
        TvrCustomMemoView* Memo = nullptr;
        // When AttrText is known to hold one attribute only: where its value begins (0: not known)
        // and where its name lies. Any text beginning with the same bytes up to the value and
        // holding no other quote before its closing one holds that one attribute too, at the same
        // places.
        int ValueAt = 0, NameAt = 0, NameLength = 0;
        // The bytes of Name and AttrText, one after the other, that an element taken over in place
        // shares with the node: up to the value where ValueAt is known, else all of them.
        int Fixed = 0;
        bool Reusable = false;
        int Next = 0;
    };
    // A page handed back after use and the nodes it was built from: the next page built from the
    // same source page takes those of its objects whose element (at the same place under a parent
    // taken over likewise) reads the same source copy and attributes and that were not changed.
    // The page itself is taken over too when it was not changed since it was built (its place on
    // the paper aside, see MovePage) and its source page was not either.
    struct TSparePage {
        std::unique_ptr<TvrComponent> Page;
        int Source = -1; // the index of its source page
        std::vector<TBuiltNode> Nodes;
        std::vector<char> Block; // the packed elements the page was read from, when copied
        std::shared_ptr<const String> Shared; // or the page's own packed block, read in place
        bool ShellReusable = false;
        UInt64 ShellStamp = 0;      // the source page's stamp when the page was read from it
        TvrBounds ShellBounds;      // the page's bounds as read from its shell
        UInt64 DictionaryStamp = 0; // the dictionary's Changes() when the nodes' copies were looked up
    };
    // The state of one rebuild: the spare page's nodes being matched, the nodes of the new page
    // (when it is to be kept), and objects taken off a parent taken over, not yet placed again.
    struct TRebuild {
        std::vector<TBuiltNode>* Old = nullptr;
        std::vector<TBuiltNode>* Built = nullptr;
        int BuiltCount = 0; // the nodes of Built in use (those after it are kept for their room)
        std::vector<TvrComponent*> Loose;
        // The spare page's nodes name their copies as the dictionary names them now.
        bool SameNames = false;
        // An object was read anew, taken off its parent or placed again: the page's objects are
        // not all the spare page's, each where it was.
        bool Moved = false;
    };
    // InPlace: Parent was taken over with its children, which are still those of the nodes from
    // OldFirst on, in their order (each taken over stays where it is).
    // Reads the elements from First to End (the children of one element) onto Parent.
    void ReadPageChildren(const std::vector<TvrPackedElement>& Elements, int First, int End, TvrComponent* Parent,
                          TvrXMLSerializer& Serializer, TRebuild* Rebuild, int OldFirst, int OldEnd, bool InPlace);
    // The spare page taken over as a whole when its page is read from elements of the same shape
    // as the nodes it was built from (one node for each element, in the same places under the
    // same parents), each element naming the same copy as its node and each object unchanged and
    // where its node put it, and each element's attributes the node's or another value of its
    // one attribute that sets the object's whole text (with the target kept for it): those texts
    // are set, and the nodes then are the page's, pointing into Block. The elements are read from
    // the block one by one (the list ReadPageChildren reads is made only when this fails). False as
    // soon as an element is not so; the nodes looked at before it are then those of its elements
    // (the elements up to it stand where their nodes stand), and reading the page as
    // ReadPageChildren reads it over them gives the same page. Each object's stamp is looked at
    // when its node is, before anything of it is set; a node looked at holds its object's stamp
    // after. StampsKept tells whether each text was set on a text object straight (nothing but
    // that object changed), so that on success every node holds its object's stamp.
    bool TakeOverInPlace(std::string_view Block, TvrComponent* Page, std::vector<TBuiltNode>& Nodes,
                         TvrXMLSerializer& Serializer, bool& StampsKept);
    // A page read from its element: BuildPageFrom, checked in a checking build against the same
    // page built anew where one was taken over (see vrShortcuts.h).
    TvrComponent* BuildPage(TvrXMLItem* Item);
    TvrComponent* BuildPageFrom(TvrXMLItem* Item);
    void DropSparePage();
    void WritePageInFull(TvrComponent* Page, TvrXMLItem* Item);
    void ReadFile(TStream& Stream, bool AllowPartial, std::unique_ptr<TStream> Owned);
    void SetBaseText(TvrComponent* Copy);
    void FillFileSections();
    void ClearFileSections();
    // Saves through Save with the file sections filled, and empties them again in any case.
    void SaveWithFileSections(const std::function<void()>& Save);
    void FreeSourcePages();
    // Packs the elements of every page (see TvrXMLItem::PackItems).
    void PackPages();
    Integer TwoPassRunning() const;

    // A picture that cannot be read or drawn: its view is left empty, and the error goes to the
    // report's error list once for each picture of the prepared report.
    void PictureFailed(TvrComponent* View, const String& Message);
    void FollowURL(const String& URL);
    void ToggleDrillDown(const String& Name, bool Click, TMouseButton Button, int& Cursor);
    void ExportPages(TvrCustomExportFilter* Filter, const TvrPageNumbers& Pages);
    // PageCount: the prepared report's pages (as GetPageCount, asked once for the export); a report
    // page's background is handed over as Background, given the page's properties.
    void ExportPage(TvrCustomExportFilter* Filter, TvrComponent* Page, Integer Index, Integer PageCount,
                    TvrPictureView& Background);
    // The bands of the page and the objects of the band ExportPage exports, kept for their room.
    std::vector<TvrComponent*> FExportBands, FExportObjects;
    Integer FPaintedViews = 0;
    std::set<String> FFailedPictures;
    TvrHitTestResult FHit;
    std::unique_ptr<TvrXMLDocument> FXMLDoc;
    std::unique_ptr<TvrDictionary> FDictionary;
    std::unique_ptr<TvrPictureCache> FPictureCache;
    std::vector<TvrComponent*> FSourcePages; // owned
    std::unordered_map<const TvrComponent*, String> FBaseTexts;
    // A source copy's base text read once for rebuilding pages: its class and its attributes.
    // Without a class (a base text that does not read to its end) the page reads the text joined
    // with the element's attributes, as it stands.
    struct TBaseObject {
        const meta::TClassInfo* Class = nullptr;
        std::vector<TvrKeptAttribute> Attributes;
    };
    // The targets of the attribute names that rebuilt objects are given.
    TvrAttributeTargets FAttributeTargets;
    std::unordered_map<const TvrComponent*, TBaseObject> FBaseObjects;
    // A source page as Assign writes it for its copies (without its objects), read once: a page
    // rebuilt from it reads the document instead of writing and reading it again. Stamp: the
    // source page's change stamp when it was written.
    struct TPageShell {
        UInt64 Stamp = 0;
        std::unique_ptr<TvrXMLDocument> Doc;
    };
    std::unordered_map<const TvrComponent*, TPageShell> FPageShells;
    // A new page of the source page's class given its properties, as Assign gives them.
    TvrComponent* NewPageOf(TvrComponent* Source);
    TBaseObject& BaseObject(TvrComponent* Copy);
    // Whether objects of a class take their picture from the picture cache (ImageIndex and Picture).
    std::unordered_map<const meta::TClassInfo*, bool> FCachedPictureClasses;
    TStringList FPageCache; // "index" -> rebuilt page, most recently used first (owned)
    TSparePage FSpare;
    // The page rebuilt last while RecyclingPages, with its source page and nodes.
    const TvrComponent* FBuiltPage = nullptr;
    int FBuiltSource = -1;
    // The built page's stamp once built (kept up to date by MovePage), its bounds as read from its
    // shell (aligning a report page changes its size for a while), its source page's stamp (0: the
    // page is not to be taken over) and the dictionary's Changes() when it was built.
    UInt64 FBuiltPageStamp = 0, FBuiltShellStamp = 0, FBuiltDictionaryStamp = 0;
    TvrBounds FBuiltBounds;
    std::vector<TBuiltNode> FBuiltNodes;
    std::vector<char> FBuiltBlock;
    std::shared_ptr<const String> FBuiltShared;
    // Nodes of a page before, kept for their room.
    std::vector<TBuiltNode> FNodeRoom;
    // A block of packed elements and a list of elements read from one, kept for their room.
    std::vector<char> FBlockRoom;
    std::vector<TvrPackedElement> FElementsRoom;
    TvrXMLItem* FPagesItem = nullptr;
    Integer FFirstPageIndex = -1, FFirstObjectIndex = 0, FFirstOutlineIndex = 0;
    Integer FLogicalPageCounter = 0;
    Int64 FXMLSize = 0;
    bool FLegacyFormat = false;
    int FRunUncaught = 0; // the exceptions in flight as the run began (PrepareForRun)
};

// A picture object among the source copies writes no picture (prepared pages take pictures from
// the picture cache by ImageIndex); other objects are left as they are.
void vrDropStoredPictures(TvrComponent* Obj);

// The attribute text of an outline or anchor item: text (escaped), page and top, in this order.
String vrPageItemText(const String& Text, Integer Page, Integer Top);

// The file-format error of prepared report files.
inline constexpr const char* vrInvalidFileFormat = "Invalid file format";
