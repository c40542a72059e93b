// The separated-values export: the filter, its writer and its dialog.
#include "report/export/vrExportCSV.h"

#include "classes/MetaBuilder.h"
#include "report/export/vrExportFile.h"
#include "report/export/vrExportOut.h"
#include "report/export/vrrcExports.h"
#include "report/vrRes.h"
#include "rtl/CodePage.h"

#include <algorithm>
#include <cstring>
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
    Init();
}

TvrCSVExport::TvrCSVExport(TUnlisted tag) : TvrCustomExportFilter(tag) {
    Init();
}

TvrCSVExport::~TvrCSVExport() = default;

void TvrCSVExport::Init() {
    vrLoadExportStrings();
    FilterDescription = GetResourceStringById(8851);
    DefaultExtension = GetResourceStringById(8852);
}

String TvrCSVExport::GetDescription() {
    return GetResources().GetString("CSVExport");
}

int TvrCSVExport::ShowModal() {
    TvrCSVExportDialog dialog(nullptr);
    dialog.Fill(*this);
    if (dialog.ShowModal() != mrOk) return mrCancel;
    dialog.Apply(*this);
    return dialog.ChooseFile(*this) ? mrOk : mrCancel;
}

bool TvrCSVExport::Start() {
    FTarget = vrExportTarget(*this);
    if (FTarget.empty()) return false;
    // The file first: when it cannot be created nothing else is made.
    FFile = std::make_unique<TvrExportFile>(FTarget);
    FMatrix = vrNewTextMatrix(0.5L, true);
    return true;
}

void TvrCSVExport::StartPage(TvrComponent*, Integer) {
    if (!FMatrix) return;
    FMatrix->Clear();
    FWritten.clear();
}

void TvrCSVExport::ExportObject(TvrComponent* Obj) {
    if (!FMatrix) return;
    // Mostly the class of the object before, whose answer is kept.
    if (Obj && vrClassAnswer(*Obj, [Obj] { return vrClassCast<TvrView>(Obj) != nullptr; }))
        FMatrix->AddObject(static_cast<TvrView*>(Obj));
}

AnsiString TvrCSVExport::FormatField(const String& utf8) const {
    const AnsiString separator = AnsiFromUtf8(Separator);
    AnsiString field;
    AppendField(field, utf8, separator.empty() ? ';' : separator[0]);
    return field;
}

const AnsiString& TvrCSVExport::FileBytes(const String& utf8) const {
    if (vrAsciiText(utf8)) return utf8;
    if (FConvertedOem != OEMCodepage) {
        FConverted.Clear();
        FConvertedOem = OEMCodepage;
    }
    return FConverted.Of(utf8, [this](const String& text) { return vrExportBytes(text, OEMCodepage); });
}

void TvrCSVExport::AppendField(AnsiString& out, const String& utf8, char s) const {
    if (utf8.empty()) {
        out += s;
        return;
    }
    std::string_view text = FileBytes(utf8);
    if (text.size() >= 2 && text.compare(text.size() - 2, 2, "\r\n") == 0) text.remove_suffix(2);
    // Mostly a field holds no control character, quote or separator: it is written as it is.
    if (!text.empty() && std::none_of(text.begin(), text.end(), [s](char c) {
            return static_cast<unsigned char>(c) < 32 || c == '"' || c == s;
        })) {
        if (ForcedQuotes) out += '"';
        out += text;
        if (ForcedQuotes) out += '"';
        out += s;
        return;
    }
    AnsiString kept; // the text without control characters, when it has any
    if (NoSysSymbols) {
        const auto control = [](char c) { return static_cast<unsigned char>(c) < 32; };
        if (std::any_of(text.begin(), text.end(), control)) {
            kept.assign(text);
            kept.erase(std::remove_if(kept.begin(), kept.end(), control), kept.end());
            text = kept;
        }
        if (text.empty()) {
            out += s;
            return;
        }
    }
    bool quote = false;
    for (const char c : text)
        if ((c >= 1 && c <= 31) || c == '"' || c == s) {
            quote = true;
            break;
        }
    if (quote) {
        out += '"';
        for (const char c : text) {
            if (c == '"') out += '"';
            out += c;
        }
        out += '"';
    } else if (ForcedQuotes) {
        out += '"';
        out += text;
        out += '"';
    } else {
        out += text;
    }
    out += s;
}

size_t TvrCSVExport::AsciiField(char* field, const WideString& line, char s) const {
    // Mostly a number or a code: one line of printable ASCII characters (both code pages keep
    // them as they are) without a quote or the separator, written as it is.
    const size_t n = line.size();
    // Made while checked, in one pass (a longer line is not taken).
    if (n == 0 || n + 3 > 64) return 0;
    const auto separator = static_cast<unsigned char>(s);
    char* to = field;
    if (ForcedQuotes) *to++ = '"';
    for (const char16_t c : line) {
        if (c < 32 || c >= 0x80 || c == u'"' || c == separator) return 0;
        *to++ = static_cast<char>(c);
    }
    if (ForcedQuotes) *to++ = '"';
    *to++ = s;
    return static_cast<size_t>(to - field);
}

