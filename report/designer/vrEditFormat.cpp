// The display format editor.
#include "report/designer/vrEditFormat.h"

#include "classes/MetaBuilder.h"
#include "report/designer/vrEditCommon.h"
#include "report/vrRes.h"
#include "report/vrWindows.h"
#include "gui/Geometry.h"
#include "rtl/SysUtils.h"
#include "rtl/Format.h"

// Edits a TvrFormat that the form itself owns, through a category list, a list of ready-made
// formats and two text boxes. ShowStep loads the controls from that object and TakeResult stores
// them back; DoShow and DoHide call the two when the form runs as a dialog, while EmbedInto loads
// the controls after moving them to another sheet. A list entry carries both its sample text and
// its format string, separated by a semicolon, and EntryFormat is what takes the string out again.
ORV_META_IMPL(TvrFormatEditorForm)
void TvrFormatEditorForm::DeclareMeta(meta::Class<TvrFormatEditorForm>&) {}

namespace {

// The category keys of the string table, in the order of TvrFormatKind.
const char* const FormatCategoryKeys[] = {"fkText", "fkNumber", "fkDateTime", "fkBoolean"};

// The first character of a UTF-8 text (empty for an empty text).
String FirstFormatChar(const String& text) {
    if (text.empty()) return String();
    size_t n = 1;
    // UTF-8 continuation bytes have the bit form 10xxxxxx, so the loop stops at the next lead
    // byte. For the bytes E2 82 AC, n goes from 1 to 3 and the whole character is returned; for
    // "," it stays 1.
    while (n < text.size() && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80)
        ++n;
    return text.substr(0, n);
}

} // namespace

TvrFormatEditorForm::TvrFormatEditorForm(TComponent* AOwner)
    : TForm(AOwner), FFormat(std::make_unique<TvrFormat>()) {
    SetName("vrFormatEditorForm");
    SetBorderStyle(bsDialog);
    SetBorderIcons(TBorderIcons{biSystemMenu});
    SetKeyPreview(true);
    SetPosition(poScreenCenter);
    SetClientWidth(340);
    SetClientHeight(236);
    CategoryGB = vrPlaceEditControl<TGroupBox>(this, this, "CategoryGB", 4, 4, 140, 140);
    CategoryLB = vrPlaceEditControl<TListBox>(this, CategoryGB, "CategoryLB", 8, 18, 124, 114);
    FormatGB = vrPlaceEditControl<TGroupBox>(this, this, "FormatGB", 148, 4, 188, 140);
    FormatLB = vrPlaceEditControl<TListBox>(this, FormatGB, "FormatLB", 8, 18, 172, 114);
    FormatLB->SetStyle(lbOwnerDrawFixed);
    // The height is given for 120 pixels per inch and scaled to the screen: 120 gives 17, 240
    // gives 34.
    FormatLB->SetItemHeight(MulDiv(17, Screen()->PixelsPerInch(), 120));
    FormatStrGB = vrPlaceEditControl<TGroupBox>(this, this, "FormatStrGB", 4, 148, 332, 52);
    FormatL = vrPlaceEditControl<TLabel>(this, FormatStrGB, "FormatL", 8, 12, 200, 13);
    FormatE = vrPlaceEditControl<TEdit>(this, FormatStrGB, "FormatE", 8, 26, 200, 21);
    SplL = vrPlaceEditControl<TLabel>(this, FormatStrGB, "SplL", 216, 12, 110, 13);
    SplE = vrPlaceEditControl<TEdit>(this, FormatStrGB, "SplE", 216, 26, 40, 21);
    SplE->SetText(",");
    OkB = vrPlaceEditControl<TButton>(this, this, "OkB", 180, 206, 75, 25);
    OkB->SetDefault(true);
    OkB->SetModalResult(mrOk);
    CancelB = vrPlaceEditControl<TButton>(this, this, "CancelB", 261, 206, 75, 25);
    CancelB->SetCancel(true);
    CancelB->SetModalResult(mrCancel);

    // Only the format list and the separator's state follow the category; the text in FormatE
    // stays until an entry of the new list is clicked.
    CategoryLB->OnClick = [this](TObject*) { ShowCategory(CategoryLB->ItemIndex()); };
    FormatLB->OnClick = [this](TObject*) {
        if (FormatLB->ItemIndex() >= 0) FormatE->SetText(EntryFormat(FormatLB->ItemIndex()));
    };
    FormatLB->OnDrawItem = [this](TWinControl*, int index, TRect r, TOwnerDrawState) {
        TCanvas* c = FormatLB->Canvas();
        c->FillRect(r);
        const String& entry = FormatLB->Items()->Strings(index);
        // Only the sample part is painted. Without a semicolon find returns npos, and substr then
        // yields the whole entry.
        c->TextOut(r.Left + 2, r.Top + 1, entry.substr(0, entry.find(';')));
    };

    const TvrResources& res = GetResources();
    SetCaption(res.GetString("4500"));
    CategoryGB->SetCaption(res.GetString("4501"));
    FormatGB->SetCaption(res.GetString("4502"));
    FormatL->SetCaption(res.GetString("4503"));
    SplL->SetCaption(res.GetString("4504"));
    OkB->SetCaption(res.GetString("1"));
    CancelB->SetCaption(res.GetString("2"));
    vrHelpOnF1(this);
    vrMirrorForReadingOrder(this);
    DoCreate();
}

