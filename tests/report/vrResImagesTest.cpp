// The resource manager's image lists: filled on first use from the packed image strips, cut into
// cells by the setters; a missing or damaged strip raises and leaves the list empty for a retry.
#include "report/vrRes.h"

#include "GZipMembers.h"
#include "PictureChecks.h"
#include "gui/Bitmap.h"
#include "gui/IconTheme.h"
#include "gui/ImgList.h"
#include "report/vrGZip.h"
#include "report/vrResPictures.h"

#include <gtest/gtest.h>

namespace {

// The pixel of image index, transparent parts in clFuchsia.
TColor ResImagePixel(TImageList* list, int index, int x, int y) {
    const TColor saved = list->BkColor();
    list->SetBkColor(clFuchsia);
    TBitmap b;
    list->GetBitmap(index, &b);
    list->SetBkColor(saved);
    return b.Pixel(x, y);
}

// A strip of cells of one colour each, with the cells' bottom-left pixels in clLime.
std::unique_ptr<TBitmap> Strip(int cell, const std::vector<TColor>& colours, int perRow) {
    const int rows = (static_cast<int>(colours.size()) + perRow - 1) / perRow;
    auto b = std::make_unique<TBitmap>(cell * perRow, cell * rows, pf24bit);
    for (size_t i = 0; i < colours.size(); ++i) {
        const int left = static_cast<int>(i) % perRow * cell, top = static_cast<int>(i) / perRow * cell;
        b->Canvas()->Brush()->SetColor(colours[i]);
        b->Canvas()->FillRect(TRect(left, top, left + cell, top + cell));
        b->Canvas()->SetPixels(left, top + cell - 1, clLime);
    }
    return b;
}

std::vector<Byte> ResBytes(const String& s) {
    return std::vector<Byte>(s.begin(), s.end());
}

// Replaces a packed resource for one test and brings back the built-in one afterwards.
class TResourceGuard {
public:
    explicit TResourceGuard(String name) : FName(std::move(name)) {}
    ~TResourceGuard() { SetProgramResource(FName, {}); }
    void Set(const String& bytes) { SetProgramResource(FName, ResBytes(bytes)); }

private:
    String FName;
};

} // namespace

TEST(vrResImages, BuiltInStripsFillEveryListOnFirstUse) {
    TvrResources r;
    EXPECT_EQ(r.GetPreviewImages()->Count(), 25); // the preview's buttons use images 0 to 24
    EXPECT_GE(r.GetDesignerImages()->Count(), 100);
    EXPECT_EQ(r.GetDisabledDesignerImages()->Count(), r.GetDesignerImages()->Count());
    EXPECT_GE(r.GetObjectImages()->Count(), 67); // chart editor 25, report tree 34 to 40, palette up to 66
    EXPECT_GE(r.GetWizardImages()->Count(), 3);
    EXPECT_EQ(r.GetWizardImages()->Width(), 32);
    EXPECT_EQ(r.GetPreviewImages()->Height(), 16);
    // Each cell's bottom-left pixel is its transparent colour; a button and its disabled form differ.
    for (TImageList* list : {r.GetPreviewImages(), r.GetObjectImages(), r.GetDesignerImages()})
        for (int i = 0; i < list->Count(); ++i)
            ASSERT_EQ(ResImagePixel(list, i, 0, 15), clFuchsia) << i;
    int differing = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            differing += ResImagePixel(r.GetDesignerImages(), 0, x, y) !=
                         ResImagePixel(r.GetDisabledDesignerImages(), 0, x, y);
    EXPECT_GT(differing, 0);
    // The lists stay filled: a second call adds nothing.
    EXPECT_EQ(r.GetPreviewImages()->Count(), 25);
}

TEST(vrResImages, BuiltInResourcesAreBmpFilesInGzipMembers) {
    for (const char* name : {"DesgnButtons", "PreviewButtons", "ObjectButtons", "WizardButtons"}) {
        const std::vector<Byte> packed = ReadProgramResource(name);
        TMemoryStream in, out;
        in.WriteBuffer(packed.data(), static_cast<Int64>(packed.size()));
        in.SetPosition(0);
        EXPECT_EQ(ReadGZipStream(in, out), String(name) + ".bmp");
        ASSERT_GT(out.Size(), 54);
        EXPECT_EQ(out.Bytes()[0], 'B');
        EXPECT_EQ(out.Bytes()[1], 'M');
    }
    EXPECT_EQ(ReadProgramResource("previewbuttons"), ReadProgramResource("PreviewButtons")); // case-blind
    try {
        ReadProgramResource("NoSuchButtons");
        FAIL();
    } catch (const EResNotFound& e) {
        EXPECT_EQ(e.Message(), "Resource NoSuchButtons not found");
    }
}

