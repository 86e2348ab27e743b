/*
 * Binds a dial to one parameter and draws the value, the caption and the modulation around it. The
 * slider's attachment carries drags to the parameter, while painting reads the parameter's raw
 * value back. On the editor's tick the slots are scanned into mods, and showModulation decides
 * whether anything needs a repaint; the tooltips, the badge's place and the arc all follow from
 * mods. The knob listens to its own dial, so hovering or a menu click there acts on the whole
 * knob.
 */
#include "ui/widgets/Knob.h"

#include "processor/EditorFeed.h"
#include "ui/widgets/Drawing.h"
#include "ui/widgets/Fonts.h"
#include "ui/widgets/FormatValue.h"
#include "ui/widgets/ModRoutes.h"
#include "ui/widgets/ModSourceLook.h"
#include "ui/widgets/Palette.h"
#include "ui/widgets/ParamId.h"
#include "ui/widgets/PopupClick.h"

#include <cmath>

namespace ui
{
    namespace
    {
        constexpr float pi = juce::MathConstants<float>::pi;
        // Angles run clockwise from straight up. The dial starts at 1.22 pi and ends at 2.78 pi,
        // so its middle, 1.22 + 0.78 = 2 pi, points straight up.
        constexpr float startAngle = 1.22f * pi;
        constexpr float travel = 1.56f * pi;
        constexpr int stripHeight = 16;

        float angleOf (float normalised) noexcept
        {
            // The clamp lets callers pass a value plus an offset: 0.6 + 0.8 stops at the dial's
            // end instead of running past it.
            return startAngle + travel * juce::jlimit (0.0f, 1.0f, normalised);
        }

        /** dim lifted a quarter of the way towards white, as the caption is drawn. */
        juce::Colour captionColour() noexcept
        {
            // Shrinks each channel's distance to 255 by the factor 0.8: 155 lies 100 below and
            // becomes 175.
            const auto lift = [] (juce::uint8 c) { return (juce::uint8) (255.0f - 0.8f * (float) (255 - c)); };
            return juce::Colour (lift (colours::dim.getRed()), lift (colours::dim.getGreen()), lift (colours::dim.getBlue()));
        }

        juce::Path circle (float cx, float cy, float diameter)
        {
            juce::Path path;
            path.addEllipse (cx - diameter / 2.0f, cy - diameter / 2.0f, diameter, diameter);
            return path;
        }
    }

    Knob::Knob (juce::AudioProcessorValueTreeState& tree, int index, juce::String caption)
        : label (caption.isNotEmpty() ? caption : juce::String::fromUTF8 (tvl::paramSpecs()[(size_t) index].name.c_str())),
          apvts (tree),
          paramIndex (index),
          spec (tvl::paramSpecs()[(size_t) index]),
          value (tree.getRawParameterValue (paramIdOf (index))),
          destination (destinationPosition (index))
    {
        jassert (value != nullptr);

        if (destination != DestinationPosition::none)
        {
            // Only a parameter that can be a destination reads the slots. For the others mods
            // stays empty, which turns off the badge, the arc and the live depth.
            slots.emplace (tree);
            mods.reserve ((size_t) tvl::kNumModSlots);   // so the tick's rescans never allocate
        }

        slider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
        slider.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
        slider.setPopupMenuEnabled (false);
        // The same end angles as angleOf uses, so the arc and dot painted over the dial keep to
        // its scale.
        slider.setRotaryParameters (startAngle, startAngle + travel, true);
        slider.setMouseDragSensitivity (220);
        // Set only when the range has values on both sides of zero: -1 to 1 counts, 0 to 1 does
        // not.
        slider.getProperties().set ("bipolar", spec.min < 0.0f && spec.max > 0.0f);
        slider.addListener (this);
        // The dial covers most of the knob and takes its mouse events; listening to it brings them
        // to mouseEnter, mouseExit and mouseDown here as well.
        slider.addMouseListener (this, false);
        addAndMakeVisible (slider);
        // Added hidden; refreshModulation shows it once a routing is found.
        addChildComponent (badge);

        // Gives the slider the parameter's range and current value. It is declared after slider in
        // the class, so it is destroyed first and detaches from a slider that still exists.
        attachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (apvts, paramIdOf (index), slider);
        // Comes after the attachment, which sets a double-click value of its own.
        slider.setDoubleClickReturnValue (true, spec.defaultValue, juce::ModifierKeys::altModifier);
        updateTooltip();
    }

