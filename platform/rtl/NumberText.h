// Numbers as a Chinese keyboard types them. An input method in full-width mode types the digits,
// the point and the signs as their full-width forms ("１２３．５", "－１"), and in Chinese
// punctuation mode the key of the point gives "。". A box that takes a number reads them as the
// plain characters they stand for; a box of text keeps them as typed.
#pragma once

#include "rtl/Types.h"

// The plain character a typed number character stands for: "０".."９" the digits, "．" and "。" the
// point, "，" the comma, "－" and "＋" the signs, "Ｅ" and "ｅ" the exponent marks; any other
// character is returned as it is.
char16_t PlainNumberChar(char16_t c);
// The text with each of those characters replaced by its plain one (UTF-8 in and out).
String PlainNumberText(const String& text);
