/*
 * Builds and lays out the arpeggiator and chord memory controls, and swaps the chord panel between
 * its two faces. The constructor makes the controls first, then reads the chord mode into inKey
 * and applies it. From then on the tick compares the live mode with inKey, and only a difference
 * changes visibility and repaints. Both showFace and paint read inKey rather than the parameter,
 * so controls and labels agree.
 */
#include "ui/views/pages/ArpPage.h"

#include "params/Chords.h"
#include "params/ParamBlocks.h"
#include "processor/PluginProcessor.h"
#include "ui/widgets/Drawing.h"
#include "ui/widgets/Palette.h"

namespace ui
{
    namespace
    {
        using Arp = tvl::ArpParam;
        using Chord = tvl::ChordParam;

        // Starts the title to the right of the power button, which ends 32 pixels into its panel.
        constexpr float titleIndent = 38.0f;

        /** A label of the page: dim spaced text, centred-left. */
        void label (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area, float tracking, bool bold)
        {
            drawSpacedText (g, text, area, juce::Justification::centredLeft, 8.5f, tracking, bold);
        }
    }

    ArpPage::ArpPage (TonvaleProcessor& p, std::vector<Knob*>& allKnobs)
        : Page (p, allKnobs),
          arpView (p),
          chordView (p),
          chordMode (*p.apvts.getRawParameterValue (juce::String::fromUTF8 (tvl::paramSpecs()[(size_t) tvl::chordParam (Chord::mode)].id.c_str())))
    {
        // The builders fill the control pointers that showFace uses without a null check, so they
        // must run before it.
        buildArpPanel();
        buildChordPanel();

        inKey = modeIsInKey();
        showFace();
    }

    void ArpPage::buildArpPanel()
    {
        // The result is an index into panels; resized and paint look the panel up through it.
        arpPanel = panel ("Arpeggiator", colours::cyan, titleIndent, {});
        arpPower = power (tvl::arpParam (Arp::on));
        arpModeBox = combo (tvl::arpParam (Arp::mode));
        arpRateBox = combo (tvl::arpParam (Arp::div));
        latchButton = toggleButton (tvl::arpParam (Arp::latch), "Latch", "Keep playing after you let go; the next chord replaces it");
        // The order of these calls is the knobs' order from left to right.
        arpKnobs.push_back (knob (tvl::arpParam (Arp::octaves), "Octaves"));
        arpKnobs.push_back (knob (tvl::arpParam (Arp::gate), "Gate"));
        arpKnobs.push_back (knob (tvl::arpParam (Arp::swing), "Swing"));
        addAndMakeVisible (arpView);
    }

    void ArpPage::buildChordPanel()
    {
        chordPanel = panel ("Chord Memory", colours::violet, titleIndent, {});
        chordPower = power (tvl::chordParam (Chord::on));
        chordModeBox = combo (tvl::chordParam (Chord::mode));
        chordModeBox->setTooltip ("In Key: every key plays the right chord for your key. Fixed Shape: every key plays the same chord shape");
        chordKeyBox = combo (tvl::chordParam (Chord::key));
        chordScaleBox = combo (tvl::chordParam (Chord::scale));
        chordSizeBox = combo (tvl::chordParam (Chord::size));
        whiteKeysButton = toggleButton (tvl::chordParam (Chord::white), "White Keys", "Play only white keys: C, D, E... play chords 1-7 of your key");
        chordTypeBox = combo (tvl::chordParam (Chord::type));
        spreadKnob = knob (tvl::chordParam (Chord::spread), "Spread");
        addAndMakeVisible (chordView);
    }

    bool ArpPage::modeIsInKey() const noexcept
    {
        // The parameter is stored as a float, so it is cast before the comparison. Relaxed order
        // is enough because no other data is read on the strength of this value.
        return (int) chordMode.load (std::memory_order_relaxed) == (int) tvl::ChordMode::in_key;
    }

    void ArpPage::showFace()
    {
        // Every control of both faces exists all the time; a swap only hides and shows them, so
        // their bindings stay in place.
        for (auto* inKeyControl : std::initializer_list<juce::Component*> { chordKeyBox, chordScaleBox, chordSizeBox, whiteKeysButton })
            inKeyControl->setVisible (inKey);

        chordTypeBox->setVisible (! inKey);
        repaint();
    }