    Knob::~Knob()
    {
        // The slider member outlives this body, so the knob leaves its listener lists while it is
        // still whole.
        slider.removeListener (this);
        slider.removeMouseListener (this);
    }

    void Knob::updateTooltip()
    {
        // Stays empty for a parameter that cannot be modulated, which clears the tooltips.
        juce::String tip;

        if (spec.modulatable && mods.empty())
            tip = "Drag an LFO, envelope or macro here to modulate. Right-click for options.";
        else if (spec.modulatable)
        {
            juce::StringArray routes;
            for (const auto& mod : mods)
                routes.add (sourceLabel (mod.source) + " (" + signedPercent (mod.amount) + ")");
            tip = "Modulated by: " + routes.joinIntoString (", ") + ". Drag the tag to change the amount, right-click for more.";
        }

        setTooltip (tip);
        // The tooltip window asks only the component under the mouse, which is mostly the dial.
        slider.setTooltip (tip);
        badge.setTooltip (mods.empty() ? juce::String() : tip);
    }

    void Knob::setHot (bool isHot)
    {
        hot = isHot;
        // The property hands the state to the code that draws the dial; the knob's own repaint
        // swaps caption and value in the strip.
        slider.getProperties().set ("hot", isHot ? 1 : 0);
        slider.repaint();
        repaint();
    }

    void Knob::refreshModulation (float newLiveDepth, tvl::ModSource newHighlightSource)
    {
        // Collected on the stack first and copied to mods only when different, so a tick without
        // changes leaves the vector and the badge alone.
        std::array<ModSlotInfo, tvl::kNumModSlots> found;
        size_t numFound = 0;

        if (slots.has_value())
            forEachRouteTo (destination, [this] (int k) { return slots->read (k); },
                            [&] (int k, const ModSlot& slot) { found[numFound++] = { k, slot.getSource(), slot.amount }; });

        const auto same = [] (const ModSlotInfo& a, const ModSlotInfo& b)
        {
            return a.slot == b.slot && a.source == b.source && a.amount == b.amount;
        };
        // Given both ends of both ranges, the comparison covers the lengths too: going from slots
        // 3 and 7 to slot 3 alone counts as a change.
        const bool changed = ! std::equal (found.begin(), found.begin() + (std::ptrdiff_t) numFound,
                                           mods.begin(), mods.end(), same);

        if (changed)
        {
            mods.assign (found.begin(), found.begin() + (std::ptrdiff_t) numFound);
            badge.setVisible (! mods.empty());
            // The badge's width depends on the number of routings.
            placeBadge();
            updateTooltip();
        }

        showModulation (newLiveDepth, newHighlightSource, changed);
    }

    void Knob::refreshLiveDepth (float newLiveDepth, tvl::ModSource newHighlightSource)
    {
        showModulation (newLiveDepth, newHighlightSource, false);
    }

    void Knob::showModulation (float newLiveDepth, tvl::ModSource newHighlightSource, bool routingsChanged)
    {
        bool highlight = false;
        for (const auto& mod : mods)
            highlight = highlight || (newHighlightSource != tvl::ModSource::none && mod.source == newHighlightSource);

        // Without routings the depth is pinned to 0, so a published offset cannot cause repaints.
        const auto depth = mods.empty() ? 0.0f : newLiveDepth;

        // Compared with the depth last taken over, not the last one received, so a slow drift
        // still shows: from 0, a step to 0.00006 is skipped, and the next to 0.00012 repaints.
        if (! routingsChanged && highlight == sourceHighlight && std::abs (depth - liveDepth) <= 0.0001f)
            return;

        sourceHighlight = highlight;
        highlightSource = newHighlightSource;
        liveDepth = depth;

        // A moving depth or a highlight changes only the rings on the dial; the strip and the
        // badge (both drawn from the routings) change only with the list.
        if (routingsChanged)
            repaint();
        else
            repaint (slider.getBounds());
    }

