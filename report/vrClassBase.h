// The common base of every element of a report layout: the object tree (parent and ordered
// children), units, names, lookup by name, absolute positions, the font cascade, the alignment of
// children, the text diff against a template and the print protocol; and the pages and
// non-visual components that hold the report's data sets.
#pragma once

#include "classes/Component.h"
#include "classes/Set.h"
#include "gui/Graphics.h"
#include "report/vrUtils.h"

#include <cstddef>
#include <memory>
#include <vector>

class TvrReport;
class TvrPage;
class TvrDataSet;
class TCanvas;
class TvrXMLDocument;
class TvrXMLItem;
class TvrXMLSerializer;

ORV_DECLARE_EXCEPTION(EAbstractError, Exception)

// Report units are 1/96 inch.
constexpr Extended fr01cm = 3.77953;
constexpr Extended fr1cm = 37.7953;
constexpr Extended fr01in = 9.6;
constexpr Extended fr1in = 96;
constexpr Extended fr1CharX = 9.6;
constexpr Extended fr1CharY = 17;
constexpr TColor clTransparent = 0x1FFFFFFF;
constexpr int crHand = 150;
constexpr int crZoom = 151;
constexpr int crFormat = 152;

// How many times a report object has been renamed in this process (references to an object are
// written by name, so a rename may change the text of other objects too).
UInt64 vrRenameCount();

// Two geometry values differ when they are more than 0.0001 apart.
bool vrDiffers(Extended a, Extended b);
// The value rounded to eight decimal places.
Extended vrRound8(Extended value);

enum TvrObjectFlag { ofContainer, ofPreviewCopy, ofAttributeDiff };
ORV_ENUM(TvrObjectFlag, ofContainer, ofPreviewCopy, ofAttributeDiff)
using TvrObjectFlags = TSet<TvrObjectFlag>;
ORV_SET(TvrObjectFlags)

enum TvrRestriction { rfDontModify, rfDontSize, rfDontMove, rfDontDelete, rfDontEdit };
ORV_ENUM(TvrRestriction, rfDontModify, rfDontSize, rfDontMove, rfDontDelete, rfDontEdit)
using TvrRestrictions = TSet<TvrRestriction>;
ORV_SET(TvrRestrictions)

enum TvrBandAlign { baNone, baLeft, baRight, baCenter, baWidth, baBottom, baClient };
ORV_ENUM(TvrBandAlign, baNone, baLeft, baRight, baCenter, baWidth, baBottom, baClient)

struct TvrBounds {
    Extended Left = 0, Top = 0, Width = 0, Height = 0;
};

class TvrComponent : public TComponent {
    ORV_META(TvrComponent, TComponent)

    // With a TvrComponent owner the object becomes its child and the owner's report owns it;
    // with any other owner that owner owns it and it has no parent.
    explicit TvrComponent(TComponent* AOwner);
    ~TvrComponent() override;

    // Report objects are made and freed by the thousand as prepared pages are rebuilt one after
    // another: the blocks of freed objects are kept (per thread, a few hundred of each size) for
    // the next objects of the same size, which the general allocator gives out slowly at these
    // sizes.
    static void* operator new(std::size_t Size);
    static void operator delete(void* Block, std::size_t Size) noexcept;

    // --- tree ---
    TvrComponent* Parent() const { return FParent; }
    virtual void SetParent(TvrComponent* Value);
    const std::vector<TvrComponent*>& Children() const { return FChildren; }
    const std::vector<TvrComponent*>& ChildList() const { return FChildren; }
    // Every descendant, depth first, children in order; the object itself is not in it.
    std::vector<TvrComponent*> AllObjects() const;
    // Moves a child to another place in the child list.
    void MoveChild(TvrComponent* Child, int Index);
    // The first descendant named so (ASCII case ignored); never the object itself.
    TvrComponent* FindObject(const String& AName) const;
    TvrReport* GetReport() const;
    TvrPage* Page() const;

    // --- geometry (units) ---
    Extended Left() const { return FLeft; }
    Extended Top() const { return FTop; }
    Extended Width() const { return FWidth; }
    Extended Height() const { return FHeight; }
    // The width and height where they are kept, for a caller that reads their bytes (a copy would
    // go through the floating-point unit).
    const Extended& LeftRef() const { return FLeft; }
    const Extended& TopRef() const { return FTop; }
    const Extended& WidthRef() const { return FWidth; }
    const Extended& HeightRef() const { return FHeight; }
    virtual void SetLeft(Extended Value);
    virtual void SetTop(Extended Value);
    virtual void SetWidth(Extended Value);
    virtual void SetHeight(Extended Value);
    void SetBounds(Extended ALeft, Extended ATop, Extended AWidth, Extended AHeight);
    // Left (Top) plus the parents' positions, up to a parent that adds none (a dialog page).
    Extended AbsLeft() const;
    Extended AbsTop() const;
    // AbsLeft and AbsTop in one walk up the parents. Inline: an export places every object of
    // every page by it, and the caller takes the two sums as they are made.
    void AbsPosition(Extended& left, Extended& top) const;
    // What AbsPosition adds to a child's own Left and Top: false when this object adds nothing
    // (it adds no position to its children's), else its own place summed up its parents. A caller
    // placing the many children of one band takes it once for them all.
    bool ChildOrigin(Extended& left, Extended& top) const;

