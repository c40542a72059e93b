// The style editor over the designer fixture: the list and its buttons, new names, renaming,
// colour, font and frame, style files, OK and Cancel, and the sample drawn in the preview.
#include "DataTreeFixture.h"

#include "../WhiteBitmap.h"
#include "gui/ComCtrls.h"
#include "gui/ControlInput.h"
#include "gui/ExtCtrls.h"
#include "gui/Interaction.h"
#include "gui/StdCtrls.h"
#include "report/designer/vrDesgnComponent.h"
#include "report/designer/vrDesgnCtrls.h"
#include "report/designer/vrEditFrame.h"
#include "report/designer/vrEditStyles.h"
#include "report/vrClassMemo.h"
#include "report/vrClassOptions.h"
#include "report/vrClassView.h"
#include "rtl/FileUtils.h"

#include <fstream>

namespace {
// Reads the collection in index order, while StyleNodes reads the tree. The two are separate
// sources, so a test picks the one it wants to prove: the styles themselves or what the list
// shows.
std::vector<String> StyleNames(const TvrStyles* styles) {
    std::vector<String> names;
    for (int i = 0; i < styles->Count(); ++i)
        names.push_back(styles->Items(i)->Name());
    return names;
}

// Walks the nodes with GetNext until it gives null, so a tree without nodes gives an empty vector.
std::vector<String> StyleNodes(TvrStyleEditorForm& form) {
    std::vector<String> nodes;
    for (TTreeNode* n = form.StylesTV->Items()->GetFirstNode(); n; n = n->GetNext())
        nodes.push_back(n->Text());
    return nodes;
}

// The index counts nodes from the top of the tree. The list has one node for each style in the
// same order, so it also serves as the index into form.Styles().
void SelectStyleNode(TvrStyleEditorForm& form, int index) {
    form.StylesTV->SetSelected(form.StylesTV->Items()->Item(index));
}

// True only when all three buttons are enabled. A false result proves no more than that one of
// them is disabled.
bool StyleButtonsEnabled(TvrStyleEditorForm& form) {
    return form.ColorB->Enabled() && form.FontB->Enabled() && form.FrameB->Enabled();
}
} // namespace

class StyleEditorTest : public DataTreeTest {
protected:
    // The handler has to be queued before vrEditStyles, because that call shows the form modally
    // and comes back only after the form has closed. What play returns becomes the modal result; a
    // handler that clicks OkB or CancelB itself returns mrNone so that the click decides. The bool
    // is true after OK and false after Cancel.
    bool Edit(std::function<int(TvrStyleEditorForm&)> play) {
        User.Form([play](TCustomForm* f) { return play(*static_cast<TvrStyleEditorForm*>(f)); });
        return vrEditStyles(Designer.get());
    }
    // Adds to the report's own styles, not to the copy the form works on, so it is called before
    // Edit. The report keeps the style; the pointer is returned for setting a font or frame on it.
    TvrStyleItem* AddStyle(const String& name, TColor color) {
        TvrStyleItem* style = Report->Styles()->Add();
        style->SetName(name);
        style->Color = color;
        return style;
    }
    // Must stay above Scope, which is built from it: members are constructed in the order of
    // declaration and destroyed in reverse.
    TScriptedResponder User;
    TInteractionScope Scope{User};
};

