/*
 * Draws a band's on/off button over the look-and-feel background, either as its text or as a
 * filter-shape icon. The icon is built from line segments scaled to the button's current size.
 */
#include "FilterButton.h"

#include <array>

namespace
{
struct Segment
{
    float x0, y0, x1, y1; // fractions of the button's width and height
};

// In pixels, so the stroke keeps its width however large the button is.
constexpr float segmentThickness = 2.0f;

// Segments of the drawings of icon types 1..5.
const std::array<std::vector<Segment>, 5> iconSegments {
    std::vector<Segment> { { 0.3f, 0.7f, 0.4f, 0.3f }, { 0.4f, 0.3f, 0.7f, 0.3f } },
    std::vector<Segment> { { 0.3f, 0.3f, 0.5f, 0.3f },
                           { 0.5f, 0.3f, 0.6f, 0.5f },
                           { 0.3f, 0.7f, 0.5f, 0.7f },
                           { 0.5f, 0.7f, 0.6f, 0.5f },
                           { 0.6f, 0.5f, 0.8f, 0.5f } },
    std::vector<Segment> { { 0.2f, 0.7f, 0.3f, 0.7f },
                           { 0.3f, 0.7f, 0.4f, 0.3f },
                           { 0.4f, 0.3f, 0.6f, 0.3f },
                           { 0.6f, 0.3f, 0.7f, 0.7f },
                           { 0.7f, 0.7f, 0.8f, 0.7f } },
    std::vector<Segment> { { 0.2f, 0.5f, 0.4f, 0.5f },
                           { 0.4f, 0.5f, 0.5f, 0.3f },
                           { 0.5f, 0.3f, 0.7f, 0.3f },
                           { 0.4f, 0.5f, 0.5f, 0.7f },
                           { 0.5f, 0.7f, 0.7f, 0.7f } },
    std::vector<Segment> { { 0.3f, 0.3f, 0.6f, 0.3f }, { 0.6f, 0.3f, 0.7f, 0.7f } },
};

// Icon type n uses entry n - 1, so only 1..5 are valid; paintButton checks the range first. For
// example, bell (3) on a 40 x 20 button starts with a line from (8, 14) to (12, 14).
juce::Path iconPath (int iconType, float width, float height)
{
    juce::Path path;
    for (const auto& s : iconSegments[(size_t) (iconType - 1)])
        path.addLineSegment ({ s.x0 * width, s.y0 * height, s.x1 * width, s.y1 * height }, segmentThickness);
    return path;
}
} // namespace

FilterButton::FilterButton (const juce::String& componentName) : juce::TextButton (componentName) {}

void FilterButton::paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    // A band that is on is drawn pressed, also when the mouse is elsewhere.
    const bool down = shouldDrawButtonAsDown || (getClickingTogglesState() && getToggleState());

    auto& lf = getLookAndFeel();
    // The background follows the toggle state alone, while the icon colour follows the down state,
    // which also covers a press in progress.
    const auto background = findColour (getToggleState() ? buttonOnColourId : buttonColourId);
    lf.drawButtonBackground (g, *this, background, shouldDrawButtonAsHighlighted, down);

    // A text button draws its text through the look-and-feel, as a plain TextButton would.
    if (iconType == noIcon)
    {
        lf.drawButtonText (g, *this, shouldDrawButtonAsHighlighted, down);
        return;
    }

    // Any other value leaves only the background and never indexes the segment table.
    if (iconType < lowCutIcon || iconType > highCutIcon)
        return;

    // The "on" text colour is used while the button is drawn down, so the icon matches the pressed
    // look.
    g.setColour (findColour (down ? textColourOnId : textColourOffId));
    g.fillPath (iconPath (iconType, (float) getWidth(), (float) getHeight()));
}
