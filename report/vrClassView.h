// Views: report objects that are drawn, with a fill, a frame of four separately styled sides, a
// drop shadow and a data binding; the highlight record of text objects; and the shape object.
#pragma once

#include "report/vrClassBase.h"

#include <memory>

class TvrFrame;

enum TvrFrameStyle { fsSolid, fsDash, fsDot, fsDashDot, fsDashDotDot, fsDouble, fsAltDot, fsSquare };
ORV_ENUM(TvrFrameStyle, fsSolid, fsDash, fsDot, fsDashDot, fsDashDotDot, fsDouble, fsAltDot, fsSquare)
enum TvrFrameType { ftLeft, ftRight, ftTop, ftBottom };
ORV_ENUM(TvrFrameType, ftLeft, ftRight, ftTop, ftBottom)
using TvrFrameTypes = TSet<TvrFrameType>;
ORV_SET(TvrFrameTypes)
enum TvrShiftMode { smDontShift, smAlways, smWhenOverlapped };
ORV_ENUM(TvrShiftMode, smDontShift, smAlways, smWhenOverlapped)
enum TvrShapeKind {
    skRectangle,
    skRoundRectangle,
    skEllipse,
    skTriangle,
    skDiamond,
    skDiagonal1,
    skDiagonal2
};
ORV_ENUM(TvrShapeKind, skRectangle, skRoundRectangle, skEllipse, skTriangle, skDiamond, skDiagonal1,
         skDiagonal2)

// The frame types as stored in a layout: bits 1 left, 2 right, 4 top, 8 bottom.
Integer vrFrameTypBits(const TvrFrameTypes& Typ);
TvrFrameTypes vrFrameTypFromBits(Integer Bits);

// A part of a report object (its frame, a text object's display format and highlight): a change
// made through the part's setters renews the stamps of the object it belongs to (Touch).
class TvrObjectPart {
public:
    void SetPartOwner(TvrComponent* Owner) { FPartOwner = Owner; }

protected:
    void PartChanged() {
        if (FPartOwner) FPartOwner->Touch();
    }
    template <class TValue> void SetPartField(TValue& field, const TValue& value) {
        const bool same = field == value;
        field = value;
        if (!same) PartChanged();
    }

private:
    TvrComponent* FPartOwner = nullptr;
};

// One side of a frame. Its values are stored only where they differ from the frame's own.
class TvrFrameLine : public TPersistent {
    ORV_META(TvrFrameLine, TPersistent)
    explicit TvrFrameLine(TvrFrame* Frame = nullptr) : FFrame(Frame) {}
    void Assign(const TPersistent* Source) override;

    TColor Color = clBlack;
    TvrFrameStyle Style = fsSolid;
    Extended Width = 1;
    TvrFrame* Frame() const { return FFrame; }

    bool IsColorStored() const;
    bool IsStyleStored() const;
    bool IsWidthStored() const;

private:
    TvrFrame* FFrame;
};

class TvrFrame : public TPersistent, public TvrObjectPart {
    ORV_META(TvrFrame, TPersistent)
    TvrFrame();
    void Assign(const TPersistent* Source) override;

    TvrFrameLine* LeftLine() const { return &FLines[0]; }
    TvrFrameLine* TopLine() const { return &FLines[1]; }
    TvrFrameLine* RightLine() const { return &FLines[2]; }
    TvrFrameLine* BottomLine() const { return &FLines[3]; }
    void SetLeftLine(TvrFrameLine* Value) { LeftLine()->Assign(Value); }
    void SetTopLine(TvrFrameLine* Value) { TopLine()->Assign(Value); }
    void SetRightLine(TvrFrameLine* Value) { RightLine()->Assign(Value); }
    void SetBottomLine(TvrFrameLine* Value) { BottomLine()->Assign(Value); }

