// Dot-matrix printing: the table of character printers with their escape sequences
// (DMPrinterTable), and TvrDotMatrixExport, which turns the pages of a dot-matrix report into the
// byte stream of such a printer. Each page becomes a grid of character cells that the report's
// dot-matrix objects write characters, frame pieces and style marks into; the grid goes out line
// by line with the chosen printer's sequences, into a file (SaveToFile) or raw to the current
// printer once per copy. Dot-matrix reports print through the last one made
// (vrDotMatrixExportFilter).
#pragma once

#include "classes/Collection.h"
#include "report/export/vrExportDialog.h"
#include "report/vrClassCollaborators.h"
#include "report/vrDMPClass.h"
#include "report/vrUnicodeUtils.h"

#include <functional>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

class TvrXMLDocument;
class TComboBox;
class TUpDown;
class TvrExportFile;

// One printer entry: its name and 22 byte strings, by TField (in "printers.xml" the attributes
// named as the fields without "pf").
class TvrDMPrinter : public TCollectionItem {
    ORV_META(TvrDMPrinter, TCollectionItem)
    explicit TvrDMPrinter(TCollection* Collection);

    enum TField {
        pfName, pfReset, pfFormFeed, pfLandscape, pfPortrait,
        pfBoldOn, pfBoldOff, pfItalicOn, pfItalicOff, pfUnderlineOn, pfUnderlineOff,
        pfSuperscriptOn, pfSuperscriptOff, pfSubscriptOn, pfSubscriptOff,
        pfCondensedOn, pfCondensedOff, pfWideOn, pfWideOff,
        pfcpi12On, pfcpi12Off, pfcpi15On, pfcpi15Off,
        pfCount
    };
    // The name as written (UTF-8); the others raw bytes.
    String Fields[pfCount];
    const String& Name() const { return Fields[pfName]; }

    // From another TvrDMPrinter: all fields; any other source changes nothing.
    void Assign(const TPersistent* Source) override;
};

class TvrDMPrinters : public TCollection {
    ORV_META(TvrDMPrinters, TCollection)
    TvrDMPrinters();

    TvrDMPrinter* Add() { return static_cast<TvrDMPrinter*>(TCollection::Add()); }
    // EListError outside 0..Count-1.
    TvrDMPrinter* GetItem(int index) const { return static_cast<TvrDMPrinter*>(Items(index)); }

    // Clears the table, then one entry per child of the root: "Inherit" copies an entry read
    // before (or the entry itself, still empty), then each present attribute sets its field.
    // A bad command or Inherit raises, the entries read so far staying.
    void LoadFromXML(TvrXMLDocument& document);
    // The built-in four printers.
    void LoadDefaultPrinters();
    // Replaces the table with the file's printers (a file that does not exist changes nothing) only
    // when the whole file loads; otherwise the message "Error in file printers.xml" and the table
    // stays as it was. Raises nothing.
    void LoadPrintersFile(const String& fileName);
};

// The process-wide table: the built-in printers, then "printers.xml" beside the program.
TvrDMPrinters& DMPrinterTable();

// A printer command text as bytes (the rule of TvrDMPCommand's commands); EConvertError for a bad
// number.
AnsiString DecodePrinterCommand(const String& text);

// The bytes a text line is written as: vrExportBytes of its UTF-8 form in the program's code page
// or the OEM one, a no-break space first made a blank where asked (the dot-matrix rule for OEM
// output). ASCII lines are copied as they are; other lines are converted once and then given
// again from memory (a few thousand, forgotten all at once when full).
class TvrLineBytes {
public:
    TvrLineBytes(bool oem, bool blankNoBreak) : FOem(oem), FBlankNoBreak(blankNoBreak) {}
    // The bytes into out; returns AnsiLength of the line's UTF-8 form (no-break spaces made
    // blanks first where asked).
    Integer Convert(const WideString& line, AnsiString& out);

private:
    struct TEntry {
        AnsiString Bytes;
        Integer Length = 0;
    };
    bool FOem, FBlankNoBreak;
    std::unordered_map<WideString, TEntry> FKnown;
};

