/*
 * Converts between the packed LZW codes of a GIF frame and the rows of a bottom-up bitmap. When
 * decoding, a code reader strips the sub-blocks, the prefix and suffix tables turn each code into
 * a run of pixels, and a row walker decides where each pixel lands or whether it is dropped. When
 * encoding, the rows are fed pixel by pixel to an encoder that finds known strings through a hash
 * table and passes their codes to a block writer. Both directions use the same row stride and the
 * same interlaced row order. The encoder must be finished after the last pixel, or the pending
 * string, the end code and the terminator are lost.
 */
#include "controls/KxGIFLzw.h"

#include <algorithm>
#include <array>
#include <memory>

Int64 LzwStride(Int64 width, Int64 bitCount) {
    // Ten 1-bit pixels give (10 + 31) / 32 = 1 group of 32 bits, so 4 bytes.
    return ((width * bitCount + 31) / 32) * 4;
}

// The caller starts with row 0 and pass 0 and hands the same pass variable back each time. A
// height of 10 gives 0, 8, 4, 2, 6, 1, 3, 5, 7, 9 and then 10, which ends the walk.
Integer NextInterlacedRow(Integer row, Integer height, Integer& pass) {
    static const Integer steps[4] = {8, 8, 4, 2};
    Integer next = row + steps[pass & 3];
    if (next < height) return next;
    // A pass whose first row lies outside a low picture is skipped by falling through to the next
    // test: height 3 goes from row 0 straight to pass 2, giving the order 0, 2, 1.
    if (pass == 0) {
        pass = 1;
        if (height > 4) return 4;
        next = 4;
    }
    if (pass == 1) {
        pass = 2;
        if (height > 2) return 2;
        next = 2;
    }
    if (pass == 2) {
        pass = 3;
        return 1;
    }
    return next < height ? next : height;
}

namespace {

constexpr Integer LzwMaxCodes = 4096;
// Cannot be mistaken for a code, since codes have at most 12 bits and so stop at 4095.
constexpr Integer LzwEndOfData = 0xFFFF;

// Reads codes from the sub-blocks of the encoded data, least significant bit first.
class TLzwCodeReader {
public:
    TLzwCodeReader(const Byte* data, std::size_t size, std::size_t start)
        : FData(data), FSize(size), FPos(start) {}

    // The next code of `width` bits, or LzwEndOfData when the data ends first.
    Integer Read(Integer width) {
        // Leftover bits stay in FBits between calls, so a code may straddle bytes and even
        // sub-blocks. With width 3 the bytes 8C 2D (hex) give 4, then 1, then 6, the last made of
        // the two top bits of 8C and the lowest bit of 2D.
        while (FCount < width) {
            if (FBlockLeft == 0) {
                if (FEnded || FPos >= FSize) return End();
                FBlockLeft = FData[FPos++];
                // A zero length is the terminator. End() remembers it, so later calls do not read
                // what follows as another block.
                if (FBlockLeft == 0) return End();
            }
            if (FPos >= FSize) return End();
            FBits |= static_cast<UInt64>(FData[FPos++]) << FCount;
            FCount += 8;
            --FBlockLeft;
        }
        Integer code = static_cast<Integer>(FBits & ((1u << width) - 1));
        FBits >>= width;
        FCount -= width;
        return code;
    }
    std::size_t Position() const { return FPos; }

private:
    Integer End() {
        FEnded = true;
        return LzwEndOfData;
    }
    const Byte* FData;
    std::size_t FSize;
    std::size_t FPos;
    std::size_t FBlockLeft = 0;
    UInt64 FBits = 0;
    Integer FCount = 0;
    bool FEnded = false;
};

// Walks the pixels of a frame's rows in file order (top row first, interlaced when asked), storing
// those that fall into the bitmap rows `kept` describes: the frame's top-left part (frameWidth and
// frameHeight are at least the bitmap's). The others are walked past, and the walk is done once
// every kept row has been filled.
class TLzwRowWalker {
public:
    TLzwRowWalker(Integer frameWidth, Integer frameHeight, const TLzwImageHeader& kept, bool interlaced,
                  Byte* pixels)
        : FWidth(frameWidth), FHeight(frameHeight), FKeepWidth(kept.Width), FKeepHeight(kept.Height),
          FBits(kept.BitCount), FInterlaced(interlaced), FPixels(pixels),
          FStride(LzwStride(kept.Width, kept.BitCount)) {
        // With nothing to keep the walk is over before it starts, so Put never writes through a
        // null buffer.
        if (FKeepWidth <= 0 || FKeepHeight <= 0 || FPixels == nullptr) FDone = true;
        SetRowPointer();
    }
    bool Done() const { return FDone; }

