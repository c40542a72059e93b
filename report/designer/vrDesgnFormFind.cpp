// TvrDesignerForm: find and replace in the text objects of a page and in the code page.
#include "report/designer/vrDesgnForm.h"

#include "report/designer/vrSynMemo.h"
#include "report/vrClassMemo.h"
#include "report/vrRes.h"
#include "report/vrSearchDialog.h"
#include "report/vrUtils.h"
#include "rtl/CodePage.h"
#include "rtl/Format.h"
#include "rtl/StrUtils.h"

namespace {

// Whether the text contains what is searched. The text objects' own Unicode text is compared, so
// characters outside the program's 8-bit code page take part; without regard to case both sides
// are folded by the platform's rule for every letter.
bool FindTextContains(const String& text, const String& what, bool caseSensitive) {
    if (what.empty()) return false;
    if (caseSensitive) return text.find(what) != String::npos;
    return AnsiUpperCase(text).find(AnsiUpperCase(what)) != String::npos;
}

} // namespace

void TvrDesignerForm::Find(bool replaceMode) {
    std::unique_ptr<TvrSearchDialog> dialog(new TvrSearchDialog(this));
    if (replaceMode) {
        // The replace box stands between the search text and the options.
        const int h = 48;
        dialog->ReplacePanel->SetHeight(h);
        dialog->ReplacePanel->SetVisible(true);
        dialog->Panel3->SetTop(dialog->Panel3->Top() + h);
        dialog->SetClientHeight(dialog->ClientHeight() + h);
    }
    if (Page()) dialog->TopCB->SetEnabled(false);
    if (dialog->ShowModal() != mrOk) return;
    SearchText = dialog->TextE->Text();
    SearchReplaceWith = dialog->ReplaceE->Text();
    SearchCase = dialog->CaseCB->Checked();
    SearchReplace = replaceMode;
    SearchPosition = 0;
    if (!Page() && !dialog->TopCB->Checked()) SearchPosition = CodeMemo->CaretOffset();
    FindNextCmd->SetEnabled(true);
    FindNext();
}

void TvrDesignerForm::FindNext() {
    // Yes, No, Cancel or All; All answers every later question of this call.
    auto confirm = [this](bool& all) {
        if (all) return true;
        const int answer = MessageDlg(Format(GetResources().GetString("dsReplace"), {SearchText}), mtConfirmation,
                                      TMsgDlgButtons{mbYes, mbNo, mbCancel, mbAll}, 0);
        if (answer == mrAll) all = true;
        return answer == mrYes || answer == mrAll;
    };
    bool all = false, anyFound = false;
    for (;;) {
        bool found = false;
        if (Page()) {
            const int count = static_cast<int>(DesignerObjects.size());
            for (int i = std::max(SearchPosition, 0); i < count; ++i) {
                auto* memo = dynamic_cast<TvrCustomMemoView*>(DesignerObjects[i]);
                if (!memo) continue;
                const String text = WideToUtf8(memo->Memo()->Text());
                if (!FindTextContains(text, SearchText, SearchCase)) continue;
                found = true;
                SearchPosition = i + 1;
                DesignerSelection = {memo};
                SelectionChanged(this);
                if (SearchReplace && confirm(all)) {
                    const TReplaceFlags flags = rfReplaceAll | (SearchCase ? 0u : unsigned(rfIgnoreCase));
                    memo->Memo()->SetText(Utf8ToWide(StringReplace(text, SearchText, SearchReplaceWith, flags)));
                    SetModified(true);
                }
                break;
            }
        } else if (CodeMemo->FindText(SearchText, SearchCase, SearchPosition)) {
            found = true;
            if (SearchReplace && confirm(all)) {
                CodeMemo->ReplaceSelection(SearchReplaceWith);
                // The search goes on after the replacement, never inside it.
                SearchPosition += AnsiLength(SearchReplaceWith) - AnsiLength(SearchText);
                SetModified(true);
            }
        }
        anyFound = anyFound || found;
        if (!found || !all) break;
    }
    if (!anyFound) ShowInfoMessage(Format(GetResources().GetString("dsTextNotFound"), {SearchText}));
}
