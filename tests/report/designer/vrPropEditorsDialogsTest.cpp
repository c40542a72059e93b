// The inspector rows whose "..." button opens a dialog: the text of a text object, string lists,
// pictures and bitmaps, frames and display formats.
#include "EditDialogsFixture.h"
#include "classes/MetaProps.h"
#include "gui/Bitmap.h"
#include "gui/ExtCtrls.h"
#include "gui/Picture.h"
#include "gui/StdCtrls.h"
#include "report/designer/vrEditFormat.h"
#include "report/designer/vrEditFrame.h"
#include "report/designer/vrEditMemo.h"
#include "report/designer/vrEditPicture.h"
#include "report/designer/vrEditStrings.h"
#include "report/designer/vrPropEditors.h"
#include "report/designer/vrUnicodeMemo.h"
#include "report/vrClassPicture.h"
#include "report/vrCtrls.h"
#include "report/vrDMPClass.h"
#include "report/vrUnicodeUtils.h"

#include <gtest/gtest.h>

namespace {

// Drives inspector rows that open a dialog, from the row's attributes to the value it writes back.
// Row builds the inspector's list for some objects and hands out the editor with the wanted name;
// Next queues a scripted answer in User for the coming dialog; the test then calls Edit and
// compares the object with what the script did. Next has to come before Edit, because the script
// is what answers the dialog. The tests run a dialog both cancelled and accepted, so that a value
// written too early shows up.
class DialogRowsTest : public EditDialogsTest {
protected:
    void SetUp() override {
        EditDialogsTest::SetUp();
        vrRegisterCustomEditors();
    }
    // The row of the property for the objects, as the inspector builds it.
    TvrPropertyEditor* Row(std::vector<TPersistent*> objects, const String& name) {
        // The fixture keeps the list because the returned editor lives in it. A second call
        // replaces the list, so a row from an earlier call must not be used afterwards.
        List = BuildSelectionPropertyList(objects, Designer.get());
        // A null list skips the loop and ends in the same failure as an unknown name, so callers
        // check the result with ASSERT_NE.
        for (int i = 0; List && i < List->Count(); ++i)
            if (List->Items(i)->Editor->GetName() == name) return List->Items(i)->Editor.get();
        ADD_FAILURE() << "no row " << name;
        return nullptr;
    }
    // Queues the answer to one dialog: play works on the form as F, and result is what the dialog
    // returns, mrOk unless given.
    template <class F> void Next(std::function<void(F*)> play, int result = mrOk) {
        User.Form([play, result](TCustomForm* f) {
            auto* form = dynamic_cast<F*>(f);
            EXPECT_NE(form, nullptr);
            // A form of another class has already failed the expectation above; play is skipped
            // then, but the result is still returned so that the dialog ends.
            if (form && play) play(form);
            return result;
        });
    }
    std::unique_ptr<TvrPropertyList> List;
};

TEST_F(DialogRowsTest, TheTextRowWritesTheTextAndKeepsTheField) {
    Memo->SetDataSet(vrDM);
    Memo->DataField = "F_code";
    Memo->Memo()->SetText(u"[vrDM.\"F_code\"]");
    TvrPropertyEditor* row = Row({Memo}, "Memo");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->ClassName(), "TvrMemoProperty");
    EXPECT_EQ(row->GetAttributes(), TvrPropertyEditor::HasDialog | TvrPropertyEditor::ReadOnlyText);
    EXPECT_EQ(row->ValueText(), "(TWideStrings)");

    // The typed text has no line end, while the stored text is expected with one, as the list of
    // lines closes its last line with \r\n.
    Next<TvrMemoEditorForm>([](TvrMemoEditorForm* d) { SetWideText(d->M, u"编号 [vrDM.\"F_code\"]"); });
    EXPECT_TRUE(row->Edit());
    EXPECT_EQ(Memo->Memo()->Text(), u"编号 [vrDM.\"F_code\"]\r\n");
    EXPECT_EQ(Memo->DataField, "F_code");

