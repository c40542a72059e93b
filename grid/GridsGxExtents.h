// The bounds of the grid's column widths and row heights.
#pragma once

// The widest column and tallest row, in pixels. Widths and heights come from stored layouts too;
// larger ones are taken as this (the window system's coordinates hold no more), so that the sums
// of the geometry stay within an int and no cell asks for a picture of millions of pixels.
constexpr int MaxGridExtent = 32767;

// An extent as the grid keeps it: -1 (a hidden cell with its line) stays, other values are brought
// into 0 .. MaxGridExtent.
constexpr int ClampGridExtent(int Value) {
    return Value == -1 ? -1 : Value < 0 ? 0 : Value > MaxGridExtent ? MaxGridExtent : Value;
}
