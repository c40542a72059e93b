// The printer objects' common part and the process-wide printer list.
#include "report/vrPrinter.h"

#include "report/vrRes.h"
#include "rtl/FileUtils.h"
#include "rtl/StrUtils.h"

#include <algorithm>
#include <cstdint>

namespace {

// The lists keep bin and paper numbers in their items' objects, as the platform's lists do.
TObject* NumberObject(Integer number) {
    // The pointer is just a carrier for the number and must never be dereferenced or freed. Going
    // through intptr_t keeps the sign, so ObjectNumber gets negative numbers back unchanged.
    return reinterpret_cast<TObject*>(static_cast<std::intptr_t>(number));
}
Integer ObjectNumber(TObject* object) {
    return static_cast<Integer>(reinterpret_cast<std::intptr_t>(object));
}

Integer IndexOfNumber(const TStringList& list, Integer number) {
    // With duplicate numbers the first entry wins.
    for (Integer i = 0; i < list.Count(); ++i)
        if (ObjectNumber(list.Objects(i)) == number) return i;
    return -1;
}

Integer NumberOfName(const TStringList& list, const String& name) {
    for (Integer i = 0; i < list.Count(); ++i)
        if (AnsiSameText(list.Strings(i), name)) return ObjectNumber(list.Objects(i));
    // An unknown name yields the number of entry 0, so the list must not be empty. The constructor
    // puts DMBIN_AUTO and DMPAPER_USER there.
    return ObjectNumber(list.Objects(0));
}

TvrPrinterNamesReader& NamesReader() {
    // Empty until SetNamesReader is called; Fill and Refresh then ask the platform instead.
    static TvrPrinterNamesReader reader;
    return reader;
}

TvrPrinterMaker& PrinterMaker() {
    static TvrPrinterMaker maker;
    return maker;
}

// The platform's printer names: the CUPS queues, then "PDF".
TvrPrinterNames PlatformPrinterNames() {
    TPrinter printer;
    return {printer.Printers(), printer.DefaultPrinterName()};
}

} // namespace

// ---------------------------------------------------------------------------------------------
// TvrCustomPrinter

TvrCustomPrinter::TvrCustomPrinter(const String& name, const String& port)
    : FName(name), FPort(port), FBins(std::make_unique<TStringList>()),
      FPapers(std::make_unique<TStringList>()) {
    // These become entry 0 of each list, the fallback NumberOfName relies on, so they go in before
    // any other bin or paper.
    FBins->AddObject(GetResources().GetString("prDefault"), NumberObject(DMBIN_AUTO));
    FPapers->AddObject(GetResources().GetString("prCustom"), NumberObject(DMPAPER_USER));
}

TvrCustomPrinter::~TvrCustomPrinter() = default;

Integer TvrCustomPrinter::IndexOfBin(Integer bin) const {
    return IndexOfNumber(*FBins, bin);
}

Integer TvrCustomPrinter::IndexOfPaper(Integer paper) const {
    return IndexOfNumber(*FPapers, paper);
}

Integer TvrCustomPrinter::BinNameToNumber(const String& name) const {
    return NumberOfName(*FBins, name);
}

Integer TvrCustomPrinter::PaperNameToNumber(const String& name) const {
    return NumberOfName(*FPapers, name);
}

void TvrCustomPrinter::AddBin(const String& name, Integer number) {
    // Appends without looking for duplicates.
    FBins->AddObject(name, NumberObject(number));
}

void TvrCustomPrinter::AddPaper(const String& name, Integer number) {
    FPapers->AddObject(name, NumberObject(number));
}

// ---------------------------------------------------------------------------------------------
// TvrPrinters

TvrPrinters::TvrPrinters() : FNames(std::make_unique<TStringList>()) {
    Fill();
}

TvrPrinters::~TvrPrinters() {
    Clear();
}

TvrPrinterNamesReader TvrPrinters::SetNamesReader(TvrPrinterNamesReader reader) {
    // Copied before the slot is overwritten, so the caller can put the old reader back later.
    // Printers already listed stay until the next Fill or Refresh.
    TvrPrinterNamesReader previous = NamesReader();
    NamesReader() = std::move(reader);
    return previous;
}

TvrPrinterMaker TvrPrinters::SetPrinterMaker(TvrPrinterMaker maker) {
    TvrPrinterMaker previous = PrinterMaker();
    PrinterMaker() = std::move(maker);
    return previous;
}

void TvrPrinters::Clear() {
    // Destroys the printer objects, so pointers obtained from Items are invalid afterwards.
    FPrinters.clear();
    FNames->Clear();
    FActiveIndex = -1;
}

