#include "utf.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace envedit {
namespace {

TEST(Utf, ConvertsBothWaysOverEveryPlane) {
    const std::vector<std::pair<std::string, std::u16string>> rows = {
        {"", u""},
        {"C:\\Tools", u"C:\\Tools"},
        {"Caf\xC3\xA9", u"Caf\u00E9"},
        {"\xD0\x9F\xD1\x83\xD1\x82\xD1\x8C", u"\u041F\u0443\u0442\u044C"},
        {"\xE6\x97\xA5\xE6\x9C\xAC", u"\u65E5\u672C"},
        {"\xF0\x9D\x84\x9E", u"\U0001D11E"},
        {"\xEF\xBF\xBF\xF4\x8F\xBF\xBF", u"\uFFFF\U0010FFFF"},
    };
    for (const auto& [utf8, utf16] : rows) {
        SCOPED_TRACE(utf8);
        EXPECT_EQ(utf16FromUtf8(utf8), utf16);
        EXPECT_EQ(utf8FromUtf16(utf16), utf8);
    }
}

TEST(Utf, MalformedInputBecomesReplacementCharacters) {
    EXPECT_EQ(utf8FromUtf16(std::u16string(1, u'\xD800') + u"A"), "\xEF\xBF\xBD"
                                                                  "A");
    EXPECT_EQ(utf8FromUtf16(std::u16string(1, u'\xDC00')), "\xEF\xBF\xBD");
    EXPECT_EQ(utf16FromUtf8("A\xFF"
                            "B"),
              u"A\uFFFDB");
    EXPECT_EQ(utf16FromUtf8("\xC3"), u"\uFFFD");
    EXPECT_EQ(utf16FromUtf8("\xC0\xAF"), u"\uFFFD\uFFFD");           // overlong "/"
    EXPECT_EQ(utf16FromUtf8("\xED\xA0\x80"), u"\uFFFD\uFFFD\uFFFD"); // a surrogate
}

} // namespace
} // namespace envedit
