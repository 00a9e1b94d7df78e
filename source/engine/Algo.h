#pragma once

#include "AlignedBlock.h"
#include "BrevaneIIRFilter.h"
#include "ChangeRelay.h"
#include "CoefficientSet.h"
#include "Decimator.h"
#include "EngineLock.h"
#include "LanePair.h"
#include "SteadyChain.h"
#include "Parameters.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <cmath>
#include <atomic>
#include <cstdint>
#include <memory>

class JucePlugin;

// The filter engine: seven bands at the oversampled rate, processing modes, upsampling and
// decimation, output gain, crossfaded switching, bypass and the analyzer feed. The owning
// processor's parameters are read through its typed pointers.
class Algo : public juce::AudioProcessorParameter::Listener,
             public juce::ChangeBroadcaster
{
public:
    static constexpr int numBands = Parameters::numBands;
    static constexpr int analyzerRingSize = 2048;

    explicit Algo (JucePlugin& owner);
    ~Algo() override;

    // Any thread; never blocks or allocates. Only marks the smoother: the audio thread takes the
    // parameter's value as the smoother's new target at the start of its next block.
    void parameterValueChanged (int parameterIndex, float newValue) override;
    void parameterGestureChanged (int, bool) override {}

    // Host set-up thread, with processing stopped. Puts the smoothers at rest on the parameters,
    // clears lines, fades and the analyzer ring, then prepares.
    void prepareToPlay (double newSampleRate);

    // Fixes factor, output gain, reported latency and crossfade length, and loads every filter.
    // Waits for a running block to finish.
    void prepare();

    // Designs band 0 … 6, or all of them for -1, and the feedback lowpass. Advances each designed
    // band's frequency and bandwidth smoothers one step. Called with the engine lock held.
    void updateCoefficients (int band);

    // Audio thread; never blocks or allocates.
    void process (juce::AudioBuffer<float>& buffer, bool bypassed);
    void process (juce::AudioBuffer<double>& buffer, bool bypassed);

    int getUpsamplingFactor() const noexcept { return upsamplingFactor; }
    int getCrossfadeLength() const noexcept { return crossfadeLength; }
    double getOutputGainFactor() const noexcept { return outputGainFactor; }
    const CoefficientSet& getBandCoefficients (int band) const noexcept { return *bandCoefficients[(size_t) band]; }
    const CoefficientSet& getFeedbackCoefficients() const noexcept { return *feedbackCoefficients; }
    const BrevaneIIRFilter& getFilter (int band) const noexcept { return *filters[(size_t) band]; }
    EngineLock& getEngineLock() noexcept { return engineLock; }

    // Message thread: sends the change message the audio thread raised, without waiting for the
    // relay's timer.
    void deliverPendingChangeMessage() { changeRelay.deliverPending(); }

private:
    using LinearSmoother = juce::SmoothedValue<double, juce::ValueSmoothingTypes::Linear>;
    using MultiplicativeSmoother = juce::SmoothedValue<double, juce::ValueSmoothingTypes::Multiplicative>;

    // What the block polls once at its start.
    struct BlockValues
    {
        std::array<bool, numBands> enable {};
        int mode = 0;
        bool bypass = false;
        bool analyzer = false;
        bool hostBypass = false; // the host calls processBlockBypassed
        bool anyBandRamping = false;
        const LanePair* taps = nullptr;
    };

    // Crossfade weights of one input sample, each the weight of the unprocessed side, and the
    // factor of the cutting bands' loop they give while no band gain ramps.
    struct Weights
    {
        std::array<double, numBands> band {};
        double laneA = 0.0, laneB = 0.0, midSide = 0.0;
        double loopFactor = -1.0;
    };

    // Bit of each smoother in pendingTargets.
    static constexpr uint32_t outputGainBit = 1u;
    static constexpr uint32_t gainBit (int band) { return 1u << (1 + band); }
    static constexpr uint32_t frequencyBit (int band) { return 1u << (1 + numBands + band); }
    static constexpr uint32_t bandwidthBit (int band) { return 1u << (1 + 2 * numBands + band); }
    static constexpr bool isInnerBand (int band) { return band >= 1 && band <= 5; }

    void prepareLocked();
    std::array<juce::AudioProcessorParameter*, 3 * numBands + 2> listenedParameters() const;
    void loadFilter (BrevaneIIRFilter& filter, const CoefficientSet& set);
    void retargetSmoothers() noexcept;
    void refreshBandWeight (int band) noexcept;
    // Which lanes the mode filters, with no mode fade running.
    void setLaneFlags (int mode) noexcept
    {
        processLeft = mode == 0 || mode == 1;
        processRight = mode == 0 || mode == 2;
        processMid = mode == 3;
        processSide = mode == 4;
    }

    static LanePair encodeMidSide (LanePair x) noexcept { return LanePair { (x[0] + x[1]) * 0.5, (x[0] - x[1]) * 0.5 }; }

    // A band's gain and the weight of its output in the sum (|gain| / 18 x 2.5).
    void setBandGain (int band, double gain) noexcept
    {
        bandGain[(size_t) band] = gain;
        bandWeight[(size_t) band] = std::abs (gain / 18.0) * bandWeightScale;
    }
    bool isRamping (int band) const noexcept;
    bool isCutting (int band) const noexcept { return bandActive[(size_t) band] && ! (bandGain[(size_t) band] > 0.0); }
    bool isFading (int band) const noexcept { return enableFade[(size_t) band] > 0 || slopeFade[(size_t) band] > 0; }
    bool advanceBandGains() noexcept;
    double loopFactor (const Weights& w) const noexcept;
    double ratio (int counter) const noexcept { return (double) counter / (double) crossfadeLength; }

    template <typename Sample>
    void processBlock (juce::AudioBuffer<Sample>& buffer, bool bypassed);
    BlockValues startBlock (bool bypassed);
    void restartIfRedesigned (int band, bool runs) noexcept;
    bool designMoved (int band) const noexcept;
    bool isSteady (const BlockValues& block) const noexcept;
    void processSteadyRun (int count, const BlockValues& block);
    void runSteadyChain (LanePair* lanes, int steps);
    void changeSlope (int band, int slope);
    void processInputSample (LanePair input, const BlockValues& block, LanePair& output);
    Weights startInputSample (const BlockValues& block);
    LanePair runChain (LanePair x, const Weights& w);
    LanePair bandChain (LanePair p, const Weights& w);
    LanePair bandOutput (int band, LanePair input, LanePair rest, double weight);
    LanePair fadePartner (int band, LanePair rest);
    void feedAnalyzer (const LanePair* out, int count);
    void clearStateIfNotFinite() noexcept;
    void publishPeaks (float left, float right) noexcept;

    JucePlugin& processor;
    double sampleRate = 0.0;

    double outputGainFactor = 1.0;
    LinearSmoother outputGainSmoother;
    std::array<LinearSmoother, numBands> gainSmoothers;
    std::array<MultiplicativeSmoother, numBands> frequencySmoothers;
    std::array<MultiplicativeSmoother, numBands> bandwidthSmoothers;

    // Set by the parameter listeners on any thread, taken by the audio thread at block start.
    std::atomic<uint32_t> pendingTargets { 0 };

    // The latest value of each inner band's gain smoother and the weight it gives.
    std::array<double, numBands> bandGain {};
    std::array<double, numBands> bandWeight {};

    Decimator decimator;

    std::array<bool, numBands> bandActive {};
    bool processLeft = true, processRight = true, processMid = false, processSide = false;
    std::array<int, numBands> enableFade {};
    int leftFade = 0, rightFade = 0, midSideFade = 0;
    std::array<int, numBands> slopeFade {};
    int bypassFade = 0;

    // The slope the band's filters are built for: designs always use it, so a refresh never
    // writes more sections than the filters have, whatever the parameter does meanwhile.
    std::array<int, numBands> lastSlope {};
    std::array<int, numBands> lastEnable {};
    int lastMode = 0;
    bool lastBypass = false;

    // The band's design moved while it did not run (switched off, or the host bypassing), so its
    // filters' states belong to another design.
    std::array<bool, numBands> redesignedWhileIdle {};

    std::unique_ptr<BrevaneIIRFilter> feedbackFilter;
    std::array<std::unique_ptr<BrevaneIIRFilter>, numBands> filters;
    std::array<std::unique_ptr<BrevaneIIRFilter>, numBands> previous;

    std::array<std::unique_ptr<CoefficientSet>, numBands> bandCoefficients;
    std::unique_ptr<CoefficientSet> feedbackCoefficients;

    int upsamplingFactor = 1;
    int crossfadeLength = 0;
    int upsamplingIndex = 0;
    int autoUpsamplingIndex = 3;

    AlignedBlock analyzerRing { 2 * analyzerRingSize };
    int analyzerRingIndex = 0;
    static constexpr int analyzerHop = 1024;

    // A steady run: input and output pairs at the input rate, the lanes at the oversampled rate.
    static constexpr int runSteps = Decimator::maxRunSteps;
    std::array<LanePair, runSteps> runInput {}, runOutput {}, runDry {}, laneSignal {};
    const SteadyChain::Build steadyChain = SteadyChain::widest();

    EngineLock engineLock;
    ChangeRelay changeRelay { *this };

    const double smoothingTime = 0.02;
    const double crossfadeTime = 0.01;
    const double bandWeightScale = 2.5;
};
