// TvrTXTExport: any prepared report as printer text. Each page is laid on a grid of characters at
// a fixed scale (7 × 8 report units a character at 100 %), its text objects written into it with
// frames of ASCII or OEM box-drawing characters joined where they meet, and the grid written line
// by line, pages separated by form feeds. The file is written under a temporary name and renamed
// when complete; with PrintAfter a copy of it, behind the chosen printer type's InitString, goes
// raw to a printer (vrExportTxtPrn.h). The dialog TvrTXTExportDialog previews one page with the
// options chosen.
#pragma once

#include "report/export/vrExportDialog.h"
#include "report/export/vrExportText.h"
#include "report/export/vrExportTxtPrn.h"
#include "report/vrClassCollaborators.h"
#include "report/vrClassMemo.h"
#include "report/vrRounding.h"

#include <array>
#include <memory>
#include <utility>
#include <vector>

class TvrExportFile;
class TUpDown;
class TMemo;
class TSpeedButton;

// Word wrap of the text grid: at most mostLines lines of width characters, each ended by CR LF
// (a line keeps its own CR LF); a line ends after the last tab, blank or hyphen that fits, or is
// cut hard (never inside a character, of two bytes or of the four GB18030 gives a character GBK
// lacks: a character wider than the line is a line of its own, longer than the width); a tab,
// blank or hyphen just beyond the width is dropped. The remainder that fits is appended whole.
AnsiString WrapTextToWidth(const AnsiString& text, Integer width, Integer mostLines);

class TvrTXTExport : public TvrCustomExportFilter {
    ORV_META(TvrTXTExport, TvrCustomExportFilter)
    explicit TvrTXTExport(TComponent* AOwner);
    explicit TvrTXTExport(TUnlisted);
    ~TvrTXTExport() override;

    Extended ScaleWidth = 1.0, ScaleHeight = 1.0;
    bool Borders = false;
    bool Pseudogrpahic = false;
    bool PageBreaks = true;
    bool OEMCodepage = false;
    bool EmptyLines = false;
    bool LeadSpaces = false;
    bool PrintAfter = false;
    bool PrinterDialog = true;
    bool UseSavedProps = true;
    String InitString;
    String CustomFrameSet; // 11 characters or more; a shorter set is ignored

    // The printer types (not stored), the one selected and the copies printed.
    std::vector<TvrTXTPrinterType> PrinterTypes;
    Integer SelectedType = 0;
    Integer Copies = 1;
    // Set on the dialog's private instance: no InitString and no closing form feed.
    bool IsPreview = false;
    // Of the last page written: the longest line and the number of lines.
    Integer MaxWidth = 0, LinesCount = 0;

    int ShowModal() override;
    bool Start() override;
    void StartPage(TvrComponent* Page, Integer Index) override;
    void ExportObject(TvrComponent* Obj) override;
    void FinishPage(TvrComponent* Page, Integer Index) override;
    void Finish() override;

    // InitString := per command of the selected type, On when enabled, else Off.
    void BuildInitString();
    // Prints the written file as PrintAfter asks (the printer dialog first with PrinterDialog).
    void PrintAfterExport(const String& fileName);

    // The frame set in use (11 characters).
    AnsiString FrameSet() const;

private:
    // What an object's place on the page is made of, as bytes: its own Left, Top, Width and
    // Height and what its parent adds to them (ChildOrigin; zero bytes when it adds nothing).
    struct TPlaceKey {
        TvrExtendedBits Left, Top, Width, Height, OriginLeft, OriginTop;
        bool operator==(const TPlaceKey&) const = default;
    };
    struct TPlaced {
        Extended Left, Top, Width, Height;
        AnsiString Text; // in the file's code page
        bool OneLine = true; // Text holds no CR
        TvrHAlign HAlign;
        TvrVAlign VAlign;
        TvrFrameTypes Sides;
        // The object's text Text was made of, and with which code page.
        WideString Source;
        bool Oem = false;
        // Left .. Height as worked out from Key (KeyKnown: since Start).
        TPlaceKey Key;
        bool KeyKnown = false;
        // The box in characters at this export's scales, from Left .. Height (BoxKnown: worked
        // out since they were last set).
        bool BoxKnown = false;
        Integer X = 0, Y = 0, W = 0, H = 0;
    };
    // An object of the page met by ExportObject: its place's key and the page's right and bottom
    // edges over the objects up to it.
    struct TSeen {
        TPlaceKey Key;
        Extended Right, Bottom;
    };
    void Init();
    void Write(const AnsiString& bytes);
    // The object's text as the grid writes it: lines joined by CR LF, in the file's code page.
    AnsiString GridText(const TWideStrings& lines) const;
    // The object's box in characters: x, y, width and height.
    void CharBox(const TPlaced& obj, Integer& x, Integer& y, Integer& w, Integer& h) const;
    // The place's key of Obj, its parent's part taken once for the objects of a band.
    TPlaceKey PlaceKey(const TvrComponent* Obj);
    // Obj's place on the page (valid right after PlaceKey(Obj)).
    void OwnPlace(const TvrComponent* Obj, Extended& left, Extended& top) const;
    // A text object's record of the page: its place from its key (PlaceKey just taken), or,
    // without a key, the plain way.
    void AddText(TvrCustomMemoView* memo, const TPlaceKey* key);
    void DrawObject(TPlaced& obj, const AnsiString& frames);
    void JoinFrames(const AnsiString& frames);
    void WritePage();

