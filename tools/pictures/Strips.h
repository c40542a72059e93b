// Turning picture cells into the strips the libraries build in: the theme's pictures made
// hard-edged, disabled forms, BMP files, gzip members and the C++ arrays that hold them.
#pragma once

#include "PictureCell.h"

#include <string>
#include <vector>

// The installed theme's picture of the name at the cell's size, its half-transparent edge made
// either opaque or see-through; false when the theme has no picture of the name.
bool ThemePicture(const std::string& name, TPictureCell& cell);
// The disabled form of a picture: its shape in light greys.
TPictureCell DisabledForm(const TPictureCell& cell);
// The cells side by side as a 24-bit BMP file, see-through pixels in magenta (the colour the
// image lists take from each cell's bottom-left pixel, which is kept see-through).
std::vector<uint8_t> StripBmp(const std::vector<TPictureCell>& cells);
// A gzip member holding the data under the file name, with the Adler-32 of the data where gzip
// keeps the modification time (the form the report library's resources are unpacked from).
std::vector<uint8_t> GzipMember(const std::vector<uint8_t>& data, const std::string& name);
// "const Byte <name>[] = {...};" with the bytes, sixteen to a line.
std::string ByteArray(const std::string& name, const std::vector<uint8_t>& data);
