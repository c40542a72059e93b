// Printer types, printer initialisation files, raw printing of a file and the printer dialog.
#include "report/export/vrExportTxtPrn.h"

#include "classes/MetaBuilder.h"
#include "gui/Buttons.h"
#include "gui/CheckLst.h"
#include "gui/ComCtrls.h"
#include "gui/Dialogs.h"
#include "gui/Mask.h"
#include "report/export/vrExportDialog.h"
#include "report/export/vrExportTXT.h"
#include "report/export/vrrcExports.h"
#include "report/vrPrinter.h"
#include "report/vrRes.h"
#include "report/vrUtils.h"
#include "report/vrWindows.h"
#include "rtl/Format.h"
#include "rtl/StringList.h"
#include "rtl/Streams.h"
#include "rtl/SysUtils.h"

// Holds the table of printer types and commands, keeps a choice from it in a small text file, and
// sends a finished file unformatted to the current printer. The export object carries the shared
// state: SelectedType indexes its PrinterTypes, and each type keeps its own Enabled flags. The
// dialog, the load and the save all work on that state directly, and ShowType copies it back into
// the controls whenever it may have changed. The active printer, by contrast, is global to the
// program, so the dialog notes it when it opens and puts it back unless it is closed with OK.
std::vector<TvrTXTPrinterType> vrDefaultTXTPrinterTypes() {
    // The order of types and of commands matters: an initialisation file stores only a type's
    // index and flags by position, so reordering or inserting entries changes what existing files
    // mean. Sequences containing a zero byte are given with an explicit length, since a plain
    // literal would end there: the three bytes of the first "Normal" would become two. Enabled is
    // not listed and so starts false.
    return {
        {"NONE", {}},
        {"EPSON ESC/P2 Matrix/Stylus)",
         {{"Reset", "\x1B\x40", ""},
          {"Normal", AnsiString("\x1B\x78\x00", 3), ""},
          {"Pica", AnsiString("\x1B\x78\x01\x1B\x6B\x00", 6), ""},
          {"Elite", AnsiString("\x1B\x78\x01\x1B\x6B\x01", 6), ""},
          {"Condensed", "\x0F", "\x12"},
          {"Bold", "\x1B\x47", "\x1B\x48"},
          {"Italic", "\x1B\x34", "\x1B\x35"},
          {"Wide", "\x1B\x57\x01", AnsiString("\x1B\x57\x00", 3)},
          {"12cpi", "\x1B\x4D", "\x1B\x50"},
          {"Linefeed 1/8\"", "\x1B\x30", ""},
          {"Linefeed 7/72\"", "\x1B\x31", ""},
          {"Linefeed 1/6\"", "\x1B\x32", ""}}},
        {"HP PCL (LaserJet/DeskJet)",
         {{"Reset", "\x1B\x45", ""},
          {"Landscape orientation", "\x1B\x26\x6C\x31\x4F", "\x1B\x26\x6C\x30\x4F"},
          {"Italic", "\x1B\x28\x73\x31\x53", "\x1B\x28\x73\x30\x53"},
          {"Bold", "\x1B\x28\x73\x33\x42", "\x1B\x28\x73\x30\x42"},
          {"Draft EconoMode", "\x1B\x28\x73\x31\x51", "\x1B\x28\x73\x32\x51"},
          {"Condenced", "\x1B\x28\x73\x31\x32\x48\x1B\x26\x6C\x38\x44", "\x1B\x28\x73\x31\x30\x48"}}},
        {"CANON/IBM (Matrix)",
         {{"Reset", "\x1B\x40", ""},
          {"Normal", AnsiString("\x1B\x78\x00", 3), ""},
          {"Pica", "\x1B\x30\x49", ""},
          {"Elite", "\x1B\x38\x49", ""},
          {"Condensed", "\x0F", "\x12"},
          {"Bold", "\x1B\x47", "\x1B\x48"},
          {"Italic", "\x1B\x34", "\x1B\x35"},
          {"12cpi", "\x1B\x4D", "\x1B\x50"}}},
    };
}

// The text is put together completely before the file is written. With type 3 selected, which has
// eight commands in the built-in table, it has nine lines: "3" and eight flags.
void SavePrinterInitFile(TvrTXTExport& exportFilter, const String& fileName) {
    String text = IntToStr(exportFilter.SelectedType) + "\r\n";
    const auto type = static_cast<size_t>(exportFilter.SelectedType);
    // A negative SelectedType becomes a huge size_t and fails this test too; the file then holds
    // the index line alone.
    if (type < exportFilter.PrinterTypes.size())
        for (const TvrTXTPrinterCommand& command : exportFilter.PrinterTypes[type].Commands)
            text += String(command.Enabled ? "True" : "False") + "\r\n";
    WriteFileReplacing(fileName, [&text](TStream& stream) {
        stream.WriteBuffer(text.data(), static_cast<Int64>(text.size()));
    });
}