    // The page's objects are the first FCount; the records past them are kept for their room and
    // for the texts they were made of (pages of one layout repeat many texts at the same place).
    std::vector<TPlaced> FObjects;
    size_t FCount = 0;
    Extended FRight = 0, FBottom = 0;
    // The objects of the page before, in the order met (the first FSeenValid are that page's), and
    // of this page so far (FSeenCount), and whether each so far had the key met at its index on
    // the page before: a page laid out like the one before has its right and bottom edges.
    std::vector<TSeen> FSeen;
    size_t FSeenCount = 0, FSeenValid = 0;
    bool FSeenSame = true;
    // The edges the plain way, beside the kept ones (the checking build).
    Extended FPlainRight = 0, FPlainBottom = 0;
    // What a parent adds to its children's places (ChildOrigin), for the two parents met last on
    // the page, the last first: a band's objects come one after another, its parent (the page)
    // before and after them, and nothing moves while a page is exported.
    struct TOrigin {
        const TvrComponent* Of = nullptr;
        bool Adds = false;
        Extended Left = 0, Top = 0;
        TvrExtendedBits LeftBits, TopBits;
    };
    std::array<TOrigin, 2> FOrigins;
    // Only the columns each row was written in are searched for the lead blanks and trimmed.
    TvrCharGrid FGrid;
    std::unique_ptr<TvrExportFile> FFile;
    String FTarget;
    AnsiString FWrittenInit; // what Start wrote ahead of the pages
};

class TvrTXTExportDialog : public TForm {
    ORV_META(TvrTXTExportDialog, TForm)
    TvrTXTExportDialog(TComponent* AOwner, TvrTXTExport* exportFilter);
    ~TvrTXTExportDialog() override;

    TButton *OK = nullptr, *Cancel = nullptr;
    TSpeedButton* BtnPreview = nullptr;
    TGroupBox *GroupCellProp = nullptr, *GroupPageRange = nullptr, *GroupScaleSettings = nullptr,
              *GroupFramesSettings = nullptr, *GroupBox1 = nullptr;
    TCheckBox *CB_PageBreaks = nullptr, *CB_OEM = nullptr, *CB_EmptyLines = nullptr, *CB_LeadSpaces = nullptr,
              *CB_PrintAfter = nullptr;
    TLabel *Pages = nullptr, *Descr = nullptr, *ScX = nullptr, *ScY = nullptr, *Label1 = nullptr, *PgWidth = nullptr,
           *Label3 = nullptr, *PgHeight = nullptr, *LBPage = nullptr;
    TEdit *E_Range = nullptr, *E_ScaleX = nullptr, *E_ScaleY = nullptr, *EPage = nullptr;
    TUpDown *UpDown1 = nullptr, *UpDown2 = nullptr, *PageUpDown = nullptr;
    TRadioButton *RB_NoneFrames = nullptr, *RB_Simple = nullptr, *RB_Graph = nullptr;
    TSpeedButton *ToolButton1 = nullptr, *ToolButton2 = nullptr;
    TMemo* Preview = nullptr;
    TSaveDialog* SaveDialog1 = nullptr;

    // Shows or hides the preview panel (the dialog widens to 631 pixels, 177 to the left).
    void SetPreviewShown(bool shown);
    bool PreviewShown() const { return FPreviewShown; }
    // Exports the chosen page with the dialog's options into a temporary file and shows it.
    void RefreshClick();
    bool Busy() const { return FBusy; }
    void OemClick();
    // The frames, switches and scales as the dialog shows them, into an export.
    void ReadOptions(TvrTXTExport& to) const;
    // Each check box with the export's switch it shows.
    std::array<std::pair<TCheckBox*, bool*>, 5> Switches(TvrTXTExport& filter) const;

private:
    TvrTXTExport* FExport;
    std::unique_ptr<TvrTXTExport> FPreviewExport;
    bool FPreviewShown = false;
    bool FBusy = false;
};