    void Put(Integer pixel) {
        if (FDone) return;
        // Pixels to the right of the kept width, or in a row that is not kept, are not stored, but
        // they still advance the position.
        if (FLine && FX < FKeepWidth) {
            switch (FBits) {
            case 1:
                // The first pixel of a byte assigns it and the others are or-ed in, which relies
                // on pixels arriving from left to right. Pixel 10 goes to byte 1, shifted left by
                // 7 - 2 = 5.
                if ((FX & 7) == 0)
                    FLine[FX >> 3] = static_cast<Byte>((pixel & 1) << 7);
                else
                    FLine[FX >> 3] |= static_cast<Byte>((pixel & 1) << (7 - (FX & 7)));
                break;
            case 4:
                if ((FX & 1) == 0)
                    FLine[FX >> 1] = static_cast<Byte>((pixel & 15) << 4);
                else
                    FLine[FX >> 1] |= static_cast<Byte>(pixel & 15);
                break;
            default:
                FLine[FX] = static_cast<Byte>(pixel);
                break;
            }
        }
        Advance();
    }

private:
    void Advance() {
        // Rows end at the frame's width, not the kept width, or the pixels of a wider frame would
        // spill into the next row.
        if (++FX < FWidth) return;
        FX = 0;
        ++FRowsWalked;
        if (FLine) ++FRowsKept;
        if (FInterlaced)
            FRow = NextInterlacedRow(FRow, FHeight, FPass);
        else
            ++FRow;
        // Counting the kept rows matters for interlaced frames, where they are scattered: of a
        // frame 10 rows high with 3 kept, the walk covers 0, 8, 4, 2, 6, 1 and stops there, as
        // rows 0, 2 and 1 are filled.
        if (FRow >= FHeight || FRowsWalked >= FHeight || FRowsKept >= FKeepHeight) {
            FDone = true;
            return;
        }
        SetRowPointer();
    }
    // The bitmap row of the frame row being walked (bottom-up), or none for a row below the kept ones.
    void SetRowPointer() {
        if (FDone) return;
        // Frame row 0 is the last row in memory: with 10 kept rows it starts at 9 * FStride.
        FLine = FRow < FKeepHeight ? FPixels + static_cast<Int64>(FKeepHeight - FRow - 1) * FStride : nullptr;
    }

    Integer FWidth, FHeight, FKeepWidth, FKeepHeight, FBits;
    bool FInterlaced;
    Byte* FPixels;
    Int64 FStride;
    Byte* FLine = nullptr;
    Integer FX = 0, FRow = 0, FPass = 0, FRowsWalked = 0, FRowsKept = 0;
    bool FDone = false;
};

void Report(const TLzwProgress& progress, TLzwStage stage, Integer percent, const String& message = {}) {
    if (progress) progress(stage, percent, message);
}

} // namespace