    // The script changes the text before cancelling, so the old text can remain only if the dialog
    // does not work on the object itself.
    Next<TvrMemoEditorForm>([](TvrMemoEditorForm* d) { SetWideText(d->M, u"x"); }, mrCancel);
    EXPECT_FALSE(row->Edit());
    EXPECT_EQ(Memo->Memo()->Text(), u"编号 [vrDM.\"F_code\"]\r\n");
    // Layouts keep the text as the object's own, not as a property.
    EXPECT_FALSE(IsStoredProp(Memo, *row->EditedPropertyInfo()));
}

TEST_F(DialogRowsTest, TheLinesRowEditsACopyAndCancelKeepsTheList) {
    TStringList* description = Report->ReportOptions()->Description();
    description->SetText("first");
    TvrPropertyEditor* row = Row({Report->ReportOptions()}, "Description");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->ClassName(), "TvrStringsProperty");
    Next<TvrStringsEditorForm>([description](TvrStringsEditorForm* d) {
        EXPECT_EQ(d->Memo->Lines()->Text(), "first\r\n");
        d->Memo->Lines()->Add("second");
        // The dialog already holds two lines here while the report's list still counts one, which
        // shows that the editing happens on a copy.
        EXPECT_EQ(description->Count(), 1);
    },
                               mrCancel);
    EXPECT_FALSE(row->Edit());
    EXPECT_EQ(description->Text(), "first\r\n");
    // The cancelled run left no trace, so adding "second" again gives two lines and not three.
    Next<TvrStringsEditorForm>([](TvrStringsEditorForm* d) { d->Memo->Lines()->Add("second"); });
    EXPECT_TRUE(row->Edit());
    EXPECT_EQ(description->Text(), "first\r\nsecond\r\n");
}

TEST_F(DialogRowsTest, PicturesShowWhetherTheyHoldOneBitmapsAlways) {
    auto* picture = new TvrPictureView(Band);
    TvrPropertyEditor* row = Row({picture}, "Picture");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->ValueText(), "(未设置)");
    // The bitmap is local to the script and gone when Edit returns, so the height of 7 read below
    // comes from a copy.
    Next<TvrPictureEditorForm>([](TvrPictureEditorForm* d) {
        TBitmap bmp;
        bmp.SetSize(5, 7);
        d->Image1->Picture()->SetGraphic(&bmp);
    });
    EXPECT_TRUE(row->Edit());
    EXPECT_EQ(picture->Picture()->Height(), 7);
    EXPECT_EQ(row->ValueText(), "(图片)");
    // Clearing the image in a cancelled dialog must leave the 5 x 7 picture in the object.
    Next<TvrPictureEditorForm>([](TvrPictureEditorForm* d) {
        EXPECT_EQ(d->Image1->Picture()->Height(), 7);
        d->ClearImage();
    },
                               mrCancel);
    EXPECT_FALSE(row->Edit());
    EXPECT_EQ(picture->Picture()->Height(), 7);


    // The picture's cache number follows it, as undo steps and the clipboard restore the picture
    // from the number.
    Next<TvrPictureEditorForm>([](TvrPictureEditorForm* d) {
        TBitmap bmp;
        bmp.SetSize(3, 2);
        d->Image1->Picture()->SetGraphic(&bmp);
    });
    EXPECT_TRUE(row->Edit());
    ASSERT_GT(picture->ImageIndex, 0);
    // Loads the picture again by its number. A number still standing for the earlier 5 x 7 picture
    // would bring back width 5 instead of 3.
    Designer->PictureCache()->GetPicture(picture);
    EXPECT_EQ(picture->Picture()->Width(), 3);

    TvrComboEdit edit(nullptr);
    TvrPropertyEditor* glyph = Row({&edit}, "Glyph");
    ASSERT_NE(glyph, nullptr);
    EXPECT_EQ(glyph->ClassName(), "TvrBitmapProperty");
    // No glyph has been set yet, and the text is the same as after setting one, unlike the picture
    // row above, which tells the two states apart.
    EXPECT_EQ(glyph->ValueText(), "(图片)");
    Next<TvrPictureEditorForm>([](TvrPictureEditorForm* d) {
        TBitmap bmp;
        bmp.SetSize(9, 4);
        d->Image1->Picture()->SetGraphic(&bmp);
    });
    EXPECT_TRUE(glyph->Edit());
    EXPECT_EQ(edit.Glyph()->Width(), 9);
    EXPECT_EQ(glyph->ValueText(), "(图片)");
}