TEST(vrResImages, SettersCutCellsInOrderAndAppendOrClear) {
    TvrResources r;
    auto strip = Strip(16, {clRed, clBlue, clGreen, clYellow, clNavy, clMaroon}, 2);
    r.SetPreviewImages(strip.get(), true);
    ASSERT_EQ(r.GetPreviewImages()->Count(), 6); // filled: the built-in strip is not loaded
    const TColor expected[] = {clRed, clBlue, clGreen, clYellow, clNavy, clMaroon};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(ResImagePixel(r.GetPreviewImages(), i, 8, 8), expected[i]) << i;
        EXPECT_EQ(ResImagePixel(r.GetPreviewImages(), i, 0, 15), clFuchsia) << i; // masked by clLime
    }
    r.SetPreviewImages(strip.get(), false);
    EXPECT_EQ(r.GetPreviewImages()->Count(), 12);
    r.SetPreviewImages(strip.get(), true);
    EXPECT_EQ(r.GetPreviewImages()->Count(), 6);

    // Designer cells go in pairs: the button, then its disabled form.
    r.SetDesignerImages(strip.get(), true);
    ASSERT_EQ(r.GetDesignerImages()->Count(), 3);
    ASSERT_EQ(r.GetDisabledDesignerImages()->Count(), 3);
    EXPECT_EQ(ResImagePixel(r.GetDesignerImages(), 1, 8, 8), clGreen);
    EXPECT_EQ(ResImagePixel(r.GetDisabledDesignerImages(), 1, 8, 8), clYellow);
    r.SetDesignerImages(strip.get(), false);
    EXPECT_EQ(r.GetDisabledDesignerImages()->Count(), 6);

    auto wizards = Strip(32, {clTeal, clOlive, clPurple}, 3);
    r.SetWizardImages(wizards.get(), true);
    ASSERT_EQ(r.GetWizardImages()->Count(), 3);
    EXPECT_EQ(ResImagePixel(r.GetWizardImages(), 2, 20, 20), clPurple);
    r.SetObjectImages(wizards.get(), true); // 32-pixel cells into a 16-pixel list: cut at 16
    EXPECT_EQ(r.GetObjectImages()->Count(), 12);
}

TEST(vrResImages, DamagedOrMissingStripRaisesAndTheNextCallTriesAgain) {
    TResourceGuard guard("PreviewButtons");
    const String bmp = [] {
        auto strip = Strip(16, {clRed, clBlue, clGreen}, 3);
        TMemoryStream m;
        strip->SaveToStream(m);
        return String(m.Bytes().begin(), m.Bytes().end());
    }();
    TvrResources r;

    guard.Set(gziptest::Member(bmp, 0, "", gziptest::Adler(bmp) ^ 1)); // wrong checksum
    try {
        r.GetPreviewImages();
        FAIL();
    } catch (const EZDecompressionError& e) {
        EXPECT_EQ(e.Message(), "data error");
    }
    guard.Set("not a gzip member");
    EXPECT_THROW(r.GetPreviewImages(), EZDecompressionError);
    guard.Set(gziptest::Member("BM but no bitmap"));
    EXPECT_THROW(r.GetPreviewImages(), EInvalidGraphic);

    // Each failure left the list empty: the sound strip now fills it with exactly its cells.
    guard.Set(gziptest::Member(bmp));
    EXPECT_EQ(r.GetPreviewImages()->Count(), 3);
    EXPECT_EQ(ResImagePixel(r.GetPreviewImages(), 2, 8, 8), clGreen);
}

// Every picture of the four lists is what its table says: the icon theme's picture of the row's
// name where the theme has it, else the program's drawing of the same meaning; an index no button
// uses is an empty cell. The designer's disabled forms are the theme's disabled renderings of the
// same pictures.
namespace {

struct TListCase {
    const char* Name;
    TImageList* (TvrResources::*Get)();
    const TPictureRow* Rows;
    int Count;
};

const TListCase ListCases[] = {
    {"designer", &TvrResources::GetDesignerImages, vrDesignerPictures, vrDesignerPictureCount},
    {"preview", &TvrResources::GetPreviewImages, vrPreviewPictures, vrPreviewPictureCount},
    {"objects", &TvrResources::GetObjectImages, vrObjectPictures, vrObjectPictureCount},
    {"wizards", &TvrResources::GetWizardImages, vrWizardPictures, vrWizardPictureCount},
};

// Each list against its table: named after it, every used cell a picture (a thin chevron covers
// no more than a pixel in every other row), the unused ones empty; from the theme exactly where the theme has
// the name.
void CheckListsAgainstTables(bool themes) {
    for (const TListCase& l : ListCases) {
        TvrResources r;
        TImageList* list = (r.*l.Get)();
        ASSERT_EQ(list->Count(), l.Count) << l.Name;
        for (int i = 0; i < l.Count; ++i) {
            const TPictureRow& row = l.Rows[i];
            SCOPED_TRACE(testing::Message() << l.Name << " " << i << " " << row.Meaning);
            EXPECT_EQ(list->IconName(i), String(row.IconName));
            if (!*row.Meaning) {
                EXPECT_EQ(picturechecks::Covered(*list, i), 0);
                continue;
            }
            EXPECT_GE(picturechecks::Covered(*list, i), list->Height() / 2);
            EXPECT_EQ(list->FromIconTheme(i), themes && HasThemeIcon(row.IconName)) << row.IconName;
            // A row the installed theme cannot show has a drawing of its own.
            if (themes && !HasThemeIcon(row.IconName)) {
                EXPECT_NE(String(row.Drawing), "");
            }
        }
    }
}

} // namespace

