// SPDX-License-Identifier: GPL-2.0-or-later
#include "Base/IniUtils.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {
    // Holds its own copy of an entry. The defaulted comparison lets whole vectors be compared, so
    // order and repeated keys count too.
    struct Parsed {
        std::string section, key, value;
        bool operator==(const Parsed&) const = default;
    };

    // The callback receives nothing but the entry, so results pass through this global. It has to
    // be cleared before each parse or old entries would stay in front.
    std::vector<Parsed> gParsed;

    void collectEntry(const IniUtils::Entry& entry) noexcept {
        gParsed.push_back({ entry.section, entry.key, entry.value });
    }

    // Passes the explicit size, so a zero byte inside the text does not shorten it. The result is
    // a copy that the next parse cannot change.
    std::vector<Parsed> parse(const std::string& text) {
        gParsed.clear();
        IniUtils::parseIniFromString(text.data(), text.size(), collectEntry);
        return gParsed;
    }

    // GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
    // Parsed. It makes failed comparisons readable.
    void PrintTo(const Parsed& p, std::ostream* os) {
        *os << "[" << p.section << "] '" << p.key << "' = '" << p.value << "'";
    }

    // Sets the value alone, which is all the getter tests need; no parsing is involved.
    IniUtils::Entry entryWithValue(const char* pValue) {
        IniUtils::Entry entry;
        entry.value = pValue;
        return entry;
    }
}

TEST(IniUtils, ParsesLinesAsSpecified) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<Parsed> expected;
    };

    // Expected entries are in file order. In "a\=b = c" the escaped equals sign stays in the key
    // and the next one splits the line, giving "a=b" and "c". A header without its bracket is
    // dropped, so b=2 after "[Video" still belongs to Audio.
    const Case cases[] = {
        { "empty text", "", {} },
        { "only blanks, comments and empty lines", "  \n\t\r\n; comment\n   # another = not a key\n\n", {} },
        { "last line without newline", "key=value", { { "", "key", "value" } } },
        { "trimmed key and value", "  Key  =  some value  \n", { { "", "Key", "some value" } } },
        { "empty value", "Key =\n", { { "", "Key", "" } } },
        { "empty key", " = value\n", {} },
        { "comment characters in a value", "Key = a;b # c\n", { { "", "Key", "a;b # c" } } },
        { "escaped equals in a key", "a\\=b = c", { { "", "a=b", "c" } } },
        { "escaped bracket in a section", "[Sec\\]tion]\nk=v", { { "Sec]tion", "k", "v" } } },
        { "unknown escape kept", "Key\\q = v", { { "", "Key\\q", "v" } } },
        { "escapes in a value", "k = \\[x\\] \\; \\# \\=", { { "", "k", "[x] ; # =" } } },
        { "backslash as the last character", "k = v\\", { { "", "k", "v\\" } } },
        { "later equals signs belong to the value", "k = a = b", { { "", "k", "a = b" } } },
        { "quotes stay", "k = \"x y\"", { { "", "k", "\"x y\"" } } },
        { "unterminated header keeps the section",
          "[Audio]\na=1\n[Video\nb=2\n",
          { { "Audio", "a", "1" }, { "Audio", "b", "2" } } },
        { "unterminated header at the end", "[Audio]\na=1\n[Vid", { { "Audio", "a", "1" } } },
        { "entries before the first header", "x=1\n[S]\ny=2", { { "", "x", "1" }, { "S", "y", "2" } } },
        { "words after a header", "[ Video ] trailing words = no\nk=v", { { "Video", "k", "v" } } },
        { "key without equals", "JustAKey\nk=v\n", { { "", "k", "v" } } },
        { "key without equals at the end", "k=v\nJustAKey", { { "", "k", "v" } } },
        { "repeated key", "k=1\nk=2", { { "", "k", "1" }, { "", "k", "2" } } },
        { "CR LF line ends", "[S]\r\nk = v\r\nj=w\r\n", { { "S", "k", "v" }, { "S", "j", "w" } } },
        { "escaped blank survives trimming", "k = \\= ", { { "", "k", "=" } } },
        { "comment after blanks", "   ; k = v\nk2=v2", { { "", "k2", "v2" } } },
        { "section names keep their case", "[video]\nk=v", { { "video", "k", "v" } } },
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A non-fatal check, so one failing case does not hide the later ones.
        EXPECT_EQ(parse(c.text), c.expected);
    }
}