TEST_F(StyleEditorTest, AnEmptyReportGivesAnEmptyListDisabledButtonsAndAnEmptyFrame) {
    Edit([](TvrStyleEditorForm& form) {
        EXPECT_EQ("样式编辑器", form.Caption());
        EXPECT_EQ("颜色...", form.ColorB->Caption());
        EXPECT_TRUE(StyleNodes(form).empty());
        EXPECT_FALSE(form.ColorB->Enabled());
        EXPECT_FALSE(form.FontB->Enabled());
        EXPECT_FALSE(form.FrameB->Enabled());
        TWhiteBitmap box(100, 60);
        // The red ground shows what the preview leaves unpainted: a pixel that stays red falls
        // into neither of the two counts below.
        box.Canvas()->Brush()->SetColor(clRed);
        box.Canvas()->FillRect(TRect{0, 0, 100, 60});
        form.PaintPreview(box.Canvas(), 100, 60);
        int frame = 0, window = 0;
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 100; ++x) {
                const bool edge = x == 0 || y == 0 || x == 99 || y == 59;
                if (edge && box.At(x, y) == TColor(0x808080)) ++frame;
                if (!edge && box.At(x, y) == clWhite) ++window;
            }
        // The top and bottom rows give 2 * 100 pixels and the two sides, without their corners, 2
        // * 58, together 316. With the 98 * 58 = 5684 inside, that is all 6000 pixels of the 100
        // by 60 box.
        EXPECT_EQ(2 * 100 + 2 * 58, frame);
        EXPECT_EQ(98 * 58, window);
        // The handler is called directly with the button as its sender, since ColorB is disabled
        // at this point.
        form.PropertyClick(form.ColorB); // nothing without a style
        EXPECT_FALSE(form.Selector);
        return mrCancel;
    });
}

TEST_F(StyleEditorTest, NewStylesTakeTheSmallestFreeNumber) {
    Edit([](TvrStyleEditorForm& form) {
        for (int i = 0; i < 3; ++i) {
            form.AddB->Click();
            // The new style is selected and its name opened for editing.
            EXPECT_TRUE(form.StylesTV->IsEditing());
            EXPECT_EQ(form.StylesTV->Items()->Item(i), form.StylesTV->EditingNode());
            // Passing true cancels the edit, so the proposed name stays as it is.
            form.StylesTV->EditingNode()->EndEdit(true);
        }
        EXPECT_EQ((std::vector<String>{"Style1", "Style2", "Style3"}), StyleNodes(form));
        EXPECT_TRUE(StyleButtonsEnabled(form));
        // Removing Style2 from the middle leaves a gap in the numbers. The next new style takes
        // the free 2 but is still added at the end, which gives the order 1, 3, 2.
        SelectStyleNode(form, 1);
        form.DeleteB->Click();
        EXPECT_EQ((std::vector<String>{"Style1", "Style3"}), StyleNames(form.Styles()));
        EXPECT_EQ("Style3", form.StylesTV->Selected()->Text()); // the next one
        form.AddB->Click();
        form.StylesTV->EditingNode()->EndEdit(true);
        EXPECT_EQ((std::vector<String>{"Style1", "Style3", "Style2"}), StyleNodes(form));
        // Deleting the last selects the one before; deleting all leaves nothing selected.
        form.DeleteB->Click();
        EXPECT_EQ("Style3", form.StylesTV->Selected()->Text());
        // Two styles are left for three clicks, so the last click meets an empty list and has to
        // do nothing.
        form.DeleteB->Click();
        form.DeleteB->Click();
        form.DeleteB->Click();
        EXPECT_TRUE(StyleNodes(form).empty());
        EXPECT_FALSE(StyleButtonsEnabled(form));
        return mrCancel;
    });
}

