// The cutting bands' feedback loop: stable for every setting, and exactly the loop solved within
// the step.
#include "Decimator.h"
#include "EngineFixture.h"
#include "LoopModel.h"

#include <functional>

namespace
{
using CutLoopTest = EngineFixture;

struct Cut
{
    int band;
    float gain, freq, bw;
};

// Drives the model the way the host drives the engine: the same settings, and the same switches
// at the same input samples, with the crossfade rules (a counter from N down, the weight c/N of
// the side being left taken before the sample's decrement, no mix once the counter reaches 0).
class ModelRun
{
public:
    ModelRun (const JucePlugin& p, double fs)
        : factor (p.algo->getUpsamplingFactor()), N (p.algo->getCrossfadeLength())
    {
        for (auto& lane : lanes)
        {
            lane.lowpass = LoopModel::sectionOf (p.algo->getFeedbackCoefficients());
            for (int k = 0; k < 7; ++k)
            {
                auto& band = lane.bands[k];
                const auto& set = p.algo->getBandCoefficients (k);
                band.sections.assign ((size_t) set.sectionCount, LoopModel::sectionOf (set));
                band.active = p.enaParams[(size_t) k]->get();
                band.gain.reset ((int) std::floor (0.02 * fs));
                band.gain.setCurrentAndTargetValue (p.gainParams[(size_t) k]->get());
            }
        }
        for (int k = 0; k < 7; ++k)
            enabled[k] = lanes[0].bands[k].active;
    }

    void setEnable (int band, bool on)
    {
        enabled[band] = on;
        if (enableFade[band] == 0)
            enableFade[band] = N;
    }

    // The old section carries on from where it stood, fed the rest value; the new one starts
    // from silence.
    void changeSlope (int band)
    {
        for (auto& lane : lanes)
        {
            auto& b = lane.bands[band];
            b.previous = b.sections[0];
            b.sections[0].clear();
        }
        if (slopeFade[band] == 0)
            slopeFade[band] = N;
    }

    void setGain (int band, double gain)
    {
        for (auto& lane : lanes)
            lane.bands[band].gain.setTargetValue (gain);
    }

    Stereo run (const Stereo& in)
    {
        Stereo out (in.size());
        for (size_t i = 0; i < in.size(); ++i)
        {
            startSample();
            LanePair wet {}, dry {};
            for (int j = 0; j < factor; ++j)
            {
                const LanePair x = j == 0 ? LanePair { in.left[i], in.right[i] } : LanePair {};
                const LanePair y { lanes[0].step (x[0]), lanes[1].step (x[1]) };
                if (factor == 1)
                {
                    wet = y;
                    continue;
                }
                decimator.write (y, x);
                if (j == 0)
                    decimator.read (Decimator::tapPairsFor (factor), wet, dry);
            }
            out.left[i] = wet[0] * factor;
            out.right[i] = wet[1] * factor;
        }
        return out;
    }

private:
    void startSample()
    {
        for (int k = 0; k < 7; ++k)
        {
            double fade = 0.0;
            bool active = enabled[k];
            if (enableFade[k] > 0)
            {
                const double r = (double) enableFade[k] / N;
                active = active || lanes[0].bands[k].active;
                fade = enabled[k] ? r : 1.0 - r;
                --enableFade[k];
                slopeFade[k] = std::max (slopeFade[k] - 1, 0);
            }
            else if (slopeFade[k] > 0)
            {
                fade = (double) slopeFade[k] / N;
                --slopeFade[k];
            }

            for (auto& lane : lanes)
            {
                auto& band = lane.bands[k];
                band.active = active;
                band.fading = enableFade[k] > 0 || slopeFade[k] > 0;
                band.sloping = slopeFade[k] > 0;
                band.fade = fade;
            }
        }
    }

    const int factor, N;
    LoopModel::Chain lanes[2];
    Decimator decimator;
    bool enabled[7] {};
    int enableFade[7] {}, slopeFade[7] {};
};
} // namespace

// Settings that made the old loop (the previous step's outputs fed back) run away to infinity or
// NaN, or ring far above the signal: two seconds of noise of peak 0.3 stay finite and below 1.
TEST_F (CutLoopTest, SettingsThatRanAwayStayBounded)
{
    struct Case
    {
        const char* name;
        double fs;
        int upsampling; // 0 none, 1 … 3 twice … eight times, 4 automatic
        std::vector<Cut> cuts;
    };
    std::vector<Case> cases {
        { "two wide bells at 16 kHz", 48000, 3, { { 2, -18, 16000, 4 }, { 3, -18, 16000, 4 } } },
        { "five cuts near 20 kHz", 44100, 1,
          { { 1, -18, 20000, 1 }, { 2, -18, 19000, 0.5f }, { 3, -18, 20000, 2 }, { 4, -18, 18000, 4 }, { 5, -18, 20000, 1 } } },
        { "narrow bell at 15 kHz", 48000, 0, { { 3, -12, 15000, 0.5f } } },
        { "bell at 4 kHz", 48000, 0, { { 3, -18, 4000, 1.3f } } },
    };
    for (double fs : { 44100.0, 48000.0, 96000.0, 192000.0 })
        for (int upsampling : { 0, 1, 2, 3, 4 })
            cases.push_back ({ "high shelf at 1 kHz", fs, upsampling, { { 5, -18, 1000, 1 } } });

    for (const auto& c : cases)
    {
        auto p = makePlugin();
        for (const auto& cut : c.cuts)
            setBand (*p, cut.band, cut.gain, cut.freq, cut.bw);
        prepare (*p, c.fs, c.upsampling);
        const auto out = run (*p, noise ((size_t) (2 * c.fs), 21, 0.3), 512);
        EXPECT_LT (peak (out), 1.0) << c.name << " at " << c.fs << " Hz, x" << p->algo->getUpsamplingFactor();
    }
}

