#include "engine/fx/Effects.h"

#include <algorithm>
#include <cassert>

namespace tvl
{

void Effects::prepare (float newSampleRate)
{
    assert (newSampleRate > 0.0f);
    sampleRate = newSampleRate;

    equaliser.prepare (sampleRate);
    compressor.prepare (sampleRate);

    prepared = true;
    reset();
}

void Effects::reset() noexcept
{
    equaliser.reset();
    compressor.reset();
}

bool Effects::isOn (const FxContext& ctx, FxModule module) noexcept
{
    // The rack's own test lets exactly 0.5 count as on; modules read switches as "above 0.5".
    return ctx.fxValues[fxModuleEnable (module)] >= 0.5f;
}

void Effects::process (float* left, float* right, int n, const FxContext& ctx) noexcept
{
    // Unprepared modules have empty lines that a read would loop on forever.
    if (! prepared)
    {
        std::fill_n (left, n, 0.0f);
        std::fill_n (right, n, 0.0f);
        return;
    }

    assert (n <= kFxBlock);

    if (! isOn (ctx, FxModule::fracture))
        fractureRepeating.store (false, std::memory_order_relaxed);

    for (const int m : rackOrder.get())
    {
        const auto module = (FxModule) m;

        if (isOn (ctx, module))
            runModule (module, left, right, n, ctx);
    }
}

void Effects::runModule (FxModule module, float* left, float* right, int n, const FxContext& ctx) noexcept
{
    switch (module)
    {
        case FxModule::eq:          equaliser.process (left, right, n, ctx); break;
        case FxModule::compressor:  compressor.process (left, right, n, ctx); break;

        // Not built yet: these leave the signal as it is.
        case FxModule::distortion:
        case FxModule::fracture:
        case FxModule::chorus:
        case FxModule::flanger:
        case FxModule::phaser:
        case FxModule::hyper:
        case FxModule::freqshift:
        case FxModule::resonator:
        case FxModule::delay:
        case FxModule::reverb:
            break;
    }
}

} // namespace tvl
