// Writes the game's placeholder sounds: one `<Asset>.wav` (16-bit mono PCM, 22050 Hz) per sound asset
// into the directory given on the command line. Effects are short synthesised gestures; musics are
// seamless loops of tens of seconds. Everything is deterministic, so every build writes the same files.
//
//   gensounds <outdir>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

enum class Wave { Sine, Square, Triangle, Saw };

/// A mono float track that grows as sounds are added to it.
struct Track {
    std::vector<float> s;
    void reserveSeconds(double sec) { s.resize(static_cast<size_t>(sec * kRate), 0.f); }
    float& at(size_t i) {
        if (i >= s.size()) s.resize(i + 1, 0.f);
        return s[i];
    }
};

/// Deterministic white noise in -1..1.
struct Noise {
    uint32_t state;
    explicit Noise(uint32_t seed) : state(seed * 2654435761u + 1) {}
    float next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state) / 2147483648.f - 1.f;
    }
};

/// One period of a sine, sampled finely enough for linear interpolation (libm's sin is too slow here).
struct SineTable {
    float v[4097];
    SineTable() {
        for (int i = 0; i <= 4096; ++i) v[i] = static_cast<float>(std::sin(2 * kPi * i / 4096.0));
    }
};
const SineTable kSine;

/// Sine of 2 pi p for p in [0, 1).
double sine(double p) {
    const double x = p * 4096;
    const int i = static_cast<int>(x);
    return kSine.v[i] + (kSine.v[i + 1] - kSine.v[i]) * (x - i);
}

/// The waveform at `p` in [0, 1).
double osc(Wave w, double p) {
    switch (w) {
        case Wave::Sine:
            return sine(p);
        case Wave::Square:
            return p < 0.5 ? 0.6 : -0.6;
        case Wave::Triangle:
            return p < 0.5 ? 4 * p - 1 : 3 - 4 * p;
        case Wave::Saw:
            return 0.7 * (2 * p - 1);
    }
    return 0;
}

struct Tone {
    double f0 = 440, f1 = 0;  // start and end frequency (f1 = 0: constant); exponential glide
    Wave wave = Wave::Sine;
    double amp = 0.5, attack = 0.003, decay = 0;  // linear attack (s), exponential decay constant (s; 0: none)
    double vibrato = 0;                           // depth in semitones at 5.5 Hz
};

void tone(Track& tr, double t0, double dur, const Tone& o) {
    const size_t start = static_cast<size_t>(t0 * kRate);
    const size_t n = static_cast<size_t>(dur * kRate);
    if (n == 0) return;
    tr.at(start + n - 1);
    // Glide, decay and vibrato advance by per-sample factors (this tool must stay fast unoptimised).
    const double glide = o.f1 > 0 ? std::pow(o.f1 / o.f0, 1.0 / static_cast<double>(n)) : 1.0;
    const double fall = o.decay > 0 ? std::exp(-1.0 / (o.decay * kRate)) : 1.0;
    const size_t attackN = static_cast<size_t>(o.attack * kRate);
    const size_t releaseN = std::max<size_t>(1, static_cast<size_t>(std::min(0.01, dur * 0.2) * kRate));
    const double vibStep = 5.5 / kRate;
    const double vibDepth = o.vibrato / 12 * std::log(2.0);
    double f = o.f0, phase = 0, vib = 0, level = 1;
    float* out = &tr.s[start];
    for (size_t i = 0; i < n; ++i) {
        double e = level;
        if (i < attackN) e *= static_cast<double>(i) / attackN;
        if (i + releaseN > n) e *= static_cast<double>(n - i) / releaseN;
        double fi = f;
        if (o.vibrato > 0) {
            fi *= 1 + vibDepth * sine(vib);
            vib += vibStep;
            if (vib >= 1) vib -= 1;
        }
        phase += fi / kRate;
        if (phase >= 1) phase -= std::floor(phase);
        out[i] += static_cast<float>(o.amp * e * osc(o.wave, phase));
        f *= glide;
        level *= fall;
    }
}

