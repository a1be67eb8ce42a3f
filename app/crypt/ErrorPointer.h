// Small negative codes carried in a returned buffer pointer, and the test that recovers them.
#pragma once
#include <cstdint>

// Codes a buffer-returning function of the container toolkit can hand back instead of a buffer.
enum CryptErrorCode {
    kCryptFailed = -1,  // compression, decompression or authentication failed
    kCryptNoFile = -3,  // a file could not be opened or created
    kCryptNoData = -4,  // there was no data to work on
};

// The code carried by p when its value lies in -16 ... -1, else 0 (a real buffer or null).
int GetErrorFromPointer(const void* p);

// A pointer that carries code instead of an address.
template <class T> inline T* MakeErrorPointer(int code)
{
    return reinterpret_cast<T*>(static_cast<intptr_t>(code));
}

// True for a real buffer: neither null nor an error code.
inline bool IsBufferPointer(const void* p)
{
    return p != nullptr && GetErrorFromPointer(p) == 0;
}
