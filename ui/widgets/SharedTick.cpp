#include "ui/widgets/SharedTick.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <numeric>
#include <vector>

namespace ui
{
    /**
        While a top-level window is on the desktop the clock wakes in its refresh callbacks,
        which the framework runs anyway, rather than on a timer of its own: each timer firing
        costs the framework's timer thread several wakes. Its timer then only watches that the
        refreshes keep coming, since the framework does not say when a window leaves the
        desktop; without a window it wakes on its timer.
    */
    class SharedTick::Clock : private juce::Timer,
                              private juce::ComponentPeer::VBlankListener
    {
    public:
        ~Clock() override
        {
            stopTimer();
            stopFollowing();
        }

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

        bool isFollowingRefresh() const noexcept { return followed != nullptr; }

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
        /** How often the timer checks that the followed window still refreshes, and how long
            without a refresh means it has gone; a tick waits at most about this long then. */
        static constexpr int watchdogMs = 200;
        static constexpr double staleMs = 150.0;

        /** A refresh this close before a wake is due runs it, so jitter in the refresh's own
            timing does not push the wake a whole refresh later. */
        static constexpr double earlyMs = 2.0;

        static double nowMs() { return juce::Time::getMillisecondCounterHiRes(); }

        void timerCallback() override
        {
            const auto now = nowMs();
            if (followed != nullptr)
            {
                if (now - lastRefreshMs < staleMs)
                    return;

                stopFollowing();
            }
            else
            {
                startFollowing (now);
            }

            wake (now);
        }

        void onVBlank() override
        {
            lastRefreshMs = nowMs();

            if (lastRefreshMs >= dueMs - earlyMs)
                wake (lastRefreshMs);
        }

        /** The largest top-level window on the desktop: the one the editor lives in. Asks no
            more of the framework than its list of such windows, which costs nothing while
            there are none. */
        static juce::ComponentPeer* windowToFollow()
        {
            juce::ComponentPeer* best = nullptr;
            int bestArea = -1;
            for (int i = 0; i < juce::TopLevelWindow::getNumTopLevelWindows(); ++i)
            {
                auto* peer = juce::TopLevelWindow::getTopLevelWindow (i)->getPeer();
                if (peer == nullptr)
                    continue;

                if (const auto area = peer->getBounds().getWidth() * peer->getBounds().getHeight(); area > bestArea)
                {
                    best = peer;
                    bestArea = area;
                }
            }
            return best;
        }

        void startFollowing (double now)
        {
            followed = windowToFollow();
            if (followed == nullptr)
                return;

            followed->addVBlankListener (this);
            lastRefreshMs = now;
        }

        void stopFollowing()
        {
            // A window that left the desktop took its listeners with it.
            if (juce::ComponentPeer::isValidPeer (followed))
                followed->removeVBlankListener (this);

            followed = nullptr;
        }

        void wake (double now)
        {
            lastWakeMs = now - dueMs < basePeriodMs ? dueMs : now;   // late by more than a period: start afresh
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
            dueMs = lastWakeMs + untilNextMs;

            const auto timerMs = followed != nullptr ? watchdogMs : untilNextMs;
            if (! isTimerRunning() || getTimerInterval() != timerMs)
                startTimer (timerMs);
        }

        std::vector<SharedTick*> ticks;
        std::uint64_t wakes = 0;      // base periods since the clock started, as of the last wake
        std::uint64_t nextWake = 0;   // likewise, of the wake the timer is set for
        int stride = 0;
        bool calling = false;

        juce::ComponentPeer* followed = nullptr;   // the window whose refreshes wake the clock, if any
        double lastRefreshMs = 0.0;
        double lastWakeMs = nowMs();   // when the last wake was due, or ran if far later
        double dueMs = 0.0;            // when the next wake is due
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

    bool SharedTick::isFollowingRefresh()
    {
        const auto& clock = Clock::instance();
        return clock != nullptr && clock->isFollowingRefresh();
    }

    int SharedTick::numTimers()
    {
        return Clock::instance() == nullptr ? 0 : 1;
    }
}