// The index is parsed and checked before anything is assigned, so an exception up to that point
// leaves the export as it was.
void LoadPrinterInitFile(TvrTXTExport& exportFilter, const String& fileName) {
    TStringList lines;
    lines.LoadFromFile(fileName);
    // An empty file gives an empty string here, which StrToInt refuses with EConvertError.
    const String first = lines.Count() > 0 ? lines[0] : String();
    const Integer type = StrToInt(Trim(first));
    // A type the export does not know is refused like a first line that is no number.
    if (type < 0 || type >= static_cast<Integer>(exportFilter.PrinterTypes.size()))
        throw EConvertError("'" + first + "' is not a valid printer type");
    exportFilter.SelectedType = type;
    std::vector<TvrTXTPrinterCommand>& commands = exportFilter.PrinterTypes[static_cast<size_t>(type)].Commands;
    for (size_t i = 0; i < commands.size() && static_cast<Integer>(i) + 1 < lines.Count(); ++i)
        commands[i].Enabled = lines[static_cast<Integer>(i) + 1].find("True") != String::npos;
    // Must follow the loop, as the string is composed from the flags just read.
    exportFilter.BuildInitString();
}

// Without a current printer nothing is sent and the file is not even opened. The file is opened
// before the document is started, so a failure to open it leaves no document begun.
void vrSendRawFile(const String& title, const String& fileName, const AnsiString& prefix) {
    TvrCustomPrinter* printer = GetPrinters().CurrentPrinter();
    if (!printer) return;
    TFileStream in(fileName, fmOpenRead | fmShareDenyNone);
    printer->Title = title;
    printer->StartRawDocument();
    if (!prefix.empty()) printer->WriteRawData(prefix);
    char block[1024];
    // A block shorter than the buffer ends the loop. A file of 2500 bytes goes out as 1024, 1024
    // and 452; one of 2048 as 1024, 1024 and an empty block. Passing the length keeps zero bytes
    // in the data.
    for (;;) {
        const Int64 got = in.Read(block, sizeof block);
        printer->WriteRawData(std::string(block, static_cast<size_t>(got)));
        if (got < static_cast<Int64>(sizeof block)) break;
    }
    printer->EndRawDocument();
}

Integer vrShowPrinterChoice(TComboBox* box) {
    TvrPrinters& printers = GetPrinters();
    box->SetStyle(csOwnerDrawFixed);
    box->SetItemHeight(16);
    box->OnDrawItem = [box](TWinControl*, int index, TRect rect, TOwnerDrawState) {
        vrDrawPrinterItem(box->Canvas(), rect, box->Items()->Strings(index));
    };
    for (Integer i = 0; i < printers.PrinterNames().Count(); ++i) box->Items()->Add(printers.PrinterNames()[i]);
    box->SetItemIndex(printers.ActivePrinterIndex());
    // The choice takes effect at once for the whole program, so a caller that offers Cancel has to
    // restore the returned index itself.
    box->OnChange = [box](TObject*) { GetPrinters().SetActivePrinterIndex(box->ItemIndex()); };
    return printers.ActivePrinterIndex();
}

// --- the printer dialog --------------------------------------------------------------------------

ORV_META_IMPL(TvrPrnInit)
void TvrPrnInit::DeclareMeta(meta::Class<TvrPrnInit>&) {}

