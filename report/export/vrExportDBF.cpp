// The dBASE III export: the filter, its writer and its dialog. The table (see the class's
// comment); numbers little-endian:
//   file       = header descriptor{fields} 0x0D record{records} 0x1A
//   header     = 32 bytes: 0x03, year - 1900, month, day, records (4 bytes), header length (2:
//                32 + 32 x fields + 1), record length (2: 1 + 255 x fields), zeros
//   descriptor = 32 bytes: the field's name (FieldName, zeros after it), 'C' at 11, the field's
//                place in the record (4 bytes: 1 + 255 x k) at 12, 255 at 16, 1 at 23, zeros
//   record     = ' ' field{fields}      a matrix row; the blank says "not deleted"
//   field      = 255 bytes              the text of the object whose first cell in the row order
//                                       is here (FieldBytes), blanks after it; all blanks for an
//                                       empty cell or another cell of an object written before
#include "report/export/vrExportDBF.h"

#include "classes/MetaBuilder.h"
#include "gui/Dialogs.h"
#include "report/export/vrExportFile.h"
#include "report/export/vrExportMatrixInline.h"
#include "report/vrRes.h"
#include "rtl/CodePage.h"
#include "rtl/DateUtils.h"
#include "rtl/Format.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <exception>
#include <string_view>
#include <vector>

ORV_META_IMPL(TvrDBFExport)
void TvrDBFExport::DeclareMeta(meta::Class<TvrDBFExport>& c) {
    using T = TvrDBFExport;
    c.Property("OEMCodepage", &T::OEMCodepage, &T::OEMCodepage).Default(false);
    c.Property("OpenAfterExport", &T::OpenAfterExport, &T::OpenAfterExport).Default(false);
    c.Property("FieldPrefix", &T::FieldPrefix, &T::SetFieldPrefix);
    c.Property("FieldNames", &T::FieldNames, &T::SetFieldNames);
}

TvrDBFExport::TvrDBFExport(TComponent* AOwner) : TvrCustomExportFilter(AOwner) {
    vrNameFilter(*this, 9111, 9103, "9102");
}

TvrDBFExport::TvrDBFExport(TUnlisted tag) : TvrCustomExportFilter(tag) {
    vrNameFilter(*this, 9111, 9103, "9102");
}

TvrDBFExport::~TvrDBFExport() = default;

void TvrDBFExport::SetFieldPrefix(const String& value) {
    FFieldPrefix = Utf8Copy(value, 1, 6);
}

void TvrDBFExport::SetFieldNames(TStringList* value) {
    if (value)
        FFieldNames->Assign(*value);
    else
        FFieldNames->Clear();
}

int TvrDBFExport::ShowModal() {
    return TvrExportDialog::Run<TvrDBFExportDialog>(*this);
}

bool TvrDBFExport::Start() {
    FTarget = vrExportTarget(*this);
    if (FTarget.empty()) return false;
    // The file first: when it cannot be created nothing else is made.
    FFile = std::make_unique<TvrExportFile>(FTarget);
    FMatrix = vrNewTextMatrix(5, false);
    // The room between two pages would be a blank record, which the report does not hold.
    FMatrix->PageGaps = false;
    FRecent.Clear();
    return true;
}

void TvrDBFExport::ExportObject(TvrComponent* Obj) {
    if (FMatrix) vrAddToPageTopMatrix(*FMatrix, Obj, Report);
}

void TvrDBFExport::FinishPage(TvrComponent* Page, Integer Index) {
    if (FMatrix) vrAddPageRecord(*FMatrix, Page, Index);
}

AnsiString TvrDBFExport::FieldName(Integer k) const {
    const String name = k < FFieldNames->Count() ? FFieldNames->Strings(k) : FFieldPrefix + IntToStr(k + 1);
    return AnsiFromUtf8(AnsiLeft(name, 10));
}

namespace {

// Writes the n low bytes of value at p, the lowest first.
void PutNumber(char* p, unsigned value, int n) {
    for (int k = 0; k < n; ++k) p[k] = static_cast<char>((value >> (8 * k)) & 0xFF);
}

constexpr Integer FieldLength = 255;

} // namespace

