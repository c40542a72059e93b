// The picture editor: sizes in the status bar, stretching, loading (metafiles refused), the
// clipboard and clearing.
#include "gui/Bitmap.h"
#include "gui/Clipbrd.h"
#include "gui/ComCtrls.h"
#include "gui/ExtCtrls.h"
#include "gui/Icon.h"
#include "gui/Interaction.h"
#include "gui/Picture.h"
#include "report/designer/vrEditPicture.h"
#include "report/designer/vrrcDesign.h"
#include "report/vrClass.h"
#include "report/vrpngimage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// A 16 x 16 icon of 32-bit pixels: directory, bitmap header, pixels and mask.
void WriteIcon16(const String& fileName) {
    std::string b;
    // Both helpers write the low byte first, as the icon format needs: u16(0x1234) adds 34 and
    // then 12.
    auto u16 = [&](unsigned v) { b += char(v & 0xFF), b += char(v >> 8 & 0xFF); };
    auto u32 = [&](unsigned v) { u16(v & 0xFFFF), u16(v >> 16); };
    // 1024 bytes of pixels, then the mask: one bit for each pixel makes 2 bytes a row, padded to
    // 4, so 64 bytes.
    const unsigned pixels = 16 * 16 * 4, mask = 16 * 4;
    u16(0), u16(1), u16(1);
    b += char(16), b += char(16), b += char(0), b += char(0);
    // The image data is 40 + 1024 + 64 = 1128 bytes and starts at 22, after the 6-byte directory
    // and its one 16-byte entry.
    u16(1), u16(32), u32(40 + pixels + mask), u32(22);
    // The height is 32, twice the icon's, because an icon's bitmap header counts the pixel rows
    // and the mask rows together.
    u32(40), u32(16), u32(32), u16(1), u16(32), u32(0), u32(pixels + mask), u32(0), u32(0), u32(0), u32(0);
    for (unsigned i = 0; i < 16 * 16; ++i) u32(0xFF2060C0);
    b += std::string(mask, '\0');
    std::ofstream(fileName, std::ios::binary) << b;
}

// Shows a real editor form with a client area of 360 x 300, so that a 2000 x 1000 picture is too
// large for it and a 16 x 16 icon fits. The files go into a directory named after the process,
// which keeps test runs side by side apart.
class PictureEditor : public ::testing::Test {
protected:
    void SetUp() override {
        vrStartUp();
        vrrcDesignStartUp();
        RegisterPNGObject();
        Dir = fs::temp_directory_path() / ("orv-picture-editor-" + std::to_string(::getpid()));
        fs::create_directories(Dir);
        Form = std::make_unique<TvrPictureEditorForm>(nullptr);
        Form->SetClientWidth(360);
        Form->SetClientHeight(300);
        Form->Show();
    }
    void TearDown() override {
        Form.reset();
        fs::remove_all(Dir);
    }
    // Writes an empty picture of the given size and returns its path. Only the width is part of
    // the name, so a second picture of the same width replaces the first file.
    String Png(int w, int h) {
        TBitmap bmp;
        bmp.SetSize(w, h);
        TPNGObject png;
        png.Assign(bmp);
        const String name = (Dir / ("p" + std::to_string(w) + ".png")).string();
        TPicture picture;
        picture.SetGraphic(&png);
        picture.SaveToFile(name);
        return name;
    }
    String Status() { return Form->StatusBar->Panels(0)->Text(); }
    // Loads a file through the dialog the responder answers.
    void Load(const String& fileName) {
        TInteractionScope scope(User);
        User.File(fileName);
        Form->LoadImage();
    }

    fs::path Dir;
    TScriptedResponder User;
    std::unique_ptr<TvrPictureEditorForm> Form;
};

TEST_F(PictureEditor, LargePictureIsStretchedAnIconIsNot) {
    Form->UpdateStatus();
    EXPECT_EQ(Status(), "清空");
    Load(Png(2000, 1000));
    EXPECT_EQ(Status(), "2000 x 1000");
    EXPECT_TRUE(Form->Image1->Stretch());
    EXPECT_EQ(User.Requests()[0].Kind, TInteractionKind::OpenFile);
    // Only kinds the program reads are offered: no Windows metafiles.
    EXPECT_EQ(User.Requests()[0].Filter,
              "图片 (*.bmp *.jpg *.png *.ico)|*.bmp;*.jpg;*.png;*.ico|所有文件|*.*");

    const String iconName = (Dir / "small.ico").string();
    WriteIcon16(iconName);
    Load(iconName);
    EXPECT_EQ(Status(), "16 x 16");
    EXPECT_FALSE(Form->Image1->Stretch());
    ASSERT_NE(Form->Image1->Picture()->Graphic(), nullptr);
    EXPECT_EQ(Form->Image1->Picture()->Graphic()->ClassName(), "TIcon");
}

TEST_F(PictureEditor, MetafileIsRefusedAndThePictureKept) {
    Load(Png(40, 30));
    const String wmf = (Dir / "logo.wmf").string();
    std::ofstream(wmf) << "not read here";
    TInteractionScope scope(User);
    User.File(wmf).Answer(mrOk);
    Form->LoadImage();
    // Requests pile up over the test: the file dialog of the first load, the one for the metafile,
    // then the message.
    ASSERT_EQ(User.Requests().size(), 3u);
    EXPECT_EQ(User.Requests()[2].Kind, TInteractionKind::MessageBox);
    EXPECT_NE(User.Requests()[2].Text.find("logo.wmf"), String::npos);
    EXPECT_EQ(Status(), "40 x 30");
    EXPECT_EQ(Form->Image1->Picture()->Width(), 40);
}

TEST_F(PictureEditor, ClipboardAndClear) {
    Load(Png(40, 30));
    Form->CopyImage();
    // Either format will do, as a bitmap can be offered in both forms.
    EXPECT_TRUE(Clipboard()->HasFormat(CF_BITMAP) || Clipboard()->HasFormat(CF_DIB));
    Form->ClearImage();
    EXPECT_EQ(Status(), "清空");
    Form->PasteImage();
    // The picture was cleared in between, so its size can only have come back from the clipboard.
    EXPECT_EQ(Status(), "40 x 30");

    // Text takes the picture's place on the clipboard, so the next paste has no image to read and
    // must leave the shown picture alone.
    Clipboard()->SetAsText("no picture");
    TInteractionScope scope(User);
    User.Answer(mrOk);
    Form->PasteImage();
    ASSERT_EQ(User.Requests().size(), 2u);
    EXPECT_EQ(User.Requests()[1].Text, "Invalid image format");
    EXPECT_EQ(Status(), "40 x 30");
}

} // namespace