// Keeps the last code in oldCode and the first pixel of its string in firstValue; each further
// code then outputs its own string and defines one new table entry from the two strings. Errors in
// the data leave the loop with damaged set, and the closing progress report is still sent.
void DecodeLzwImage(const Byte* data, std::size_t size, const TLzwImageHeader& header, bool interlaced,
                    const TLzwProgress& progress, bool& damaged, Byte* pixels, Integer colorBits,
                    Integer frameWidth, Integer frameHeight) {
    damaged = false;
    Report(progress, lzwStarting, 0);
    if (size == 0 || pixels == nullptr) {
        damaged = true;
        Report(progress, lzwEnding, 100);
        return;
    }
    auto prefix = std::make_unique<std::array<Word, LzwMaxCodes>>();
    auto suffix = std::make_unique<std::array<Byte, LzwMaxCodes>>();
    auto stack = std::make_unique<std::array<Byte, LzwMaxCodes + 1>>();

    Integer codeSize = data[0];
    // A code size out of range is brought to the nearest limit and decoding goes on, with the
    // damage noted.
    if (codeSize < 2 || codeSize > 9) {
        damaged = true;
        codeSize = codeSize < 2 ? 2 : 9;
    }
    const Integer clear = 1 << codeSize;
    const Integer end = clear + 1;
    const Integer firstFree = clear + 2;
    Integer nextFree = firstFree;
    Integer width = codeSize + 1;
    // The first number that no longer fits the current width. Code size 8 gives clear 256, end
    // 257, first free code 258, width 9 and limit 512.
    Integer limit = 1 << width;
    if (colorBits < 1 || colorBits > 8) colorBits = 8;
    const Integer colorMask = (1 << colorBits) - 1;
    Integer oldCode = -1; // no previous code since the last clear
    Integer firstValue = 0;
    bool tableFull = false;

    TLzwCodeReader reader(data, size, 1);
    // The frame counts as at least as large as the buffer, so the default sizes of 0 mean the
    // header's size.
    TLzwRowWalker walker(std::max(frameWidth, header.Width), std::max(frameHeight, header.Height), header,
                         interlaced, pixels);
    Integer lastPercent = -1;

    Integer code = reader.Read(width);
    while (code != end && code != LzwEndOfData && !walker.Done()) {
        // The tables are not wiped: lowering nextFree is enough, because codes above it are
        // refused and entries are written again before they are used.
        if (code == clear) {
            width = codeSize + 1;
            limit = 1 << width;
            nextFree = firstFree;
            tableFull = false;
            oldCode = -1;
        } else if (oldCode < 0) {
            // The first code after a clear (or at the start) must be a literal.
            if (code > clear) {
                damaged = true;
                break;
            }
            oldCode = code;
            firstValue = code;
            walker.Put(code & colorMask);
        } else {
            const Integer incoming = code;
            Integer sp = 0;
            // A code may be at most one ahead of the table; anything higher refers to a string
            // that has not been defined.
            if (code > nextFree || code >= LzwMaxCodes) {
                damaged = true;
                break;
            }
            // The code names the entry that is only stored below: the previous string followed by
            // its own first pixel. With code size 2, the codes 1, 6 after a clear give pixel 1 and
            // then 1, 1. The extra pixel is pushed first because the stack is emptied backwards.
            if (code == nextFree) {
                (*stack)[sp++] = static_cast<Byte>(firstValue);
                code = oldCode;
            }
            bool corrupt = false;
            // Follows the prefixes down to a literal, which is below clear, collecting the string
            // from its last pixel to its first. The bound on sp keeps a faulty chain from
            // overrunning the stack.
            while (code >= clear) {
                if (sp >= LzwMaxCodes || code >= LzwMaxCodes) {
                    corrupt = true;
                    break;
                }
                (*stack)[sp++] = (*suffix)[code];
                code = (*prefix)[code];
            }
            if (corrupt) {
                damaged = true;
                break;
            }
            firstValue = code;
            (*stack)[sp++] = static_cast<Byte>(code);
            while (sp > 0 && !walker.Done())
                walker.Put((*stack)[--sp] & colorMask);
            // The new entry is the previous string plus the first pixel of the current one. Once
            // the table is full, codes are still decoded but nothing is added until a clear.
            if (!tableFull) {
                (*prefix)[nextFree] = static_cast<Word>(oldCode);
                (*suffix)[nextFree] = static_cast<Byte>(firstValue);
                ++nextFree;
                // With code size 2, storing entries 6 and 7 brings nextFree to 8, so the next code
                // is read with 4 bits. At 12 bits the width stays and the table closes instead.
                if (nextFree >= limit) {
                    if (width >= 12) {
                        tableFull = true;
                    } else {
                        ++width;
                        limit <<= 1;
                    }
                }
            }
            oldCode = incoming;
        }
        code = reader.Read(width);
        if (progress) {
            // Progress is measured in encoded bytes consumed, not in rows, and reported only when
            // the whole percentage changes.
            Integer percent = static_cast<Integer>(static_cast<Int64>(reader.Position()) * 100 / size);
            if (percent != lastPercent) {
                lastPercent = percent;
                Report(progress, lzwRunning, percent);
            }
        }
    }
    // Data that ends before the end code while rows remain: keep what was decoded, mark it damaged.
    if (code == LzwEndOfData && !walker.Done()) damaged = true;
    Report(progress, lzwEnding, 100);
}