void TvrDBFExport::WriteTable(TStream& stream) {
    TvrIEMatrix& m = *FMatrix;
    const Integer fields = std::max<Integer>(m.ColumnCount - 1, 0);
    const Integer records = std::max<Integer>(m.RowCount - 1, 0);
    if (fields > MaxFields)
        throw EvrDBFTooWide("The report needs " + IntToStr(fields) +
                            " columns; a dBASE table holds at most " + IntToStr(MaxFields) +
                            " fields of 255 characters (a record of at most 65535 bytes)");
    const unsigned headerLength = 32 + 32 * static_cast<unsigned>(fields) + 1;
    const unsigned recordLength = 1 + FieldLength * static_cast<unsigned>(fields);
    String header(32, '\0');
    Word year, month, day;
    DecodeDate(Date(), year, month, day);
    header[0] = 0x03;
    header[1] = static_cast<char>(year - 1900);
    header[2] = static_cast<char>(month);
    header[3] = static_cast<char>(day);
    PutNumber(&header[4], static_cast<unsigned>(records), 4);
    PutNumber(&header[8], headerLength, 2);
    PutNumber(&header[10], recordLength, 2);
    for (Integer k = 0; k < fields; ++k) {
        String d(32, '\0');
        const AnsiString name = FieldName(k);
        d.replace(0, name.size(), name);
        d[11] = 'C';
        PutNumber(&d[12], 1 + static_cast<unsigned>(FieldLength * k), 4);
        d[16] = static_cast<char>(FieldLength);
        d[23] = 1;
        header += d;
    }
    header += '\x0D';
    stream.WriteBuffer(header.data(), static_cast<Int64>(header.size()));
    FKept.assign(static_cast<size_t>(fields), TvrKeptField{});
    // The records go out in blocks (BlockBytes), blanked once. Shortcut: a field's bytes are
    // copied over the blanks, and only the bytes the record written before at the same place in
    // the block left past them are blanked again (a column's texts are mostly of like lengths; a
    // record is 255 bytes a field, mostly blanks). Plain road: every record blanked whole first.
    // The checking build checks that every field ends in blanks.
    const bool shortcuts = vrShortcutsOn();
    const size_t blockRecords = std::max<size_t>(1, BlockBytes / recordLength);
    std::vector<char> block(blockRecords * recordLength + 1, ' ');
    // By record place in the block and field: how many bytes from the field's start may not be
    // blanks.
    std::vector<std::uint8_t> reached(blockRecords * static_cast<size_t>(fields), 0);
    size_t filled = 0; // records in the block
    for (Integer r = 0; r < records; ++r) {
        char* const record = block.data() + filled * recordLength;
        std::uint8_t* const reach = reached.data() + filled * static_cast<size_t>(fields);
        if (!shortcuts) std::memset(record, ' ', recordLength);
        for (Integer c = 0; c < fields; ++c) {
            char* const field = record + 1 + static_cast<size_t>(FieldLength * c);
            size_t size = 0;
            const Integer index = m.CellAt(c, r);
            if (index >= 0 && !m.ObjectWritten(index)) {
                m.SetObjectWritten(index, 1);
                const std::string_view bytes = FieldBytes(c, index);
                size = std::min<size_t>(bytes.size(), FieldLength);
                std::memcpy(field, bytes.data(), size);
            }
            if (shortcuts && reach[c] > size) std::memset(field + size, ' ', reach[c] - size);
            reach[c] = static_cast<std::uint8_t>(size);
            if constexpr (vrChecking)
                vrCheck(std::all_of(field + size, field + FieldLength, [](char b) { return b == ' '; }),
                        "a dBASE field blanked past its bytes");
        }
        if (++filled == blockRecords) {
            stream.WriteBuffer(block.data(), static_cast<Int64>(filled * recordLength));
            filled = 0;
        }
    }
    block[filled * recordLength] = '\x1A';
    stream.WriteBuffer(block.data(), static_cast<Int64>(filled * recordLength + 1));
}

