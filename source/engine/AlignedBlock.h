#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>

// A 16-byte aligned array of doubles for the vector routines: over-allocated by 23 bytes, with
// the raw allocation's address kept in the 8 bytes in front of the block.
class AlignedBlock
{
public:
    explicit AlignedBlock (size_t count) : size (count)
    {
        auto* raw = static_cast<char*> (std::malloc (count * sizeof (double) + 23));
        const auto aligned = (reinterpret_cast<uintptr_t> (raw) + 8 + 15) & ~uintptr_t (15);
        reinterpret_cast<void**> (aligned)[-1] = raw;
        data = reinterpret_cast<double*> (aligned);
    }

    ~AlignedBlock() { std::free (reinterpret_cast<void**> (data)[-1]); }

    AlignedBlock (const AlignedBlock&) = delete;
    AlignedBlock& operator= (const AlignedBlock&) = delete;

    void clear() noexcept { std::memset (data, 0, size * sizeof (double)); }

    double* get() const noexcept { return data; }
    double& operator[] (size_t i) const noexcept { return data[i]; }

private:
    double* data = nullptr;
    size_t size;
};