namespace {

// A prime: the multiplicative hash below then never collapses to one slot on long runs of one colour.
constexpr Integer LzwHashSize = 17783;

// Packs codes least significant bit first into 255-byte sub-blocks.
class TLzwCodeWriter {
public:
    explicit TLzwCodeWriter(std::vector<Byte>& out) : FOut(out) {}
    void Write(Integer code, Integer width) {
        FBits |= static_cast<UInt64>(code) << FCount;
        FCount += width;
        // Only whole bytes leave the accumulator; up to 7 bits wait for the next code.
        while (FCount >= 8) {
            PutByte(static_cast<Byte>(FBits & 0xFF));
            FBits >>= 8;
            FCount -= 8;
        }
    }
    // Pads the last byte with zero bits, writes the partly filled block and then the terminator.
    // To be called once, after the last code.
    void Flush() {
        if (FCount > 0) PutByte(static_cast<Byte>(FBits & 0xFF));
        FBits = 0;
        FCount = 0;
        // An empty block must not be written here, since its zero length would read as the
        // terminator. A block that was filled exactly has already gone out in PutByte.
        if (FBlockLen > 0) {
            FOut.push_back(static_cast<Byte>(FBlockLen));
            FOut.insert(FOut.end(), FBlock, FBlock + FBlockLen);
            FBlockLen = 0;
        }
        FOut.push_back(0);
    }

private:
    void PutByte(Byte b) {
        FBlock[FBlockLen++] = b;
        if (FBlockLen == 255) {
            FOut.push_back(255);
            FOut.insert(FOut.end(), FBlock, FBlock + 255);
            FBlockLen = 0;
        }
    }
    std::vector<Byte>& FOut;
    Byte FBlock[255] = {};
    Integer FBlockLen = 0;
    UInt64 FBits = 0;
    Integer FCount = 0;
};

struct TLzwEntry {
    Word Prefix;
    Word Code;
    Byte Suffix;
};

} // namespace

namespace {

// Palette index x of a bitmap row of 1, 4 or 8 bits per pixel.
template <int Bits> inline Integer RowPixel(const Byte* line, Integer x) {
    // At 4 bits, x = 5 is the low nibble of byte 2; at 1 bit it is bit 2 of byte 0.
    if constexpr (Bits == 8)
        return line[x];
    else if constexpr (Bits == 4)
        return (x & 1) ? (line[x >> 1] & 15) : (line[x >> 1] >> 4);
    else
        return (line[x >> 3] >> (7 - (x & 7))) & 1;
}

// The LZW string table of the encoder: entries found through a hash of prefix and suffix.
class TLzwEncoder {
public:
    TLzwEncoder(std::vector<Byte>& out, Integer initialWidth)
        : FWriter(out), FInitialWidth(initialWidth), FClear(1 << (initialWidth - 1)), FEnd(FClear + 1),
          FLastCode(FEnd), FWidth(initialWidth), FLimit(1 << initialWidth),
          FSlots(std::make_unique<std::array<Word, LzwHashSize>>()),
          FEntries(std::make_unique<std::array<TLzwEntry, LzwMaxCodes>>()) {
        // The stream opens with a clear code. As FLastCode starts at FEnd, the first string added
        // gets the number after the end code.
        FWriter.Write(FClear, FWidth);
        FSlots->fill(0xFFFF);
    }

