// Pictures side by side with their labels; without labels when the font is missing.
#include "contact_sheet.h"

#include "imaging_test_support.h"

#include <algorithm>

using namespace qel::imaging;
using namespace qel::imaging::test;

namespace {

class ContactSheet : public ::testing::Test {
protected:
    TempFolder dir;
    SheetLayout layout;
    // A 4 x 3 PNG and a 5 x 2 EXR, each pixel its own value.
    std::vector<float> first, second;

    void SetUp() override {
        layout.margin = 2;
        layout.labelHeight = 20;
        layout.fontSize = 14;
        for (int i = 0; i < 36; ++i)
            first.push_back(static_cast<float>(i * 7) / 255.0f);
        for (int i = 0; i < 30; ++i)
            second.push_back(static_cast<float>(i) / 40.0f + 0.01f);
        writeImage(dir / "a.png", 4, 3, 3, first, OIIO::TypeDesc::UINT8);
        writeImage(dir / "b.exr", 5, 2, 3, second);
    }

    static float at(const ReadBack& r, int x, int y, int c) {
        return r.pixels[(static_cast<std::size_t>(y) * r.width + x) * 3 + c];
    }

    // Brightest value in the label band.
    static float labelBandPeak(const ReadBack& r, int top) {
        float peak = 0;
        for (int y = top; y < r.height; ++y)
            for (int x = 0; x < r.width; ++x)
                peak = std::max(peak, at(r, x, y, 0));
        return peak;
    }
};

TEST_F(ContactSheet, PlacesPicturesSideBySideWithLabelsUnderneath) {
    struct Case {
        const char* font;
        bool labelled;
    } cases[] = {{"DejaVuSans", true}, {"no-such-font-anywhere", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.font);
        layout.font = c.font;
        std::string error, warning;
        ASSERT_TRUE(writeContactSheet({{dir / "a.png", "gamma 1.0"}, {dir / "b.exr", "curve"}},
                                      dir / "sheet.exr", &error, &warning, layout))
            << error;
        EXPECT_EQ(warning.empty(), c.labelled) << warning;
        if (!c.labelled) {
            EXPECT_NE(warning.find(c.font), std::string::npos) << warning;
        }

        const ReadBack sheet = readImage(dir / "sheet.exr");
        ASSERT_EQ(sheet.width, 2 + 4 + 2 + 5 + 2);
        ASSERT_EQ(sheet.height, 2 + 3 + 20 + 2);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 4; ++x)
                for (int ch = 0; ch < 3; ++ch)
                    EXPECT_FLOAT_EQ(at(sheet, 2 + x, 2 + y, ch),
                                    first[static_cast<std::size_t>((y * 4 + x) * 3 + ch)]);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 5; ++x)
                for (int ch = 0; ch < 3; ++ch)
                    EXPECT_EQ(at(sheet, 8 + x, 2 + y, ch),
                              second[static_cast<std::size_t>((y * 5 + x) * 3 + ch)]);
        EXPECT_EQ(labelBandPeak(sheet, 2 + 3) > 0.5f, c.labelled);
    }
}

TEST_F(ContactSheet, AMissingPictureOrBadOutputIsAnError) {
    struct Case {
        std::vector<SheetPicture> pictures;
        std::string output, message;
    } cases[] = {
        {{{dir / "a.png", "a"}, {dir / "gone.png", "b"}}, dir / "s.png", dir / "gone.png"},
        {{{dir / "a.png", "a"}}, dir / "s.gif", "unsupported output format"},
        {{}, dir / "s.png", "no pictures"},
    };
    for (const Case& c : cases) {
        std::string error, warning;
        EXPECT_FALSE(writeContactSheet(c.pictures, c.output, &error, &warning, layout));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        EXPECT_FALSE(std::filesystem::exists(c.output));
    }
}

TEST_F(ContactSheet, APictureItShowsIsRefusedAsTheSheet) {
    std::filesystem::create_symlink(dir / "b.exr", dir / "link.exr");
    const ReadBack before = readImage(dir / "b.exr");
    for (const std::string& output : {dir / "b.exr", dir / "link.exr"}) {
        std::string error, warning;
        EXPECT_FALSE(writeContactSheet({{dir / "a.png", "a"}, {dir / "b.exr", "b"}}, output, &error,
                                       &warning, layout));
        EXPECT_NE(error.find("is the picture \"" + dir / "b.exr" + "\" it shows"),
                  std::string::npos)
            << error;
    }
    EXPECT_EQ(readImage(dir / "b.exr").pixels, before.pixels);
}

} // namespace