    void Knob::mouseEnter (const juce::MouseEvent&) { setHot (true); }
    void Knob::mouseExit (const juce::MouseEvent&)  { setHot (false); }

    void Knob::mouseDown (const juce::MouseEvent& e)
    {
        if (isPopupClick (e.mods))
            showMenu();
    }

    float Knob::plainValue() const noexcept
    {
        // The processor ignores non-finite values, so a readout falls back to the default too.
        const auto plain = value->load (std::memory_order_relaxed);
        return std::isfinite (plain) ? plain : spec.defaultValue;
    }

    void Knob::paint (juce::Graphics& g)
    {
        // A knob lower than 16 pixels is all strip; resized makes the same split and leaves the
        // dial no room.
        const auto strip = getLocalBounds().removeFromBottom (juce::jmin (stripHeight, getHeight()));

        if (liveText.isNotEmpty())
        {
            // The last routing is the one the badge edits, so the readout takes that source's
            // colour.
            g.setColour (mods.empty() ? colours::magenta : familyColour (mods.back().source));
            g.setFont (mono (10.0f));
            g.drawText (liveText, strip, juce::Justification::centred, false);
        }
        else if (hot || slider.isMouseButtonDown())
        {
            g.setColour (colours::cyan);
            g.setFont (mono (10.5f));
            g.drawText (formatValue (spec, plainValue()), strip, juce::Justification::centred, false);
        }
        else
        {
            g.setColour (captionColour());
            drawSpacedText (g, label, strip.toFloat(), juce::Justification::centred, 9.5f, 0.12f, true);
        }
    }

    Knob::Face Knob::face() const noexcept
    {
        // Leaves a 6 pixel margin on each side. A 60 by 60 slider at x = 10 has an inner width of
        // 48, so cx is 10 + 6 + 24 = 40 and r is 24. The lower limit of 0 keeps the radius from
        // going negative on a tiny dial.
        const auto bounds = slider.getBounds();
        const auto innerWidth = juce::jmax (0, bounds.getWidth() - 12);
        const auto innerHeight = juce::jmax (0, bounds.getHeight() - 12);
        return { (float) bounds.getX() + 6.0f + (float) innerWidth / 2.0f,
                 (float) bounds.getY() + 6.0f + (float) innerHeight / 2.0f,
                 (float) juce::jmin (innerWidth, innerHeight) / 2.0f };
    }

    void Knob::paintOverChildren (juce::Graphics& g)
    {
        // Drawn here and not in paint because the slider is a child and would cover it.
        const auto [cx, cy, r] = face();

        if (dropTarget)
        {
            g.setColour (colours::magenta.withAlpha ((juce::uint8) 0x2E));
            g.fillPath (circle (cx, cy, 2.0f * r));
            g.setColour (colours::magenta);
            // The radius is r - 1, so half the 1.5 pixel stroke still fits inside the face.
            g.strokePath (circle (cx, cy, 2.0f * r - 2.0f), juce::PathStrokeType (1.5f));
        }

        if (sourceHighlight)
        {
            g.setColour (familyColour (highlightSource).withAlpha ((juce::uint8) 0xD9));
            g.strokePath (circle (cx, cy, 2.0f * r - 3.0f), juce::PathStrokeType (2.0f));
        }

        if (mods.empty())
            return;

        // The arc runs from the value to where the routings take it at full strength. A value of
        // 0.4 with amounts of 0.5 and -0.2 spans 0.4 to 0.7.
        const auto v = spec.toNormalised (plainValue());
        float sum = 0.0f;
        for (const auto& mod : mods)
            sum += mod.amount;

        const auto from = angleOf (v), to = angleOf (v + sum);
        // Halfway between 0.68 r and r - 3: with r = 24 that is (16.32 + 21) / 2 = 18.66.
        const auto arcRadius = (0.68f * r + (r - 3.0f)) / 2.0f;
        const auto colour = familyColour (mods.front().source);
        const juce::PathStrokeType::JointStyle joint = juce::PathStrokeType::curved;

        juce::Path arc;
        // A negative sum puts the end before the start, so the two are ordered first.
        arc.addCentredArc (cx, cy, arcRadius, arcRadius, 0.0f, juce::jmin (from, to), juce::jmax (from, to), true);
        g.setColour (colour.withAlpha ((juce::uint8) 0x40));
        g.strokePath (arc, juce::PathStrokeType (4.0f, joint, juce::PathStrokeType::rounded));
        g.setColour (colour);
        g.strokePath (arc, juce::PathStrokeType (1.8f, joint, juce::PathStrokeType::rounded));

        const auto live = angleOf (v + liveDepth);
        // With the angle clockwise from the top, x takes the sine and y subtracts the cosine; at 2
        // pi the dot sits right above the centre.
        const auto dotX = cx + arcRadius * std::sin (live), dotY = cy - arcRadius * std::cos (live);
        g.setColour (colour.withAlpha ((juce::uint8) 0x66));
        g.fillPath (circle (dotX, dotY, 7.0f));
        g.setColour (juce::Colours::white);
        g.fillPath (circle (dotX, dotY, 3.6f));
    }

