#pragma once

#include "EditorFixture.h"

#include "engine/ModSource.h"
#include "params/ModDestinations.h"
#include "ui/widgets/Knob.h"
#include "ui/widgets/ModDragOverlay.h"
#include "ui/widgets/NeonLookAndFeel.h"
#include "ui/widgets/SourceChip.h"

/** The destination position of parameter id in the modulation matrix. */
inline float destinationPositionOf (const char* id)
{
    const auto& destinations = tvl::modDestinations();
    return (float) (std::find (destinations.begin() + 1, destinations.end(), tvl::findParam (id)) - destinations.begin());
}

/** Routes source to parameter target in modulation slot slot. */
inline void routeTo (TonvaleProcessor& processor, int slot, int source, const char* target, float amount)
{
    const auto prefix = "mod" + juce::String (slot + 1) + "_";
    setPlain (processor, prefix + "src", (float) source);
    setPlain (processor, prefix + "dst", destinationPositionOf (target));
    setPlain (processor, prefix + "amt", amount);
}

/**
    A small stand-in for the main view, on the desktop so a real mouse drives it: two page tabs
    (radio group 1) that each show their page; page 0 holds the chips L1, E1, M1, M2 and the
    knobs Cutoff, Delay Feedback and Glide, page 1 a Resonance knob; the drag overlay on top.
*/
class ModDragHost : public juce::Component
{
public:
    explicit ModDragHost (juce::AudioProcessorValueTreeState& apvts)
    {
        setLookAndFeel (&lookAndFeel);

        for (int i = 0; i < 2; ++i)
        {
            auto& tab = tabs[(size_t) i];
            tab.setButtonText (i == 0 ? "One" : "Two");
            tab.setClickingTogglesState (true);
            tab.setRadioGroupId (1);
            tab.setBounds (10 + 90 * i, 10, 80, 24);
            tab.onClick = [this, i] { ++clicks[(size_t) i]; showPage (i); };
            addAndMakeVisible (tab);
            pages[(size_t) i].setBounds (0, 50, 600, 250);
            addChildComponent (pages[(size_t) i]);
        }
        tabs[0].setToggleState (true, juce::dontSendNotification);
        pages[0].setVisible (true);

        const std::pair<int, const char*> chipSpecs[] = { { (int) tvl::ModSource::lfo1, "L1" }, { (int) tvl::ModSource::env1, "E1" },
                                                          { (int) tvl::ModSource::macro1, "M1" }, { (int) tvl::ModSource::macro2, "M2" } };
        for (const auto& [id, text] : chipSpecs)
        {
            auto& chip = *chips.emplace_back (std::make_unique<ui::SourceChip> (id, text));
            chip.setBounds (10 + 40 * ((int) chips.size() - 1), 10, 35, 22);
            pages[0].addAndMakeVisible (chip);
        }

        const std::pair<const char*, int> knobSpecs[] = { { "flt_cutoff", 0 }, { "dly_feedback", 0 }, { "glide", 0 }, { "flt_reso", 1 } };
        for (const auto& [id, page] : knobSpecs)
        {
            auto& knob = *knobs.emplace_back (std::make_unique<ui::Knob> (apvts, tvl::findParam (id), juce::String()));
            knob.setBounds (10 + 90 * ((int) knobs.size() - 1), 60, 62, 62);
            pages[(size_t) page].addAndMakeVisible (knob);
        }

        addAndMakeVisible (overlay);
        setSize (600, 300);
        overlay.setBounds (getLocalBounds());
    }

    ~ModDragHost() override { setLookAndFeel (nullptr); }

    void showPage (int page)
    {
        if (tabs[(size_t) page].getToggleState())
            for (int i = 0; i < 2; ++i)
                pages[(size_t) i].setVisible (i == page);
    }

    /** The centre of component c in host (window) coordinates. */
    juce::Point<float> centreOf (juce::Component& c) { return getLocalPoint (&c, c.getLocalBounds().getCentre()).toFloat(); }

    ui::SourceChip& chip (int index) { return *chips[(size_t) index]; }
    ui::Knob& knob (int index) { return *knobs[(size_t) index]; }

    std::vector<ui::Knob*> knobList()
    {
        std::vector<ui::Knob*> list;
        for (auto& k : knobs)
            list.push_back (k.get());
        return list;
    }

    ui::NeonLookAndFeel lookAndFeel;
    std::array<juce::TextButton, 2> tabs;
    std::array<juce::Component, 2> pages;
    std::array<int, 2> clicks {};
    std::vector<std::unique_ptr<ui::SourceChip>> chips;
    std::vector<std::unique_ptr<ui::Knob>> knobs;
    ui::ModDragOverlay overlay;
};

/** A processor and a ModDragHost on the desktop. */
class ModDragFixture : public EditorFixture
{
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        openHost();
    }

    void TearDown() override
    {
        host.reset();
        EditorFixture::TearDown();
    }

    void openHost()
    {
        host = std::make_unique<ModDragHost> (processor->apvts);
        showOnDesktop (*host);
        dispatchPendingMessages();
    }

    std::unique_ptr<ModDragHost> host;
};
