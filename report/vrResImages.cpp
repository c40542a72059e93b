// The packed resources of the program and the image lists the resource manager fills from them.
#include "gui/Bitmap.h"
#include "gui/ImgList.h"
#include "report/vrGZip.h"
#include "report/vrRes.h"
#include "report/vrResPictures.h"
#include "report/vrUtils.h"
#include "rtl/StrUtils.h"

#include <map>
#include <mutex>

namespace {

// Lock guards Data: Overridden, ReadProgramResource and SetProgramResource each hold it while they
// touch the map.
struct TResourceOverrides {
    std::mutex Lock;
    std::map<String, std::vector<Byte>> Data; // keyed by the upper-case name
};

// A static inside a function is built on the first call, so the map exists even when another
// file's static initialiser sets or reads a resource.
TResourceOverrides& Overrides() {
    static TResourceOverrides overrides;
    return overrides;
}

// True only while a non-empty replacement is stored, since SetProgramResource erases the entry for
// empty data.
bool Overridden(const String& name) {
    TResourceOverrides& o = Overrides();
    std::lock_guard<std::mutex> guard(o.Lock);
    return o.Data.count(AnsiUpperCase(name)) != 0;
}

// Strips are searched first, so a strip hides a picture or cursor of the same name. Gives null
// when neither table has it.
const TvrBuiltInResource* BuiltIn(const String& name) {
    for (int i = 0; i < vrBuiltInStripCount; ++i)
        if (SameText(name, vrBuiltInStrips[i].Name)) return &vrBuiltInStrips[i];
    for (int i = 0; i < vrBuiltInResourceCount; ++i)
        if (SameText(name, vrBuiltInResources[i].Name)) return &vrBuiltInResources[i];
    return nullptr;
}

} // namespace

std::vector<Byte> ReadProgramResource(const String& name) {
    {
        TResourceOverrides& o = Overrides();
        std::lock_guard<std::mutex> guard(o.Lock);
        auto it = o.Data.find(AnsiUpperCase(name));
        // The copy is made while the lock is held, so the caller's bytes are unaffected by a later
        // SetProgramResource.
        if (it != o.Data.end()) return it->second;
    }
    if (const TvrBuiltInResource* r = BuiltIn(name)) return std::vector<Byte>(r->Data, r->Data + r->Size);
    throw EResNotFound("Resource " + name + " not found");
}

// Takes effect at the next read. An image list that is already filled does not change, because
// FillImages returns it without reading the resource again.
void SetProgramResource(const String& name, std::vector<Byte> data) {
    TResourceOverrides& o = Overrides();
    std::lock_guard<std::mutex> guard(o.Lock);
    if (data.empty())
        o.Data.erase(AnsiUpperCase(name));
    else
        o.Data[AnsiUpperCase(name)] = std::move(data);
}

// The setter must append to the same list that is passed in, because that list is tested for
// emptiness before and named after.
TImageList* TvrResources::FillImages(TImageList* list, const char* resource, TImageSetter setter,
                                     const TPictureRow* pictures, int pictureCount) {
    if (list->Count() > 0) return list;
    const bool builtIn = !Overridden(resource);
    // Reading, unpacking and decoding come before the setter, so an exception in them leaves the
    // list empty for another try.
    const std::vector<Byte> packed = ReadProgramResource(resource);
    TMemoryStream gzip;
    if (!packed.empty()) gzip.WriteBuffer(packed.data(), static_cast<Int64>(packed.size()));
    // Writing left the position at the end; reading has to start at the first byte.
    gzip.SetPosition(0);
    TMemoryStream bmp;
    ReadGZipStream(gzip, bmp);
    bmp.SetPosition(0);
    TBitmap bitmap;
    bitmap.LoadFromStream(bmp);
    (this->*setter)(&bitmap, false);
    if (builtIn) {
        // Naming from entry 0 fits because the list was empty before the setter ran, so row n
        // describes image n.
        NamePictures(*list, 0, pictures, pictureCount);
        // The designer's disabled forms: the theme's disabled rendering of the same pictures.
        if (list == FDesignerImages.get())
            NamePictures(*FDisabledDesignerImages, 0, pictures, pictureCount, true);
    }
    return list;
}

TImageList* TvrResources::GetDesignerImages() {
    return FillImages(FDesignerImages.get(), "DesgnButtons", &TvrResources::SetDesignerImages,
                      vrDesignerPictures, vrDesignerPictureCount);
}

TImageList* TvrResources::GetDisabledDesignerImages() {
    // The disabled forms come with the designer images, from the same strip.
    if (FDesignerImages->Count() == 0) GetDesignerImages();
    return FDisabledDesignerImages.get();
}

TImageList* TvrResources::GetPreviewImages() {
    return FillImages(FPreviewImages.get(), "PreviewButtons", &TvrResources::SetPreviewImages,
                      vrPreviewPictures, vrPreviewPictureCount);
}

TImageList* TvrResources::GetObjectImages() {
    return FillImages(FObjectImages.get(), "ObjectButtons", &TvrResources::SetObjectImages, vrObjectPictures,
                      vrObjectPictureCount);
}

TImageList* TvrResources::GetWizardImages() {
    return FillImages(FWizardImages.get(), "WizardButtons", &TvrResources::SetWizardImages, vrWizardPictures,
                      vrWizardPictureCount);
}

void TvrResources::SetDesignerImages(TBitmap* bitmap, bool clearFirst) {
    // Both lists are emptied together: cells 0 and 1 become entry 0 of each, cells 2 and 3 entry
    // 1, and clearing one alone would break that match.
    if (clearFirst) {
        FDesignerImages->Clear();
        FDisabledDesignerImages->Clear();
    }
    SplitBitmapIntoImageLists(bitmap, 16, 16, FDesignerImages.get(), FDisabledDesignerImages.get());
}

void TvrResources::SetPreviewImages(TBitmap* bitmap, bool clearFirst) {
    if (clearFirst) FPreviewImages->Clear();
    // Without a second list the cells are not paired: in an empty list, cell 3 becomes image 3.
    SplitBitmapIntoImageLists(bitmap, 16, 16, FPreviewImages.get(), nullptr);
}

void TvrResources::SetObjectImages(TBitmap* bitmap, bool clearFirst) {
    if (clearFirst) FObjectImages->Clear();
    SplitBitmapIntoImageLists(bitmap, 16, 16, FObjectImages.get(), nullptr);
}

void TvrResources::SetWizardImages(TBitmap* bitmap, bool clearFirst) {
    if (clearFirst) FWizardImages->Clear();
    SplitBitmapIntoImageLists(bitmap, 32, 32, FWizardImages.get(), nullptr);
}