TEST(IniUtils, ZeroBytesAndLengthAreRespected) {
    const char text[] = "a=1\nb=2\nc=3";
    gParsed.clear();
    // "a=1", its newline and "b=" make 6 bytes. Key b therefore gets an empty value, and the 2
    // behind the limit must not be read.
    IniUtils::parseIniFromString(text, 6, collectEntry);    // Ends just after "b="
    EXPECT_EQ(gParsed, (std::vector<Parsed>{ { "", "a", "1" }, { "", "b", "" } }));

    // The length 11 counts the embedded zero; without it the string would end after "k = a".
    const std::string withZero("k = a\0b\nj=1", 11);
    const std::vector<Parsed> parsed = parse(withZero);
    ASSERT_EQ(parsed.size(), 2u);
    EXPECT_EQ(parsed[0].value, std::string("a\0b", 3));
}

TEST(IniUtils, ValueGetters) {
    struct BoolCase {
        const char* value;
        bool bDefault;
        bool expected;
    };
    // Text starting with "true" or "false" in either case decides, as does a number: 2 is true, 0
    // and -3 are false. Other text returns the default. Where the text decides, the default is the
    // opposite of the expected result, so a mere fallback cannot pass.
    const BoolCase boolCases[] = {
        { "yes", true, true },    { "yes", false, false }, { "2", false, true },         { "False", true, false },
        { "truex", false, true }, { "TRUE", false, true }, { "0", true, false },         { "-3", true, false },
        { "", true, true },       { "tru", false, false }, { "FALSEHOOD", true, false },
    };

    for (const BoolCase& c : boolCases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(entryWithValue(c.value).getBoolValue(c.bDefault), c.expected);
    }

    struct IntCase {
        const char* value;
        int32_t expected;
    };
    // Leading blanks, a plus sign and trailing letters are tolerated. 3000000000 is above
    // INT32_MAX and gives the default -1 instead of wrapping, while both limits of the range are
    // still accepted.
    const IntCase intCases[] = {
        { "12abc", 12 },
        { "-5", -5 },
        { "  +7", 7 },
        { "3000000000", -1 },
        { "-2147483648", INT32_MIN },
        { "2147483647", INT32_MAX },
        { "abc", -1 },
        { "", -1 },
        { "99999999999999999999", -1 },
    };

    for (const IntCase& c : intCases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(entryWithValue(c.value).getIntValue(-1), c.expected);
    }

    struct UintCase {
        const char* value;
        uint32_t expected;
    };
    // 4294967297 is 2^32 + 1 and would become 1 if cut to 32 bits, so the default 77 shows that
    // the range is checked. Negative numbers give the default as well, even after blanks, rather
    // than wrapping to a huge value.
    const UintCase uintCases[] = {
        { "3000000000", 3000000000u },
        { "4294967295", 4294967295u },
        { "4294967297", 77u },
        { "99999999999999999999", 77u },
        { "x", 77u },
        { "15", 15u },
        { "-3", 77u },
        { "  -1", 77u },
        { "+4", 4u },
    };

    for (const UintCase& c : uintCases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(entryWithValue(c.value).getUintValue(77), c.expected);
    }

    struct FloatCase {
        const char* value;
        float expected;
    };
    // 1e99 is too large for a float. It falls back to the default like "nan" and the infinities,
    // so callers get a finite number from such text.
    const FloatCase floatCases[] = {
        { "0.25", 0.25f }, { "1e-3", 0.001f }, { "2", 2.0f },    { "nope", 9.0f },     { "1e99", 9.0f },
        { "", 9.0f },      { "nan", 9.0f },    { "-inf", 9.0f }, { "infinity", 9.0f }, { "-0.5", -0.5f },
    };

    for (const FloatCase& c : floatCases) {
        SCOPED_TRACE(c.value);
        EXPECT_FLOAT_EQ(entryWithValue(c.value).getFloatValue(9.0f), c.expected);
    }
}