    // --- font ---
    TFont* Font() const { return &FFont; }
    virtual void SetFont(const TFont* Value);
    bool ParentFont() const { return FParentFont; }
    virtual void SetParentFont(bool Value);
    // The font changed: ParentFont goes off, and the children that follow their parent take it.
    virtual void FontChanged();

    bool Visible() const { return FVisible; }
    virtual void SetVisible(bool Value);

    // --- state ---
    Integer GroupIndex = 0;
    bool InDesigner = false;
    bool InLoading = false;
    bool InPrinting = false;
    bool InWriting = false;
    TvrRestrictions Restrictions;
    bool FromAncestor = false;
    TvrObjectFlags Flags;
    String PreparedAlias;
    String NamePrefix;
    TvrComponent* SourceObject = nullptr;
    TvrComponent* SourceBand = nullptr;
    TvrBounds SavedBounds;
    // After LoadFromStream: the texts read were in the local code page (an old file).
    bool LoadedLegacyFormat = false;

    // --- changes ---
    // A number that is new whenever the object's own layout text may have changed through the
    // object model (geometry, font, visibility, name, parent, children, text, being read from a
    // layout); no two objects share one. Changes made past the setters (public fields, sub-objects)
    // are announced with Touch.
    UInt64 ChangeStamp() const { return FChangeStamp; }
    // A number that is new whenever anything of the object but its own text may have changed:
    // every Touch renews it with the change stamp, a change of the text alone (TouchText) leaves
    // it. It is always a change stamp the object had, so no two objects share one either.
    UInt64 LookStamp() const { return FLookStamp; }
    void Touch();
    // Touch for a change of the object's own text and nothing else: a new change stamp, the same
    // look stamp.
    void TouchText();

    // --- names ---
    void SetName(const String& NewName) override;
    void CreateUniqueName();
    bool IsInherited() const;
    bool LoadingState() const;

    // --- copying ---
    void CopyFrom(TvrComponent* Source, bool KeepClassNames = false);
    void Assign(const TPersistent* Source) override;

    // The data set of that name for a data-set property (see TvrReport::FindDataSet).
    TvrDataSet* FindDataSet(TvrDataSet* Current, const String& AName) const;

    // --- virtual operations ---
    virtual String GetDescription() const;
    // The object the designer inserts: made with the owner, then given the palette's flags (a
    // line's diagonal and arrows, a shape's kind). nullptr for a class that makes no component.
    static TvrComponent* DesignCreate(const meta::TClassInfo* ClassRef, TComponent* AOwner, Word Flags);
    // What the palette's flags mean for this class; the base ignores them.
    virtual void ApplyDesignFlags(Word) {}
    virtual void AlignChildren();
    virtual void BeforeStartReport() {}
    // Frees every child except those from an ancestor, which are cleared in turn.
    virtual void Clear();
    virtual void LoadFromStream(TStream& Stream);
    // What LoadFromStream reads, from a document read before (an object read many times over from
    // the same text reads it once).
    void LoadFromDocument(const TvrXMLDocument& Doc);
    virtual void SaveToStream(TStream& Stream, bool SaveChildren = true, bool SaveDefaultValues = false,
                              bool KeepClassNames = false);
    virtual void BandNotify(const Variant& Value) { (void)Value; }
    virtual String Diff(TvrComponent* Template);
    virtual bool AcceptChild(TvrComponent* Obj) {
        (void)Obj;
        return false;
    }
    // Hooks of container objects (ofContainer in Flags) for the designer's workspace: taking a
    // dropped object, and the mouse at workspace pixels while the container handles it itself.
    virtual bool ContainerAdd(TvrComponent* Obj) {
        (void)Obj;
        return false;
    }
    virtual bool ContainerMouseDown(TObject* Workspace, int X, int Y) {
        (void)Workspace, (void)X, (void)Y;
        return false;
    }
    virtual void ContainerMouseMove(TObject* Workspace, int X, int Y) { (void)Workspace, (void)X, (void)Y; }
    virtual void ContainerMouseUp(TObject* Workspace, int X, int Y) { (void)Workspace, (void)X, (void)Y; }
    // The designer pasted the object onto a page (it has its parent and name by then).
    virtual void AfterPaste() {}