    void Knob::resized()
    {
        const auto w = getWidth(), h = getHeight();
        const auto above = h - juce::jmin (stripHeight, h);
        // The largest square that fits above the strip, centred: a knob of 80 by 76 leaves 60
        // above, so the dial is 60 wide and starts at x = 10.
        const auto side = juce::jmin (w, above);
        slider.setBounds ((w - side) / 2, (above - side) / 2, side, side);
        // Must follow setBounds, since placeBadge works from the slider's bounds through face.
        placeBadge();
    }

    void Knob::placeBadge()
    {
        const auto [cx, cy, r] = face();
        // Two or more routings need room for a longer text.
        const auto width = mods.size() >= 2 ? 32.0f : 22.0f;
        badge.setBounds (juce::Rectangle<float> (cx - width / 2.0f, cy + 0.9f * r - 3.0f, width, 12.0f).getSmallestIntegerContainer());
        // Keeps the tag above the dial, where it can be seen and grabbed; false leaves the
        // keyboard focus where it is.
        badge.toFront (false);
    }

    void Knob::sliderValueChanged (juce::Slider*)
    {
        // The strip's value and the arc's start both move with the slider.
        repaint();
    }

    void Knob::Dial::mouseDown (const juce::MouseEvent& e)
    {
        // Decided once per press, so letting go of Control halfway cannot turn a menu click into a
        // drag that the slider never saw begin.
        menuPress = isPopupClick (e.mods);
        if (! menuPress)
            juce::Slider::mouseDown (e);
    }

    void Knob::Dial::mouseDrag (const juce::MouseEvent& e)
    {
        if (! menuPress)
            juce::Slider::mouseDrag (e);
    }

    void Knob::Dial::mouseUp (const juce::MouseEvent& e)
    {
        if (! menuPress)
            juce::Slider::mouseUp (e);
        menuPress = false;
    }

    void Knob::Dial::mouseDoubleClick (const juce::MouseEvent& e)
    {
        // The double click arrives after the second mouse up, which has already cleared menuPress,
        // so the modifiers are tested afresh.
        if (! isPopupClick (e.mods))
            juce::Slider::mouseDoubleClick (e);
    }

    void refreshModulation (const std::vector<Knob*>& knobs, const EditorFeed& feed,
                            tvl::ModSource highlightSource, bool routingsChanged)
    {
        // The depth is passed on either way; the flag only decides whether the slots are scanned
        // again. The pointers must not be null.
        for (auto* knob : knobs)
        {
            const auto depth = feed.modValue (knob->getParamIndex());

            if (routingsChanged)
                knob->refreshModulation (depth, highlightSource);
            else
                knob->refreshLiveDepth (depth, highlightSource);
        }
    }
}
