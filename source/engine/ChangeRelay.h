#pragma once

#include <juce_events/juce_events.h>

#include <atomic>

// Carries change messages from the audio thread to the message thread. Posting a message takes
// the message queue's lock and may allocate, so the audio thread only raises a flag and a timer
// on the message thread sends the message. Messages raised between two ticks merge into one, as
// JUCE merges change messages anyway.
class ChangeRelay : private juce::Timer
{
public:
    static constexpr int intervalMs = 10;

    explicit ChangeRelay (juce::ChangeBroadcaster& target) : broadcaster (target) { startTimer (intervalMs); }
    ~ChangeRelay() override { stopTimer(); }

    // Any thread, the audio thread included; never blocks or allocates.
    void post() noexcept { pending.store (true, std::memory_order_release); }

    // Message thread. Sends the change message if one was posted since the last delivery.
    void deliverPending()
    {
        if (pending.exchange (false, std::memory_order_acq_rel))
            broadcaster.sendChangeMessage();
    }

private:
    void timerCallback() override { deliverPending(); }

    juce::ChangeBroadcaster& broadcaster;
    std::atomic<bool> pending { false };
};
