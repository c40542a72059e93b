// The dBASE III export: the filter, its writer and its dialog.
#include "report/export/vrExportDBF.h"

#include "classes/MetaBuilder.h"
#include "gui/Dialogs.h"
#include "report/export/vrExportFile.h"
#include "report/export/vrExportOut.h"
#include "report/export/vrrcExports.h"
#include "report/vrClassPage.h"
#include "report/vrRes.h"
#include "report/vrUtils.h"
#include "rtl/CodePage.h"
#include "rtl/DateUtils.h"
#include "rtl/Format.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <exception>
#include <utility>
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
    Init();
}

TvrDBFExport::TvrDBFExport(TUnlisted tag) : TvrCustomExportFilter(tag) {
    Init();
}

TvrDBFExport::~TvrDBFExport() = default;

void TvrDBFExport::Init() {
    vrLoadExportStrings();
    FFieldNames = std::make_unique<TStringList>();
    FilterDescription = GetResourceStringById(9111);
    DefaultExtension = GetResourceStringById(9103);
}

void TvrDBFExport::SetFieldPrefix(const String& value) {
    FFieldPrefix = Utf8Copy(value, 1, 6);
}

void TvrDBFExport::SetFieldNames(TStringList* value) {
    if (value)
        FFieldNames->Assign(*value);
    else
        FFieldNames->Clear();
}

String TvrDBFExport::GetDescription() {
    return GetResourceStringById(9102);
}

int TvrDBFExport::ShowModal() {
    TvrDBFExportDialog dialog(nullptr);
    dialog.Fill(*this);
    if (dialog.ShowModal() != mrOk) return mrCancel;
    dialog.Apply(*this);
    return dialog.ChooseFile(*this) ? mrOk : mrCancel;
}

bool TvrDBFExport::Start() {
    FTarget = vrExportTarget(*this);
    if (FTarget.empty()) return false;
    // The file first: when it cannot be created nothing else is made.
    FFile = std::make_unique<TvrExportFile>(FTarget);
    FMatrix = vrNewTextMatrix(5, false);
    return true;
}

void TvrDBFExport::ExportObject(TvrComponent* Obj) {
    if (FMatrix) vrAddToPageTopMatrix(*FMatrix, Obj, Report);
}

void TvrDBFExport::FinishPage(TvrComponent* Page, Integer Index) {
    if (!FMatrix) return;
    auto* rp = dynamic_cast<TvrReportPage*>(Page);
    if (!rp) {
        FMatrix->AddPage(poPortrait, false, Index, 0, 0, 0, 0, 0, 0);
        return;
    }
    const Integer n = FMatrix->AddPage(rp->Orientation(), rp->MirrorMargins, Index, rp->BottomMargin,
                                       rp->RightMargin, rp->TopMargin, rp->LeftMargin,
                                       rp->Height() > 0 ? rp->Height() : rp->PaperHeight() * fr01cm,
                                       rp->Width() > 0 ? rp->Width() : rp->PaperWidth() * fr01cm);
    TvrIEMPage* record = FMatrix->PageByIndex(n);
    record->Name = rp->Name();
    record->PrintOnPreviousPage = rp->PrintOnPreviousPage;
}

AnsiString TvrDBFExport::FieldName(Integer k) const {
    const String name = k < FFieldNames->Count() ? FFieldNames->Strings(k) : FFieldPrefix + IntToStr(k + 1);
    return AnsiFromUtf8(AnsiLeft(name, 10));
}

