#include "ui/widgets/SharedTick.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <numeric>
#include <vector>

namespace ui
{
    class SharedTick::Clock : private juce::Timer
    {
    public:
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

        int getWakePeriodMs() const noexcept { return stride * basePeriodMs; }

        void add (SharedTick* tick)
        {
            ticks.push_back (tick);

            if (! calling)
                followTicks();
        }

        void remove (SharedTick* tick)
        {
            const auto found = std::find (ticks.begin(), ticks.end(), tick);
            jassert (found != ticks.end());

            // During the callbacks the list keeps its order and length; the gap closes after.
            if (calling)
            {
                *found = nullptr;
                return;
            }

            ticks.erase (found);
            followTicks();
        }

    private:
        void timerCallback() override
        {
            wakes = nextWake;
            calling = true;

            // A tick made by a callback first fires on a later wake.
            for (size_t i = 0, n = ticks.size(); i < n; ++i)
                if (auto* tick = ticks[i]; tick != nullptr && wakes % (std::uint64_t) tick->periods == 0)
                    tick->onTick();

            calling = false;
            ticks.erase (std::remove (ticks.begin(), ticks.end(), nullptr), ticks.end());
            followTicks();
        }

        /** Deletes this clock once no tick uses it (the framework allows a timer to be deleted
            from its own callback); else wakes every stride base periods, on counts that are
            multiples of it, where stride is the largest whole number that divides every tick's
            period: with only 33 ms ticks the timer thread wakes half as often. */
        void followTicks()
        {
            if (ticks.empty())
            {
                instance().reset();   // deletes this
                return;
            }

            int newStride = 0;
            for (const auto* tick : ticks)
                newStride = std::gcd (newStride, tick->periods);

            if (newStride != stride)
            {
                stride = newStride;
                nextWake = (wakes / (std::uint64_t) stride + 1) * (std::uint64_t) stride;
            }
            else if (nextWake == wakes)
            {
                nextWake = wakes + (std::uint64_t) stride;
            }
            else
            {
                return;   // between wakes, with the timer set for the next
            }

            // The first wake after a change of stride may come sooner, to land on a multiple.
            const auto untilNextMs = (int) (nextWake - wakes) * basePeriodMs;
            if (! isTimerRunning() || getTimerInterval() != untilNextMs)
                startTimer (untilNextMs);
        }

        std::vector<SharedTick*> ticks;
        std::uint64_t wakes = 0;      // base periods since the clock started, as of the last wake
        std::uint64_t nextWake = 0;   // likewise, of the wake the timer is set for
        int stride = 0;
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

    int SharedTick::getWakePeriodMs()
    {
        const auto& clock = Clock::instance();
        return clock == nullptr ? 0 : clock->getWakePeriodMs();
    }

    int SharedTick::numTimers()
    {
        return Clock::instance() == nullptr ? 0 : 1;
    }
}
