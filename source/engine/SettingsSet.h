#pragma once

#include <atomic>
#include <memory>

// One normalised value per parameter index. The editor uses the sets on the message thread
// while the host saves or restores state on its own thread, so every entry is an atomic.
class SettingsSet
{
public:
    explicit SettingsSet (int size) : values (std::make_unique<std::atomic<float>[]> ((size_t) size)), count (size) {}

    int size() const noexcept { return count; }
    float get (int index) const noexcept { return values[(size_t) index].load (std::memory_order_relaxed); }
    void set (int index, float value) noexcept { values[(size_t) index].store (value, std::memory_order_relaxed); }

private:
    std::unique_ptr<std::atomic<float>[]> values;
    int count;
};