// The form has no component owner; FExport is a plain pointer the handlers keep using, so the
// export must stay alive while the dialog is in use.
TvrPrnInit::TvrPrnInit(TvrTXTExport* owner) : TForm(nullptr), FExport(owner) {
    vrSetUpExportForm(*this);
    SetName("vrPrnInit");
    GroupBox1 = vrPlace<TGroupBox>(this, nullptr, "GroupBox1", 8, 4, 380, 52);
    Label4 = vrPlace<TLabel>(this, GroupBox1, "Label4", 12, 24, 40, 13);
    CB1 = vrPlace<TComboBox>(this, GroupBox1, "CB1", 56, 20, 230, 21);
    FOldPrinter = vrShowPrinterChoice(CB1);
    PropButton = vrPlace<TButton>(this, GroupBox1, "PropButton", 294, 18, 75, 25);
    // The printer is looked up at the click, so the properties shown are those of the one chosen
    // last in CB1.
    PropButton->OnClick = [](TObject*) {
        if (TvrCustomPrinter* p = GetPrinters().CurrentPrinter()) p->ShowPropertiesDialog();
    };
    GroupBox3 = vrPlace<TGroupBox>(this, nullptr, "GroupBox3", 8, 60, 380, 52);
    Label2 = vrPlace<TLabel>(this, GroupBox3, "Label2", 12, 24, 60, 13);
    E1 = vrPlace<TMaskEdit>(this, GroupBox3, "E1", 80, 20, 60, 21);
    E1->SetEditMask("!99999;0;_");
    UpDown1 = vrPlace<TUpDown>(this, GroupBox3, "UpDown1", 140, 20, 16, 21);
    UpDown1->SetMin(1);
    UpDown1->SetMax(9999);
    UpDown1->SetAssociate(E1);
    UpDown1->SetPosition(1);
    GroupBox2 = vrPlace<TGroupBox>(this, nullptr, "GroupBox2", 8, 116, 380, 200);
    Label1 = vrPlace<TLabel>(this, GroupBox2, "Label1", 12, 24, 80, 13);
    ComboBox1 = vrPlace<TComboBox>(this, GroupBox2, "ComboBox1", 96, 20, 210, 21);
    ComboBox1->SetStyle(csDropDownList);
    for (const TvrTXTPrinterType& type : FExport->PrinterTypes) ComboBox1->Items()->Add(type.Name);
    ComboBox1->OnChange = [this](TObject*) {
        if (ComboBox1->ItemIndex() >= 0) FExport->SelectedType = ComboBox1->ItemIndex();
        ShowType();
    };
    // Load and save an initialisation file: the designer's open and save pictures.
    Button1 = vrPlace<TSpeedButton>(this, GroupBox2, "Button1", 312, 18, 25, 25);
    vrSetButtonPicture(Button1, GetResources().GetDesignerImages(), 1);
    Button1->OnClick = [this](TObject*) { LoadClick(); };
    Button2 = vrPlace<TSpeedButton>(this, GroupBox2, "Button2", 342, 18, 25, 25);
    vrSetButtonPicture(Button2, GetResources().GetDesignerImages(), 2);
    Button2->OnClick = [this](TObject*) { SaveClick(); };
    CheckListBox1 = vrPlace<TCheckListBox>(this, GroupBox2, "CheckListBox1", 12, 50, 356, 140);
    // Copies every check mark, not just the clicked one, relying on ShowType having listed the
    // commands in their own order.
    CheckListBox1->OnClickCheck = [this](TObject*) {
        const auto type = static_cast<size_t>(FExport->SelectedType);
        if (type >= FExport->PrinterTypes.size()) return;
        auto& commands = FExport->PrinterTypes[type].Commands;
        for (size_t i = 0; i < commands.size() && static_cast<int>(i) < CheckListBox1->Items()->Count(); ++i)
            commands[i].Enabled = CheckListBox1->Checked(static_cast<int>(i));
    };
    OpenDialog1 = new TOpenDialog(this);
    SaveDialog1 = new TSaveDialog(this);
    OK = vrPlace<TButton>(this, nullptr, "OK", 232, 324, 75, 25);
    OK->SetDefault(true);
    OK->SetModalResult(mrOk);
    Cancel = vrPlace<TButton>(this, nullptr, "Cancel", 313, 324, 75, 25);
    Cancel->SetCancel(true);
    Cancel->SetModalResult(mrCancel);
    vrSetCaptions({{this, "8400"}, {GroupBox1, "8401"}, {Label4, "8402"}, {PropButton, "8403"},
                   {GroupBox3, "8404"}, {Label2, "8405"}, {GroupBox2, "8406"}, {Label1, "8407"}, {OK, "1"},
                   {Cancel, "2"}});
    OpenDialog1->SetDefaultExt(GetResourceStringById(8408));
    OpenDialog1->SetFilter(GetResourceStringById(8409));
    SaveDialog1->SetDefaultExt(GetResourceStringById(8410));
    SaveDialog1->SetFilter(GetResourceStringById(8411));
    SetClientWidth(396);
    SetClientHeight(357);
    vrMirrorForReadingOrder(this);
    // Comes last because it fills ComboBox1 and CheckListBox1, which must exist and hold the type
    // names by then.
    ShowType();
}

// Any result other than mrOk, including closing the window, brings back the former printer. The
// export's type and flags are not rolled back.
TvrPrnInit::~TvrPrnInit() {
    if (ModalResult() != mrOk) GetPrinters().SetActivePrinterIndex(FOldPrinter);
}

// Raises EConvertError when the field holds no number.
Integer TvrPrnInit::Copies() const {
    return StrToInt(Trim(E1->Text()));
}

void TvrPrnInit::ShowType() {
    const auto type = static_cast<size_t>(FExport->SelectedType);
    ComboBox1->SetItemIndex(type < FExport->PrinterTypes.size() ? static_cast<int>(type) : -1);
    // Cleared before the range check, so an unknown type shows an empty list and not the commands
    // of the type before.
    CheckListBox1->Items()->Clear();
    if (type >= FExport->PrinterTypes.size()) return;
    const auto& commands = FExport->PrinterTypes[type].Commands;
    for (size_t i = 0; i < commands.size(); ++i) {
        CheckListBox1->Items()->Add(commands[i].Name);
        CheckListBox1->SetChecked(static_cast<int>(i), commands[i].Enabled);
    }
}

void TvrPrnInit::LoadClick() {
    if (!OpenDialog1->Execute()) return;
    try {
        LoadPrinterInitFile(*FExport, OpenDialog1->FileName());
    } catch (const Exception& e) {
        ShowErrorMessage(e.Message());
    }
    // Runs after a failed load as well, so the controls show whatever the export now holds.
    ShowType();
}

void TvrPrnInit::SaveClick() {
    if (SaveDialog1->Execute()) SavePrinterInitFile(*FExport, SaveDialog1->FileName());
}