// (Sender, var text): may change each text line and command before it enters the grid.
using TvrTranslateEvent = std::function<void(TObject* sender, AnsiString& text)>;

class TvrDotMatrixExport : public TvrCustomExportFilter {
    ORV_META(TvrDotMatrixExport, TvrCustomExportFilter)
    explicit TvrDotMatrixExport(TComponent* AOwner);
    explicit TvrDotMatrixExport(TUnlisted);
    ~TvrDotMatrixExport() override;

    String CustomFrameSet;     // 15 characters, else ignored
    Integer EscModel = 0;      // index into DMPrinterTable
    bool GraphicFrames = false;
    String InitString;         // raw bytes after the printer's Reset
    bool OEMConvert = true;
    bool PageBreaks = true;
    bool SaveToFile = false;
    bool UseIniSettings = true;
    TvrTranslateEvent OnTranslate;

    // The number of times the output is spooled.
    Integer Copies = 1;

    int ShowModal() override;
    bool Start() override;
    void StartPage(TvrComponent* Page, Integer Index) override;
    void ExportObject(TvrComponent* Obj) override;
    void FinishPage(TvrComponent* Page, Integer Index) override;
    void Finish() override;

private:
    // The chosen printer's sequence (the first printer's for a type the table does not hold; empty
    // when the table is empty).
    const String& Command(TvrDMPrinter::TField field) const;
    // The chosen printer's On (or Off) sequences of the style's bits.
    AnsiString StyleCommands(const TvrDMPFontStyles& style, bool on) const;
    void Write(const AnsiString& bytes);
    void ExportMemo(TvrDMPMemoView* memo);
    void ExportLine(TvrDMPLineView* line);
    // Puts lead blanks, the text, then blanks to total cells at (col, row), cut at the page's right
    // edge (after OnTranslate, which gets the padded line).
    void PutLine(Integer col, Integer row, Integer lead, std::string_view text, Integer total);
    // The style of the cells of a rectangle; its rows count as used.
    void FillStyle(Integer col, Integer row, Integer cols, Integer rows, const TvrDMPFontStyles& style);
    // A frame line of rows × cols cells (one of them 1) and its style (cells off the page are ignored).
    void DrawFrameLine(Integer col, Integer row, const TvrDMPFontStyles& style, Integer rows, Integer cols);
    void RenderPage();
    void PrintOutput();
    size_t CellIndex(Integer col, Integer row) const {
        return static_cast<size_t>(row) * static_cast<size_t>(FWidth) + static_cast<size_t>(col);
    }

    Integer FWidth = 0, FHeight = 0, FUsedRows = 0;
    std::vector<char> FChars;
    std::vector<TvrDMPFontStyles> FStyles;
    std::vector<Byte> FFrames;
    TvrDMPFontStyles FPageStyle;
    AnsiString FPageBytes; // the page's output, kept for the next page's
    // A memo's wrapped lines and their bytes, kept for the next memo's.
    TWideStrings FWrapped;
    std::vector<AnsiString> FLines;
    std::unique_ptr<TvrLineBytes> FLineBytes;
    std::unique_ptr<TvrExportFile> FFile; // the output, replaced when complete
    String FOutName;
};

class TvrDMPExportDialog : public TvrExportDialog {
    ORV_META(TvrDMPExportDialog, TvrExportDialog)
    explicit TvrDMPExportDialog(TComponent* AOwner);
    ~TvrDMPExportDialog() override;

    TGroupBox *PrinterL = nullptr, *EscL = nullptr, *CopiesL = nullptr, *OptionsL = nullptr;
    TComboBox *PrinterCB = nullptr, *EscCB = nullptr;
    TLabel* CopiesNL = nullptr;
    TEdit* CopiesE = nullptr;
    TUpDown* CopiesUD = nullptr;
    TCheckBox *SaveToFileCB = nullptr, *PageBreaksCB = nullptr, *OemCB = nullptr, *PseudoCB = nullptr;

    // The printer current when the dialog opened; it becomes current again unless OK closes it.
    Integer OldPrinter = -1;
};
