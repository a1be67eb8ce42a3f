// Base64 text (standard alphabet, "=" padding, no line breaks) for binary data, both ways.
#pragma once
#include "base/GroveBase.h"
#include "base/CString.h"

GROVEBASE_API CString GetBase64String(const void* data, int n);
GROVEBASE_API CWString GetBase64StringW(const void* data, int n);

// Decodes text into out and returns the number of bytes written; with a null out only returns
// that number, which is the room out must have. The count is (length * 3) / 4 less one for each
// of up to two trailing "=", never negative. Characters outside the alphabet decode as zero bits
// and a final partial group is decoded as far as the count reaches; nothing beyond the count is
// ever written.
GROVEBASE_API int GetDataFromBase64(const char* text, void* out);
// The wide text is converted to the multibyte code page first; same count as the narrow form.
GROVEBASE_API int GetDataFromBase64W(const unsigned short* text, void* out);