TEST(vrResImages, EachPictureIsTheThemesPictureOfItsNameOrTheDrawingOfItsMeaning) {
    CheckListsAgainstTables(true);
    // With the themes hidden from the search, the built-in pictures of the same tables show.
    const std::vector<String> saved = IconThemeSearchPaths();
    SetIconThemeSearchPaths({});
    CheckListsAgainstTables(false);
    SetIconThemeSearchPaths(saved);
}

TEST(vrResImages, TheDesignersDisabledFormsAreThoseOfItsPictures) {
    TvrResources r;
    TImageList* enabled = r.GetDesignerImages();
    TImageList* disabled = r.GetDisabledDesignerImages();
    ASSERT_EQ(disabled->Count(), enabled->Count());
    for (int i = 0; i < vrDesignerPictureCount; ++i) {
        SCOPED_TRACE(testing::Message() << i << " " << vrDesignerPictures[i].Meaning);
        EXPECT_EQ(disabled->IconName(i), enabled->IconName(i));
        if (!*vrDesignerPictures[i].Meaning) continue;
        EXPECT_NE(picturechecks::Drawn(*disabled, i, clBtnFace),
                  picturechecks::Drawn(*enabled, i, clBtnFace));
        if (enabled->FromIconTheme(i)) {
            // The picture as the theme shows it disabled, not another picture.
            EXPECT_EQ(picturechecks::Drawn(*disabled, i, clBtnFace),
                      picturechecks::Drawn(*enabled, i, clBtnFace, false));
            continue;
        }
        // A drawing's disabled form: its shape, in greys.
        EXPECT_EQ(picturechecks::Covered(*disabled, i), picturechecks::Covered(*enabled, i));
        for (TColor c : picturechecks::Drawn(*disabled, i, clWhite))
            EXPECT_TRUE(GetRValue(c) == GetGValue(c) && GetGValue(c) == GetBValue(c)) << std::hex << c;
    }
}

TEST(vrResImages, AStripGivenForTheRunKeepsItsOwnPictures) {
    TResourceGuard guard("PreviewButtons");
    const String bmp = [] {
        auto strip = Strip(16, {clRed, clBlue, clGreen}, 3);
        TMemoryStream m;
        strip->SaveToStream(m);
        return String(m.Bytes().begin(), m.Bytes().end());
    }();
    guard.Set(gziptest::Member(bmp));
    TvrResources r;
    ASSERT_EQ(r.GetPreviewImages()->Count(), 3);
    EXPECT_EQ(r.GetPreviewImages()->IconName(2), "");
    EXPECT_EQ(ResImagePixel(r.GetPreviewImages(), 2, 8, 8), clGreen); // not the theme's printer
}

// The zoom buttons of the preview and the palette's zoom tool show one magnifier, on every desktop:
// zoom in and zoom out differ only by the upright stroke of the plus in the lens, and the zoom
// tool is the magnifier that both are drawn on.
TEST(vrResImages, TheZoomPicturesAreOneMagnifier) {
    TvrResources r;
    TImageList* preview = r.GetPreviewImages();
    TImageList* objects = r.GetObjectImages();
    const int zoomIn = 15, zoomOut = 16, zoomTool = 28;
    EXPECT_FALSE(preview->FromIconTheme(zoomIn));
    EXPECT_FALSE(objects->FromIconTheme(zoomTool));
    const std::vector<TColor> in = picturechecks::Drawn(*preview, zoomIn, clWhite),
                              out = picturechecks::Drawn(*preview, zoomOut, clWhite),
                              tool = picturechecks::Drawn(*objects, zoomTool, clWhite);
    int differ = 0, beyond = 0;
    for (size_t i = 0; i < in.size(); ++i) {
        differ += in[i] != out[i];
        // The tool's outline is zoom out's as well (its minus lies in the tool's light lens).
        beyond += GetRValue(tool[i]) < 200 && tool[i] != out[i];
    }
    EXPECT_GT(differ, 0);
    EXPECT_LE(differ, 5);
    EXPECT_EQ(beyond, 0);
    EXPECT_GE(picturechecks::Covered(*objects, zoomTool), 40);
}