    TColor Color() const { return FColor; }
    TvrFrameStyle Style() const { return FStyle; }
    Extended Width() const { return FWidth; }
    // Where the width is kept, for a caller that reads its bytes.
    const Extended& WidthRef() const { return FWidth; }
    // Set the frame's value and the same value on all four sides.
    void SetColor(TColor Value);
    void SetStyle(TvrFrameStyle Value);
    void SetWidth(Extended Value);

    bool DropShadow() const { return FDropShadow; }
    void SetDropShadow(bool Value) { SetPartField(FDropShadow, Value); }
    const Extended& ShadowWidth() const { return FShadowWidth; }
    void SetShadowWidth(Extended Value) { SetPartField(FShadowWidth, Value); }
    TColor ShadowColor() const { return FShadowColor; }
    void SetShadowColor(TColor Value) { SetPartField(FShadowColor, Value); }
    // The sides drawn.
    const TvrFrameTypes& Typ() const { return FTyp; }
    void SetTyp(TvrFrameTypes Value) { SetPartField(FTyp, Value); }

    Integer TypBits() const { return vrFrameTypBits(FTyp); }
    void SetTypBits(Integer Value) { SetTyp(vrFrameTypFromBits(Value)); }

private:
    // Parts of the frame (not objects of their own), each knowing its frame.
    mutable TvrFrameLine FLines[4]{TvrFrameLine(this), TvrFrameLine(this), TvrFrameLine(this), TvrFrameLine(this)};
    TColor FColor = clBlack;
    TvrFrameStyle FStyle = fsSolid;
    Extended FWidth = 1;
    bool FDropShadow = false;
    Extended FShadowWidth = 4;
    TColor FShadowColor = clBlack;
    TvrFrameTypes FTyp;
};

// The conditional look of a text object.
class TvrHighlight : public TPersistent, public TvrObjectPart {
    ORV_META(TvrHighlight, TPersistent)
    TvrHighlight();
    // Copies font, colour and condition, not Active.
    void Assign(const TPersistent* Source) override;

    // Whether the condition held when the object was printed: the object shows the highlight's
    // font and fill then.
    bool Active() const { return FActive; }
    void SetActive(bool Value) { SetPartField(FActive, Value); }
    TColor Color() const { return FColor; }
    void SetColor(TColor Value) { SetPartField(FColor, Value); }
    const String& Condition() const { return FCondition; }
    void SetCondition(const String& Value) { SetPartField(FCondition, Value); }
    // (A change of the font renews the object's stamps too.)
    TFont* Font() const { return &FFont; }
    void SetFont(TFont* Value) {
        if (Value) FFont.Assign(*Value);
        PartChanged();
    }

private:
    mutable TFont FFont;
    bool FActive = false;
    TColor FColor = clTransparent;
    String FCondition;
};

class TvrView : public TvrReportComponent {
    ORV_META(TvrView, TvrReportComponent)
    explicit TvrView(TComponent* AOwner);
    ~TvrView() override;

    TvrBandAlign Align = baNone;
    // The fill, its brush and the link: each setter renews the object's stamps (Touch) when the
    // value changes (they are part of a text object's look).
    TBrushStyle BrushStyle() const { return FBrushStyle; }
    void SetBrushStyle(TBrushStyle Value) { SetViewField(FBrushStyle, Value); }
    TColor Color() const { return FColor; }
    void SetColor(TColor Value) { SetViewField(FColor, Value); }
    const String& URL() const { return FURL; }
    void SetURL(const String& Value) { SetViewField(FURL, Value); }
    Integer Cursor = 0;
    String DataField;
    TvrFrame* Frame() const { return &FFrame; }
    void SetFrame(TvrFrame* Value) {
        FFrame.Assign(Value);
        Touch();
    }
    bool Printable = true;
    TvrShiftMode ShiftMode = smAlways;
    String TagStr;
    String Hint;
    bool ShowHint = false;

    TvrDataSet* DataSet() const { return FDataSet; }
    void SetDataSet(TvrDataSet* Value);
    String DataSetName() const;
    void SetDataSetName(const String& Value);
    bool IsDataField() const { return FDataSet && !DataField.empty(); }
    bool IsFontStored() const { return !ParentFont(); }

