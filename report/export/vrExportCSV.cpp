// The separated-values export: the filter, its writer and its dialog. The file (see the class's
// comment), a page written when it ends:
//   file  = page*
//   page  = row*             a row of the page's cell matrix
//   row   = cell* CR LF      the row's last byte (a separator's first character) replaced by CR LF;
//                            a row without a covered cell is an empty line
//   cell  = empty            nothing
//         | covered          the whole separator (a later cell of an object met before)
//         | field            the object's text formatted (AppendField): quoted where needed, then
//                            the separator's first character
#include "report/export/vrExportCSV.h"

#include "classes/MetaBuilder.h"
#include "report/export/vrExportFile.h"
#include "report/export/vrExportMatrixInline.h"
#include "report/export/vrExportOut.h"
#include "rtl/CodePage.h"

#include <algorithm>
#include <exception>
#include <string_view>

ORV_META_IMPL(TvrCSVExport)
void TvrCSVExport::DeclareMeta(meta::Class<TvrCSVExport>& c) {
    using T = TvrCSVExport;
    c.Property("Separator", &T::Separator, &T::Separator);
    c.Property("OEMCodepage", &T::OEMCodepage, &T::OEMCodepage).Default(false);
    c.Property("OpenAfterExport", &T::OpenAfterExport, &T::OpenAfterExport).Default(false);
    c.Property("NoSysSymbols", &T::NoSysSymbols, &T::NoSysSymbols).Default(true);
    c.Property("ForcedQuotes", &T::ForcedQuotes, &T::ForcedQuotes).Default(false);
}

TvrCSVExport::TvrCSVExport(TComponent* AOwner) : TvrCustomExportFilter(AOwner) {
    vrNameFilter(*this, 8851, 8852, "CSVExport");
}

TvrCSVExport::TvrCSVExport(TUnlisted tag) : TvrCustomExportFilter(tag) {
    vrNameFilter(*this, 8851, 8852, "CSVExport");
}

TvrCSVExport::~TvrCSVExport() = default;

int TvrCSVExport::ShowModal() {
    return TvrExportDialog::Run<TvrCSVExportDialog>(*this);
}

bool TvrCSVExport::Start() {
    FTarget = vrExportTarget(*this);
    if (FTarget.empty()) return false;
    // The file first: when it cannot be created nothing else is made.
    FFile = std::make_unique<TvrExportFile>(FTarget);
    FMatrix = vrNewTextMatrix(0.5L, true);
    FRecent.Clear();
    return true;
}

void TvrCSVExport::StartPage(TvrComponent*, Integer) {
    if (FMatrix) FMatrix->Clear();
}

void TvrCSVExport::ExportObject(TvrComponent* Obj) {
    if (!FMatrix) return;
    // Mostly the class of the object before, whose answer is kept.
    if (Obj && vrClassAnswer(*Obj, [Obj] { return vrClassCast<TvrView>(Obj) != nullptr; }))
        FMatrix->AddObject(static_cast<TvrView*>(Obj));
}

void TvrCSVExport::AppendField(AnsiString& out, const String& utf8, char s) const {
    const AnsiString bytes = vrExportBytes(utf8, OEMCodepage);
    std::string_view text = bytes;
    if (text.size() >= 2 && text.compare(text.size() - 2, 2, "\r\n") == 0) text.remove_suffix(2);
    const auto control = [](char c) { return static_cast<unsigned char>(c) < 32; };
    AnsiString kept; // the text without control characters, when it has any
    if (NoSysSymbols && std::any_of(text.begin(), text.end(), control)) {
        kept.assign(text);
        kept.erase(std::remove_if(kept.begin(), kept.end(), control), kept.end());
        text = kept;
    }
    // An empty text, or one that leaves nothing when control characters are removed, is no field.
    if (utf8.empty() || (NoSysSymbols && text.empty())) {
        out += s;
        return;
    }
    const bool quote = ForcedQuotes || std::any_of(text.begin(), text.end(), [s](char c) {
                           return (c >= 1 && c <= 31) || c == '"' || c == s;
                       });
    if (quote) out += '"';
    // A quote in the text is doubled (a text with a quote is quoted).
    for (size_t at = 0, quoteAt; at < text.size(); at = quoteAt + 1) {
        quoteAt = std::min(text.find('"', at), text.size());
        out.append(text.data() + at, quoteAt - at);
        if (quoteAt < text.size()) out += "\"\"";
    }
    if (quote) out += '"';
    out += s;
}