TEST_F(StyleEditorTest, ANameUsedByAnotherStyleIsRefused) {
    AddStyle("Style1", clRed);
    AddStyle("Style2", clBlue);
    Edit([this](TvrStyleEditorForm& form) {
        EXPECT_EQ("Style1", form.StylesTV->Selected()->Text());
        // The answer for the message box is queued first, because the box comes up inside EndEdit
        // below.
        User.Answer(mrOk);
        TTreeNode* node = form.StylesTV->Selected();
        form.EditB->Click();
        // Differs from Style2 only in its first letter's case, so the refusal shows that names are
        // compared without case.
        form.StylesTV->SetEditorText("style2");
        // Passing false accepts the typed text, which is what starts the check of the name.
        node->EndEdit(false);
        EXPECT_EQ("Duplicate name", User.Requests().back().Text);
        EXPECT_EQ("Style1", node->Text());
        EXPECT_EQ("Style1", form.Styles()->Items(0)->Name());
        form.EditB->Click();
        form.StylesTV->SetEditorText("Header");
        node->EndEdit(false);
        EXPECT_EQ("Header", node->Text());
        EXPECT_EQ((std::vector<String>{"Header", "Style2"}), StyleNames(form.Styles()));
        return mrCancel;
    });
    // The accepted name Header went only to the form's copy, and the form was cancelled.
    EXPECT_EQ((std::vector<String>{"Style1", "Style2"}), StyleNames(Report->Styles()));
}

TEST_F(StyleEditorTest, ColourFontAndFrameChangeTheSelectedStyle) {
    AddStyle("Style1", clRed);
    AddStyle("Style2", clBlue);
    Edit([this](TvrStyleEditorForm& form) {
        SelectStyleNode(form, 1);
        form.ColorB->Click();
        // A fatal ASSERT cannot be used in a lambda that returns a value, so the failure is
        // recorded and the form closed by hand before the null pointer is used.
        if (!form.Selector) {
            ADD_FAILURE() << "no colour drop-down";
            return mrCancel;
        }
        EXPECT_EQ(20, form.Selector->Tag());
        // Plays the user's pick: the colour is set on the drop-down first, then its event is
        // raised, and the handler puts it into the selected style.
        form.Selector->SelectedColor = clLime;
        form.Selector->OnSelected(form.Selector);
        EXPECT_EQ(clLime, form.Styles()->Items(1)->Color);
        TInteractionAnswer font;
        font.Result = 1;
        font.FontName = "Courier New";
        font.FontSize = 14;
        User.Add(font);
        form.FontB->Click();
        EXPECT_EQ("Courier New", form.Styles()->Items(1)->Font()->Name());
        EXPECT_EQ(14, form.Styles()->Items(1)->Font()->Size());
        // Queued while the style editor is still open; it plays the frame editor that FrameB opens
        // on top of it. The cast is unchecked, so the next form shown has to be the frame editor.
        User.Form([](TCustomForm* f) {
            auto* editor = static_cast<TvrFrameEditorForm*>(f);
            editor->Frame()->SetTyp(TvrFrameTypes{ftBottom});
            editor->Frame()->SetWidth(2);
            return int(mrOk);
        });
        form.FrameB->Click();
        EXPECT_TRUE(form.Styles()->Items(1)->Frame()->Typ().Contains(ftBottom));
        EXPECT_EQ(2, form.Styles()->Items(1)->Frame()->BottomLine()->Width);
        // The same dialog again, now cancelled. The top line is set on the dialog's own frame and
        // must not reach the style.
        User.Form([](TCustomForm* f) {
            static_cast<TvrFrameEditorForm*>(f)->Frame()->SetTyp(TvrFrameTypes{ftTop});
            return mrCancel;
        });
        form.FrameB->Click();
        EXPECT_FALSE(form.Styles()->Items(1)->Frame()->Typ().Contains(ftTop));
        // The first style was never selected here, so it keeps its colour through all the changes.
        EXPECT_EQ(clRed, form.Styles()->Items(0)->Color);
        return mrCancel;
    });
    EXPECT_EQ(clBlue, Report->Styles()->Items(1)->Color);
}