    // Adds one pixel to the current string, writing the string's code when it cannot grow.
    inline void Put(Integer k) {
        ++FLength;
        // A single pixel is its own code, so it starts a string without a lookup.
        if (FLength == 1) {
            FPrefix = k;
            FHash = k * 301 + 903;
            return;
        }
        FHash = ((k + FLength + 4) * FHash) % LzwHashSize;
        Integer slot = static_cast<Integer>(FHash);
        // Linear probing with wrap-around. The loop ends because the table is emptied before it
        // holds 4096 entries, far fewer than the slots. Different strings can meet in one slot,
        // hence the comparison of both prefix and suffix.
        while ((*FSlots)[slot] != 0xFFFF) {
            const TLzwEntry& e = (*FEntries)[(*FSlots)[slot]];
            if (e.Prefix == FPrefix && e.Suffix == k) {
                FPrefix = e.Code;
                return;
            }
            if (++slot >= LzwHashSize) slot = 0;
        }
        // The longer string is unknown: the known part is written, the longer one is stored under
        // the next number in the free slot just found, and k begins a new string.
        FWriter.Write(FPrefix, FWidth);
        ++FLastCode;
        (*FEntries)[FEntryCount] =
            TLzwEntry{static_cast<Word>(FPrefix), static_cast<Word>(FLastCode), static_cast<Byte>(k)};
        (*FSlots)[slot] = static_cast<Word>(FEntryCount++);
        FPrefix = k;
        FHash = k * 301 + 903;
        FLength = 1;
        // After a code is written here, FLastCode equals the decoder's nextFree after reading that
        // code, so both widen at the same point. With width 3, creating entry 8 switches to 4
        // bits.
        if (FLastCode >= FLimit) {
            FLimit <<= 1;
            ++FWidth;
        } else if (FLastCode >= 4094) {
            // The table restarts before its numbers outgrow 12 bits. The pending pixel is written
            // first, still in the old width like the clear code, and the string length drops to 0
            // so that the pixel is not written twice.
            FWriter.Write(FPrefix, FWidth);
            FWriter.Write(FClear, FWidth);
            FLength = 0;
            FLastCode = FEnd;
            FWidth = FInitialWidth;
            FLimit = 1 << FWidth;
            FSlots->fill(0xFFFF);
            FEntryCount = 0;
        }
    }

    void Finish() {
        // Without pixels, or right after a table restart, no string is pending.
        if (FLength > 0) FWriter.Write(FPrefix, FWidth);
        FWriter.Write(FEnd, FWidth);
        FWriter.Flush();
    }

private:
    TLzwCodeWriter FWriter;
    // Members are initialised in the order of declaration, and FEnd needs FClear just as FLastCode
    // needs FEnd, so these lines must keep their order.
    const Integer FInitialWidth, FClear, FEnd;
    Integer FLastCode, FWidth, FLimit;
    Integer FLength = 0, FPrefix = 0;
    Int64 FHash = 0;
    std::unique_ptr<std::array<Word, LzwHashSize>> FSlots;
    std::unique_ptr<std::array<TLzwEntry, LzwMaxCodes>> FEntries;
    Integer FEntryCount = 0;
};

template <int Bits> inline void EncodeRow(TLzwEncoder& encoder, const Byte* line, Integer width) {
    for (Integer x = 0; x < width; ++x)
        encoder.Put(RowPixel<Bits>(line, x));
}

} // namespace

void EncodeLzwImage(std::vector<Byte>& out, const TLzwImageHeader& header, bool interlaced,
                    const TLzwProgress& progress, const Byte* pixels) {
    // Any depth other than 1 or 4 is read as 8 bits per pixel.
    const Integer bitCount = header.BitCount == 1 ? 1 : (header.BitCount == 4 ? 4 : 8);
    // One-bit images start at width 3, since the format's minimum code size is 2; the decoder
    // above also treats smaller ones as damage.
    const Integer initialWidth = bitCount == 1 ? 3 : bitCount + 1;
    out.push_back(static_cast<Byte>(initialWidth - 1));
    TLzwEncoder encoder(out, initialWidth);
    Report(progress, lzwStarting, 0);

    // Rows in file order: top first, interlaced when asked.
    const Integer width = header.Width, height = header.Height;
    const Int64 stride = LzwStride(width, bitCount);
    Integer lastPercent = -1;
    Integer row = 0, pass = 0;
    // Without pixels, or with no width or height, the loop is skipped and the output still has its
    // clear code, end code and terminator.
    for (Integer walked = 0; pixels && width > 0 && walked < height && row < height; ++walked) {
        const Byte* line = pixels + static_cast<Int64>(height - row - 1) * stride;
        if (bitCount == 8)
            EncodeRow<8>(encoder, line, width);
        else if (bitCount == 4)
            EncodeRow<4>(encoder, line, width);
        else
            EncodeRow<1>(encoder, line, width);
        if (progress) {
            const Integer percent = static_cast<Integer>(static_cast<Int64>(walked + 1) * 100 / height);
            if (percent != lastPercent) {
                lastPercent = percent;
                Report(progress, lzwRunning, percent);
            }
        }
        row = interlaced ? NextInterlacedRow(row, height, pass) : row + 1;
    }
    encoder.Finish();
    Report(progress, lzwEnding, 100);
}