/// Noise through a one-pole low-pass (`cutoff` in Hz; 0 leaves it white), optionally high-passed.
void noise(Track& tr, double t0, double dur, double amp, double decay, double cutoff, uint32_t seed,
           bool highPass = false, double attack = 0.001) {
    const size_t start = static_cast<size_t>(t0 * kRate);
    const size_t n = static_cast<size_t>(dur * kRate);
    if (n == 0) return;
    tr.at(start + n - 1);
    const double a = cutoff > 0 ? 1 - std::exp(-2 * kPi * cutoff / kRate) : 1.0;
    const double fall = decay > 0 ? std::exp(-1.0 / (decay * kRate)) : 1.0;
    const size_t attackN = static_cast<size_t>(attack * kRate);
    const size_t releaseN = std::max<size_t>(1, static_cast<size_t>(std::min(0.01, dur * 0.2) * kRate));
    Noise rnd(seed);
    double low = 0, level = 1;
    float* out = &tr.s[start];
    for (size_t i = 0; i < n; ++i) {
        double e = level;
        if (i < attackN) e *= static_cast<double>(i) / attackN;
        if (i + releaseN > n) e *= static_cast<double>(n - i) / releaseN;
        const double x = rnd.next();
        low += a * (x - low);
        out[i] += static_cast<float>(amp * e * (highPass ? x - low : low));
        level *= fall;
    }
}

/// Adds `src` into `dst` from `t0` seconds on.
void mixIn(Track& dst, const Track& src, double t0) {
    if (src.s.empty()) return;
    const size_t start = static_cast<size_t>(t0 * kRate);
    dst.at(start + src.s.size() - 1);
    float* out = &dst.s[start];
    const float* in = src.s.data();
    for (size_t i = 0, n = src.s.size(); i < n; ++i) out[i] += in[i];
}

double midi(double note) {
    return 440.0 * std::pow(2.0, (note - 69) / 12);
}

/// Scales the track so that its peak is `peak`, then writes it.
bool writeWav(const std::string& path, Track& tr, double peak) {
    float maxAbs = 0;
    for (size_t i = 0, n = tr.s.size(); i < n; ++i) {
        const float a = tr.s[i] < 0 ? -tr.s[i] : tr.s[i];
        if (a > maxAbs) maxAbs = a;
    }
    const double gain = maxAbs > 0 ? peak / maxAbs : 0;
    std::vector<uint8_t> out(44 + tr.s.size() * 2);
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) out[at + i] = static_cast<uint8_t>(v >> (8 * i));
    };
    auto put16 = [&](size_t at, uint16_t v) {
        out[at] = static_cast<uint8_t>(v);
        out[at + 1] = static_cast<uint8_t>(v >> 8);
    };
    const uint32_t dataBytes = static_cast<uint32_t>(tr.s.size() * 2);
    std::memcpy(&out[0], "RIFF", 4);
    put32(4, 36 + dataBytes);
    std::memcpy(&out[8], "WAVEfmt ", 8);
    put32(16, 16);
    put16(20, 1);          // integer PCM
    put16(22, 1);          // mono
    put32(24, kRate);      // frames per second
    put32(28, kRate * 2);  // bytes per second
    put16(32, 2);          // bytes per frame
    put16(34, 16);         // bits per sample
    std::memcpy(&out[36], "data", 4);
    put32(40, dataBytes);
    uint8_t* pcm = out.data() + 44;
    const float* in = tr.s.data();
    for (size_t i = 0, n = tr.s.size(); i < n; ++i) {
        double x = in[i] * gain;
        x = x > 1 ? 1 : (x < -1 ? -1 : x);
        const uint16_t v = static_cast<uint16_t>(static_cast<int16_t>(x * 32767 + (x < 0 ? -0.5 : 0.5)));
        pcm[i * 2] = static_cast<uint8_t>(v);
        pcm[i * 2 + 1] = static_cast<uint8_t>(v >> 8);
    }
    // Written beside the target and renamed over it, so a reader never sees half a file.
    const std::string tmp = path + ".tmp";
    FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(out.data(), 1, out.size(), f) == out.size();
    if (std::fclose(f) != 0 || !ok) {
        std::remove(tmp.c_str());
        return false;
    }
    return std::rename(tmp.c_str(), path.c_str()) == 0;
}

// ---------------------------------------------------------------- effects

/// A short arpeggio: notes (MIDI) `step` seconds apart, each ringing `ring` seconds.
void arpeggio(Track& tr, double t0, std::initializer_list<double> notes, double step, double ring, Wave w,
              double amp = 0.4, double decay = 0.12) {
    double t = t0;
    for (double n : notes) {
        tone(tr, t, ring, {midi(n), 0, w, amp, 0.002, decay});
        t += step;
    }
}

