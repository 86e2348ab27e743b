#include "../processor/ScopedFifo.h"
#include "EditorFixture.h"
#include "ModDragHost.h"
#include "MouseInput.h"
#include "PaintProbe.h"
#include "RepaintCounter.h"

#include "ui/widgets/WavetableDisplay.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>

namespace
{
    enum class Format { wav, aiff, flac };

    constexpr int oscB = 1;

    /** Four whole 2048-sample cycles of a sine (louder on the left), so the import makes four
        frames without analysing pitch. */
    void writeTone (const juce::File& file, Format kind, int numChannels, int bitsPerSample)
    {
        constexpr int numSamples = 4 * tvl::kFrameSize;
        juce::AudioBuffer<float> buffer (numChannels, numSamples);

        for (int c = 0; c < numChannels; ++c)
            for (int i = 0; i < numSamples; ++i)
                buffer.setSample (c, i, (0.8f - 0.3f * (float) c) * std::sin (juce::MathConstants<float>::twoPi * (float) i / (float) tvl::kFrameSize));

        std::unique_ptr<juce::AudioFormat> format;
        switch (kind)
        {
            case Format::wav:  format = std::make_unique<juce::WavAudioFormat>(); break;
            case Format::aiff: format = std::make_unique<juce::AiffAudioFormat>(); break;
            case Format::flac: format = std::make_unique<juce::FlacAudioFormat>(); break;
        }

        auto stream = std::make_unique<juce::FileOutputStream> (file);
        ASSERT_TRUE (stream->openedOk());
        std::unique_ptr<juce::AudioFormatWriter> writer (format->createWriterFor (stream.get(), 44100.0, (unsigned int) numChannels,
                                                                                    bitsPerSample, {}, 0));
        ASSERT_NE (writer, nullptr);
        stream.release();   // the writer owns it now
        ASSERT_TRUE (writer->writeFromAudioSampleBuffer (buffer, 0, numSamples));
    }

    /** Drops onto a display of oscillator B, with its files in a folder of their own. */
    class WavetableDisplayTest : public EditorFixture
    {
    protected:
        void SetUp() override
        {
            EditorFixture::SetUp();
            folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("drops", {}, false);
            ASSERT_TRUE (folder.createDirectory());
            display = std::make_unique<ui::WavetableDisplay> (*processor, oscB);
            display->setSize (361, 92);
        }

        void TearDown() override
        {
            display.reset();
            folder.deleteRecursively();
            EditorFixture::TearDown();
        }

        juce::String tone (const juce::String& name, Format kind = Format::wav, int numChannels = 1, int bits = 16)
        {
            const auto file = folder.getChildFile (name);
            writeTone (file, kind, numChannels, bits);
            return file.getFullPathName();
        }

        juce::String textFile (const juce::String& name)
        {
            const auto file = folder.getChildFile (name);
            file.replaceWithText ("not audio at all");
            return file.getFullPathName();
        }

        /** A user table of one sine frame on oscillator B, taken by the engine. */
        void playSineTable()
        {
            tvl::WavetableData sine { "Sine", { std::vector<float> ((size_t) tvl::kFrameSize) } };
            for (int i = 0; i < tvl::kFrameSize; ++i)
                sine.frames[0][(size_t) i] = std::sin (juce::MathConstants<float>::twoPi * (float) i / (float) tvl::kFrameSize);
            processor->setUserTable (oscB, sine);
            processBlocks (1);
        }

        float tableChoice() const { return processor->apvts.getRawParameterValue ("osc_b_table")->load(); }
        const tvl::WavetableData& userTable() const { return processor->userTables[(size_t) oscB]; }

        juce::File folder;
        std::unique_ptr<ui::WavetableDisplay> display;
    };
}

