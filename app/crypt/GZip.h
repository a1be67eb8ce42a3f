// Gzip streams between memory and files: one shared I/O buffer for file streaming, results
// allocated with GZipAlloc and released with GZipFree.
#pragma once
#include "app/crypt/ErrorPointer.h"

// (Re)allocates the shared file I/O buffer with size bytes and counts one more user.
void GZipInit(int size);
// Counts one user less; the buffer is released when the last user leaves.
void GZipUninit();

unsigned char* GZipAlloc(int n);
// Releases a block from GZipAlloc or from a helper below; null and error pointers are ignored.
void GZipFree(void* p);

// Gzip stream of n bytes: a new block and its length, or the error pointer -1.
unsigned char* GZipDeflate(const void* data, int n, int& outSize);
// Gzip stream of a file's contents: a new block, or the error pointers -3 (not readable) or -1.
unsigned char* GZipDeflateFromFile(const char* path, int& outSize);
// Writes the gzip stream of n bytes to path: bytes written, -3 (not creatable) or -1.
int GZipDeflateToFile(const char* path, const void* data, int n);

// Plaintext of a gzip stream: a new block and its length, or the error pointer -1.
unsigned char* GZipInflate(const void* data, int n, int& outSize);
// Decompresses into dst, which holds dstSize bytes: 0 and the length, or -1 when the stream is
// damaged or its plaintext does not fit; nothing is ever written past dst + dstSize.
int GZipInflate(void* dst, int dstSize, const void* data, int n, int& outSize);
// Writes the plaintext of a gzip stream to path: bytes written, -3 or -1.
int GZipInflateToFile(const void* data, int n, const char* path);
// Plaintext of a gzip file: a new block, or the error pointers -3 or -1.
unsigned char* GZipInflateFromFile(const char* path, int& outSize);
