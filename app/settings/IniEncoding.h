// The encodings an INI file may come in, and the conversions between the caller's code page and
// the text the store keeps in memory (the file's own bytes for an ANSI file, UTF-8 otherwise).
#pragma once
#include <cstddef>
#include <string>

enum IniEncoding { kIniAnsi, kIniUtf8, kIniUtf16LE, kIniUtf16BE };

// Splits file bytes into their encoding (by byte-order mark) and the text held in memory. A
// UTF-16 file becomes UTF-8 in which a lone surrogate is kept as its own three bytes, so that
// writing the text back gives the file's units unchanged.
IniEncoding DecodeIniBytes(const char* data, size_t size, std::string& text);
// The file bytes for text held in memory: the inverse of DecodeIniBytes.
std::string EncodeIniText(IniEncoding encoding, const std::string& text);

// Caller text (in codePage) to UTF-8 and back; used for Unicode files only.
std::string CodePageToUtf8(const char* text, size_t len, unsigned codePage);
std::string Utf8ToCodePage(const char* text, size_t len, unsigned codePage);