    // The pixel rectangle of the last BeginDraw.
    int X = 0, Y = 0, X1 = 0, Y1 = 0, DX = 0, DY = 0, FramePixels = 0;
    Extended ScaleX = 1, ScaleY = 1, OffsetX = 0, OffsetY = 0;
    TCanvas* Canvas = nullptr;

    // BeginDrawAt at the object's AbsLeft and AbsTop.
    void BeginDraw(TCanvas* ACanvas, Extended AScaleX, Extended AScaleY, Extended AOffsetX, Extended AOffsetY);
    // The pixel rectangle (and what depends on it) of the object drawn at absLeft, absTop: its
    // AbsLeft and AbsTop, for a caller that has them at hand. A scale or offset given may be the
    // object's own field of that name.
    virtual void BeginDrawAt(TCanvas* ACanvas, const Extended& AScaleX, const Extended& AScaleY,
                             const Extended& AOffsetX, const Extended& AOffsetY, const Extended& absLeft,
                             const Extended& absTop);
    // The pixel rectangle (X, Y, X1, Y1) BeginDrawAt gives with the same arguments, setting nothing.
    TRect PixelRectAt(const Extended& AScaleX, const Extended& AScaleY, const Extended& AOffsetX,
                      const Extended& AOffsetY, const Extended& absLeft, const Extended& absTop) const;
    virtual void DrawBackground();
    virtual void DrawFrame();
    void Draw(TCanvas* ACanvas, Extended AScaleX, Extended AScaleY, Extended AOffsetX,
              Extended AOffsetY) override;
    void BeforePrint() override;
    void GetData() override;
    void AfterPrint() override;
    String Diff(TvrComponent* Template) override;

    bool TakesPartInAlignment() const override { return true; }
    TvrBandAlign AlignKind() const override { return Align; }

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;
    // Replaces each bracketed expression of Text by its value as text.
    String ExpandBrackets(const String& Text);

private:
    mutable TvrFrame FFrame; // part of the object
    TBrushStyle FBrushStyle = bsSolid;
    TColor FColor = clTransparent;
    String FURL;
    template <class TValue> void SetViewField(TValue& field, const TValue& value) {
        const bool same = field == value;
        field = value;
        if (!same) Touch();
    }
    TvrDataSet* FDataSet = nullptr;
    String FDataSetName;
    String FSavedTagStr, FSavedURL;
};

// The pen style of a dashed frame style; solid for the others.
TPenStyle vrFramePenStyle(TvrFrameStyle Style);
// A data-set property of a report object: the setter of the reference copies the user name, the
// setter of the name resolves it with FindDataSet; either asks to hear when the data set is freed.
void vrBindDataSet(TvrComponent* Obj, TvrDataSet*& DataSet, String& Name, TvrDataSet* Value);
void vrBindDataSetName(TvrComponent* Obj, TvrDataSet*& DataSet, String& Name, const String& Value);

// Draws Width parallel one-pixel lines with the canvas's pen, offset across the main direction by
// -(Width div 2) up to (Width - 1) - (Width div 2); a width of 0 draws one line.
void DrawThickLine(TCanvas* Canvas, int X1, int Y1, int X2, int Y2, int Width);

class TvrShapeView : public TvrView {
    ORV_META(TvrShapeView, TvrView)
    explicit TvrShapeView(TComponent* AOwner);

    Integer Curve = 0;
    TvrShapeKind Shape = skRectangle;
    // The flags are the shape kind (rectangle, rounded rectangle, ellipse, triangle, diamond).
    void ApplyDesignFlags(Word Flags) override {
        if (Flags <= skDiamond) Shape = static_cast<TvrShapeKind>(Flags);
    }

    void Draw(TCanvas* ACanvas, Extended AScaleX, Extended AScaleY, Extended AOffsetX,
              Extended AOffsetY) override;
    String Diff(TvrComponent* Template) override;
    String GetDescription() const override { return "obShape"; }

private:
    void DrawShape();
};
