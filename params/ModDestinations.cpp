#include "params/ModDestinations.h"

#include "params/ParamBlocks.h"
#include "params/ParamSpec.h"

namespace tvl
{

const std::vector<int>& modDestinations()
{
    static const std::vector<int> destinations = []
    {
        std::vector<int> list { -1 };

        // Every slot's destination record carries the same list; slot 1's stands for all.
        for (const auto& choice : paramSpecs()[(std::size_t) modSlotParam (0, ModSlotParam::dst)].choices)
            if (choice.id != "none")
                list.push_back (findParam (choice.id));

        return list;
    }();

    return destinations;
}

} // namespace tvl