TvrFormatEditorForm::~TvrFormatEditorForm() = default;

// An entry "1234.50;%2.2f" gives "%2.2f", and "a;b;c" gives "b;c" because only the first semicolon
// separates. An entry without one gives an empty string, and the result is cut at 255 bytes.
String TvrFormatEditorForm::EntryFormat(int index) const {
    const String& entry = FormatLB->Items()->Strings(index);
    const size_t semicolon = entry.find(';');
    if (semicolon == String::npos) return String();
    return entry.substr(semicolon + 1, 255);
}

void TvrFormatEditorForm::ShowCategory(int k) {
    FormatLB->Items()->Clear();
    // Category 0 and an index of -1 for no selection both leave the list empty.
    if (k >= 1 && k <= 3) {
        const TvrResources& res = GetResources();
        for (int i = 1; i <= 10; ++i) {
            const String text = res.GetString(String(FormatCategoryKeys[k]) + IntToStr(i));
            // Each category has ten possible slots. A text containing "fk", the prefix of the keys
            // themselves, is not taken as an entry, so a category can list fewer than ten.
            if (text.find("fk") == String::npos) FormatLB->Items()->Add(text);
        }
    }
    SplE->SetEnabled(k == 1);
    SplL->SetEnabled(k == 1);
}

void TvrFormatEditorForm::ShowStep() {
    const TvrResources& res = GetResources();
    CategoryLB->Items()->Clear();
    for (const char* key : FormatCategoryKeys)
        CategoryLB->Items()->Add(res.GetString(key));
    // The enum value serves directly as index into the category list and FormatCategoryKeys, so
    // all three must keep the same order.
    const int kind = static_cast<int>(FFormat->Kind());
    CategoryLB->SetItemIndex(kind);
    ShowCategory(kind);
    // Stays -1 when no listed entry has the format string; the string then appears only in the
    // edit box. If several entries match, the last one is selected.
    int match = -1;
    for (int i = 0; i < FormatLB->Items()->Count(); ++i)
        if (EntryFormat(i) == FFormat->FormatStr()) match = i;
    FormatLB->SetItemIndex(match);
    FormatE->SetText(FFormat->FormatStr());
    SplE->SetText(FFormat->DecimalSeparator());
}

void TvrFormatEditorForm::TakeResult() {
    const int k = CategoryLB->ItemIndex();
    // With no category selected the index is -1, which is stored as kind 0.
    FFormat->SetKind(static_cast<TvrFormatKind>(k < 0 ? 0 : k));
    FFormat->SetFormatStr(FormatE->Text());
    // The box accepts several characters but only the first is kept: ",." is stored as ",". An
    // empty box stores an empty separator.
    FFormat->SetDecimalSeparator(FirstFormatChar(SplE->Text()));
}

void TvrFormatEditorForm::EmbedInto(TWinControl* sheet) {
    // The form's own buttons are not moved, so the host of the sheet has to call TakeResult itself
    // when it wants the values.
    vrMoveOntoSheet(sheet, {CategoryGB, FormatGB, FormatStrGB});
    ShowStep();
}

void TvrFormatEditorForm::DoShow() {
    ShowStep();
    TForm::DoShow();
}

void TvrFormatEditorForm::DoHide() {
    // This runs whatever the modal result is, so Format holds the contents of the boxes after
    // Cancel too. The caller has to look at the modal result before using it.
    TakeResult();
    TForm::DoHide();
}
