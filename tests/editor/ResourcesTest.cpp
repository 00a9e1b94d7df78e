/*
 * Checks the binary resources that are compiled into the program. A table of images, built with a
 * macro over the BinaryData symbols, gives each file's expected size and PNG header fields. The
 * tests decode the images through JUCE and examine their pixels: the meter strips and clip images
 * must have uniform rows of fixed colours, and the icons and logo must have transparent corners.
 * The four embedded fonts must load as typefaces in their family and style and must contain
 * glyphs.
 */
#include <BinaryData.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <optional>

namespace
{
struct Resource
{
    const char* name;
    const char* data;
    int size;
};

struct ImageCase
{
    Resource resource;
    int width, height;
    int bitDepth, colourType; // as the PNG header stores them: 2 RGB, 3 palette, 6 RGBA
};

// The name is turned into a string, and the _png and _pngSize suffixes are pasted on, so each
// table row names its resource only once.
#define RESOURCE(name) Resource { #name, BinaryData::name##_png, BinaryData::name##_pngSize }

const ImageCase images[] =
{
    { RESOURCE (LevelMeterLitStrip),   30, 645, 8, 2 },
    { RESOURCE (LevelMeterUnlitStrip), 30, 645, 8, 2 },
    { RESOURCE (ClipLitImage),         30,  70, 1, 3 },
    { RESOURCE (ClipUnlitImage),       30,  70, 1, 3 },
    { RESOURCE (AlertInfoIcon),        70,  70, 8, 6 },
    { RESOURCE (AlertQuestionIcon),    70,  70, 8, 6 },
    { RESOURCE (AlertWarningIcon),     70,  70, 8, 6 },
    { RESOURCE (AboutLogo),           300, 200, 8, 6 },
};

#undef RESOURCE

// ImageCache::getFromMemory returns an invalid image when the bytes cannot be decoded, which the
// tests check with isValid.
juce::Image decode (const Resource& r)
{
    return juce::ImageCache::getFromMemory (r.data, r.size);
}

juce::Image decode (const char* data, int size)
{
    // Wraps raw BinaryData symbols in a Resource with an empty name, so both overloads decode in
    // the same way.
    return decode ({ "", data, size });
}

// Every pixel of the row, or the row's first pixel when they differ.
std::optional<juce::Colour> rowColour (const juce::Image& image, int y)
{
    // Each pixel is compared with pixel 0, and the function returns nullopt at the first mismatch,
    // so a result is present only for a uniform row.
    const auto first = image.getPixelAt (0, y);
    for (int x = 1; x < image.getWidth(); ++x)
        if (image.getPixelAt (x, y) != first)
            return std::nullopt;
    return first;
}
} // namespace

TEST (Resources, EveryImageDecodesToItsSizeAndHasItsPngFormat)
{
    for (const auto& c : images)
    {
        SCOPED_TRACE (c.resource.name);
        const auto* bytes = reinterpret_cast<const juce::uint8*> (c.resource.data);
        // In a PNG, an 8-byte signature, a 4-byte length and the 4-byte IHDR type come first, so
        // the header data starts at byte 16. Width and height follow, then bit depth at 24, colour
        // type at 25 and the interlace method at 28. With its 4-byte CRC, that chunk ends at byte
        // 33.
        ASSERT_GT (c.resource.size, 33);
        EXPECT_EQ (c.bitDepth, bytes[24]);
        EXPECT_EQ (c.colourType, bytes[25]);
        EXPECT_EQ (0, bytes[28]) << "interlaced";

        const auto image = decode (c.resource);
        ASSERT_TRUE (image.isValid());
        EXPECT_EQ (c.width, image.getWidth());
        EXPECT_EQ (c.height, image.getHeight());
    }
}