// A field's bytes, by one road: the object's text (its lines joined by CR LF) cut at 255
// characters and converted to the file's code page. Shortcuts, for a text of one line as the store
// keeps it: of at most 255 ASCII characters stored narrow, it is its stored bytes (both code pages
// keep ASCII); the line the column wrote last is the column's kept field; another line's field is
// made once while the line stays among those met lately (FRecent). The checking build makes each
// such field by the plain road too and compares.
std::string_view TvrDBFExport::FieldBytes(Integer column, Integer index) {
    TvrIEMatrix& m = *FMatrix;
    const auto plain = [&]() -> const AnsiString& {
        FText.clear();
        m.ObjectByIndex(index)->AppendText(FText);
        FBytes = vrExportBytes(AnsiLeft(FText, FieldLength), OEMCodepage);
        return FBytes;
    };
    TvrIEMCell cell;
    if (!vrShortcutsOn() || !m.ReadCell(index, cell) || !cell.Chars) return plain();
    const auto* const bytes = reinterpret_cast<const char*>(cell.Chars);
    TvrKeptField& kept = FKept[static_cast<size_t>(column)];
    std::string_view fast;
    if (cell.Narrow && cell.Length <= static_cast<size_t>(FieldLength) && vrAsciiBytes(bytes, cell.Length))
        fast = {bytes, cell.Length};
    else if (kept.Chars == cell.Chars && kept.Length == cell.Length)
        fast = kept.Bytes;
    else {
        kept = {cell.Chars, cell.Length, FRecent.Of(cell.Chars, cell.Length, cell.Narrow, plain)};
        return kept.Bytes;
    }
    if constexpr (vrChecking) vrCheck(plain() == fast, "a dBASE field of ASCII as stored or kept by its column");
    return fast;
}

void TvrDBFExport::Finish() {
    std::unique_ptr<TvrExportFile> file = std::move(FFile);
    // A failed export keeps the old file: the temporary one goes with the writer.
    if (FMatrix && file && std::uncaught_exceptions() == 0) {
        FMatrix->Prepare();
        WriteTable(file->Stream());
        file->Commit();
        if (OpenAfterExport) vrOpenExportedFile(Report, FTarget);
    }
    FMatrix.reset();
}

// --- the dialog ----------------------------------------------------------------------------------

ORV_META_IMPL(TvrDBFExportDialog)
void TvrDBFExportDialog::DeclareMeta(meta::Class<TvrDBFExportDialog>&) {}

TvrDBFExportDialog::TvrDBFExportDialog(TComponent* AOwner) : TvrExportDialog(AOwner) {
    SetName("vrDBFExportDialog");
    GroupQuality = Place<TGroupBox>(nullptr, "GroupQuality", 276, 4, 236, 252);
    OEMCB = Place<TCheckBox>(GroupQuality, "OEMCB", 12, 20, 212, 17);
    gbFNames = Place<TGroupBox>(GroupQuality, "gbFNames", 8, 44, 220, 200);
    rbFNAuto = Place<TRadioButton>(gbFNames, "rbFNAuto", 12, 20, 196, 17);
    rbFNAuto->SetChecked(true);
    rbFNManual = Place<TRadioButton>(gbFNames, "rbFNManual", 12, 42, 196, 17);
    mmFN = Place<TMemo>(gbFNames, "mmFN", 12, 64, 196, 96);
    btFNLoad = Place<TButton>(gbFNames, "btFNLoad", 12, 166, 196, 25);
    btFNLoad->OnClick = [this](TObject*) { LoadNames(); };
    OpenCB = Place<TCheckBox>(nullptr, "OpenCB", 8, 150, 260, 17);
    odFN = new TOpenDialog(this);
    odFN->SetName("odFN");
    SetCaption("Export to DBF");
    vrSetCaptions({{GroupQuality, "8302"}, {OEMCB, "8304"}, {gbFNames, "9106"}, {rbFNAuto, "9107"},
                   {rbFNManual, "9108"}, {btFNLoad, "9109"}, {OpenCB, "8706"}});
    odFN->SetFilter(GetResources().GetString("9110"));
    FinishCreate(520, 300);
}

void TvrDBFExportDialog::LoadNames() {
    if (!odFN->Execute()) return;
    try {
        TStringList lines;
        lines.LoadFromFile(odFN->FileName());
        mmFN->Lines()->Assign(lines);
    } catch (const std::exception&) {
        Application()->MessageBox(GetResourceStringById(9104), GetResourceStringById(9105), MB_ICONERROR);
    }
}

void TvrDBFExportDialog::Fill(TvrDBFExport& filter) {
    FillPageRange(filter);
    OpenCB->SetChecked(filter.OpenAfterExport);
    OEMCB->SetChecked(filter.OEMCodepage);
    mmFN->Lines()->Clear();
}

void TvrDBFExportDialog::Apply(TvrDBFExport& filter) {
    ReadPageRange(filter);
    filter.OpenAfterExport = OpenCB->Checked();
    filter.OEMCodepage = OEMCB->Checked();
    TStringList names;
    names.Assign(*mmFN->Lines());
    filter.SetFieldNames(&names);
}
