#include "ui/widgets/SharedTick.h"

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

namespace ui
{
    class SharedTick::Hub : private juce::Timer
    {
    public:
        explicit Hub (int intervalMs) : interval (intervalMs) { startTimer (intervalMs); }
        ~Hub() override { stopTimer(); }

        static Hub& forInterval (int intervalMs)
        {
            auto& hub = hubs()[intervalMs];
            if (hub == nullptr)
                hub = std::make_unique<Hub> (intervalMs);
            return *hub;
        }

        static int count (int intervalMs) { return (int) hubs().count (intervalMs); }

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
        static std::map<int, std::unique_ptr<Hub>>& hubs()
        {
            static std::map<int, std::unique_ptr<Hub>> byInterval;
            return byInterval;
        }

        void timerCallback() override
        {
            calling = true;

            for (size_t i = 0; i < ticks.size(); ++i)
                if (auto* tick = ticks[i])
                    tick->onTick();

            calling = false;
            ticks.erase (std::remove (ticks.begin(), ticks.end(), nullptr), ticks.end());
            releaseIfUnused();
        }

        /** Deletes this hub once no tick uses it; the framework allows a timer to be deleted
            from its own callback. */
        void releaseIfUnused()
        {
            if (calling || ! ticks.empty())
                return;

            hubs().erase (interval);   // deletes this
        }

        const int interval;
        std::vector<SharedTick*> ticks;
        bool calling = false;
    };

    SharedTick::SharedTick (int intervalMs, std::function<void()> callback)
        : hub (&Hub::forInterval (intervalMs)),
          onTick (std::move (callback))
    {
        JUCE_ASSERT_MESSAGE_THREAD
        jassert (intervalMs > 0);
        hub->add (this);
    }

    SharedTick::~SharedTick()
    {
        JUCE_ASSERT_MESSAGE_THREAD
        hub->remove (this);
    }

    int SharedTick::numTimersFor (int intervalMs)
    {
        return Hub::count (intervalMs);
    }
}
