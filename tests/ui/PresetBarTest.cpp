#include "EditorFixture.h"
#include "MouseInput.h"

class PresetBarTest : public EditorFixture
{
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        bar = std::make_unique<ui::PresetBar> (*processor);
        bar->setBounds (0, 0, 498, 50);
        bar->onBrowse = [this] { calls.add ("browse"); };
        bar->onSave = [this] { calls.add ("save"); };
        bar->onStep = [this] (int direction) { calls.add ("step " + juce::String (direction)); };
    }

    void TearDown() override
    {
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

    bar->setSize (200, 8);
    EXPECT_TRUE (bar->getNameArea().isEmpty());
}

TEST_F (PresetBarTest, ClicksReachTheirCallbacksAndTheNameAreaEndsWhereItIsDrawn)
{
    showOnDesktop (*bar);
    PeerMouse mouse (*bar);

    struct Case { float x, y; const char* call; };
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
    mouse.press ({ 100.0f, 2.0f });
    mouse.dragBy ({ 0.0f, 20.0f });
    mouse.release();
    EXPECT_EQ (calls.joinIntoString (","), "browse");
}