TEST_F(StyleEditorTest, OkHandsTheStylesToTheReportAndCancelLeavesThem) {
    AddStyle("Style1", clRed);
    // The handler returns mrNone, so it is the click on OkB that closes the form and makes the
    // result true. Until then the new style and the yellow colour exist only in the form's copy.
    EXPECT_TRUE(Edit([](TvrStyleEditorForm& form) {
        form.AddB->Click();
        form.StylesTV->EditingNode()->EndEdit(true);
        form.Styles()->Items(0)->Color = clYellow;
        form.OkB->Click();
        return mrNone;
    }));
    EXPECT_EQ((std::vector<String>{"Style1", "Style2"}), StyleNames(Report->Styles()));
    EXPECT_EQ(clYellow, Report->Styles()->Items(0)->Color);
    // The second opening starts from the two styles just handed over. Its deletion is dropped with
    // the copy.
    EXPECT_FALSE(Edit([](TvrStyleEditorForm& form) {
        form.DeleteB->Click();
        form.CancelB->Click();
        return mrNone;
    }));
    EXPECT_EQ((std::vector<String>{"Style1", "Style2"}), StyleNames(Report->Styles()));
}

TEST_F(StyleEditorTest, SavedFilesTakeTheExtensionDs3AndLoadBack) {
    AddStyle("Style1", clRed)->Frame()->SetTyp(TvrFrameTypes{ftBottom});
    AddStyle("Style2", clBlue);
    // The extension is replaced in a.txt, added to b and left alone in c.ds3.
    const struct {
        const char* chosen;
        const char* written;
    } cases[] = {{"a.txt", "a.ds3"}, {"b", "b.ds3"}, {"c.ds3", "c.ds3"}};
    // Not passed to the editor, yet its two directories turn up as InitialDir in the file dialogs,
    // so it has to exist while Edit runs. They differ so that a mix-up of loading and saving
    // shows.
    TvrDesigner component(nullptr);
    component.OpenDir = Dir.Path();
    component.SaveDir = Dir.Path() + "/out";
    Edit([&](TvrStyleEditorForm& form) {
        for (const auto& c : cases) {
            User.File(Dir.File(c.chosen));
            form.SaveB->Click();
            EXPECT_EQ("样式 (*.ds3)|*.ds3", User.Requests().back().Filter);
            EXPECT_EQ(component.SaveDir, User.Requests().back().InitialDir);
            EXPECT_TRUE(FileExists(Dir.File(c.written))) << c.chosen;
        }
        EXPECT_FALSE(FileExists(Dir.File("a.txt")));
        form.Styles()->Clear();
        // Clearing the collection does not go through the form's buttons, so the tree is filled
        // again to match before the file is loaded.
        form.FillList(0);
        User.File(Dir.File("a.ds3"));
        form.LoadB->Click();
        EXPECT_EQ(component.OpenDir, User.Requests().back().InitialDir);
        EXPECT_EQ((std::vector<String>{"Style1", "Style2"}), StyleNodes(form));
        EXPECT_EQ("Style1", form.StylesTV->Selected()->Text());
        EXPECT_EQ(clRed, form.Styles()->Items(0)->Color);
        EXPECT_TRUE(form.Styles()->Items(0)->Frame()->Typ().Contains(ftBottom));
        return mrCancel;
    });
}

TEST_F(StyleEditorTest, AFileThatIsNoStyleFileLeavesTheCopy) {
    AddStyle("Style1", clRed);
    const String vars = Dir.File("vars.ds3");
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before the form opens the file.
    std::ofstream(vars, std::ios::binary) << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<variables/>\n";
    const String sheet = Dir.File("sheet.ds3");
    // The root only begins with "style", so the whole element name has to match.
    std::ofstream(sheet, std::ios::binary)
        << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<stylesheet><style Name=\"a\"/></stylesheet>\n";
    const String upper = Dir.File("upper.ds3");
    // This one is accepted: the root's name is compared without case.
    std::ofstream(upper, std::ios::binary)
        << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Style Name=\"x\"><item Name=\"Body\"/></Style>\n";
    Edit([&](TvrStyleEditorForm& form) {
        for (const String& file : {vars, sheet, Dir.File("missing.ds3")}) {
            User.Clear();
            // Two answers are needed, one for the file dialog and one for the error box. Clear
            // before them drops earlier requests, so exactly two are expected for each file.
            User.File(file).Answer(mrOk);
            form.LoadB->Click();
            EXPECT_EQ(2u, User.Requests().size()) << file;
            // Guards the index below; the loop goes on so that the other files are still tried.
            if (User.Requests().size() != 2u) continue;
            EXPECT_EQ(TInteractionKind::MessageBox, User.Requests()[1].Kind) << file;
            if (file != Dir.File("missing.ds3")) {
                EXPECT_EQ("Invalid file format", User.Requests()[1].Text);
            }
            EXPECT_EQ((std::vector<String>{"Style1"}), StyleNames(form.Styles())) << file;
        }
        User.File(upper);
        form.LoadB->Click();
        EXPECT_EQ((std::vector<String>{"Body"}), StyleNodes(form));
        return mrCancel;
    });
}

