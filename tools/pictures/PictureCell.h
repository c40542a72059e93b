// One picture of a strip as the build draws it: square, every pixel either a colour or see-through
// (the image lists mask their pictures with one colour, so there is no partial transparency).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct TRgb {
    uint8_t R = 0, G = 0, B = 0;
    bool operator==(const TRgb& o) const { return R == o.R && G == o.G && B == o.B; }
};

class TPictureCell {
public:
    explicit TPictureCell(int size) : FSize(size), FPixels(static_cast<size_t>(size * size)) {}
    int Size() const { return FSize; }
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < FSize && y < FSize; }
    bool Opaque(int x, int y) const { return Inside(x, y) && FPixels[Index(x, y)].Opaque; }
    TRgb Colour(int x, int y) const { return FPixels[Index(x, y)].Colour; }
    void Set(int x, int y, TRgb colour) {
        if (Inside(x, y)) FPixels[Index(x, y)] = {colour, true};
    }
    void Clear(int x, int y) {
        if (Inside(x, y)) FPixels[Index(x, y)] = {};
    }
    bool Empty() const {
        for (const TPixel& p : FPixels)
            if (p.Opaque) return false;
        return true;
    }

private:
    struct TPixel {
        TRgb Colour;
        bool Opaque = false;
    };
    size_t Index(int x, int y) const { return static_cast<size_t>(y * FSize + x); }
    int FSize;
    std::vector<TPixel> FPixels;
};