TEST_F(DialogRowsTest, TheFrameRowChangesTheFirstObjectOnly) {
    auto* other = new TvrMemoView(Band);
    TvrPropertyEditor* row = Row({Memo, other}, "Frame");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->ClassName(), "TvrFrameProperty");
    // Command(5) switches on all four sides, as the accepted run below shows; here the cancel has
    // to drop them.
    Next<TvrFrameEditorForm>([](TvrFrameEditorForm* d) { d->Command(5); }, mrCancel);
    EXPECT_FALSE(row->Edit());
    EXPECT_TRUE(Memo->Frame()->Typ().Empty());
    Next<TvrFrameEditorForm>([](TvrFrameEditorForm* d) { d->Command(5); });
    EXPECT_TRUE(row->Edit());
    EXPECT_EQ(Memo->Frame()->Typ(), (TvrFrameTypes{ftLeft, ftRight, ftTop, ftBottom}));
    // The second object was in the list the row was built for, yet its frame stays empty.
    EXPECT_TRUE(other->Frame()->Typ().Empty());
}

TEST_F(DialogRowsTest, TheDisplayFormatGoesToEverySelectedTextThatMayBeModified) {
    auto* dmpPage = new TvrDMPPage(Report.get());
    auto* dmp = new TvrDMPMemoView(dmpPage);
    auto* locked = new TvrMemoView(Band);
    locked->Restrictions = TvrRestrictions{rfDontModify};
    auto* picture = new TvrPictureView(Band);
    Memo->DisplayFormat()->SetKind(fkNumeric);
    Memo->DisplayFormat()->SetFormatStr("%2.2f");
    // The row is built for Memo alone, so the format can reach dmp only through the designer's
    // selection. The picture and the locked text are there to be passed over.
    Designer->DesignerSelection = {Memo, locked, picture, dmp};
    TvrPropertyEditor* row = Row({Memo}, "DisplayFormat");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->ClassName(), "TvrDisplayFormatProperty");
    // The row shows no text although the format is "%2.2f"; the value is seen in the dialog.
    EXPECT_EQ(row->ValueText(), "");
    Next<TvrFormatEditorForm>([](TvrFormatEditorForm* d) {
        EXPECT_EQ(d->FormatE->Text(), "%2.2f");
        d->FormatE->SetText("%9.9f");
    },
                              mrCancel);
    EXPECT_FALSE(row->Edit());
    EXPECT_EQ(Memo->DisplayFormat()->FormatStr(), "%2.2f");
    Next<TvrFormatEditorForm>([](TvrFormatEditorForm* d) { d->FormatE->SetText("%9.3f"); });
    EXPECT_TRUE(row->Edit());
    EXPECT_EQ(Memo->DisplayFormat()->FormatStr(), "%9.3f");
    EXPECT_EQ(dmp->DisplayFormat()->FormatStr(), "%9.3f");
    // The kind has to arrive together with the format string, as "%9.3f" is a numeric format.
    EXPECT_EQ(dmp->DisplayFormat()->Kind(), fkNumeric);
    EXPECT_EQ(locked->DisplayFormat()->FormatStr(), "");
}

} // namespace
