// A printer for the designer's dialogs: named papers (the custom one, then A4 and Letter unless
// left out) and trays (the default one, then "Tray 1" and "Tray 2"); sizes from the paper table.
#pragma once

#include "report/vrClassPage.h"
#include "report/vrPrinter.h"

// Stands in for a device without printing anything: the document, page and raw calls do nothing,
// and SetPaperForView works out a size and counts its calls in ViewCalls.
class TPaperPrinter : public TvrCustomPrinter {
public:
    TPaperPrinter(const String& name, const String& port) : TvrCustomPrinter(name, port) {}
    // One flag serves every instance. It must be set before LoadPrinterInfo runs, which reads it
    // only on its first pass.
    static bool& WithoutA4() {
        static bool without = false;
        return without;
    }
    void LoadPrinterInfo() override {
        // A second call would add the same papers and trays again.
        if (FInitialized) return;
        if (!WithoutA4()) AddPaper("A4", DMPAPER_A4);
        AddPaper("Letter", 1);
        AddBin("Tray 1", 1);
        AddBin("Tray 2", 2);
        FInitialized = true;
    }
    void AbortDocument() override {}
    void StartDocument() override {}
    void StartPage() override {}
    void StartRawDocument() override {}
    void EndDocument() override {}
    void EndPage() override {}
    void EndRawDocument() override {}
    void WriteRawData(const std::string&) override {}
    void SetPaperForView(Integer paper, TPrinterOrientation orientation, Extended width,
                         Extended height) override {
        Extended w = 0, h = 0;
        // A table size is upright and is swapped for landscape: 210 by 297 becomes 297 by 210. A
        // custom or unlisted paper takes the passed width and height as they are, whatever the
        // orientation.
        if (paper != DMPAPER_USER && PaperSizeFromTable(paper, w, h)) {
            FPaperWidth = orientation == poLandscape ? h : w;
            FPaperHeight = orientation == poLandscape ? w : h;
        } else {
            FPaperWidth = width;
            FPaperHeight = height;
        }
        FPaper = paper;
        FOrientation = orientation;
        ++ViewCalls;
    }
    void SetPaperForPrint(Integer, TPrinterOrientation, Integer, TvrDuplexMode, Integer, Extended,
                          Extended) override {}
    void ShowPropertiesDialog() override {}
    TvrPrinterCanvas* PrinterCanvas() override { return nullptr; }
    int ViewCalls = 0;
};

// Makes the process-wide printer list one paper printer for the scope's lifetime.
class TPaperPrinterScope {
public:
    explicit TPaperPrinterScope(bool withoutA4 = false) {
        TPaperPrinter::WithoutA4() = withoutA4;
        FReader = TvrPrinters::SetNamesReader([] { return TvrPrinterNames{{"Paper"}, "Paper"}; });
        FMaker = TvrPrinters::SetPrinterMaker([](const String& name, const String& port) {
            return std::make_unique<TPaperPrinter>(name, port);
        });
        // Fill comes last because the flag, the names reader and the maker must be in place when
        // the list is built.
        GetPrinters().Fill();
    }
    ~TPaperPrinterScope() {
        // The earlier hooks go back before the list is refilled, so no paper printer outlives the
        // scope in it.
        TvrPrinters::SetNamesReader(FReader);
        TvrPrinters::SetPrinterMaker(FMaker);
        TPaperPrinter::WithoutA4() = false;
        GetPrinters().Fill();
    }
    TPaperPrinter* Printer() const { return dynamic_cast<TPaperPrinter*>(GetPrinters().CurrentPrinter()); }

private:
    TvrPrinterNamesReader FReader;
    TvrPrinterMaker FMaker;
};
