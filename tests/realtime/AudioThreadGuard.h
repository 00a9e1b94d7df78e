#pragma once

// Counts the heap allocations and lock acquisitions a thread makes while it is marked. The
// executable that links this replaces malloc and friends and the pthread lock calls with
// counting forwarders; every other thread runs untouched.
namespace AudioThreadGuard
{
struct Counts
{
    int allocations = 0;
    int locks = 0;
};

void begin() noexcept;
Counts end() noexcept;
} // namespace AudioThreadGuard