void TvrCSVExport::FinishPage(TvrComponent*, Integer) {
    // While an error passes, the page is not written: the export ends without a file.
    if (!FMatrix || !FFile || std::uncaught_exceptions() > 0) return;
    TvrIEMatrix& m = *FMatrix;
    m.Prepare();
    const AnsiString separator = AnsiFromUtf8(Separator);
    const char s = separator.empty() ? ';' : separator[0];
    // The page goes straight into the file's buffer, which is written a block at a time.
    TvrExportOut& out = FFile->Out();
    FKept.assign(static_cast<size_t>(std::max<Integer>(m.ColumnCount, 0)), TvrKeptField{});
    std::fill_n(FAsIs, 256, false);
    std::fill(FAsIs + 32, FAsIs + 0x80, true);
    FAsIs[static_cast<unsigned char>('"')] = FAsIs[static_cast<unsigned char>(s)] = false;
    for (Integer r = 0; r < m.RowCount - 1; ++r) {
        bool wrote = false;
        for (Integer c = 0; c < m.ColumnCount; ++c) {
            const Integer index = m.CellAt(c, r);
            TvrIEMCell cell;
            if (!m.ReadCell(index, cell)) continue;
            wrote = true;
            // An object is written at the first of its cells met, the others of it are covered cells.
            if (m.ObjectWritten(index)) {
                out.Put(separator.data(), separator.size());
                continue;
            }
            m.SetObjectWritten(index, 1);
            WriteField(out, c, index, cell, s);
        }
        if (wrote && !out.Empty()) out.Advance(out.Data() + out.Size() - 1);
        out.Put("\r\n");
    }
    out.FlushWhenFull();
}

// A cell's field, by one road: the object's text formatted (AppendField). Shortcuts, for a text
// of one line as the store keeps it: printable ASCII without a quote or the separator is its field
// as it is (both code pages keep ASCII), copied into the file's buffer while checked (the room
// stays unused when a byte is not so); the line its column wrote last on the page is the column's
// kept field; another line's field is made once while the line stays among those met lately
// (FRecent). The checking build makes each such field by the plain road too and compares.
[[gnu::always_inline]] inline void TvrCSVExport::WriteField(TvrExportOut& out, Integer column, Integer index,
                                                            const TvrIEMCell& cell, char s) {
    const auto plain = [&]() -> const AnsiString& {
        FText.clear();
        FMatrix->ObjectByIndex(index)->AppendText(FText);
        FField.clear();
        AppendField(FField, FText, s);
        return FField;
    };
    if (!vrShortcutsOn() || !cell.Chars) {
        out.Put(plain());
        return;
    }
    const size_t at = out.Size();
    TvrKeptField& kept = FKept[static_cast<size_t>(column)];
    char* to = nullptr;
    size_t n = 0;
    if (cell.Narrow) {
        to = out.Room(cell.Length + 3) + ForcedQuotes;
        for (; n < cell.Length && FAsIs[cell.Chars[n]]; ++n)
            to[n] = static_cast<char>(cell.Chars[n]);
    }
    if (n > 0 && n == cell.Length) {
        if (ForcedQuotes) to[-1] = to[n++] = '"'; // the quotes around the field
        to[n++] = s;
        out.Advance(to + n);
    } else if (kept.Chars == cell.Chars && kept.Length == cell.Length) {
        out.Put(kept.Bytes);
    } else {
        kept = {cell.Chars, cell.Length, FRecent.Of(cell.Chars, cell.Length, cell.Narrow, plain)};
        out.Put(kept.Bytes);
        return;
    }
    if constexpr (vrChecking)
        vrCheck(plain() == std::string_view(out.Data() + at, out.Size() - at),
                "a separated-values field of ASCII as stored or kept by its column");
}

void TvrCSVExport::Finish() {
    FMatrix.reset();
    std::unique_ptr<TvrExportFile> file = std::move(FFile);
    // A failed export keeps the old file: the temporary one goes with the writer.
    if (!file || std::uncaught_exceptions() > 0) return;
    file->Commit();
    if (OpenAfterExport) vrOpenExportedFile(Report, FTarget);
}

// --- the dialog ----------------------------------------------------------------------------------

ORV_META_IMPL(TvrCSVExportDialog)
void TvrCSVExportDialog::DeclareMeta(meta::Class<TvrCSVExportDialog>&) {}

TvrCSVExportDialog::TvrCSVExportDialog(TComponent* AOwner) : TvrExportDialog(AOwner) {
    SetName("vrCSVExportDialog");
    GroupQuality = Place<TGroupBox>(nullptr, "GroupQuality", 276, 4, 200, 136);
    SeparatorLB = Place<TLabel>(GroupQuality, "SeparatorLB", 12, 24, 60, 13);
    SeparatorE = Place<TEdit>(GroupQuality, "SeparatorE", 80, 20, 60, 21);
    OEMCB = Place<TCheckBox>(GroupQuality, "OEMCB", 12, 52, 176, 17);
    OpenCB = Place<TCheckBox>(nullptr, "OpenCB", 8, 150, 260, 17);
    vrSetCaptions({{this, "8850"}, {GroupQuality, "8302"}, {SeparatorLB, "8853"}, {OEMCB, "8304"},
                   {OpenCB, "8706"}});
    FinishCreate(484, 214);
}

void TvrCSVExportDialog::Fill(TvrCSVExport& filter) {
    FillPageRange(filter);
    OpenCB->SetChecked(filter.OpenAfterExport);
    OEMCB->SetChecked(filter.OEMCodepage);
    SeparatorE->SetText(filter.Separator);
}

void TvrCSVExportDialog::Apply(TvrCSVExport& filter) {
    ReadPageRange(filter);
    filter.OpenAfterExport = OpenCB->Checked();
    filter.OEMCodepage = OEMCB->Checked();
    filter.Separator = SeparatorE->Text();
}