void TvrPrinters::Fill() {
    Clear();
    const TvrPrinterNames names = NamesReader() ? NamesReader()() : PlatformPrinterNames();
    // Must be set before SetActivePrinterIndex(-1), which looks this name up.
    FDefaultName = names.DefaultName;
    for (const String& name : names.Names) {
        // The PDF printer's port is the folder its files go to.
        const String port = name == TPrinter::PdfPrinterName ? GetTempDir() : String();
        FPrinters.push_back(PrinterMaker() ? PrinterMaker()(name, port)
                                           : std::make_unique<TvrPrinter>(name, port));
        // FNames and FPrinters grow together, so one index fits both.
        FNames->Add(name);
    }
    FPhysicalPrintersFound = !FPrinters.empty();
    if (FPhysicalPrintersFound) {
        SetActivePrinterIndex(-1);
        // The default printer may not be in the list; the first one is then used.
        if (FActiveIndex < 0) SetActivePrinterIndex(0);
        return;
    }
    // With no names at all a virtual printer takes the place, so the list is never left empty.
    // FPhysicalPrintersFound stays false, which makes the next Refresh rebuild everything.
    FPrinters.push_back(std::make_unique<TvrVirtualPrinter>(GetResources().GetString("prVirtual"), String()));
    FNames->Add(FPrinters.back()->PrinterName());
    SetActivePrinterIndex(0);
}

void TvrPrinters::Refresh() {
    const TvrPrinterNames names = NamesReader() ? NamesReader()() : PlatformPrinterNames();
    // Printer objects are kept only when real ones exist both before and now; otherwise the list
    // is built anew.
    if (!FPhysicalPrintersFound || names.Names.empty()) {
        Fill();
        return;
    }
    const TvrCustomPrinter* current = CurrentPrinter();
    std::vector<std::unique_ptr<TvrCustomPrinter>> printers;
    FNames->Clear();
    Integer active = -1;
    for (const String& name : names.Names) {
        // Slots already moved from are null and are skipped, so a name that occurs twice gets a
        // second object. Names must match exactly here, unlike in IndexOf.
        auto same = std::find_if(FPrinters.begin(), FPrinters.end(),
                                 [&](const auto& p) { return p && p->PrinterName() == name; });
        if (same != FPrinters.end()) {
            // The size before the push is the printer's new index. If B was active in A, B and the
            // names are now A, C, B, the list holds two printers when B is reached, so active
            // becomes 2.
            if (same->get() == current) active = static_cast<Integer>(printers.size());
            printers.push_back(std::move(*same));
        } else {
            const String port = name == TPrinter::PdfPrinterName ? GetTempDir() : String();
            printers.push_back(PrinterMaker() ? PrinterMaker()(name, port)
                                              : std::make_unique<TvrPrinter>(name, port));
        }
        FNames->Add(name);
    }
    // Printers whose names are gone are destroyed here, possibly including the one current points
    // to, so current must not be used below.
    FPrinters = std::move(printers);
    FDefaultName = names.DefaultName;
    // Set directly, so a printer that stays active does not load its information again.
    FActiveIndex = active;
    if (active < 0) {
        SetActivePrinterIndex(-1);
        if (FActiveIndex < 0) SetActivePrinterIndex(0);
    }
}

TvrCustomPrinter* TvrPrinters::Items(Integer index) const {
    // Any index outside the list gives null. The object returned still belongs to the list.
    if (index < 0 || index >= Count()) return nullptr;
    return FPrinters[static_cast<size_t>(index)].get();
}

Integer TvrPrinters::IndexOf(const String& name) const {
    for (Integer i = 0; i < Count(); ++i)
        if (AnsiSameText(FPrinters[static_cast<size_t>(i)]->PrinterName(), name)) return i;
    return -1;
}

void TvrPrinters::SetActivePrinterIndex(Integer index) {
    // -1 asks for the default printer. If that is not listed the index stays -1, passes the next
    // check and leaves no printer active, which Fill and Refresh test for.
    if (index == -1) index = IndexOf(FDefaultName);
    // Other indexes out of range are ignored and the active printer stays.
    if (index < -1 || index >= Count()) return;
    FActiveIndex = index;
    if (index >= 0) FPrinters[static_cast<size_t>(index)]->LoadPrinterInfo();
}

TvrPrinters& GetPrinters() {
    // Created on the first call, and its constructor reads the printer names at once; a reader or
    // maker set later affects only a subsequent Fill or Refresh.
    static TvrPrinters printers;
    return printers;
}
