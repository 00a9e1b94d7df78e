/*
 * Checks what FilterButton paints for each icon type, toggle state, mouse-down state and size, by
 * drawing into an image and reading single pixels. ButtonFixture gives each button a look-and-feel
 * whose background is one flat colour, so any pixel that differs from that colour belongs to the
 * icon or the text. The four colours are set on every fixture, so a pixel's colour shows which one
 * the button chose. The same look-and-feel also records the pressed flag the button passed and how
 * many times text was drawn, which the tests check next to the pixels.
 */
#include "../../source/editor/FilterButton.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace
{
const juce::Colour offBackground { 0xff0d6efd };
const juce::Colour onBackground { 0xffe03931 };
const juce::Colour iconOff { 0xfff2f0ee };
const juce::Colour iconOn { 0xff20c040 }; // differs from iconOff here, to see which one is used

// JUCE's text drawing, but a flat background in exactly the colour asked for, and a record of the
// pressed flag the button passed.
struct FlatLookAndFeel : juce::LookAndFeel_V4
{
    // The pressed flag from the latest background draw; only the most recent call is kept.
    bool lastDown = false;
    // Counts calls, so a test can tell that an icon type never went on to draw text.
    int textDrawn = 0;

    // There is no rounding or gradient, so corner pixels such as (2, 2) equal the chosen colour
    // exactly.
    void drawButtonBackground (juce::Graphics& g, juce::Button&, const juce::Colour& colour, bool, bool down) override
    {
        lastDown = down;
        g.fillAll (colour);
    }

    void drawButtonText (juce::Graphics& g, juce::TextButton& b, bool highlighted, bool down) override
    {
        ++textDrawn;
        // Delegating keeps real glyphs on the image, so type 0 leaves pixels that differ from the
        // background.
        LookAndFeel_V4::drawButtonText (g, b, highlighted, down);
    }
};

struct ButtonFixture
{
    FlatLookAndFeel lookAndFeel;
    // Declared after lookAndFeel, so it is destroyed before the look-and-feel it points to.
    FilterButton button { "new button" };

    // The 100 x 60 default is the size that segmentMidpoints are scaled by in the first test.
    ButtonFixture (int iconType, int width = 100, int height = 60)
    {
        button.setLookAndFeel (&lookAndFeel);
        button.setColour (juce::TextButton::buttonColourId, offBackground);
        button.setColour (juce::TextButton::buttonOnColourId, onBackground);
        button.setColour (juce::TextButton::textColourOffId, iconOff);
        button.setColour (juce::TextButton::textColourOnId, iconOn);
        button.setClickingTogglesState (true);
        button.iconType = iconType;
        button.setSize (width, height);
    }

    ~ButtonFixture() { button.setLookAndFeel (nullptr); }

    // The image starts fully transparent, and paintButton is called directly, with no window
    // needed.
    juce::Image draw (bool highlighted = false, bool down = false)
    {
        juce::Image image (juce::Image::ARGB, button.getWidth(), button.getHeight(), true);
        juce::Graphics g (image);
        button.paintButton (g, highlighted, down);
        return image;
    }
};

// A set of positions, so two drawings compare equal only when exactly the same pixels differ from
// the background.
std::set<std::pair<int, int>> pixelsNotOf (const juce::Image& image, juce::Colour background)
{
    std::set<std::pair<int, int>> pixels;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y) != background)
                pixels.insert ({ x, y });
    return pixels;
}

// Share of the way from background to icon colour (by the red channel, which differs most).
float coverage (juce::Colour pixel, juce::Colour background, juce::Colour icon)
{
    // With the off colours, background red is 13 and icon red is 242, so a pixel with red 128
    // gives (128 - 13) / 229, about 0.50.
    return (float) (pixel.getRed() - background.getRed()) / (float) (icon.getRed() - background.getRed());
}

struct Point
{
    float x, y;
};

// The midpoint of every segment of each drawing, in fractions of width and height.
const std::vector<std::vector<Point>> segmentMidpoints {
    { { 0.35f, 0.5f }, { 0.55f, 0.3f } },
    { { 0.4f, 0.3f }, { 0.55f, 0.4f }, { 0.4f, 0.7f }, { 0.55f, 0.6f }, { 0.7f, 0.5f } },
    { { 0.25f, 0.7f }, { 0.35f, 0.5f }, { 0.5f, 0.3f }, { 0.65f, 0.5f }, { 0.75f, 0.7f } },
    { { 0.3f, 0.5f }, { 0.45f, 0.4f }, { 0.6f, 0.3f }, { 0.45f, 0.6f }, { 0.6f, 0.7f } },
    { { 0.45f, 0.3f }, { 0.65f, 0.5f } },
};
} // namespace