    // --- hooks of the descendants ---
    // Views take part in AlignChildren with their Align.
    virtual bool TakesPartInAlignment() const { return false; }
    virtual TvrBandAlign AlignKind() const { return baNone; }
    // Bands always record their top in Diff.
    virtual bool IsBand() const { return false; }
    // Text objects with AutoWidth never record their width in Diff.
    virtual bool HasAutoWidth() const { return false; }
    // A dialog page does not add its own position to its children's absolute positions.
    virtual bool AddsPositionToChildren() const { return true; }
    // The object's own text as the layout's Text attribute (UTF-8); false for objects without.
    virtual bool GetLayoutText(String& Utf8) const {
        (void)Utf8;
        return false;
    }
    virtual bool SetLayoutText(const String& Utf8) {
        (void)Utf8;
        return false;
    }
    // SetLayoutText takes the whole text and sets nothing else: a text set right after another
    // leaves nothing of the first.
    virtual bool LayoutTextIsWhole() const { return false; }

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    void FontChangedEvent(TObject* Sender);
    // Reads the object's tree through the serializer, from Root or (nullptr) from its stream.
    void LoadThrough(TvrXMLSerializer& serializer, TvrXMLItem* Root);

    // Part of the object (not an object of its own): a page rebuilds hundreds of objects.
    mutable TFont FFont;
    std::vector<TvrComponent*> FChildren;
    TvrComponent* FParent = nullptr;
    Extended FLeft = 0, FTop = 0, FWidth = 0, FHeight = 0;
    bool FParentFont = false;
    bool FVisible = true;
    bool FInFontChange = false;
    UInt64 FChangeStamp = 0;
    UInt64 FLookStamp = 0;
};

[[gnu::always_inline]] inline bool TvrComponent::ChildOrigin(Extended& left, Extended& top) const {
    // Summed as AbsLeft and AbsTop sum them: the object's own value to its parent's sum, and so on
    // up. The usual depths (a band on a page) are written out.
    if (!AddsPositionToChildren()) return false;
    const TvrComponent* outer = FParent;
    if (!outer || !outer->AddsPositionToChildren()) {
        left = FLeft;
        top = FTop;
    } else if (!outer->FParent || !outer->FParent->AddsPositionToChildren()) {
        left = FLeft + outer->FLeft;
        top = FTop + outer->FTop;
    } else {
        left = AbsLeft();
        top = AbsTop();
    }
    return true;
}

[[gnu::always_inline]] inline void TvrComponent::AbsPosition(Extended& left, Extended& top) const {
    // The object's own value added to its parent's sum (ChildOrigin), or alone.
    Extended l, t;
    if (!FParent || !FParent->ChildOrigin(l, t)) {
        left = FLeft;
        top = FTop;
        return;
    }
    left = FLeft + l;
    top = FTop + t;
}

// What the engine prints: the print protocol, export text, absolute bounds and event names.
class TvrReportComponent : public TvrComponent {
    ORV_META(TvrReportComponent, TvrComponent)

    explicit TvrReportComponent(TComponent* AOwner);
    ~TvrReportComponent() override;

    String Description;
    String OnAfterData, OnAfterPrint, OnBeforePrint, OnPreviewClick, OnPreviewDblClick;
    Extended GrowthAmount = 0;
    std::vector<TvrComponent*> FollowerObjects;

    virtual void Draw(TCanvas* Canvas, Extended ScaleX, Extended ScaleY, Extended OffsetX, Extended OffsetY);
    // Remembers the bounds / restores them.
    virtual void BeforePrint();
    virtual void GetData() {}
    virtual void AfterPrint();
    virtual String GetComponentText() { return String(); }
    virtual TvrFloatRect GetRealBounds() const;
};

// A page of the report: a report page, dialog page or data page.
class TvrPage : public TvrComponent {
    ORV_META(TvrPage, TvrComponent)
    explicit TvrPage(TComponent* AOwner);
    bool IsFontStored() const { return !ParentFont(); }
};

// The page that holds the report's non-visual data components.
class TvrDataPage : public TvrPage {
    ORV_META(TvrDataPage, TvrPage)
    explicit TvrDataPage(TComponent* AOwner);
    String GetDescription() const override;
};

// A non-visual component (data set, database) on a data page or on an application window.
class TvrDialogComponent : public TvrReportComponent {
    ORV_META(TvrDialogComponent, TvrReportComponent)
    explicit TvrDialogComponent(TComponent* AOwner);
    ~TvrDialogComponent() override;

    TComponent* Component() const { return FComponent.get(); }
    Integer ImageIndex = 0;

    // Stores Left and Top as the extra integer properties "pLeft" and "pTop" inside a report.
    void DefineProperties(TFiler& Filer) override;
    void Draw(TCanvas* Canvas, Extended ScaleX, Extended ScaleY, Extended OffsetX, Extended OffsetY) override;

protected:
    // The platform component a descendant wraps; freed with this object.
    std::unique_ptr<TComponent> FComponent;
};