// A few hundred random settings of one to five cutting bands, at every factor and sample rate:
// once the noise stops, what rings out only ever decays.
TEST_F (CutLoopTest, RandomCutsNeverGrow)
{
    std::mt19937 random (2024);
    const auto uniform = [&] (double a, double b) { return std::uniform_real_distribution<double> (a, b) (random); };
    const double rates[] { 44100, 48000, 88200, 96000, 176400, 192000 };
    const auto burst = concat (noise (2048, 5), Stereo (6144));

    for (int trial = 0; trial < 300; ++trial)
    {
        std::vector<Cut> cuts;
        while (cuts.empty())
            for (int band = 1; band <= 5; ++band)
                if (random() % 2 == 0)
                    cuts.push_back ({ band, (float) uniform (-18, 0), (float) (16 * std::pow (1250.0, uniform (0, 1))), (float) uniform (0.1, 4) });

        auto p = makePlugin();
        for (const auto& cut : cuts)
            setBand (*p, cut.band, cut.gain, cut.freq, cut.bw);
        prepare (*p, rates[random() % 6], (int) (random() % 4));
        const auto out = run (*p, burst, 1024);

        const double afterNoise = energy (out, 2048, 1024), end = energy (out, burst.size() - 1024, 1024);
        ASSERT_TRUE (std::isfinite (peak (out))) << "trial " << trial;
        ASSERT_LE (end, afterNoise) << "trial " << trial;
    }
}

// The engine's output against the model of the loop, sample for sample, at one and eight times
// upsampling: steady cuts and boosts with both cut bands in series; boosts alone, which leave
// the loop with nothing to divide; a cutting bell fading in and out; a cutting band's slope fade,
// whose old filter keeps running on silence; and a gain ramp that turns a cut into a boost, so
// the band changes sides within the loop.
TEST_F (CutLoopTest, TheEngineIsTheLoopSolvedWithinTheStep)
{
    using Event = std::function<void (JucePlugin&, ModelRun&)>;
    struct Case
    {
        const char* name;
        std::function<void (JucePlugin&)> setUp;
        std::vector<std::pair<size_t, Event>> events; // applied before the given input sample
    };
    const auto nothing = [] (JucePlugin&) {};
    const auto enable = [] (int band, bool on) {
        return Event ([=] (JucePlugin& p, ModelRun& m) {
            p.enaParams[(size_t) band]->setValueNotifyingHost (on ? 1.0f : 0.0f);
            m.setEnable (band, on);
        });
    };
    const std::vector<Case> cases {
        { "steady", nothing, {} },
        { "boosts only", [] (JucePlugin& p) {
             for (int band : { 2, 3, 4, 5 })
                 set (p.gainParams[(size_t) band], 4.0f * (float) band);
         },
          {} },
        { "cut fading in and out", [] (JucePlugin& p) { set (p.enaParams[2], 0.0f); }, { { 300, enable (2, true) }, { 1400, enable (2, false) } } },
        { "slope fade of a cut", nothing, { { 500, [] (JucePlugin& p, ModelRun& m) {
                                        p.slopeParams[4]->setValueNotifyingHost (p.slopeParams[4]->convertTo0to1 (3.0f));
                                        m.changeSlope (4);
                                    } } } },
        { "cut ramping into a boost", nothing, { { 200, [] (JucePlugin& p, ModelRun& m) {
                                              p.gainParams[3]->setValueNotifyingHost (p.gainParams[3]->convertTo0to1 (9.0f));
                                              m.setGain (3, 9.0);
                                          } } } },
    };
    const auto in = noise (2500, 17);
    constexpr double fs = 48000;

    // A high cut as steep as the low cut runs beside the loop in the steady runs, a shallower one
    // after it.
    for (int setting : { 0, 3 })
        for (int highCutSlope : { 1, 2 })
            for (const auto& c : cases)
            {
                auto p = makePlugin();
                setBand (*p, 0, 0, 60, 1, 2);
                setBand (*p, 1, 9, 150);
                setBand (*p, 2, -12, 700, 2);
                setBand (*p, 3, -9, 2500, 0.7f);
                setBand (*p, 4, -6, 6000, 1.5f);
                setBand (*p, 5, -18, 9000);
                setBand (*p, 6, 0, 15000, 1, highCutSlope);
                c.setUp (*p);
                prepare (*p, fs, setting);
                ModelRun model (*p, fs);

                Stereo out, expected;
                size_t from = 0;
                auto events = c.events;
                events.push_back ({ in.size(), nullptr });
                for (const auto& [at, event] : events)
                {
                    const auto part = slice (in, from, at - from);
                    const auto engine = run (*p, part, 128);
                    const auto modelled = model.run (part);
                    out = concat (out, engine);
                    expected = concat (expected, modelled);
                    if (event)
                        event (*p, model);
                    from = at;
                }

                SCOPED_TRACE (testing::Message() << c.name << ", x" << p->algo->getUpsamplingFactor() << ", high cut slope " << highCutSlope);
                for (size_t i = 0; i < in.size(); ++i)
                {
                    ASSERT_EQ (out.left[i], expected.left[i]) << "sample " << i;
                    ASSERT_EQ (out.right[i], expected.right[i]) << "sample " << i;
                }
            }
}