TEST (FilterButton, EachIconDrawsItsOwnSegments)
{
    std::vector<std::set<std::pair<int, int>>> drawn;
    for (int type = 1; type <= 5; ++type)
    {
        ButtonFixture f (type);
        const auto image = f.draw();
        for (const auto& p : segmentMidpoints[(size_t) type - 1])
        {
            // Fractions are truncated to pixels: { 0.35, 0.5 } becomes (35, 30).
            const auto pixel = image.getPixelAt ((int) (p.x * 100), (int) (p.y * 60));
            // Above 0.3 accepts antialiased pixels that a segment only partly covers.
            EXPECT_GT (coverage (pixel, offBackground, iconOff), 0.3f) << "type " << type << " at " << p.x << ", " << p.y;
        }
        // The corners are far from every segment.
        EXPECT_EQ (image.getPixelAt (2, 2), offBackground);
        EXPECT_EQ (image.getPixelAt (97, 57), offBackground);
        EXPECT_EQ (f.lookAndFeel.textDrawn, 0);
        drawn.push_back (pixelsNotOf (image, offBackground));
    }

    // Each pair is compared once, so the five types give ten comparisons.
    for (size_t a = 0; a < drawn.size(); ++a)
        for (size_t b = a + 1; b < drawn.size(); ++b)
            EXPECT_NE (drawn[a], drawn[b]) << "types " << a + 1 << " and " << b + 1;
}

TEST (FilterButton, TypeZeroDrawsTextAndOtherTypesOnlyTheBackground)
{
    // Type 0 falls back to text, while 6 and -1 are outside the icon range and leave only the flat
    // background.
    const struct
    {
        int type;
        bool drawsSomething;
        int textDrawn;
    } cases[] = { { 0, true, 1 }, { 6, false, 0 }, { -1, false, 0 } };

    for (const auto& c : cases)
    {
        ButtonFixture f (c.type);
        const auto pixels = pixelsNotOf (f.draw(), offBackground);
        EXPECT_EQ (! pixels.empty(), c.drawsSomething) << "type " << c.type;
        EXPECT_EQ (f.lookAndFeel.textDrawn, c.textDrawn) << "type " << c.type;
    }
}

TEST (FilterButton, StateChoosesBackgroundPressedLookAndIconColour)
{
    const struct
    {
        bool on, mouseDown;
        juce::Colour background, icon;
        bool drawnDown;
    } cases[] = {
        { false, false, offBackground, iconOff, false },
        { false, true, offBackground, iconOn, true }, // pressed with the mouse while off
        { true, false, onBackground, iconOn, true },  // on reads as pressed without the mouse
        { true, true, onBackground, iconOn, true },
    };

    for (const auto& c : cases)
    {
        ButtonFixture f (FilterButton::highCutIcon);
        // The state is set without notification before drawing, so no listener runs.
        f.button.setToggleState (c.on, juce::dontSendNotification);
        const auto image = f.draw (false, c.mouseDown);

        EXPECT_EQ (image.getPixelAt (2, 2), c.background) << "on " << c.on << " down " << c.mouseDown;
        // (45, 18) lies on the high cut's flat segment: 0.45 x 100 and 0.3 x 60.
        EXPECT_EQ (image.getPixelAt (45, 18), c.icon) << "on " << c.on << " down " << c.mouseDown;
        EXPECT_EQ (f.lookAndFeel.lastDown, c.drawnDown);
    }
}

TEST (FilterButton, DrawingScalesWithTheButtonAndKeepsTwoPixelLines)
{
    // The high cut's flat segment lies at 0.3 of the height from 0.3 to 0.6 of the width.
    const struct
    {
        int width, height, firstRow;
    } cases[] = { { 100, 60, 17 }, { 200, 120, 35 }, { 50, 30, 8 } };

    for (const auto& c : cases)
    {
        ButtonFixture f (FilterButton::highCutIcon, c.width, c.height);
        const auto image = f.draw();
        // Only rows where the whole pixel is the icon colour count, so antialiased edges are left
        // out. At 100 x 60 the line sits at 0.3 x 60 = 18 and fills rows 17 and 18; at 200 x 120
        // it fills rows 35 and 36.
        const int column = (int) (0.45f * (float) c.width);
        std::vector<int> fullRows;
        for (int y = 0; y < c.height; ++y)
            if (image.getPixelAt (column, y) == iconOff)
                fullRows.push_back (y);
        EXPECT_EQ (fullRows, (std::vector<int> { c.firstRow, c.firstRow + 1 })) << c.width << " x " << c.height;
    }
}
