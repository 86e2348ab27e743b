/*
 * Creates the oscillator, sub, noise and filter controls and lays them out in an upper and a lower
 * band. Each build step registers a panel, keeps its index and binds widgets to parameters through
 * the base's helpers; the place steps later write the panel's area through that index and position
 * the widgets over it. Building happens once, in the constructor, and its order fixes the order of
 * the shared knob list. Placement depends only on the page's size and can be repeated on each
 * resize. Requests to edit a wavetable leave through a single callback.
 */
#include "ui/views/pages/OscPage.h"

#include "params/ParamBlocks.h"
#include "processor/PluginProcessor.h"
#include "ui/widgets/Palette.h"

namespace ui
{
    namespace
    {
        constexpr float powerIndent = 38.0f;

        /** Knobs side by side from x, each width / knobs.size() wide. */
        void placeRow (const std::vector<Knob*>& knobs, int x, int y, int width, int height)
        {
            // The list must not be empty, since its size is the divisor. Division rounds down and
            // the remainder stays free at the right: three knobs in 184 pixels get 61 each and
            // fill 183.
            const int each = width / (int) knobs.size();

            for (size_t k = 0; k < knobs.size(); ++k)
                knobs[k]->setBounds (x + (int) k * each, y, each, height);
        }
    }

    OscPage::OscPage (TonvaleProcessor& p, std::vector<Knob*>& allKnobs)
        : Page (p, allKnobs)
    {
        // The sequence from here to the filters is the order in which knobs reach allKnobs, so
        // moving a call changes every later knob's position in that list.
        for (int i = 0; i < (int) oscs.size(); ++i)
            buildOsc (i);

        buildSubAndNoise();

        for (int f = 0; f < (int) filters.size(); ++f)
            buildFilter (f);

        routingCombo = combo (tvl::globalParam (tvl::GlobalParam::flt_routing));
        routingCombo->setTooltip ("Serial: Filter 1 feeds Filter 2. Parallel: both filters side by side");
    }

    OscPage::~OscPage() = default;

    void OscPage::editTable (int osc)
    {
        // The callback is looked up at the click, so the owner may assign it after construction.
        // Calling an empty std::function would throw, hence the test.
        if (onEditTable)
            onEditTable (osc);
    }

    void OscPage::buildOsc (int i)
    {
        // Fixes the oscillator number, so the lines below name only the member they bind.
        const auto param = [i] (int member) { return tvl::oscParam (i, member); };
        auto& ui = oscs[(size_t) i];

        // Counts up from 'A', so index 2 is titled "Osc C".
        ui.panelIndex = panel ("Osc " + juce::String::charToString ((juce::juce_wchar) ('A' + i)), colours::cyan, powerIndent, {});
        ui.power = power (param (tvl::OscParam::on));
        ui.tableCombo = combo (param (tvl::OscParam::table));
        ui.editButton = button ("Edit", [this, i] { editTable (i); }, "Open the wavetable editor (or drop a WAV on the display)");
        ui.routeCombo = combo (param (tvl::OscParam::route));
        ui.routeCombo->setTooltip ("Where this oscillator goes: Filter 1, Filter 2, both, or straight out");

        ui.display = std::make_unique<WavetableDisplay> (processor, i);
        // The display and the Edit button both go through editTable(), so the two ways in behave
        // alike.
        ui.display->onEdit = [this, i] { editTable (i); };
        addAndMakeVisible (*ui.display);

        // A braced list is evaluated left to right, so the knobs are created, and listed in
        // allKnobs, in the order written here. placeRow() uses the same order on screen.
        ui.row1 = { knob (param (tvl::OscParam::pos), "Position"), knob (param (tvl::OscParam::level), "Level"),
                    knob (param (tvl::OscParam::pan), "Pan"), knob (param (tvl::OscParam::oct), "Octave"),
                    knob (param (tvl::OscParam::semi), "Semi") };
        ui.row2 = { knob (param (tvl::OscParam::fine), "Fine"), knob (param (tvl::OscParam::unison), "Unison"),
                    knob (param (tvl::OscParam::detune), "Detune"), knob (param (tvl::OscParam::width), "Width"),
                    knob (param (tvl::OscParam::rand_phase), "Phase") };

        ui.warp1Combo = combo (param (tvl::OscParam::warp1));
        ui.warp2Combo = combo (param (tvl::OscParam::warp2));
        ui.warp1Knob = knob (param (tvl::OscParam::warp1_amt), "Warp 1");
        ui.warp2Knob = knob (param (tvl::OscParam::warp2_amt), "Warp 2");
        ui.warp1Combo->setTooltip ("Warp: bend, sync or fold the wave, or modulate it from another oscillator (FM/AM/RM)");
        // Taken from the first combo, so the two warp tooltips cannot drift apart.
        ui.warp2Combo->setTooltip (ui.warp1Combo->getTooltip());
    }

