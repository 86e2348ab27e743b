#include "ui/widgets/Fonts.h"

#include <gtest/gtest.h>

// The fixed font folder holds Lato and DejaVu Sans Mono but neither of the requested faces.
TEST (Fonts, MissingFacesResolveToLatoAndDejaVuSansMono)
{
    EXPECT_EQ (ui::resolveTypeface ("Avenir Next", "Lato"), "Lato");
    EXPECT_EQ (ui::resolveTypeface ("Menlo", "DejaVu Sans Mono"), "DejaVu Sans Mono");
    EXPECT_EQ (ui::resolveTypeface ("Lato", "DejaVu Sans Mono"), "Lato");

    struct Case { juce::Font font; const char* family; bool bold; };
    const Case cases[] = {
        { ui::font (12.0f, true),  "Lato", true },
        { ui::font (13.0f, false), "Lato", false },
        { ui::mono (11.0f),        "DejaVu Sans Mono", false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.family);
        EXPECT_EQ (c.font.getTypefaceName(), c.family);
        EXPECT_EQ (c.font.isBold(), c.bold);
        // The typeface really loaded, rather than the framework's stand-in for an unknown name.
        EXPECT_EQ (c.font.getTypefacePtr()->getName(), c.family);
    }
}
