// Arp page: the main view painted whole with the Arp page shown, a full trail of 32 steps and a
// held chord lighting a pad, at scale 1 and 2 (guards as the main view's); and one idle tick of
// the step and chord views together, whose "repaints" counter must stay 0.

#include "EditorBench.h"
#include "tests/ui/RepaintCounter.h"
#include "ui/views/pages/ArpPage.h"

namespace
{
    using namespace editor_bench;

    /** An editor of its own with the Arp page shown, 32 steps in the trail and C, E and G held. */
    struct ArpPageShown : OpenEditor
    {
        ArpPageShown()
        {
            for (auto* child : view->getChildren())
            {
                if (auto* tab = dynamic_cast<juce::TextButton*> (child); tab != nullptr && tab->getButtonText() == "Arp")
                    tab->setToggleState (true, juce::dontSendNotification);
                if (auto* found = dynamic_cast<ui::ArpPage*> (child))
                    page = found;
            }

            view->showPage (3);
            juce::AudioBuffer<float> buffer (2, 512);

            for (int step = 0; step < 32; ++step)
            {
                juce::MidiBuffer midi;
                midi.addEvent (juce::MidiMessage::noteOn (1, 48 + step, (juce::uint8) 100), 0);
                midi.addEvent (juce::MidiMessage::noteOff (1, 48 + step), 400);
                processor.processBlock (buffer, midi);
                page->getArpView().timerCallback();
            }

            for (int note : { 60, 64, 67 })
                processor.keyboardState.noteOn (1, note, 0.8f);

            juce::MidiBuffer none;
            processor.processBlock (buffer, none);
            page->getArpView().timerCallback();
            page->getChordView().timerCallback();
        }

        ui::ArpPage* page = nullptr;
    };

    void arpPagePaint (benchmark::State& state)
    {
        ArpPageShown shown;
        const auto scale = (float) state.range (0);
        juce::Image image (juce::Image::ARGB, (int) (1200 * scale), (int) (840 * scale), true);

        for (auto _ : state)
        {
            juce::Graphics g (image);
            g.addTransform (juce::AffineTransform::scale (scale));
            shown.view->paintEntireComponent (g, true);
            benchmark::DoNotOptimize (image.getPixelAt (600, 420));
        }
    }

    void arpViewsTickIdle (benchmark::State& state)
    {
        ArpPageShown shown;
        auto& arpView = shown.page->getArpView();
        auto& chordView = shown.page->getChordView();
        auto& arpRepaints = RepaintCounter::install (arpView);
        auto& chordRepaints = RepaintCounter::install (chordView);

        for (auto _ : state)
        {
            arpView.timerCallback();
            chordView.timerCallback();
        }

        state.counters["repaints"] = benchmark::Counter ((double) (arpRepaints.count + chordRepaints.count), benchmark::Counter::kAvgIterations);
        arpView.setCachedComponentImage (nullptr);
        chordView.setCachedComponentImage (nullptr);
    }
}

BENCHMARK (arpPagePaint)->Arg (1)->Arg (2)->Unit (benchmark::kMillisecond);
BENCHMARK (arpViewsTickIdle)->Unit (benchmark::kMicrosecond);