    void OscPage::buildSubAndNoise()
    {
        subPanel = panel ("Sub", colours::violet, powerIndent, {});
        subPower = power (tvl::subParam (tvl::SubParam::on));
        subShape = combo (tvl::subParam (tvl::SubParam::shape));
        subRoute = combo (tvl::subParam (tvl::SubParam::route));
        subKnobs = { knob (tvl::subParam (tvl::SubParam::oct), "Octave"), knob (tvl::subParam (tvl::SubParam::level), "Level"),
                     knob (tvl::subParam (tvl::SubParam::pan), "Pan") };

        noisePanel = panel ("Noise", colours::violet, powerIndent, {});
        noisePower = power (tvl::noiseParam (tvl::NoiseParam::on));
        noiseType = combo (tvl::noiseParam (tvl::NoiseParam::type));
        noiseRoute = combo (tvl::noiseParam (tvl::NoiseParam::route));
        noiseKnobs = { knob (tvl::noiseParam (tvl::NoiseParam::level), "Level"), knob (tvl::noiseParam (tvl::NoiseParam::pan), "Pan") };
    }

    void OscPage::buildFilter (int f)
    {
        const auto param = [f] (int member) { return tvl::filterParam (f, member); };
        auto& ui = filters[(size_t) f];

        ui.panelIndex = panel ("Filter " + juce::String (f + 1), colours::violet, powerIndent, {});
        ui.power = power (param (tvl::FilterParam::on));
        ui.typeCombo = combo (param (tvl::FilterParam::type));
        ui.display = std::make_unique<FilterDisplay> (processor, f);
        // The page owns this display itself, unlike the widgets from the base's helpers, so it has
        // to be added as a child here.
        addAndMakeVisible (*ui.display);
        ui.row1 = { knob (param (tvl::FilterParam::cutoff), "Cutoff"), knob (param (tvl::FilterParam::reso), "Reso"),
                    knob (param (tvl::FilterParam::drive), "Drive") };
        ui.row2 = { knob (param (tvl::FilterParam::keytrack), "Key"), knob (param (tvl::FilterParam::mix), "Mix") };
    }

    void OscPage::resized()
    {
        for (int i = 0; i < (int) oscs.size(); ++i)
            placeOsc (i);

        placeSubAndNoise();

        // The lower band starts with two panels of 196 and a gap of 8 after each, so filter 1
        // begins at 408; 416 adds the gap between the filters. At a width of 1180 each filter gets
        // 382 and filter 2 runs from 798 to 1180. placeFilter() works out the same width and must
        // stay in step.
        const int filterWidth = (getWidth() - 416) / 2;
        placeFilter (0, 408);
        placeFilter (1, filterWidth + 416);

        // In the Filter 2 panel's header, 8 pixels left of the type box: the title before it is
        // wider than the other panels' ("FILTER 2" runs to about 110 pixels in from the edge).
        const auto& secondFilter = panels[(size_t) filters[1].panelIndex].area;
        // Must follow placeFilter (1, ...), which sets the area read here. The box ends 232 - 92 =
        // 140 pixels before the panel's right edge, and the type box starts at 132, which leaves
        // the gap of 8.
        routingCombo->setBounds (secondFilter.getRight() - 232, secondFilter.getY() + 8, 92, 22);
    }