/// A bell: a few inharmonic partials with long decays.
void bell(Track& tr, double t0, double f, double dur, double amp) {
    const double ratios[] = {1.0, 2.76, 5.40, 8.93};
    const double amps[] = {1.0, 0.5, 0.25, 0.12};
    for (int i = 0; i < 4; ++i)
        if (f * ratios[i] < 0.45 * kRate)  // partials above the band would alias
            tone(tr, t0, dur, {f * ratios[i], 0, Wave::Sine, amp * amps[i], 0.001, dur / (2 + i)});
}

/// One hand clap: three quick band-limited noise bursts.
void clap(Track& tr, double t0, uint32_t seed, double amp = 0.7) {
    for (int i = 0; i < 3; ++i) noise(tr, t0 + i * 0.011, 0.012, amp * 0.6, 0.004, 2500, seed + i, true);
    noise(tr, t0 + 0.033, 0.12, amp, 0.035, 2200, seed + 7, true);
}

void cueE(Track& tr, int index) {
    // Tutorial cues: each a distinct three-note motif on its own timbre, rising or falling.
    static const double roots[] = {72, 74, 76, 77, 79, 81, 83, 84};
    static const Wave waves[] = {Wave::Triangle, Wave::Square, Wave::Sine, Wave::Saw};
    const int k = index - 2;
    const double r = roots[k];
    const double shape = (k % 2 == 0) ? 1 : -1;
    const Wave w = waves[k % 4];
    arpeggio(tr, 0.0, {r, r + shape * (3 + k % 3), r + shape * 7}, 0.09, 0.22, w, 0.4, 0.1);
    if (k % 3 == 0) bell(tr, 0.3, midi(r + 12), 0.5, 0.2);
}

struct Asset {
    const char* name;
    std::function<void(Track&)> make;
    double peak;
};