namespace {

void PutWord(char* p, unsigned value) {
    p[0] = static_cast<char>(value & 0xFF);
    p[1] = static_cast<char>((value >> 8) & 0xFF);
}

void PutLong(char* p, unsigned value) {
    PutWord(p, value & 0xFFFF);
    PutWord(p + 2, value >> 16);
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
    PutLong(&header[4], static_cast<unsigned>(records));
    PutWord(&header[8], headerLength);
    PutWord(&header[10], recordLength);
    for (Integer k = 0; k < fields; ++k) {
        String d(32, '\0');
        const AnsiString name = FieldName(k);
        d.replace(0, name.size(), name);
        d[11] = 'C';
        PutLong(&d[12], 1 + static_cast<unsigned>(FieldLength * k));
        d[16] = static_cast<char>(FieldLength);
        d[23] = 1;
        header += d;
    }
    header += '\x0D';
    stream.WriteBuffer(header.data(), static_cast<Int64>(header.size()));
    // The records go out in blocks of about 64 kB (a record is about a kilobyte per few fields),
    // blanked once: a field's bytes are copied over the blanks, and only the bytes the record
    // written before at the same place in the block left past them are blanked again (a column's
    // texts are mostly of like lengths).
    const size_t blockRecords = std::max<size_t>(1, (size_t{1} << 16) / recordLength);
    std::vector<char> block(blockRecords * recordLength + 1, ' ');
    // By record place in the block and field: how many bytes from the field's start may not be
    // blanks.
    std::vector<std::uint8_t> reached(blockRecords * static_cast<size_t>(fields), 0);
    size_t filled = 0; // records in the block
    String text;
    // A field's bytes: an ASCII text that fits is its own; others are converted once while they
    // stay among the texts converted lately (a table repeats many texts).
    TvrRecentTexts converted;
    const auto fieldBytes = [&](const String& utf8) -> const AnsiString& {
        if (utf8.size() <= static_cast<size_t>(FieldLength) && vrAsciiText(utf8)) return utf8;
        return converted.Of(utf8, [this](const String& text) {
            return vrExportBytes(AnsiLeft(text, FieldLength), OEMCodepage);
        });
    };
    // By field, the one-line text met last that is not written as it is, and its bytes: a column
    // mostly repeats its texts, which are then neither made UTF-8, encoded nor looked up again.
    struct TLastText {
        bool Known = false;
        WideString Line;
        AnsiString Bytes;
    };
    std::vector<TLastText> last(static_cast<size_t>(fields));
    // A line narrowed where it does not fit in its field with the eight bytes of room the
    // narrowing writes past it.
    char narrowRoom[FieldLength + 8];
    // By object, whether it was written: an object over several cells is written at the first
    // one met. Kept here rather than as the objects' Written (all 0 in a matrix just prepared, and
    // read by no one after the table), a byte a cell instead of two calls.
    const Integer objects = m.ObjectCount();
    std::vector<unsigned char> written(static_cast<size_t>(objects), 0);
    // Writes the field of the object at cell (c, r) and returns the field's bytes: their count
    // and how many bytes from the field's start the writing left that may not be blanks.
    const auto putField = [&](Integer c, Integer r, char* field) -> std::pair<size_t, size_t> {
        const Integer index = m.CellAt(c, r);
        if (index < 0 || index >= objects || written[static_cast<size_t>(index)]) return {0, 0};
        written[static_cast<size_t>(index)] = 1;
        // A text of one line (most cells) is read without its record; any other cell takes the
        // record. A line of ASCII characters that fits is its stored bytes, copied as they are
        // (both code pages keep ASCII); a line with a wider character that is the one met last in
        // its column is that one's bytes, found by its stored UTF-16 units without reading it;
        // any other line is read as UTF-16 and converted.
        // `mayBeAscii`: false for a line of the store that comes to be written as UTF-16, which is
        // no ASCII line that fits (it holds a character beyond a byte, or its bytes were looked at).
        Integer styleNo = -1;
        const unsigned char* chars = nullptr;
        size_t length = 0;
        bool narrowChars = false;
        const WideString* oneLine = nullptr;
        const TvrIEMObject* obj = nullptr;
        bool mayBeAscii = true;
        if (m.ObjectLineChars(index, chars, length, narrowChars, styleNo)) {
            mayBeAscii = false;
            const auto bytes = reinterpret_cast<const char*>(chars);
            if (narrowChars && length <= static_cast<size_t>(FieldLength) && vrAsciiBytes(bytes, length)) {
                vrCopyBytes(field, bytes, length);
                return {length, length};
            }
            const TLastText& kept = last[static_cast<size_t>(c)];
            if (!narrowChars && kept.Known && vrSameUnits(kept.Line, chars, length)) {
                const size_t size = std::min<size_t>(kept.Bytes.size(), FieldLength);
                std::memcpy(field, kept.Bytes.data(), size);
                return {size, size};
            }
            oneLine = m.ObjectLine(index, styleNo);
        } else {
            obj = m.ObjectByIndex(index);
            const Integer lines = obj->Lines.Count();
            if (lines == 0) return {0, 0};
            if (lines == 1) oneLine = &obj->Lines.StringRef(0);
        }
        if (!oneLine) {
            text.clear();
            obj->AppendText(text);
            const AnsiString& bytes = fieldBytes(text);
            const size_t size = std::min<size_t>(bytes.size(), FieldLength);
            std::memcpy(field, bytes.data(), size);
            return {size, size};
        }
        const WideString& line = *oneLine;
        const size_t n = line.size();
        // A line of ASCII characters that fits: its UTF-16 units narrowed are its bytes, written
        // while they are looked at. `narrowed`: the field's bytes the narrowing wrote.
        size_t narrowed = 0;
        if (mayBeAscii && n + 8 <= static_cast<size_t>(FieldLength)) {
            const bool narrow = vrNarrowLine(field, line) != TvrNarrowed::Wide;
            narrowed = std::max<size_t>(n, 8);
            if (narrow) {
                // The room the narrowing wrote past a short line is blanks again.
                std::memcpy(field + n, "        ", 8);
                return {n, n};
            }
        } else if (mayBeAscii && n <= static_cast<size_t>(FieldLength)) {
            if (vrNarrowLine(narrowRoom, line) != TvrNarrowed::Wide) {
                std::memcpy(field, narrowRoom, n);
                return {n, n};
            }
        }
        TLastText& kept = last[static_cast<size_t>(c)];
        if (!kept.Known || kept.Line.size() != n ||
            std::memcmp(kept.Line.data(), line.data(), n * sizeof(char16_t)) != 0) {
            text.clear();
            AppendWideToUtf8(text, line);
            kept.Bytes = fieldBytes(text);
            kept.Line = line;
            kept.Known = true;
        }
        const size_t size = std::min<size_t>(kept.Bytes.size(), FieldLength);
        std::memcpy(field, kept.Bytes.data(), size);
        return {size, std::max(size, narrowed)};
    };
    for (Integer r = 0; r < records; ++r) {
        char* record = block.data() + filled * recordLength;
        std::uint8_t* reach = reached.data() + filled * static_cast<size_t>(fields);
        for (Integer c = 0; c < fields; ++c) {
            char* field = record + 1 + static_cast<size_t>(FieldLength * c);
            const auto [size, touched] = putField(c, r, field);
            // Past the field's bytes, what this writing or the record before at this place left.
            const size_t stale = std::max<size_t>(reach[c], touched);
            if (stale > size) std::memset(field + size, ' ', stale - size);
            reach[c] = static_cast<std::uint8_t>(size);
        }
        if (++filled == blockRecords) {
            stream.WriteBuffer(block.data(), static_cast<Int64>(filled * recordLength));
            filled = 0;
        }
    }
    block[filled * recordLength] = '\x1A';
    stream.WriteBuffer(block.data(), static_cast<Int64>(filled * recordLength + 1));
}

void TvrDBFExport::Finish() {
    std::unique_ptr<TvrIEMatrix> matrix = std::move(FMatrix);
    std::unique_ptr<TvrExportFile> file = std::move(FFile);
    // A failed export keeps the old file: the temporary one goes with the writer.
    if (!matrix || !file || std::uncaught_exceptions() > 0) return;
    matrix->Prepare();
    FMatrix = std::move(matrix);
    WriteTable(file->Stream());
    FMatrix.reset();
    file->Commit();
    if (OpenAfterExport) vrOpenExportedFile(Report, FTarget);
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
    const TvrResources& res = GetResources();
    SetCaption("Export to DBF");
    GroupQuality->SetCaption(res.GetString("8302"));
    OEMCB->SetCaption(res.GetString("8304"));
    gbFNames->SetCaption(res.GetString("9106"));
    rbFNAuto->SetCaption(res.GetString("9107"));
    rbFNManual->SetCaption(res.GetString("9108"));
    btFNLoad->SetCaption(res.GetString("9109"));
    OpenCB->SetCaption(res.GetString("8706"));
    odFN->SetFilter(res.GetString("9110"));
    SaveDialog1->SetFilter(res.GetString("9111"));
    SaveDialog1->SetDefaultExt(".dbf");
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