    void OscPage::placeOsc (int i)
    {
        const auto& ui = oscs[(size_t) i];
        // Three panels with two gaps of 12. At a width of 1180, cw is 385, the panels start at 0,
        // 397 and 794, and hw, the half given to each warp pair, is 182.
        const int cw = (getWidth() - 24) / 3;
        const int x0 = i * (cw + 12);
        const int hw = (cw - 20) / 2;

        panels[(size_t) ui.panelIndex].area = { x0, 0, cw, 316 };
        ui.power->setBounds (x0 + 8, 7, 24, 24);
        ui.tableCombo->setBounds (x0 + 96, 8, 118, 22);
        ui.editButton->setBounds (x0 + 218, 8, 46, 22);
        ui.routeCombo->setBounds (x0 + cw - 84, 8, 76, 22);
        ui.display->setBounds (x0 + 10, 36, cw - 20, 92);
        placeRow (ui.row1, x0 + 6, 130, cw - 12, 60);
        placeRow (ui.row2, x0 + 6, 190, cw - 12, 60);

        // Each warp knob stands right of its combo, lifted so the combo meets its lower half.
        ui.warp1Combo->setBounds (x0 + 10, 270, hw - 64, 22);
        // The combo ends at hw - 54 and the knob begins at hw - 52, a gap of 2. The knob ends at
        // hw + 6, 4 pixels before the second combo at hw + 10.
        ui.warp1Knob->setBounds (x0 + hw - 52, 252, 58, 60);
        ui.warp2Combo->setBounds (x0 + 10 + hw, 270, hw - 64, 22);
        ui.warp2Knob->setBounds (x0 + 2 * hw - 52, 252, 58, 60);
    }

    void OscPage::placeSubAndNoise()
    {
        // The upper panels are 316 high and the gap is 12, so the lower band starts at 328. Only
        // the panel heights follow the page here; the controls keep fixed positions.
        const int lowerHeight = getHeight() - 328;

        panels[(size_t) subPanel].area = { 0, 328, 196, lowerHeight };
        subPower->setBounds (8, 335, 24, 24);
        subRoute->setBounds (112, 336, 76, 22);
        subShape->setBounds (12, 372, 172, 22);
        placeRow (subKnobs, 6, 412, 184, 72);

        panels[(size_t) noisePanel].area = { 204, 328, 196, lowerHeight };
        noisePower->setBounds (212, 335, 24, 24);
        noiseRoute->setBounds (316, 336, 76, 22);
        noiseType->setBounds (216, 372, 172, 22);
        // Two knobs of 68 pixels, centred in the panel: 234 + 68 = 302 is also the middle of 204
        // to 400.
        placeRow (noiseKnobs, 234, 412, 136, 72);
    }

    void OscPage::placeFilter (int f, int x)
    {
        const auto& ui = filters[(size_t) f];
        const int fw = (getWidth() - 416) / 2;
        // What remains beside the display: 188 pixels to its left and a margin of 8 at the right
        // edge.
        const int rowWidth = fw - 196;

        panels[(size_t) ui.panelIndex].area = { x, 328, fw, getHeight() - 328 };
        ui.power->setBounds (x + 8, 335, 24, 24);
        ui.typeCombo->setBounds (x + fw - 132, 336, 124, 22);
        ui.display->setBounds (x + 10, 364, 172, getHeight() - 374);

        // The second row is two thirds as wide as the first and centred under it.
        placeRow (ui.row1, x + 188, 362, rowWidth, 72);
        // Two knobs in two thirds of the width come out as wide as three in the whole. With fw =
        // 382 the first row is 186 wide, 62 a knob; the second is 372 / 3 = 124, again 62 a knob,
        // and starts 31 further in.
        placeRow (ui.row2, x + 188 + rowWidth / 6, 436, (2 * fw - 392) / 3, 72);
    }
}