std::vector<Asset> effects() {
    return {
        {"ClickSound",
         [](Track& t) {
             tone(t, 0, 0.045, {1800, 900, Wave::Sine, 0.8, 0.0005, 0.012});
             noise(t, 0, 0.01, 0.3, 0.003, 6000, 1);
         },
         0.8},
        {"SubClickSound",
         [](Track& t) {
             tone(t, 0, 0.06, {1200, 1500, Wave::Triangle, 0.8, 0.0005, 0.02});
         },
         0.7},
        {"PaperSound",
         [](Track& t) {
             noise(t, 0, 0.28, 0.6, 0, 3000, 2, true, 0.06);
             noise(t, 0.12, 0.18, 0.5, 0.06, 5000, 3, true);
         },
         0.7},
        {"StampSound",
         [](Track& t) {
             tone(t, 0, 0.25, {160, 55, Wave::Sine, 1.0, 0.001, 0.07});
             noise(t, 0, 0.06, 0.5, 0.015, 1200, 4);
         },
         0.9},
        {"CashSound",
         [](Track& t) {
             noise(t, 0, 0.12, 0.5, 0.04, 2000, 5);
             bell(t, 0.08, 2093, 0.9, 0.5);
             bell(t, 0.08, 2637, 0.9, 0.35);
         },
         0.85},
        {"CoinSound",
         [](Track& t) {
             tone(t, 0, 0.07, {midi(83), 0, Wave::Square, 0.5, 0.001, 0});
             tone(t, 0.07, 0.35, {midi(88), 0, Wave::Square, 0.5, 0.001, 0.12});
         },
         0.7},
        {"CancelSound",
         [](Track& t) {
             arpeggio(t, 0, {76, 69}, 0.08, 0.16, Wave::Triangle, 0.6, 0.06);
         },
         0.8},
        {"CancelSubSound",
         [](Track& t) {
             tone(t, 0, 0.1, {900, 500, Wave::Triangle, 0.7, 0.001, 0.04});
         },
         0.7},
        {"Break1Sound",
         [](Track& t) {
             noise(t, 0, 0.9, 1.0, 0.22, 900, 6);
             tone(t, 0, 0.6, {90, 40, Wave::Sine, 0.8, 0.002, 0.18});
         },
         0.9},
        {"Break2Sound",
         [](Track& t) {
             for (int i = 0; i < 4; ++i) noise(t, i * 0.13, 0.5, 0.9 - i * 0.15, 0.12, 1500 - i * 250, 10 + i);
             tone(t, 0, 0.9, {70, 35, Wave::Sine, 0.7, 0.002, 0.3});
         },
         0.9},
        {"ConstructSound",
         [](Track& t) {
             // Three hammer blows.
             for (int i = 0; i < 3; ++i) {
                 tone(t, i * 0.22, 0.12, {700, 450, Wave::Square, 0.5, 0.0005, 0.03});
                 noise(t, i * 0.22, 0.05, 0.5, 0.012, 4000, 20 + i);
             }
         },
         0.8},
        {"PutObjSound",
         [](Track& t) {
             tone(t, 0, 0.18, {220, 110, Wave::Sine, 1.0, 0.001, 0.05});
             noise(t, 0, 0.04, 0.4, 0.01, 800, 30);
         },
         0.85},
        {"PresentSound",
         [](Track& t) {
             arpeggio(t, 0, {79, 84, 88, 91, 96}, 0.06, 0.4, Wave::Triangle, 0.4, 0.15);
         },
         0.8},
        {"NoticeSound",
         [](Track& t) {
             bell(t, 0, midi(81), 0.6, 0.5);
             bell(t, 0.15, midi(88), 0.8, 0.5);
         },
         0.8},
        {"MoveSound",
         [](Track& t) {
             noise(t, 0, 0.3, 0.6, 0, 1500, 31, true, 0.1);
             tone(t, 0, 0.3, {300, 900, Wave::Sine, 0.3, 0.05, 0});
         },
         0.7},
        {"TabSound",
         [](Track& t) {
             tone(t, 0, 0.035, {2600, 2200, Wave::Square, 0.5, 0.0005, 0.01});
         },
         0.6},
        {"ReceiveSound",
         [](Track& t) {
             arpeggio(t, 0, {72, 76, 79, 84}, 0.07, 0.3, Wave::Sine, 0.5, 0.12);
         },
         0.8},
        {"ClapsSound",
         [](Track& t) {
             Noise jitter(40);
             for (int i = 0; i < 18; ++i)
                 clap(t, i * 0.09 + 0.03 * jitter.next(), 100 + i * 5, 0.5 + 0.2 * jitter.next());
         },
         0.85},
        {"KanseiSound",
         [](Track& t) {
             // A cheer: a swelling crowd-like noise under a bright major chord.
             noise(t, 0, 1.6, 0.5, 0, 1800, 41, false, 0.3);
             for (double n : {72.0, 76.0, 79.0, 84.0}) tone(t, 0.05, 1.4, {midi(n), 0, Wave::Saw, 0.2, 0.02, 0.8, 0.2});
         },
         0.85},
        {"FireworkSound",
         [](Track& t) {
             tone(t, 0, 0.6, {600, 2400, Wave::Sine, 0.25, 0.05, 0});
             noise(t, 0.6, 1.2, 1.0, 0.25, 1400, 42);
             noise(t, 0.7, 1.0, 0.3, 0.3, 6000, 43, true);
         },
         0.9},
        {"WarningSound",
         [](Track& t) {
             for (int i = 0; i < 3; ++i)
                 tone(t, i * 0.16, 0.12, {i % 2 ? 620.0 : 780.0, 0, Wave::Square, 0.5, 0.002, 0});
         },
         0.7},
        {"JumpSound",
         [](Track& t) {
             tone(t, 0, 0.22, {260, 780, Wave::Square, 0.4, 0.002, 0.1});
         },
         0.7},
        {"CallSound",
         [](Track& t) {
             // A telephone ring: two trilled bursts, then silence; seamless when repeated.
             t.reserveSeconds(3.0);
             for (int burst = 0; burst < 2; ++burst)
                 for (int i = 0; i < 16; ++i)
                     tone(t, burst * 0.5 + i * 0.025, 0.025,
                          {i % 2 ? 1250.0 : 1500.0, 0, Wave::Triangle, 0.45, 0.001, 0});
         },
         0.7},
        {"NaviSound",
         [](Track& t) {
             bell(t, 0, midi(84), 0.5, 0.4);
             bell(t, 0.12, midi(79), 0.5, 0.4);
             bell(t, 0.24, midi(88), 0.7, 0.4);
         },
         0.8},
        {"AirshipTapSound",
         [](Track& t) {
             // A propeller hum swelling with a horn on top.
             Track hum;
             noise(hum, 0, 0.9, 0.8, 0, 300, 50, false, 0.05);
             for (size_t i = 0; i < hum.s.size(); ++i)
                 t.at(i) += hum.s[i] * static_cast<float>(0.6 + 0.4 * std::sin(2 * kPi * 18 * i / kRate));
             tone(t, 0.1, 0.7, {midi(55), 0, Wave::Saw, 0.4, 0.05, 0.5});
             tone(t, 0.1, 0.7, {midi(62), 0, Wave::Saw, 0.3, 0.05, 0.5});
         },
         0.8},
        {"NewsSound",
         [](Track& t) {
             arpeggio(t, 0, {79, 84, 88}, 0.12, 0.35, Wave::Square, 0.35, 0.15);
         },
         0.75},
        {"JingleLvupSound",
         [](Track& t) {
             // A short fanfare: rising triplets to a held major chord.
             arpeggio(t, 0, {67, 67, 67, 72}, 0.12, 0.14, Wave::Saw, 0.4, 0.2);
             arpeggio(t, 0.55, {76, 79}, 0.14, 0.16, Wave::Saw, 0.4, 0.2);
             for (double n : {72.0, 76.0, 79.0, 84.0})
                 tone(t, 0.85, 1.6, {midi(n), 0, Wave::Saw, 0.25, 0.01, 0.9, 0.15});
             tone(t, 0.85, 1.6, {midi(48), 0, Wave::Triangle, 0.5, 0.01, 0.9});
         },
         0.85},
        {"E2Sound", [](Track& t) { cueE(t, 2); }, 0.75},
        {"E3Sound", [](Track& t) { cueE(t, 3); }, 0.75},
        {"E4Sound", [](Track& t) { cueE(t, 4); }, 0.75},
        {"E5Sound", [](Track& t) { cueE(t, 5); }, 0.75},
        {"E6Sound", [](Track& t) { cueE(t, 6); }, 0.75},
        {"E7Sound", [](Track& t) { cueE(t, 7); }, 0.75},
        {"E8Sound", [](Track& t) { cueE(t, 8); }, 0.75},
        {"E9Sound", [](Track& t) { cueE(t, 9); }, 0.75},
    };
}