TEST_F (WavetableDisplayTest, ADroppedAudioFileBecomesTheOscillatorsTableInEveryFormatAndCase)
{
    struct Case { const char* name; Format format; int channels, bits; };
    const Case cases[] = {
        { "saw.WAV",   Format::wav,  1, 16 },
        { "pad.wav",   Format::wav,  2, 32 },   // 32 bits in WAV are floats
        { "keys.aiff", Format::aiff, 2, 16 },
        { "Bell.AIF",  Format::aiff, 1, 24 },
        { "bass.FlAc", Format::flac, 1, 16 },
        { "lead.flac", Format::flac, 2, 24 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        setPlain (*processor, "osc_b_table", 2.0f);
        const auto path = tone (c.name, c.format, c.channels, c.bits);

        EXPECT_TRUE (display->isInterestedInFileDrag ({ path }));
        display->filesDropped ({ path }, 10, 10);

        EXPECT_EQ (display->getError(), juce::String());
        EXPECT_EQ (juce::String (userTable().name), juce::File (path).getFileNameWithoutExtension());
        EXPECT_EQ (userTable().frames.size(), 4u);
        EXPECT_EQ (tableChoice(), 5.0f);

        // The engine plays, and the display shows, the new table from the next block on.
        processBlocks (1);
        EXPECT_EQ (juce::String (processor->engine.tableFor (oscB)->name), juce::File (path).getFileNameWithoutExtension());
    }
}

TEST_F (WavetableDisplayTest, OnlyWavAiffAndFlacAreTakenAndTheFirstOfThemIsImported)
{
    const auto notes = textFile ("notes.txt");
    const auto song = textFile ("song.mp3");
    const auto good = tone ("good.Wav");
    const auto other = tone ("other.flac", Format::flac);

    struct Case { const char* what; juce::StringArray files; bool interested; };
    const Case cases[] = {
        { "nothing",              {},                        false },
        { "a text file",          { notes },                 false },
        { "text and mp3",         { notes, song },           false },
        { "text, then a WAV",     { notes, good },           true },
        { "a WAV, then FLAC",     { good, other },           true },
    };

    for (const auto& c : cases)
        EXPECT_EQ (display->isInterestedInFileDrag (c.files), c.interested) << c.what;

    display->filesDropped ({ notes, song }, 0, 0);
    EXPECT_EQ (juce::String (userTable().name), "User");
    EXPECT_EQ (tableChoice(), 0.0f);
    EXPECT_EQ (display->getError(), juce::String());

    display->filesDropped ({ notes, other, good }, 0, 0);
    EXPECT_EQ (juce::String (userTable().name), "other");
    EXPECT_EQ (tableChoice(), 5.0f);
}

TEST_F (WavetableDisplayTest, AFileThatDoesNotDecodeChangesNothingAndSaysSoUntilTheNextDrop)
{
    display->filesDropped ({ tone ("first.wav") }, 0, 0);
    setPlain (*processor, "osc_b_table", 1.0f);
    const auto framesBefore = userTable().frames;

    // A named pipe is refused as unreadable without being opened, which would wait for a writer.
    const ScopedFifo pipe (folder.getChildFile ("pipe.wav"));
    ASSERT_TRUE (pipe.wasCreated());

    for (const auto& [path, message] : { std::pair { textFile ("broken.wav"), "Could not read broken.wav" },
                                         std::pair { folder.getChildFile ("pipe.wav").getFullPathName(), "Could not read pipe.wav" } })
    {
        SCOPED_TRACE (message);
        display->filesDropped ({ path }, 0, 0);
        EXPECT_EQ (display->getError(), message);
        EXPECT_EQ (juce::String (userTable().name), "first");
        EXPECT_EQ (userTable().frames, framesBefore);
        EXPECT_EQ (tableChoice(), 1.0f);
    }

    EXPECT_FALSE (pipe.wasOpened());

    display->filesDropped ({ tone ("second.aif", Format::aiff) }, 0, 0);
    EXPECT_EQ (display->getError(), juce::String());
    EXPECT_EQ (juce::String (userTable().name), "second");
}

TEST_F (WavetableDisplayTest, DropStateLastsFromEnterToExitOrDropAndDoubleClickAsksForTheEditor)
{
    const juce::StringArray files { tone ("hover.wav") };
    display->fileDragEnter (files, 5, 5);
    EXPECT_TRUE (display->isDropHover());
    display->fileDragExit (files);
    EXPECT_FALSE (display->isDropHover());
    display->fileDragEnter (files, 5, 5);
    display->filesDropped (files, 5, 5);
    EXPECT_FALSE (display->isDropHover());

    const auto doubleClick = mouseEventOn (*display, { 20.0f, 20.0f }, 2);
    display->mouseDoubleClick (doubleClick);   // no owner yet: nothing happens
    int edits = 0;
    display->onEdit = [&edits] { ++edits; };
    display->mouseDoubleClick (doubleClick);
    EXPECT_EQ (edits, 1);
}

TEST_F (WavetableDisplayTest, AnOscillatorThatIsOffShowsItsTableAsAFaintStackWithTheFrontSliceLit)
{
    // One frame of a sine; the display is 361 x 92, so the front slice's crest lies near
    // (72.3, 39.6) and its trough near (72.3 + 116.6, 76.3).
    setPlain (*processor, "osc_b_on", 0.0f);
    playSineTable();

    for (float scale : { 1.0f, 2.0f })
    {
        SCOPED_TRACE (scale);
        const auto image = paintToImage (*display, scale);
        PixelProbe probe (image);
        const auto at = [scale] (float v) { return (int) (v * scale); };
        const auto brightest = [&] (float x, float y)
        {
            int green = 0;
            for (int dy = -1; dy <= 1; ++dy)
                green = juce::jmax (green, (int) image.getPixelAt (at (x), at (y) + dy).getGreen());
            return green;
        };

        // The slice at the position is cyan at alpha 0.32 while the oscillator is off, over a
        // background of green about 3.
        EXPECT_GT (brightest (72.3f, 39.6f), 50);
        EXPECT_GT (brightest (188.9f, 76.3f), 50);
        probe.expectThat (at (72.0f), at (60.0f), [] (juce::Colour c) { return c.getGreen() < 40; }, "dark between the slices");
    }
}

TEST_F (WavetableDisplayTest, TheFrameThatTheRoutingsReachIsMarkedAndHeldToTheStack)
{
    // The sine's crest at depth d lies near (72.3 + 99.9 d, 39.6 - 23.9 d).
    playSineTable();
    setPlain (*processor, "osc_b_on", 1.0f);
    setPlain (*processor, "osc_b_pos", 0.2f);
    const auto redAt = [] (const juce::Image& image, float depth)
    {
        int red = 0;
        for (int dy = -1; dy <= 1; ++dy)
            red = juce::jmax (red, (int) image.getPixelAt ((int) (72.3f + 99.9f * depth), (int) (39.6f - 23.9f * depth) + dy).getRed());
        return red;
    };

    // Painted without a tick, so the running dot stays at the lit frame's start.
    const auto unrouted = paintToImage (*display);
    routeTo (*processor, 0, (int) tvl::ModSource::lfo1, "osc_b_pos", 0.3f);
    routeTo (*processor, 1, (int) tvl::ModSource::macro2, "osc_b_pos", 0.2f);
    const auto routed = paintToImage (*display);
    EXPECT_GT (redAt (routed, 0.7f) - redAt (unrouted, 0.7f), 60) << "magenta at alpha 0x80 on the summed depth 0.7";
    EXPECT_LT (std::abs (redAt (routed, 0.0f) - redAt (unrouted, 0.0f)), 8) << "the front crest, left of the marked slice";

    routeTo (*processor, 2, (int) tvl::ModSource::lfo3, "osc_b_pos", 1.0f);
    EXPECT_GT (redAt (paintToImage (*display), 1.0f) - redAt (unrouted, 1.0f), 60) << "past the back, drawn on the back slice";

    setPlain (*processor, "osc_b_on", 0.0f);
    EXPECT_LT (redAt (paintToImage (*display), 1.0f), 0x50) << "no mark while the oscillator is off";
}

TEST_F (WavetableDisplayTest, AnOscillatorThatIsOffRepaintsOnlyWhenTheEngineTakesAnotherTable)
{
    setPlain (*processor, "osc_b_on", 0.0f);
    showOnDesktop (*display);   // its tick runs only while it shows
    auto& repaints = RepaintCounter::install (*display);

    // Each count is read after two more of the display's ticks: the first to see a change, the
    // second to show it repaints no more than once for it.
    ASSERT_TRUE (pumpMessagesUntil ([&] { return repaints.count > 0; })) << "the first tick paints";
    ASSERT_TRUE (waitForTicks (33, 2));
    const auto shown = repaints.count;
    const auto before = paintToImage (*display);
    ASSERT_TRUE (waitForTicks (33, 2));
    EXPECT_EQ (repaints.count, shown);

    // The engine takes the new choice with the next block; until then the old table is shown.
    setPlain (*processor, "osc_b_table", 3.0f);
    ASSERT_TRUE (waitForTicks (33, 2));
    EXPECT_EQ (repaints.count, shown);
    processBlocks (1);
    ASSERT_TRUE (waitForTicks (33, 2));
    EXPECT_EQ (repaints.count, shown + 1);
    EXPECT_EQ (juce::String (processor->engine.tableFor (oscB)->name), "Vowels");

    const auto after = paintToImage (*display);
    int changed = 0;
    for (int y = 0; y < after.getHeight(); ++y)
        for (int x = 0; x < after.getWidth(); ++x)
            changed += after.getPixelAt (x, y) != before.getPixelAt (x, y) ? 1 : 0;
    EXPECT_GT (changed, 500) << "the stack of another table covers hundreds of pixels";

    // On, the running dot moves with every tick.
    setPlain (*processor, "osc_b_on", 1.0f);
    ASSERT_TRUE (waitForTicks (33));
    const auto running = repaints.count;
    ASSERT_TRUE (waitForTicks (33, 4));
    EXPECT_GE (repaints.count, running + 4);
}

namespace
{
    /** The largest difference of one colour channel (or alpha) between two images of one size. */
    int largestDifference (const juce::Image& a, const juce::Image& b)
    {
        int largest = 0;
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
            {
                const auto p = a.getPixelAt (x, y), q = b.getPixelAt (x, y);
                for (auto channel : { &juce::Colour::getRed, &juce::Colour::getGreen, &juce::Colour::getBlue, &juce::Colour::getAlpha })
                    largest = juce::jmax (largest, std::abs ((int) (p.*channel)() - (int) (q.*channel)()));
            }
        return largest;
    }

    /** Repaints of one component applied to an image as a screen would: only the areas asked. */
    struct Screen
    {
        Screen (juce::Component& c, RepaintCounter& r) : component (c), repaints (r), image (paintToImage (c)) { repaints.regions.clear(); }

        void update()
        {
            for (const auto& area : repaints.regions)
            {
                image.clear (area);
                juce::Graphics g (image);
                g.reduceClipRegion (area);
                component.paintEntireComponent (g, true);
            }
            repaints.regions.clear();
        }

        juce::Component& component;
        RepaintCounter& repaints;
        juce::Image image;
    };
}

TEST_F (WavetableDisplayTest, WhileOnATickRepaintsTheDotsBoxesAndTheLitFrameOnlyAndLeavesNoTrace)
{
    playSineTable();
    setPlain (*processor, "osc_b_on", 1.0f);
    processor->peakLeft.store (0.0f);
    showOnDesktop (*display);   // its tick runs only while it shows
    auto& repaints = RepaintCounter::install (*display);
    ASSERT_TRUE (waitForTicks (33));
    Screen screen (*display, repaints);
    int numTicksThatRepainted = 0;

    // The boxes hold the dot's halo at its widest, 32 pixels, with a pixel of its edge all
    // round, and one more where the centre falls between pixels.
    for (int step = 0; step < 8; ++step)
    {
        ASSERT_TRUE (waitForTicks (33));
        numTicksThatRepainted += repaints.regions.isEmpty() ? 0 : 1;
        for (const auto& area : repaints.regions)
        {
            EXPECT_LE (area.getWidth(), 35);
            EXPECT_LE (area.getHeight(), 35);
        }
        screen.update();
    }

    // A level that changes repaints the lit frame and its dot, never the whole stack.
    for (const float peak : { 0.3f, 0.05f, 0.5f, 0.2f, 0.0f })
    {
        SCOPED_TRACE (peak);
        processor->peakLeft.store (peak);
        ASSERT_TRUE (waitForTicks (33));
        numTicksThatRepainted += repaints.regions.isEmpty() ? 0 : 1;
        for (const auto& area : repaints.regions)
            EXPECT_LT (area.getWidth(), display->getWidth() - 60);
        screen.update();
    }

    // What the repaints left on the screen is what a full paint shows now.
    EXPECT_EQ (numTicksThatRepainted, 13) << "the dot moves on every tick";
    EXPECT_LE (largestDifference (screen.image, paintToImage (*display)), 2);
}

TEST_F (WavetableDisplayTest, AResizedOrRescaledDisplayPaintsAsANewOneDoes)
{
    playSineTable();
    setPlain (*processor, "osc_b_on", 1.0f);
    paintToImage (*display);

    struct Case { int width, height; float scale; };
    for (const auto& c : { Case { 361, 92, 2.0f }, Case { 300, 120, 2.0f }, Case { 300, 120, 1.0f } })
    {
        SCOPED_TRACE (juce::String (c.width) + " x " + juce::String (c.height) + " at " + juce::String (c.scale));
        display->setSize (c.width, c.height);
        ui::WavetableDisplay fresh (*processor, oscB);
        fresh.setSize (c.width, c.height);
        EXPECT_EQ (largestDifference (paintToImage (*display, c.scale), paintToImage (fresh, c.scale)), 0);
    }
}