    void ArpPage::timerCallback()
    {
        const bool face = modeIsInKey();

        // Most ticks end here, without touching visibility or asking for a repaint.
        if (face == inKey)
            return;

        // Must be set before showFace, which takes the face from inKey.
        inKey = face;
        showFace();
    }

    void ArpPage::visibilityChanged()
    {
        // This callback comes on hiding as well as on showing; only showing needs fresh state.
        if (! isVisible())
            return;

        // The page's own tick runs only while it shows, so a mode changed in the meantime is
        // picked up here instead of up to 125 ms later.
        timerCallback();
        arpView.timerCallback();
    }

    void ArpPage::resized()
    {
        const int w = getWidth(), h = getHeight();

        // The arpeggiator panel has a fixed width; after a gap of 8 pixels the chord panel takes
        // the rest. At a width of 1168 that is 400.
        panels[(size_t) arpPanel].area = { 0, 0, 760, h };
        arpPower->setBounds (8, 7, 24, 24);
        arpModeBox->setBounds (14, 58, 160, 24);
        arpRateBox->setBounds (184, 58, 110, 24);
        latchButton->setBounds (304, 58, 70, 24);

        // Three knobs get 113 pixels each, so the row runs from 400 to 739 and stays inside the
        // 760 pixel panel.
        const int knobW = 340 / (int) arpKnobs.size();
        for (int i = 0; i < (int) arpKnobs.size(); ++i)
            arpKnobs[(size_t) i]->setBounds (400 + i * knobW, 30, knobW, 76);

        // At a height of 520 the view ends at 486, which leaves room for the line of text painted
        // from 496.
        arpView.setBounds (14, 116, 732, h - 150);

        panels[(size_t) chordPanel].area = { 768, 0, w - 768, h };
        chordPower->setBounds (776, 7, 24, 24);
        chordModeBox->setBounds (w - 128, 8, 120, 22);
        chordKeyBox->setBounds (782, 58, 64, 24);
        chordScaleBox->setBounds (854, 58, 140, 24);
        chordSizeBox->setBounds (1002, 58, 80, 24);
        // Shares its place with the key and scale boxes. That works because showFace never shows
        // them together, and it spares a new layout on each swap.
        chordTypeBox->setBounds (782, 58, 170, 24);
        whiteKeysButton->setBounds (782, 92, 104, 24);
        spreadKnob->setBounds (w - 78, 34, 66, 76);
        chordView.setBounds (782, 124, w - 796, h - 138);
    }

    void ArpPage::paint (juce::Graphics& g)
    {
        Page::paint (g);

        const auto arp = panels[(size_t) arpPanel].area.toFloat();
        // Labels are placed from the panel corners, but resized gives the controls in page
        // coordinates. Moving a panel means changing both.
        const auto chord = panels[(size_t) chordPanel].area.toFloat().getTopLeft();
        const float ax = arp.getX(), ay = arp.getY(), cx = chord.x, cy = chord.y;

        g.setColour (colours::dim);
        label (g, "Mode", { ax + 14.0f, ay + 40.0f, 160.0f, 14.0f }, 0.2f, true);
        label (g, "Rate", { ax + 184.0f, ay + 40.0f, 160.0f, 14.0f }, 0.2f, true);
        label (g, "Arp runs after chord memory, so one key can arpeggiate a whole chord",
               { ax + 14.0f, ay + arp.getHeight() - 24.0f, arp.getWidth() - 28.0f, 16.0f }, 0.15f, false);

        if (inKey)
        {
            label (g, "Key", { cx + 14.0f, cy + 40.0f, 140.0f, 14.0f }, 0.2f, true);
            // The offset matches the scale box: 854 - 768 = 86. In the same way the chord size box
            // at 1002 gives 234 below.
            label (g, "Scale", { cx + 86.0f, cy + 40.0f, 140.0f, 14.0f }, 0.2f, true);
            label (g, "Chords", { cx + 234.0f, cy + 40.0f, 140.0f, 14.0f }, 0.2f, true);
        }
        else
        {
            label (g, "Shape", { cx + 14.0f, cy + 40.0f, 140.0f, 14.0f }, 0.2f, true);
        }
    }
}
