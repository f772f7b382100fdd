// Decoding text files: byte-order marks, valid UTF-8, and old 8-bit code pages.
#include <gtest/gtest.h>
#include <iconv.h>

#include <string>

#include "data/data_base.h"
#include "data/load_error.h"
#include "data/text_file.h"
#include "tests/core/test_files.h"

using velkora::LoadError;
using velkora::TextDecoding;
using velkora::TextEncoding;

namespace {

// "Время" and "Ток" (time, current) as UTF-8.
const std::string kTime = "\xD0\x92\xD1\x80\xD0\xB5\xD0\xBC\xD1\x8F";
const std::string kCurrent = "\xD0\xA2\xD0\xBE\xD0\xBA";

struct DecodeCase {
    const char* name;
    std::string bytes;
    TextDecoding decoding;
    std::string expected;
};

class DecodeText : public testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeText, GivesTheTextAsUtf8) {
    EXPECT_EQ(velkora::decodeText(GetParam().bytes, "f", GetParam().decoding), GetParam().expected);
}

// The code page bytes are those of the published code charts.
const DecodeCase kDecodeCases[] = {
    DecodeCase{"windows1251UnderRussianInterface",
               "\xC2\xF0\xE5\xEC\xFF\n\xD2\xEE\xEA",
               {TextEncoding::Automatic, true},
               kTime + "\n" + kCurrent},
    DecodeCase{"windows1252OtherwiseAutomatic",
               "\xC2\xF0\xE5\xEC\xFF caf\xE9 \x80",
               {TextEncoding::Automatic, false},
               "\xC3\x82\xC3\xB0\xC3\xA5\xC3\xAC\xC3\xBF caf\xC3\xA9 \xE2\x82\xAC"},
    DecodeCase{"koi8rChosen",
               "\xF7\xD2\xC5\xCD\xD1\n\xF4\xCF\xCB",
               {TextEncoding::Koi8R, false},
               kTime + "\n" + kCurrent},
    DecodeCase{"cp866Chosen", "\x82\xE0\xA5\xAC\xEF", {TextEncoding::Cp866, true}, kTime},
    DecodeCase{"windows1251ChosenOverTheInterface",
               "\xD2\xEE\xEA",
               {TextEncoding::Windows1251, false},
               kCurrent},
    DecodeCase{"undefinedByteKept", "a\x81", {TextEncoding::Windows1252, false}, "a\xC2\x81"},
    DecodeCase{"validUtf8StaysUtf8WhateverTheChoice",
               kTime + " \xF0\x9F\x98\x80",
               {TextEncoding::Koi8R, true},
               kTime + " \xF0\x9F\x98\x80"},
    DecodeCase{"byteOrderMarkBeforeTheChoice",
               "\xEF\xBB\xBF" + kCurrent,
               {TextEncoding::Cp866, true},
               kCurrent},
    // Not UTF-8, so decoded as Windows-1252: an overlong form, a surrogate, a value past
    // U+10FFFF, a sequence cut short by the end of the text.
    DecodeCase{"overlong", "\xC0\xAF", {}, "\xC3\x80\xC2\xAF"},
    DecodeCase{"surrogate", "\xED\xA0\x80", {}, "\xC3\xAD\xC2\xA0\xE2\x82\xAC"},
    DecodeCase{"beyondUnicode", "\xF4\x90\x80\x80", {}, "\xC3\xB4\xC2\x90\xE2\x82\xAC\xE2\x82\xAC"},
    DecodeCase{"cutShort", "\xE2\x82", {}, "\xC3\xA2\xE2\x80\x9A"},
    // UTF-32 by its marks (FF FE 00 00 is not UTF-16 LE), a code point past U+10FFFF
    // becoming U+FFFD.
    DecodeCase{"utf32LittleEndian",
               std::string("\xFF\xFE\0\0t\0\0\0\n\0\0\0\x12\x04\0\0\0\xF6\x01\0", 20),
               {},
               "t\n\xD0\x92\xF0\x9F\x98\x80"},
    DecodeCase{
        "utf32BigEndian", std::string("\0\0\xFE\xFF\0\0\0t\0\x11\0\0", 12), {}, "t\xEF\xBF\xBD"}};
INSTANTIATE_TEST_SUITE_P(Cases, DecodeText, testing::ValuesIn(kDecodeCases),
                         [](const testing::TestParamInfo<DecodeCase>& info) {
                             return std::string(info.param.name);
                         });

using SharedFileText = TestFiles;

// The text that table columns share is the decoded text, a NUL after it, whether it is kept in
// the bytes as read or decoded into a copy.
TEST_F(SharedFileText, IsTheDecodedTextEndedByANul) {
    for (const DecodeCase& c : kDecodeCases) {
        const velkora::SharedText shared =
            velkora::readSharedText(write(c.name, c.bytes), c.decoding);
        EXPECT_EQ(shared.text, c.expected) << c.name;
        EXPECT_EQ(shared.text.data()[shared.text.size()], '\0') << c.name;
    }
    const std::string plain = kTime + "\r\n1.5\r\n";
    EXPECT_EQ(velkora::readSharedText(write("empty.txt", "")).text, "");
    EXPECT_EQ(velkora::readSharedText(write("plain.vsdb", plain)).text, plain);
}

TEST_F(SharedFileText, ANulIsRefusedNamingItsLine) {
    for (const std::string& bytes : {std::string("a\nb\0c", 5), std::string("\xEF\xBB\xBF\0", 4)}) {
        try {
            velkora::readSharedText(write("nul.vsdb", bytes));
            ADD_FAILURE() << "accepted";
        } catch (const velkora::LoadError& e) {
            EXPECT_NE(std::string(e.what()).find("holds a NUL"), std::string::npos) << e.what();
        }
    }
}

