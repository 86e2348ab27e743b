/*
 * Drives the preset bar as a component of its own, built on the fixture's processor, and checks
 * where its parts lie, what a click at a given point does and what gets painted. Its three
 * callbacks append words to one shared list, which is cleared before a click and afterwards
 * compared as joined text. The painting tests render the bar to an image and tell name, genre line
 * and notice apart by the colour of their pixels.
 */
#include "EditorFixture.h"
#include "MouseInput.h"
#include "PaintProbe.h"

class PresetBarTest : public EditorFixture
{
protected:
    void SetUp() override
    {
        // The base set-up comes first because the bar is built on the fixture's processor in the
        // next step.
        EditorFixture::SetUp();
        bar = std::make_unique<ui::PresetBar> (*processor);
        // The places expected below follow from this size: the name area ends at 498 - 168 = 330
        // and at 50 - 4 = 46.
        bar->setBounds (0, 0, 498, 50);
        bar->onBrowse = [this] { calls.add ("browse"); };
        bar->onSave = [this] { calls.add ("save"); };
        bar->onStep = [this] (int direction) { calls.add ("step " + juce::String (direction)); };
    }

    void TearDown() override
    {
        // The bar holds on to the processor, so it goes before the fixture is torn down.
        bar.reset();
        EditorFixture::TearDown();
    }

    std::unique_ptr<ui::PresetBar> bar;
    juce::StringArray calls;
};

TEST_F (PresetBarTest, ButtonsAndNameAreaAtTheirPlaces)
{
    struct Case { const char* text; juce::Rectangle<int> bounds; };
    const Case cases[] = {
        { "<",        { 0, 6, 28, 38 } },
        { ">",        { 334, 6, 28, 38 } },
        { "Save",     { 364, 6, 50, 38 } },
        { "Generate", { 418, 6, 78, 38 } },
    };

    // The loop takes children by index, so the count must hold first; the order of the cases is
    // the order of the children.
    ASSERT_EQ (bar->getNumChildComponents(), 4);
    for (int i = 0; i < 4; ++i)
    {
        SCOPED_TRACE (cases[i].text);
        auto* button = dynamic_cast<juce::TextButton*> (bar->getChildComponent (i));
        ASSERT_NE (button, nullptr);
        EXPECT_EQ (button->getButtonText(), cases[i].text);
        EXPECT_EQ (button->getBounds(), cases[i].bounds);
        EXPECT_TRUE (button->isVisible());
    }
    EXPECT_EQ (dynamic_cast<juce::TextButton*> (bar->getChildComponent (3))->getTooltip(),
               "Invent a brand-new preset for a genre and role");
    EXPECT_EQ (bar->getNameArea(), juce::Rectangle<int> (32, 4, 298, 42));

    // The margins use up this size exactly: 200 - 32 - 168 = 0 wide and 8 - 4 - 4 = 0 high.
    bar->setSize (200, 8);
    EXPECT_TRUE (bar->getNameArea().isEmpty());
}

TEST_F (PresetBarTest, ClicksReachTheirCallbacksAndTheNameAreaEndsWhereItIsDrawn)
{
    showOnDesktop (*bar);
    PeerMouse mouse (*bar);

    struct Case { float x, y; const char* call; };
    // Left and top edges belong to the name area, right and bottom edges do not: x = 32 browses
    // and 31 does nothing, (329, 45) is the last pixel inside. An empty text means that no
    // callback may run.
    const Case cases[] = {
        { 14.0f,  25.0f, "step -1" },
        { 348.0f, 25.0f, "step 1" },
        { 389.0f, 25.0f, "save" },
        { 32.0f,  25.0f, "browse" },
        { 329.0f, 45.0f, "browse" },
        { 31.0f,  25.0f, "" },
        { 330.0f, 25.0f, "" },      // width - 168
        { 100.0f, 46.0f, "" },      // height - 4
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.x) + ", " + juce::String (c.y));
        calls.clear();
        mouse.click ({ c.x, c.y });
        EXPECT_EQ (calls.joinIntoString (","), c.call);
    }

    // A press that began outside the name area still browses when released inside it.
    calls.clear();
    // y = 2 lies above the area's top edge at 4, and the drag of 20 ends at 22, inside it.
    mouse.press ({ 100.0f, 2.0f });
    mouse.dragBy ({ 0.0f, 20.0f });
    mouse.release();
    EXPECT_EQ (calls.joinIntoString (","), "browse");
}

TEST_F (PresetBarTest, AtTheSmallestWindowTheNamesDescendersClearTheGenreLine)
{
    ASSERT_TRUE (processor->loadStateJson (R"({"format": "tonvale-preset", "name": "Gypsy Jig", "genre": "Hip Hop",
                                               "category": "Keys", "params": {}})"));

    // Painted as the 900 x 630 window shows it (scale 0.75). White is the name, cyan the genre
    // line: between the last row with white and the first with cyan lies at least one empty row.
    const auto image = paintToImage (*bar, 0.75f);
    // Both start outside the image, so the first matching row replaces them.
    int lastNameRow = -1, firstGenreRow = image.getHeight();
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 30; x < 200; ++x)
        {
            const auto c = image.getPixelAt (x, y);
            // Red separates the two colours. Blended edge pixels with red from 100 to 120 count
            // for neither.
            if (c.getAlpha() > 128 && c.getRed() > 120 && c.getGreen() > 120)
                lastNameRow = juce::jmax (lastNameRow, y);
            else if (c.getAlpha() > 128 && c.getRed() < 100 && c.getGreen() > 120)
                firstGenreRow = juce::jmin (firstGenreRow, y);
        }

    ASSERT_GT (lastNameRow, 0);
    // A difference of 2 leaves one row free: a name ending in row 20 and a genre starting in row
    // 22 have row 21 between them.
    EXPECT_GE (firstGenreRow - lastNameRow, 2) << "name to row " << lastNameRow << ", genre from row " << firstGenreRow;
}

TEST_F (PresetBarTest, ANoticeTakesTheGenreLineInWarningColourUntilTheNextLoad)
{
    // Pixels of the genre line far more red and blue than green: the warning's magenta, where
    // the line is otherwise cyan.
    const auto warningPixels = [this]
    {
        const auto image = paintToImage (*bar);
        int count = 0;

        for (int y = 21; y < 46; ++y)
            for (int x = 44; x < 300; ++x)
                if (const auto c = image.getPixelAt (x, y); c.getRed() > 128 && c.getBlue() > 128 && c.getGreen() < 96)
                    ++count;

        return count;
    };

    EXPECT_EQ (warningPixels(), 0);

    bar->showNotice ("The last sound could not be restored");
    EXPECT_GT (warningPixels(), 100);

    processor->loadStateJson (R"({"format":"tonvale-preset","name":"Next"})");
    // Delivers the change message at once, so the bar knows of the load before it is painted
    // again.
    processor->presetChanged.dispatchPendingMessages();
    EXPECT_EQ (warningPixels(), 0);
}