TEST (Resources, StripsAreUniformRowsFromRedThroughYellowToGreen)
{
    const auto lit = decode (BinaryData::LevelMeterLitStrip_png, BinaryData::LevelMeterLitStrip_pngSize);
    const auto unlit = decode (BinaryData::LevelMeterUnlitStrip_png, BinaryData::LevelMeterUnlitStrip_pngSize);
    ASSERT_EQ (lit.getHeight(), unlit.getHeight());

    const juce::Colour red (215, 41, 41), green (41, 215, 41), darkRed (123, 23, 23), darkGreen (23, 123, 23);

    for (int y = 0; y < lit.getHeight(); ++y)
    {
        SCOPED_TRACE (y);
        const auto l = rowColour (lit, y);
        const auto u = rowColour (unlit, y);
        ASSERT_TRUE (l.has_value() && u.has_value()) << "row not uniform";

        // Rows 0 to 13 must be red, rows 227 and beyond green, and rows 79 to 140 yellow. Other
        // rows are checked only by the brightness ratio below.
        if (y <= 13)
        {
            EXPECT_EQ (red, *l);
            EXPECT_EQ (darkRed, *u);
        }
        else if (y >= 227)
        {
            EXPECT_EQ (green, *l);
            EXPECT_EQ (darkGreen, *u);
        }
        else if (y >= 79 && y <= 140)
        {
            EXPECT_GT (l->getGreen(), 150) << "yellow";
            EXPECT_GT (l->getRed(), 150) << "yellow";
        }

        // The unlit strip is the lit one at a little over half brightness, row for row.
        EXPECT_NEAR (l->getRed() * 123.0 / 215.0, u->getRed(), 1.0);
        EXPECT_NEAR (l->getGreen() * 123.0 / 215.0, u->getGreen(), 1.0);
        EXPECT_NEAR (l->getBlue() * 123.0 / 215.0, u->getBlue(), 1.0);
    }
}

TEST (Resources, ClipImagesAreOneColourEach)
{
    // The clip images are picked by their position in the table, so reordering the images array
    // would change what this test checks.
    const struct { Resource r; juce::Colour colour; } cases[] =
    {
        { images[2].resource, juce::Colour (215, 41, 41) },
        { images[3].resource, juce::Colour (123, 23, 23) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.r.name);
        const auto image = decode (c.r);
        for (int y = 0; y < image.getHeight(); ++y)
        {
            const auto row = rowColour (image, y);
            ASSERT_TRUE (row.has_value());
            ASSERT_EQ (c.colour, *row) << "row " << y;
        }
    }
}

TEST (Resources, IconsAndLogoAreTransparentAroundAnOpaqueMiddle)
{
    // Indices 4 to 7 are the three alert icons and the logo.
    for (int i = 4; i < 8; ++i)
    {
        SCOPED_TRACE (images[i].resource.name);
        const auto image = decode (images[i].resource);
        const int w = image.getWidth(), h = image.getHeight();

        for (auto corner : { juce::Point<int> (0, 0), { w - 1, 0 }, { 0, h - 1 }, { w - 1, h - 1 } })
            EXPECT_EQ (0, image.getPixelAt (corner.x, corner.y).getAlpha());

        int opaque = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                opaque += image.getPixelAt (x, y).getAlpha() == 255;
        // More than a tenth of the pixels must be fully opaque; for a 70 by 70 icon that is more
        // than 490.
        EXPECT_GT (opaque, w * h / 10);
    }
}

TEST (Resources, FontsAreSourceSansProInTheirStyles)
{
    const struct { Resource r; const char* style; } fonts[] =
    {
        { { "Regular", BinaryData::SourceSansProRegular_ttf, BinaryData::SourceSansProRegular_ttfSize }, "Regular" },
        { { "Italic", BinaryData::SourceSansProItalic_ttf, BinaryData::SourceSansProItalic_ttfSize }, "Italic" },
        { { "Bold", BinaryData::SourceSansProBold_ttf, BinaryData::SourceSansProBold_ttfSize }, "Bold" },
        { { "BoldItalic", BinaryData::SourceSansProBoldItalic_ttf, BinaryData::SourceSansProBoldItalic_ttfSize }, "Bold Italic" },
    };

    for (const auto& f : fonts)
    {
        SCOPED_TRACE (f.r.name);
        // Each font is loaded straight from its embedded bytes, so the test does not depend on any
        // font installed on the system.
        const auto typeface = juce::Typeface::createSystemTypefaceFor (f.r.data, (size_t) f.r.size);
        ASSERT_NE (nullptr, typeface);
        EXPECT_EQ (juce::String ("Source Sans Pro"), typeface->getName());
        EXPECT_EQ (juce::String (f.style), typeface->getStyle());
        // A positive width for a sample string shows that the face actually contains glyphs.
        EXPECT_GT (typeface->getStringWidth ("Corvelle"), 0.0f) << "no glyphs";
    }
}
