#pragma once

#include "params/ParamBlocks.h"
#include "params/ParamSpec.h"
#include "ui/widgets/ModSlots.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <memory>
#include <optional>
#include <vector>

class EditorFeed;

namespace ui
{
    /** One modulation routing as a knob shows it. */
    struct ModSlotInfo
    {
        int slot = 0;                                  ///< modulation slot, 0..31
        tvl::ModSource source = tvl::ModSource::none;  ///< never none in a routing
        float amount = 0.0f;                           ///< the slot's amount, -1..1
    };

    /**
        The rotary control of one parameter: a dial bound to the parameter through its own slider
        attachment, a strip under it that shows the caption, or the value while the knob is
        hovered or dragged, and the modulation that reaches the parameter (an arc with a live dot,
        a tag naming the sources, a highlight ring, a drop ring).

        A drag is one change gesture; double-click or Alt-click returns to the default; a menu
        click (right button, or Control with the left) never moves the value. Message thread.
    */
    class Knob : public juce::Component,
                 public juce::SettableTooltipClient,
                 public juce::Slider::Listener
    {
    public:
        /** Binds the knob to parameter paramIndex of apvts; an empty label shows the parameter's
            display name. */
        Knob (juce::AudioProcessorValueTreeState& apvts, int paramIndex, juce::String label);
        ~Knob() override;

        /** Rebuilds the tooltips of the knob, its dial and its tag from the routings. */
        void updateTooltip();

        /** Marks the knob as under the mouse or not; the dial brightens while it is. */
        void setHot (bool isHot);

        /** Rescans the modulation slots for routings to this parameter and takes liveDepth (the
            published offset, normalised) and highlightSource (none for none); repaints only when
            the routings, the highlight or the depth (by more than 0.0001) changed. */
        void refreshModulation (float liveDepth, tvl::ModSource highlightSource);

        /** As refreshModulation, for a tick that knows no routing changed since the last rescan:
            takes the depth and the highlight without reading the slots. */
        void refreshLiveDepth (float liveDepth, tvl::ModSource highlightSource);

        /** Opens the knob's menu (buildMenu) beside it, without blocking; the choice reaches
            handleMenuResult unless the knob is gone by then. */
        void showMenu();

        /** The knob's menu: the parameter's name, "Reset to default", then either a hint to drag
            a source here (when a slot is free) or a note that the matrix is full, or, with
            routings, an amount slider per routing, a remove item per routing (100 + slot) and
            "Remove all modulation" (from two routings on). */
        juce::PopupMenu buildMenu();

        /** Carries out the menu's choice itemId (0 when dismissed), each choice one undo step,
            then rescans the routings. */
        void handleMenuResult (int itemId);

        void mouseEnter (const juce::MouseEvent&) override;
        void mouseExit (const juce::MouseEvent&) override;
        /** A menu click on the knob or its dial opens the menu. */
        void mouseDown (const juce::MouseEvent&) override;
        void paint (juce::Graphics&) override;
        void paintOverChildren (juce::Graphics&) override;
        void resized() override;
        void sliderValueChanged (juce::Slider*) override;

        /** The parameter index, fixed for the knob's life. */
        int getParamIndex() const noexcept { return paramIndex; }
        /** The parameter tree the knob is bound to. */
        juce::AudioProcessorValueTreeState& getState() noexcept { return apvts; }
        /** The dial. */
        juce::Slider& getSlider() noexcept { return slider; }
        /** The tag that names the sources; visible while there is a routing. */
        juce::Component& getBadge() noexcept { return badge; }
        /** The routings to this parameter, in slot order, as the last rescan found them. */
        const std::vector<ModSlotInfo>& getMods() const noexcept { return mods; }
        /** The live depth of the last rescan, 0 without routings. */
        float getLiveDepth() const noexcept { return liveDepth; }
        /** Whether the highlighted source is among the routings. */
        bool isSourceHighlighted() const noexcept { return sourceHighlight; }
        /** Whether the mouse is over the knob. */
        bool isHot() const noexcept { return hot; }

        /** Caption of the strip; owners may replace it and then repaint. */
        juce::String label;
        /** Temporary readout of a routing's amount while it is edited; empty otherwise. */
        juce::String liveText;
        /** A source dragged over the knob would be accepted if dropped now. */
        bool dropTarget = false;

    private:
        /** The slider of the dial: a menu click neither starts a drag nor opens the framework's
            own slider menu. */
        class Dial : public juce::Slider
        {
        public:
            void mouseDown (const juce::MouseEvent&) override;
            void mouseDrag (const juce::MouseEvent&) override;
            void mouseUp (const juce::MouseEvent&) override;
            void mouseDoubleClick (const juce::MouseEvent&) override;

        private:
            bool menuPress = false;
        };

        /** The pill at the bottom of the dial that names the routings' sources; a vertical drag
            on it edits the amount of the routing in the highest slot, 120 pixels for +1, as one
            gesture. */
        class Badge : public juce::Component,
                      public juce::SettableTooltipClient
        {
        public:
            explicit Badge (Knob& owner);
            void mouseEnter (const juce::MouseEvent&) override;
            void mouseExit (const juce::MouseEvent&) override;
            void mouseDown (const juce::MouseEvent&) override;
            void mouseDrag (const juce::MouseEvent&) override;
            void mouseUp (const juce::MouseEvent&) override;
            void paint (juce::Graphics&) override;

            /** Shows the dragged routing's source and amount in the knob's strip. */
            void show (float amount);

        private:
            Knob& owner;
            ModSlotInfo info;          // the routing dragged, copied at mouse down
            float startAmount = 0.0f;
            bool dragging = false;
        };

        /** A menu row with a slider bound to one routing's amount. */
        class AmountItem;

        /** Centre and radius of the dial's face, from the slider's bounds. */
        struct Face
        {
            float cx, cy, r;
        };

        Face face() const noexcept;
        /** Takes depth and highlight over the routings in mods; routingsChanged repaints all. */
        void showModulation (float newLiveDepth, tvl::ModSource newHighlightSource, bool routingsChanged);
        float plainValue() const noexcept;
        void placeBadge();

        juce::AudioProcessorValueTreeState& apvts;
        const int paramIndex;
        const tvl::ParamSpec& spec;
        std::atomic<float>* value;
        DestinationPosition destination;         // none when the parameter cannot be a destination
        std::optional<ModSlotValues> slots;      // read only for a destination
        Dial slider;
        std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> attachment;
        Badge badge { *this };
        std::vector<ModSlotInfo> mods;
        bool hot = false;
        bool sourceHighlight = false;
        tvl::ModSource highlightSource = tvl::ModSource::none;
        float liveDepth = 0.0f;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Knob)
    };

    /** The main view's tick over knobs: each knob's rescan (or, when routingsChanged is false,
        only its live depth) with its parameter's published offset from feed and
        highlightSource. Allocates nothing while no routing changes. */
    void refreshModulation (const std::vector<Knob*>& knobs, const EditorFeed& feed,
                            tvl::ModSource highlightSource, bool routingsChanged = true);
}
