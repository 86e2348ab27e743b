#include "ui/widgets/SharedTick.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

namespace ui
{
    class SharedTick::Clock : private juce::Timer
    {
    public:
        Clock() { startTimer (basePeriodMs); }
        ~Clock() override { stopTimer(); }

        /** The running clock, or null while no tick exists. */
        static std::unique_ptr<Clock>& instance()
        {
            static std::unique_ptr<Clock> clock;
            return clock;
        }

        static Clock& get()
        {
            auto& clock = instance();
            if (clock == nullptr)
                clock = std::make_unique<Clock>();
            return *clock;
        }

        int count (int intervalMs) const
        {
            return (int) std::count_if (ticks.begin(), ticks.end(),
                                        [&] (const SharedTick* t) { return t != nullptr && t->interval == intervalMs; });
        }

        void add (SharedTick* tick) { ticks.push_back (tick); }

        void remove (SharedTick* tick)
        {
            const auto found = std::find (ticks.begin(), ticks.end(), tick);
            jassert (found != ticks.end());

            // During the callbacks the list keeps its order and length; the gap closes after.
            if (calling)
                *found = nullptr;
            else
                ticks.erase (found);

            releaseIfUnused();
        }

    private:
        void timerCallback() override
        {
            ++wakes;
            calling = true;

            for (size_t i = 0; i < ticks.size(); ++i)
                if (auto* tick = ticks[i]; tick != nullptr && wakes % (std::uint64_t) tick->periods == 0)
                    tick->onTick();

            calling = false;
            ticks.erase (std::remove (ticks.begin(), ticks.end(), nullptr), ticks.end());
            releaseIfUnused();
        }

        /** Deletes this clock once no tick uses it; the framework allows a timer to be deleted
            from its own callback. */
        void releaseIfUnused()
        {
            if (calling || ! ticks.empty())
                return;

            instance().reset();   // deletes this
        }

        std::vector<SharedTick*> ticks;
        std::uint64_t wakes = 0;
        bool calling = false;
    };

    SharedTick::SharedTick (int intervalMs, std::function<void()> callback)
        : interval (intervalMs),
          periods (periodsFor (intervalMs)),
          onTick (std::move (callback))
    {
        JUCE_ASSERT_MESSAGE_THREAD
        jassert (intervalMs > 0);
        Clock::get().add (this);
    }

    SharedTick::~SharedTick()
    {
        JUCE_ASSERT_MESSAGE_THREAD
        Clock::get().remove (this);
    }

    int SharedTick::numTicksOf (int intervalMs)
    {
        const auto& clock = Clock::instance();
        return clock == nullptr ? 0 : clock->count (intervalMs);
    }

    int SharedTick::numTimers()
    {
        return Clock::instance() == nullptr ? 0 : 1;
    }
}