// glibc's iconv as the oracle of every byte of each code page.
std::string decodedByIconv(unsigned char byte, const char* encoding) {
    const iconv_t converter = iconv_open("UTF-8", encoding);
    if (converter == reinterpret_cast<iconv_t>(-1)) return "no converter";
    char in[1] = {static_cast<char>(byte)};
    char out[8] = {};
    char* inPointer = in;
    char* outPointer = out;
    std::size_t inLeft = 1, outLeft = sizeof out;
    const std::size_t result = iconv(converter, &inPointer, &inLeft, &outPointer, &outLeft);
    iconv_close(converter);
    if (result == static_cast<std::size_t>(-1)) return {};  // undefined in the code page
    return std::string(out, outPointer);
}

TEST(DecodeText, EveryByteOfEachCodePageAsIconvDecodesIt) {
    for (const auto& [encoding, iconvName] :
         {std::pair{TextEncoding::Windows1251, "CP1251"},
          std::pair{TextEncoding::Windows1252, "CP1252"}, std::pair{TextEncoding::Koi8R, "KOI8-R"},
          std::pair{TextEncoding::Cp866, "CP866"}}) {
        for (unsigned byte = 0x80; byte <= 0xFF; ++byte) {
            std::string expected = decodedByIconv(static_cast<unsigned char>(byte), iconvName);
            ASSERT_NE(expected, "no converter") << iconvName;
            if (expected.empty())  // undefined: kept as the C1 control of the same value
                expected = {static_cast<char>(0xC2), static_cast<char>(byte)};
            const std::string bytes(1, static_cast<char>(byte));
            EXPECT_EQ(velkora::decodeText(bytes, "f", {encoding, false}), expected)
                << iconvName << " byte " << std::hex << byte;
        }
    }
}

TEST(DecodeText, Utf8ChosenRefusesOtherBytesNamingFileAndLine) {
    try {
        velkora::decodeText("a\r\nb\nc\rd \xC2\xF0\n", "old.vsdb", {TextEncoding::Utf8, true});
        FAIL() << "accepted";
    } catch (const LoadError& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find("\"old.vsdb\""), std::string::npos) << message;
        EXPECT_NE(message.find("line 4"), std::string::npos) << message;
    }
    EXPECT_EQ(velkora::decodeText(kTime, "new.vsdb", {TextEncoding::Utf8, true}), kTime);
}

// A NUL is refused in every encoding, naming its line.
TEST(DecodeText, ANulIsRefusedNamingItsLine) {
    const struct {
        const char* name;
        std::string bytes;
        const char* line;
    } cases[] = {
        {"8-bit", std::string("a\nb\0c", 5), "line 2 holds a NUL"},
        {"UTF-8 mark", std::string("\xEF\xBB\xBF\0", 4), "line 1 holds a NUL"},
        {"UTF-16 LE",
         std::string("\xFF\xFE"
                     "a\0\n\0\n\0\0\0",
                     10),
         "line 3 holds a NUL"},
        {"UTF-16 BE", std::string("\xFE\xFF\0\0", 4), "line 1 holds a NUL"},
        {"UTF-32 LE", std::string("\xFF\xFE\0\0\n\0\0\0\0\0\0\0", 12), "line 2 holds a NUL"},
    };
    for (const auto& c : cases) {
        try {
            velkora::decodeText(c.bytes, "f.vsdb");
            ADD_FAILURE() << c.name << " accepted";
        } catch (const velkora::LoadError& e) {
            EXPECT_NE(std::string(e.what()).find(c.line), std::string::npos)
                << c.name << ": " << e.what();
            EXPECT_NE(std::string(e.what()).find("\"f.vsdb\""), std::string::npos) << e.what();
        }
    }
}

TEST(EncodingNames, ReadBackInAnyCase) {
    for (const TextEncoding encoding :
         {TextEncoding::Automatic, TextEncoding::Utf8, TextEncoding::Windows1251,
          TextEncoding::Windows1252, TextEncoding::Koi8R, TextEncoding::Cp866}) {
        std::string name = velkora::encodingName(encoding);
        EXPECT_EQ(velkora::encodingNamed(name), encoding) << name;
        for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        EXPECT_EQ(velkora::encodingNamed(name), encoding) << name;
    }
    EXPECT_EQ(velkora::encodingName(TextEncoding::Koi8R), std::string("KOI8-R"));
    EXPECT_FALSE(velkora::encodingNamed("latin1").has_value());
    EXPECT_FALSE(velkora::encodingNamed("").has_value());
}

using OldFile = TestFiles;

TEST_F(OldFile, OpensWithItsCyrillicHeaders) {
    const std::string path = write("old.vsdb",
                                   "2\r\n3\r\n\xC2\xF0\xE5\xEC\xFF\r\n0\r\n0,5\r\n"
                                   "\xD2\xEE\xEA\r\n1,5\r\n2\r\n");
    const velkora::DataBase db = velkora::loadDataBase(path, velkora::DataBaseKind::Vsdb, {},
                                                       {TextEncoding::Automatic, true});
    EXPECT_EQ(db.table.cell(0, 0), kTime);
    EXPECT_EQ(db.table.cell(0, 2), "0,5");
    EXPECT_EQ(db.table.cell(1, 0), kCurrent);
    EXPECT_EQ(db.table.cell(1, 2), "2");
}

}  // namespace
