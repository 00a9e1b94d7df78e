#pragma once

#include <atomic>
#include <thread>

// Serialises the engine's set-up with its processing. The audio thread only ever tries it and
// never waits, makes no system call and touches no mutex; the set-up side waits its turn.
class EngineLock
{
public:
    // Audio thread; never blocks.
    bool tryEnter() noexcept { return ! busy.exchange (true, std::memory_order_acquire); }

    // Set-up threads; waits for a running block to finish.
    void enter() noexcept
    {
        while (! tryEnter())
            std::this_thread::yield();
    }

    void exit() noexcept { busy.store (false, std::memory_order_release); }

    struct Scoped
    {
        explicit Scoped (EngineLock& l) : lock (l) { lock.enter(); }
        ~Scoped() { lock.exit(); }
        Scoped (const Scoped&) = delete;
        Scoped& operator= (const Scoped&) = delete;
        EngineLock& lock;
    };

private:
    std::atomic<bool> busy { false };
};
