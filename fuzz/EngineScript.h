#pragma once

// What a host does to the plug-in's engine, as bytes: prepares, releases, parameter changes and
// audio blocks. The engine fuzz target plays any bytes as such a script; the seed generator writes
// the scripts of settings known to have broken the engine.
#include "JucePlugin.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace EngineScript
{
// Parameter indices 0 … 41 are the plug-in's own; this one is the host's bypass, which the host
// applies by calling processBlockBypassed.
constexpr int hostBypass = Parameters::count;
constexpr int numTargets = Parameters::count + 1;

constexpr double maxRate = 768000.0;
constexpr int maxBlock = 4096;

enum class Signal : uint8_t
{
    noise,       // uniform within ±1
    alternating, // ±1 at half the sample rate
    constant,    // +1
    silence,
    count
};

enum class Op : uint8_t
{
    prepare, // sample rate: 3 bytes, 1 … 768000 Hz; largest block: 2 bytes, 1 … 4096
    release,
    set,   // as the editor sets: target: 1 byte; normalised value: 2 bytes, 0 … 65535 for 0 … 1
    block, // samples: 2 bytes, 1 … 4096; signal: 1 byte (bit 0: double precision); seed: 1 byte
    // A value as a host sends it, which JUCE's VST 3 client hands on raw. Target: 1 byte; kind:
    // 1 byte; 4 bytes: NaN, +inf, -inf, 0 … 1 from the low 2 bytes, or the 4 bytes as a float
    // (any value outside 0 … 1, and NaNs of every payload, among them).
    hostSet,
    count
};

// The kind byte of a host's value.
enum class HostValue : uint8_t
{
    notANumber,
    plusInfinity,
    minusInfinity,
    unitRange,
    anyFloat,
    count
};

struct Step
{
    Op op = Op::release;
    double rate = 0.0;
    int samples = 0; // the block's, or the largest block of a prepare
    int target = 0;
    float value = 0.0f;
    Signal signal = Signal::noise;
    bool doublePrecision = false;
    uint8_t seed = 0;
};

// Reads steps from any bytes; missing bytes read as 0, out-of-range values wrap into range.
class Reader
{
public:
    Reader (const uint8_t* data, size_t size) : bytes (data), end (data + size) {}

    bool next (Step& step)
    {
        if (bytes == end)
            return false;

        step = Step {};
        step.op = (Op) (take (1) % (uint32_t) Op::count);
        switch (step.op)
        {
            case Op::prepare:
                step.rate = 1.0 + take (3) % (uint32_t) maxRate;
                step.samples = 1 + (int) (take (2) % maxBlock);
                break;
            case Op::set:
                step.target = (int) (take (1) % numTargets);
                step.value = (float) take (2) / 65535.0f;
                break;
            case Op::hostSet:
            {
                step.target = (int) (take (1) % numTargets);
                const uint32_t kind = take (1);
                step.value = hostValue (kind, take (4));
                break;
            }
            case Op::block:
            {
                step.samples = 1 + (int) (take (2) % maxBlock);
                const uint32_t kind = take (1);
                step.doublePrecision = (kind & 1) != 0;
                step.signal = (Signal) ((kind >> 1) % (uint32_t) Signal::count);
                step.seed = (uint8_t) take (1);
                break;
            }
            case Op::release:
            case Op::count: break;
        }
        return true;
    }

private:
    static float hostValue (uint32_t kind, uint32_t bits)
    {
        switch ((HostValue) (kind % (uint32_t) HostValue::count))
        {
            case HostValue::notANumber: return std::numeric_limits<float>::quiet_NaN();
            case HostValue::plusInfinity: return std::numeric_limits<float>::infinity();
            case HostValue::minusInfinity: return -std::numeric_limits<float>::infinity();
            case HostValue::unitRange: return (float) (bits & 0xffffu) / 65535.0f;
            case HostValue::anyFloat:
            case HostValue::count: break;
        }
        float value;
        std::memcpy (&value, &bits, sizeof value);
        return value;
    }

    uint32_t take (int count)
    {
        uint32_t v = 0;
        for (int i = 0; i < count; ++i)
            v = (v << 8) | (bytes != end ? *bytes++ : 0u);
        return v;
    }

    const uint8_t* bytes;
    const uint8_t* end;
};

// Writes steps the reader reads back; parameter values in their own units.
class Writer
{
public:
    explicit Writer (JucePlugin& p) : plugin (p) {}

    Writer& prepare (double rate, int largestBlock = 512)
    {
        put ((uint32_t) Op::prepare, 1);
        put ((uint32_t) rate - 1, 3);
        put ((uint32_t) largestBlock - 1, 2);
        return *this;
    }

    Writer& release()
    {
        put ((uint32_t) Op::release, 1);
        return *this;
    }

    Writer& set (int target, float value)
    {
        float normalised = value;
        if (target != hostBypass)
            if (auto* parameter = dynamic_cast<juce::RangedAudioParameter*> (plugin.getParameters()[target]))
                normalised = parameter->convertTo0to1 (value);

        put ((uint32_t) Op::set, 1);
        put ((uint32_t) target, 1);
        put ((uint32_t) std::lround (normalised * 65535.0f), 2);
        return *this;
    }

    // A normalised value as a host sends it, NaN and infinities included: its bits as they are.
    Writer& hostSet (int target, float normalised)
    {
        put ((uint32_t) Op::hostSet, 1);
        put ((uint32_t) target, 1);
        put ((uint32_t) HostValue::anyFloat, 1);

        uint32_t bits;
        std::memcpy (&bits, &normalised, sizeof bits);
        put (bits, 4);
        return *this;
    }

    // count blocks of a signal, in single precision.
    Writer& blocks (int count, int samples = 512, Signal signal = Signal::noise)
    {
        for (int i = 0; i < count; ++i)
        {
            put ((uint32_t) Op::block, 1);
            put ((uint32_t) samples - 1, 2);
            put ((uint32_t) signal << 1, 1);
            put (nextSeed++, 1);
        }
        return *this;
    }

    const std::vector<uint8_t>& data() const { return bytes; }

private:
    void put (uint32_t v, int count)
    {
        for (int i = count - 1; i >= 0; --i)
            bytes.push_back ((uint8_t) (v >> (8 * i)));
    }

    JucePlugin& plugin;
    std::vector<uint8_t> bytes;
    uint8_t nextSeed = 0; // each block its own noise
};
} // namespace EngineScript