// (Inlined into the page's writing, which calls it for most cells.)
[[gnu::always_inline]] inline size_t TvrCSVExport::AsciiField(char* field, const char* bytes, size_t n, char s) const {
    if (n == 0 || n + 3 > 64) return 0;
#if defined(__SSE2__)
    // Below 32 or above 0x7F (negative as a signed byte), a quote or the separator.
    __m128i refused = _mm_setzero_si128();
    vrLookAtBytes(bytes, n, [&refused, s](__m128i sixteen) {
        const __m128i low = _mm_cmplt_epi8(sixteen, _mm_set1_epi8(32));
        const __m128i quote = _mm_cmpeq_epi8(sixteen, _mm_set1_epi8('"'));
        const __m128i separator = _mm_cmpeq_epi8(sixteen, _mm_set1_epi8(s));
        refused = _mm_or_si128(refused, _mm_or_si128(low, _mm_or_si128(quote, separator)));
    });
    if (_mm_movemask_epi8(refused) != 0) return 0;
#else
    for (size_t k = 0; k < n; ++k) {
        const char c = bytes[k];
        if (static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) >= 0x80 || c == '"' || c == s) return 0;
    }
#endif
    char* to = field;
    if (ForcedQuotes) *to++ = '"';
    vrCopyBytes(to, bytes, n);
    to += n;
    if (ForcedQuotes) *to++ = '"';
    *to++ = s;
    return static_cast<size_t>(to - field);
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
    String text; // each object's text in turn, its room kept
    // The fields kept from the pages before are written the same way only while the switches stay.
    if (FKeptFor.Separator != s || FKeptFor.Oem != OEMCodepage || FKeptFor.NoSysSymbols != NoSysSymbols ||
        FKeptFor.ForcedQuotes != ForcedQuotes) {
        FKeptFor = {s, OEMCodepage, NoSysSymbols, ForcedQuotes};
        FKeptLines.clear();
        FKeptFields.clear();
    }
    // By object, whether it was written: an object over several cells is written at the first
    // one met, the others write the separator. Kept here rather than as the objects' Written (0
    // for the objects the matrix got since it was last cleared, and read by no one else), a byte
    // a cell instead of two calls; emptied with the matrix.
    const Integer objects = m.ObjectCount();
    FWritten.resize(static_cast<size_t>(objects), 0);
    for (Integer r = 0; r < m.RowCount - 1; ++r) {
        bool wrote = false;
        for (Integer c = 0; c < m.ColumnCount; ++c) {
            const Integer index = m.CellAt(c, r);
            if (index < 0 || index >= objects) continue;
            wrote = true;
            if (FWritten[static_cast<size_t>(index)]) {
                out.Put(separator.data(), separator.size());
                continue;
            }
            FWritten[static_cast<size_t>(index)] = 1;
            // A text of one line (most cells) is read without its record, as the store keeps
            // it: a line of characters below U+0100 as its bytes (the field of a printable ASCII
            // line is made from them), a line of wider characters as its UTF-16 units, compared
            // with the line kept at its place before it is decoded (it makes no ASCII field).
            // Any other cell takes the record.
            Integer styleNo = -1;
            const unsigned char* chars = nullptr;
            size_t length = 0;
            bool narrow = false;
            const auto at = static_cast<size_t>(index);
            const WideString* oneLine = nullptr;
            const TvrIEMObject* obj = nullptr;
            if (m.ObjectLineChars(index, chars, length, narrow, styleNo)) {
                if (narrow) {
                    char* const field = out.Room(64);
                    if (const size_t n = AsciiField(field, reinterpret_cast<const char*>(chars), length, s)) {
                        out.Advance(field + n);
                        continue;
                    }
                } else if (at < FKeptLines.size() && length > 0 &&
                           vrSameUnits(FKeptLines[at], chars, length)) {
                    out.Put(FKeptFields[at]);
                    continue;
                }
                oneLine = m.ObjectLine(index, styleNo);
            } else {
                obj = m.ObjectByIndex(index);
                if (obj->Lines.Count() == 1) {
                    oneLine = &obj->Lines.StringRef(0);
                    char* const field = out.Room(64);
                    if (const size_t n = AsciiField(field, *oneLine, s)) {
                        out.Advance(field + n);
                        continue;
                    }
                }
            }
            // A text of one line found at the same place on the page before (pages of one layout
            // repeat many texts) is written as its field was then.
            const bool keep = oneLine && !oneLine->empty();
            if (keep && at < FKeptLines.size() && FKeptLines[at] == *oneLine) {
                out.Put(FKeptFields[at]);
                continue;
            }
            text.clear();
            if (obj) obj->AppendText(text);
            else AppendWideToUtf8(text, *oneLine);
            FField.clear();
            AppendField(FField, text, s);
            out.Put(FField);
            if (keep) {
                if (at >= FKeptLines.size()) {
                    FKeptLines.resize(at + 1);
                    FKeptFields.resize(at + 1);
                }
                FKeptLines[at] = *oneLine;
                FKeptFields[at] = FField;
            }
        }
        // The row's last byte (its last separator) gives way to the line end.
        if (wrote && !out.Empty()) out.Advance(out.Data() + out.Size() - 1);
        out.Put("\r\n");
    }
    out.FlushWhenFull();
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
    const TvrResources& res = GetResources();
    SetCaption(res.GetString("8850"));
    GroupQuality->SetCaption(res.GetString("8302"));
    SeparatorLB->SetCaption(res.GetString("8853"));
    OEMCB->SetCaption(res.GetString("8304"));
    OpenCB->SetCaption(res.GetString("8706"));
    SaveDialog1->SetFilter(res.GetString("8851"));
    SaveDialog1->SetDefaultExt(res.GetString("8852"));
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
