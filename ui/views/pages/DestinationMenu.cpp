/*
 * Names the group of a parameter by where its index falls in the parameter table, and uses those
 * names to build the nested destination menu. fillDestinationMenu walks the choices in order, asks
 * destinationGroup for each one's group and closes a sub-menu when the name changes.
 */
#include "ui/views/pages/DestinationMenu.h"

#include "params/FxRegistry.h"
#include "params/ModDestinations.h"
#include "params/ParamBlocks.h"
#include "params/ParamSpec.h"

namespace ui
{
    namespace
    {
        /** The effect module whose parameters hold field: the last module whose on switch lies at
            or before it (each module's parameters begin with its switch). */
        tvl::FxModule moduleOfField (int field) noexcept
        {
            auto owner = tvl::FxModule::distortion;
            int ownerStart = -1;

            // Looks at every module and keeps the greatest start not above field, so the modules
            // need not be in parameter order. A field before all the switches gives distortion.
            for (int m = 0; m < tvl::kNumFxModules; ++m)
            {
                const auto start = tvl::fxModuleEnable ((tvl::FxModule) m);
                if (start <= field && start > ownerStart)
                {
                    owner = (tvl::FxModule) m;
                    ownerStart = start;
                }
            }

            return owner;
        }
    }

    juce::String destinationGroup (int p)
    {
        using namespace tvl;

        // Each test relies on the ones before it having failed, so the bases must ascend in this
        // order.
        if (p < kMacroBase)   return "Global";
        if (p < kOscBase)     return "Macros";
        if (p < kSubBase)     return "Osc " + juce::String::charToString ((juce::juce_wchar) ('A' + (p - kOscBase) / kOscStride));
        if (p < kNoiseBase)   return "Sub";
        if (p < kFilterBase)  return "Noise";
        if (p < kEnvBase)     return "Filter " + juce::String ((p - kFilterBase) / kFilterStride + 1);
        if (p < kLfoBase)     return "Envelopes";
        if (p < kArpBase)     return "LFOs";
        if (p < kChordBase)   return "Arpeggiator";
        if (p < kFxBase)      return "Chords";
        // fxModuleEnable counts from the start of the effects block, so p is made relative to it.
        if (p < kModSlotBase) return fxModuleName (moduleOfField (p - kFxBase));
        return "Matrix";
    }

    void fillDestinationMenu (juce::ComboBox& box)
    {
        const auto& destinations = tvl::modDestinations();
        const auto& choices = tvl::paramSpecs()[(size_t) tvl::modSlotParam (0, tvl::ModSlotParam::dst)].choices;
        jassert (choices.size() == destinations.size());

        auto& root = *box.getRootMenu();
        // Ids are the choice index plus one, because a ComboBox takes id 0 as no selection.
        root.addItem (1, juce::String::fromUTF8 (choices[0].label.c_str()));

        juce::PopupMenu group;
        juce::String groupName;

        for (size_t i = 1; i < choices.size(); ++i)
        {
            const auto name = destinationGroup (destinations[i]);
            // Only neighbours are grouped: a name that came back later would open a second
            // sub-menu.
            if (name != groupName && group.getNumItems() > 0)
            {
                root.addSubMenu (groupName, group);
                group = {};
            }

            groupName = name;
            group.addItem ((int) i + 1, juce::String::fromUTF8 (choices[i].label.c_str()));
        }

        // The loop adds a group when the next one begins, so the last is added here.
        if (group.getNumItems() > 0)
            root.addSubMenu (groupName, group);
    }
}