TEST_F(StyleEditorTest, TheSampleIsCentredWithItsGaps) {
    TvrStyleItem* style = AddStyle("Style1", clYellow);
    style->Font()->SetName("Arial");
    style->Font()->SetSize(12);
    style->Font()->SetColor(clBlack);
    Edit([](TvrStyleEditorForm& form) {
        const int W = 226, H = 114;
        TWhiteBitmap box(W, H);
        form.PaintPreview(box.Canvas(), W, H);
        // The yellow fill and the dark text inside it.
        int fl = W, fr = -1, ft = H, fb = -1, tl = W, tr = -1, tt = H, tb = -1;
        // Leaves out the outermost pixels, which hold the preview's frame and would otherwise
        // count as fill.
        for (int y = 1; y < H - 1; ++y)
            for (int x = 1; x < W - 1; ++x) {
                const TColor c = box.At(x, y);
                if (c == clWhite) continue;
                fl = std::min(fl, x), fr = std::max(fr, x), ft = std::min(ft, y), fb = std::max(fb, y);
                // Any pixel neither white nor yellow belongs to the text, blended edge pixels
                // included.
                if (c != clYellow) tl = std::min(tl, x), tr = std::max(tr, x), tt = std::min(tt, y), tb = std::max(tb, y);
            }
        EXPECT_GE(tr, tl);
        // Compares the white margins left and right. A fill from x = 50 to 175 has 50 on the left
        // and 225 - 175 = 50 on the right; one pixel is allowed for a remainder that cannot be
        // halved.
        EXPECT_LE(std::abs(fl - (W - 1 - fr)), 1) << fl << " " << fr;
        EXPECT_LE(std::abs(ft - (H - 1 - fb)), 1) << ft << " " << fb;
        // Gap 20 beside the text; gap 10 above it (plus the font's own leading).
        EXPECT_NEAR(20, tl - fl, 3);
        EXPECT_NEAR(20, fr - tr, 4);
        EXPECT_GE(tt - ft, 10);
        EXPECT_LE(tt - ft, 16);
        EXPECT_GE(fb - tb, 10);
        return mrCancel;
    });
}

TEST_F(StyleEditorTest, F2RenamesAndEscCancels) {
    AddStyle("Style1", clRed);
    EXPECT_FALSE(Edit([](TvrStyleEditorForm& form) {
        SendKeyMessage(form.StylesTV, VK_F2);
        EXPECT_TRUE(form.StylesTV->IsEditing());
        form.StylesTV->SetEditorText("Body");
        // The name is accepted before Esc is sent, so the key reaches the window as Cancel and
        // drops both the new name and the colour.
        form.StylesTV->EditingNode()->EndEdit(false);
        form.Styles()->Items(0)->Color = clGreen;
        SendKeyMessage(form.StylesTV, VK_ESCAPE);
        return mrNone;
    }));
    EXPECT_EQ((std::vector<String>{"Style1"}), StyleNames(Report->Styles()));
    EXPECT_EQ(clRed, Report->Styles()->Items(0)->Color);
}