// ---------------------------------------------------------------- musics

struct Song {
    const char* name;
    double bpm;
    int root;                 // MIDI note of the key's tonic (melody octave)
    std::vector<int> scale;   // semitone offsets of the scale degrees
    std::vector<int> chords;  // chord root per bar, as scale degrees (0-based)
    int bars;                 // loop length in bars of 4 beats
    Wave lead, pad;
    bool drums;
    uint32_t seed;
    double leadInMs;  // silence before the loop (a start offset skips it)
};

const std::vector<int> kMajor = {0, 2, 4, 5, 7, 9, 11};
const std::vector<int> kMinor = {0, 2, 3, 5, 7, 8, 10};

int degreeToSemis(const std::vector<int>& scale, int degree) {
    const int n = static_cast<int>(scale.size());
    const int oct = degree >= 0 ? degree / n : -((-degree + n - 1) / n);
    return scale[degree - oct * n] + 12 * oct;
}

void music(Track& tr, const Song& s) {
    const double beat = 60.0 / s.bpm;
    const double bar = beat * 4;
    const double lead = s.leadInMs / 1000.0;
    tr.reserveSeconds(lead + bar * s.bars);
    Noise rnd(s.seed);

    // Four-bar phrases: A A' B A, each bar holding eight eighth-note slots of melody.
    std::vector<std::vector<int>> phrases(2);
    for (auto& ph : phrases) {
        int deg = 4;
        for (int i = 0; i < 32; ++i) {
            const float r = rnd.next();
            if (r < -0.6f) {
                ph.push_back(-100);  // rest
                continue;
            }
            deg += r < 0 ? -1 : (r < 0.5f ? 1 : (r < 0.8f ? 2 : -2));
            deg = std::clamp(deg, 0, 9);
            ph.push_back(deg);
        }
    }
    const int form[] = {0, 0, 1, 0};

    // Pad and bass depend only on the bar's chord, drums on nothing: each is rendered once and copied.
    std::map<int, Track> accompaniment;
    Track drums;
    if (s.drums) {
        for (int q = 0; q < 4; ++q) {
            if (q % 2 == 0)
                tone(drums, q * beat, 0.18, {120, 45, Wave::Sine, 0.5, 0.001, 0.06});
            else
                noise(drums, q * beat, 0.16, 0.22, 0.05, 3000, s.seed + q, true);
            noise(drums, q * beat + beat / 2, 0.04, 0.08, 0.01, 8000, s.seed + 10 + q, true);
        }
    }
    for (int b = 0; b < s.bars; ++b) {
        const double t0 = lead + b * bar;
        const int chord = s.chords[b % s.chords.size()];
        auto [it, fresh] = accompaniment.try_emplace(chord);
        if (fresh) {
            // Pad: the chord's triad held for the bar; bass: root and fifth on the beats.
            for (int k = 0; k < 3; ++k) {
                const double n = s.root - 12 + degreeToSemis(s.scale, chord + 2 * k);
                tone(it->second, 0, bar * 0.98, {midi(n), 0, s.pad, 0.07, 0.08, 0});
            }
            for (int q = 0; q < 4; ++q) {
                const double n = s.root - 24 + degreeToSemis(s.scale, chord + (q % 2 ? 4 : 0));
                tone(it->second, q * beat, beat * 0.9, {midi(n), 0, Wave::Triangle, 0.28, 0.005, beat * 0.8});
            }
        }
        mixIn(tr, it->second, t0);
        mixIn(tr, drums, t0);
        // Melody: eighth notes from the phrase, snapped to chord tones on strong beats.
        const int phrase = form[(b / 4) % 4];
        const bool variant = (b / 4) % 4 == 1;
        for (int e = 0; e < 8; ++e) {
            int deg = phrases[phrase][(b % 4) * 8 + e];
            if (deg == -100) continue;
            if (variant && e >= 6) deg += 1;
            if (e % 4 == 0) deg = chord + 2 * ((deg - chord + 100) / 2 % 4);
            const double n = s.root + degreeToSemis(s.scale, deg);
            tone(tr, t0 + e * beat / 2, beat * 0.48, {midi(n), 0, s.lead, 0.16, 0.005, beat * 0.6, 0.1});
        }
    }
    // The loop is exactly its bars long: tails past the end are cut.
    tr.s.resize(static_cast<size_t>((lead + bar * s.bars) * kRate));
}

