// The system code page, Windows-1252: how its single bytes stand for Unicode characters.
#pragma once
#include <cstdint>

// The UTF-16 code unit of a byte of the code page (0x80 is U+20AC, the euro sign).
uint16_t AnsiToUnicode(unsigned char c);
// The byte of the code page for a Unicode character; '?' for one the code page lacks.
char UnicodeToAnsi(uint32_t codePoint);
