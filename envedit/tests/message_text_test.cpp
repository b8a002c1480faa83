#include "message_text.h"

#include <gtest/gtest.h>

#include <string>

namespace envedit {
namespace {

TEST(MessageText, EscapesControlCharactersAndLineSeparatorsOnly) {
    struct Row {
        std::u16string text;
        std::string shown;
    };
    const Row rows[] = {
        {u"C:\\Tools;%PATH%", "C:\\Tools;%PATH%"},
        {std::u16string(u"a\0b", 3), "a\\x00b"},
        {u"\x1F\x20~\x7F", "\\x1F ~\\x7F"},
        {u"\x80\x9F\xA0", "\\x80\\x9F\u00A0"},
        {u"\u2027\u2028\u2029\u202A", "\u2027\\u2028\\u2029\u202A"},
        {u"Путь\n\U0001D11E\r\n", "Путь\\x0A\U0001D11E\\x0D\\x0A"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.shown);
        EXPECT_EQ(messageText(row.text), row.shown);
    }
}

} // namespace
} // namespace envedit