std::vector<Song> songs() {
    return {
        {"TitleSound", 92, 72, kMajor, {0, 5, 3, 4}, 12, Wave::Triangle, Wave::Sine, false, 11, 0},
        {"Bgm1Sound", 116, 69, kMajor, {0, 3, 4, 0, 5, 3, 1, 4}, 16, Wave::Square, Wave::Triangle, true, 21, 90},
        {"Bgm2Sound", 104, 74, kMajor, {0, 4, 5, 3}, 16, Wave::Triangle, Wave::Saw, true, 31, 0},
        {"Bgm3Sound", 88, 69, kMinor, {0, 5, 2, 6}, 12, Wave::Sine, Wave::Triangle, false, 41, 0},
        {"Bgm4Sound", 126, 67, kMajor, {0, 0, 3, 4, 5, 3, 4, 4}, 16, Wave::Saw, Wave::Sine, true, 51, 0},
        {"BgmLvupSound", 132, 72, kMajor, {0, 3, 4, 0}, 12, Wave::Square, Wave::Saw, true, 61, 0},
        {"BgmFestaSound", 144, 70, kMajor, {0, 5, 1, 4}, 16, Wave::Square, Wave::Saw, true, 71, 0},
    };
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: gensounds <outdir>\n");
        return 2;
    }
    const std::string dir = argv[1];
    // Create the directory and its parents.
    for (size_t at = 1; at <= dir.size(); ++at) {
        if (at < dir.size() && dir[at] != '/') continue;
        const std::string part = dir.substr(0, at);
        if (::mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) {
            std::fprintf(stderr, "gensounds: cannot create %s: %s\n", part.c_str(), std::strerror(errno));
            return 1;
        }
    }
    int written = 0;
    auto emit = [&](const std::string& name, Track& t, double peak) {
        if (!writeWav(dir + "/" + name + ".wav", t, peak)) {
            std::fprintf(stderr, "gensounds: cannot write %s/%s.wav\n", dir.c_str(), name.c_str());
            return false;
        }
        ++written;
        return true;
    };
    for (const Asset& a : effects()) {
        Track t;
        a.make(t);
        if (!emit(a.name, t, a.peak)) return 1;
    }
    for (const Song& s : songs()) {
        Track t;
        music(t, s);
        if (!emit(s.name, t, 0.7)) return 1;
    }
    std::printf("gensounds: %d sounds in %s\n", written, dir.c_str());
    return 0;
}
