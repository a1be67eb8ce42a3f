// Base64: standard vectors both ways, narrow and wide, and decoding of text that is not Base64.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "base/Base64.h"

namespace {

// Pairs raw bytes with their expected Base64 text; the data is a std::string so embedded zero
// bytes count toward its length.
struct Vector64 {
    std::string data;
    const char* text;
};

// The table is built once, on the first call, as a function-local static, and every test walks the
// same entries in the same order.
const std::vector<Vector64>& Vectors()
{
    static const std::vector<Vector64> v = {
        {"", ""},
        {"a", "YQ=="},
        {"ab", "YWI="},
        {"abc", "YWJj"},
        {"f", "Zg=="},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {std::string("\0\0\0", 3), "AAAA"},
        {std::string("\xFF\xFE\xFD\xFC", 4), "//79/A=="},
        {std::string("\xFB\xEF\xBE", 3), "++++"},
    };
    return v;
}

// Decodes into a guarded buffer sized by the count the decoder promised.
std::string Decode(const char* text, int* returned = nullptr)
{
    // Calls the decoder twice: first with a null output to get only the byte count, then for real
    // into a buffer 16 bytes larger, prefilled with 0xCD. Any guard byte that changed shows a
    // write past the promised count. For "YWI=" the promise is 2, so bytes 2 through 17 must still
    // read 0xCD.
    int promised = GetDataFromBase64(text, nullptr);
    EXPECT_GE(promised, 0);
    std::vector<unsigned char> out(static_cast<size_t>(promised) + 16, 0xCD);
    int got = GetDataFromBase64(text, out.data());
    EXPECT_EQ(got, promised);
    for (size_t i = static_cast<size_t>(promised); i < out.size(); ++i)
        EXPECT_EQ(out[i], 0xCD) << "wrote past the count at " << i;
    if (returned) *returned = got;
    // A negative result is clamped to an empty string so the string constructor never sees a
    // negative length.
    return std::string(reinterpret_cast<char*>(out.data()), static_cast<size_t>(got < 0 ? 0 : got));
}

}  // namespace

TEST(Base64, EncodesStandardVectors)
{
    for (const Vector64& v : Vectors()) {
        SCOPED_TRACE(v.text);
        EXPECT_STREQ(GetBase64String(v.data.data(), static_cast<int>(v.data.size())), v.text);
        EXPECT_TRUE(GetBase64StringW(v.data.data(), static_cast<int>(v.data.size())) == CWString(v.text));
    }
    // Null data and a negative length both give empty text rather than a failure.
    EXPECT_STREQ(GetBase64String(nullptr, 5), "");
    EXPECT_STREQ(GetBase64String("abc", -1), "");
}

TEST(Base64, DecodesStandardVectorsNarrowAndWide)
{
    for (const Vector64& v : Vectors()) {
        SCOPED_TRACE(v.text);
        EXPECT_EQ(Decode(v.text), v.data);

        CWString wide(v.text);
        // The wide decoder is checked with the same two calls, size first and then the real
        // decode, into a buffer one byte larger than the count.
        int count = GetDataFromBase64W(wide, nullptr);
        EXPECT_EQ(count, static_cast<int>(v.data.size()));
        std::vector<char> out(static_cast<size_t>(count) + 1);
        EXPECT_EQ(GetDataFromBase64W(wide, out.data()), count);
        EXPECT_EQ(std::string(out.data(), static_cast<size_t>(count)), v.data);
    }
    EXPECT_EQ(GetDataFromBase64("YWI=", nullptr), 2);
    EXPECT_EQ(GetDataFromBase64(nullptr, nullptr), 0);
    EXPECT_EQ(GetDataFromBase64W(nullptr, nullptr), 0);
}

TEST(Base64, EveryByteValueRoundTrips)
{
    std::string all;
    for (int i = 0; i < 256; ++i) all += static_cast<char>(i);
    // Lengths 256, 255 and 254 leave remainders 1, 0 and 2 when divided by 3, so all three padding
    // shapes are covered. The text length is (len + 2) / 3 * 4, which is 344 for 256 bytes.
    for (size_t len : {all.size(), all.size() - 1, all.size() - 2}) {
        std::string data = all.substr(0, len);
        CString text = GetBase64String(data.data(), static_cast<int>(len));
        EXPECT_EQ(text.GetLength(), static_cast<int>((len + 2) / 3 * 4));
        EXPECT_EQ(Decode(text), data);
    }
}

TEST(Base64, HostileTextNeverWritesPastTheCount)
{
    struct Case {
        const char* name;
        const char* text;
        int count;
    };
    // Each count is what the decoder must both promise and write. For "YWJjZA", the full group
    // gives 3 bytes and the partial "ZA" gives 1 more, so the count is 4.
    const Case cases[] = {
        {"lone pad", "=", 0},
        {"two pads", "==", 0},
        {"one char", "A", 0},
        {"pad after one char", "A=", 0},
        {"all pads", "====", 1},
        {"three pads", "Y===", 1},
        {"two chars", "YQ", 1},
        {"three chars", "YWJ", 2},
        {"six chars", "YWJjZA", 4},
        {"high bytes", "\x80\xFF\xFE\x81", 3},
        {"double-byte text", "日本語", 4},
        {"foreign in a group", "YW\x01J", 3},
        {"blanks and breaks", "YW Jj\r\n", 5},
        {"pad in the middle", "YQ==YWI=", 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int got = -1;
        // Decode itself checks the guard bytes; here only the reported count is compared.
        Decode(c.text, &got);
        EXPECT_EQ(got, c.count);
    }
    // the part before a partial group still decodes
    EXPECT_EQ(Decode("YWJjZA"), "abcd");
    EXPECT_EQ(Decode("YWJ"), "ab");
}

TEST(Base64, WideTextOutsideTheAlphabetIsSafeToo)
{
    // Wide characters outside the alphabet are mixed with valid ones; only the guard bytes are
    // checked, not the count's value.
    CWString text(L"日本\x00e9YWI");
    int count = GetDataFromBase64W(text, nullptr);
    std::vector<unsigned char> out(static_cast<size_t>(count) + 8, 0xCD);
    EXPECT_EQ(GetDataFromBase64W(text, out.data()), count);
    for (size_t i = static_cast<size_t>(count); i < out.size(); ++i) EXPECT_EQ(out[i], 0xCD);
}
