/*
 * Tests sound playback without hardware by splitting it into two hand-driven halves. step() moves
 * the fake clock and pumps the main loop, which updates positions and delivers COMPLETE events;
 * render() pulls mixed stereo samples and does not move the clock. Sounds are WAV files built in
 * memory and written to a private directory, which the mixer then plays through channels. The
 * mixer is a shared instance, so the fixture closes its device before each test and stops its
 * channels afterwards. One test opens the device to run both halves at once.
 */
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "runtime/MainThread.h"
#include "runtime/Mixer.h"
#include "runtime/RtLog.h"
#include "runtime/Sound.h"
#include "support/FakeClockFixture.h"

namespace {

namespace fs = std::filesystem;

/// A RIFF/WAVE image; the header fields are parameters so that tests can damage them.
std::vector<uint8_t> wav(const std::vector<int16_t>& samples, int channels = 1, uint32_t rate = 44100,
                         uint16_t format = 1, uint16_t bits = 16) {
    std::vector<uint8_t> b;
    // Writes the low n bytes of v, least significant first, as RIFF expects: put(44100, 4) appends
    // 44 AC 00 00.
    auto put = [&](uint32_t v, int n) {
        for (int i = 0; i < n; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    auto tag = [&](const char* t) { b.insert(b.end(), t, t + 4); };
    // Sizes assume two bytes per sample whatever bits says, so passing 8 or 32 changes only that
    // header field and not the data.
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    tag("RIFF");
    // The RIFF size leaves out its own 8-byte header: 4 for WAVE, 24 for the format chunk and 8
    // for the data header make 36. The whole image is 44 bytes plus the samples.
    put(36 + dataBytes, 4);
    tag("WAVE");
    tag("fmt ");
    put(16, 4);
    put(format, 2);
    put(channels, 2);
    put(rate, 4);
    put(rate * channels * 2, 4);
    put(channels * 2, 2);
    put(bits, 2);
    tag("data");
    put(dataBytes, 4);
    for (int16_t s : samples) put(static_cast<uint16_t>(s), 2);
    return b;
}

std::vector<int16_t> constant(size_t n, int16_t v) {
    return std::vector<int16_t>(n, v);
}

/// Fake clock, a private sound directory and a mixer without device, so that rendering is driven by the test.
class SoundTest : public testsupport::FakeClockTest {
protected:
    SoundTest() {
        char tmpl[] = "/tmp/polkamore-sound-XXXXXX";
        // mkdtemp replaces the X characters in place, so the template must be a writable array;
        // dir_ keeps its own copy of the path.
        dir_ = mkdtemp(tmpl);
        rt::Sound::setDirectory(dir_);
        rt::setLogSink([this](std::string_view line) { log_.emplace_back(line); });
        // With a device open, another thread would also consume samples and the results of
        // render() would depend on timing.
        rt::Mixer::instance().closeDevice();
    }
    ~SoundTest() override {
        // The mixer outlives the fixture, so channels left playing would take up slots and be
        // heard in the next test's output.
        rt::Mixer::instance().stopAll();
        rt::Sound::setDirectory("");
        rt::setLogSink({});
        fs::remove_all(dir_);
    }
    void file(const std::string& name, const std::vector<uint8_t>& bytes) {
        std::ofstream(dir_ + "/" + name + ".wav", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    /// A mono sound of `ms` milliseconds at 44.1 kHz holding `value` in every sample.
    rt::Sound sound(const std::string& name, int ms, int16_t value = 1000) {
        // There are 44.1 frames per millisecond. Multiplying before dividing keeps the fraction:
        // 10 ms gives 441 samples, where 441 / 10 taken first would give 440.
        file(name, wav(constant(static_cast<size_t>(ms) * 441 / 10, value)));
        return rt::Sound(name);
    }
    /// Advances the clock and pumps the main loop once.
    void step(int64_t ms) {
        clock_.advance(ms);
        rt::pumpMain();
    }
    std::vector<int16_t> render(int frames) {
        // Two samples per frame, left then right. The -1 filling exposes frames the mixer leaves
        // untouched, since silence must be written as 0.
        std::vector<int16_t> out(static_cast<size_t>(frames) * 2, -1);
        rt::Mixer::instance().render(out.data(), frames);
        return out;
    }
    /// Counts COMPLETE events of `ch`.
    std::shared_ptr<int> countCompletions(rt::SoundChannel& ch) {
        // The listener shares ownership of the counter, so it stays valid even if the channel
        // outlives the test's local variables.
        auto n = std::make_shared<int>(0);
        ch.addEventListener(rt::Event::COMPLETE, [n](rt::Event&) { ++*n; });
        return n;
    }

    std::string dir_;
    std::vector<std::string> log_;
};

TEST_F(SoundTest, PositionFollowsTheClockAndCompletesOnce) {
    rt::Sound s = sound("one", 1000);
    EXPECT_DOUBLE_EQ(s.length(), 1000.0);
    auto ch = s.play();
    ASSERT_TRUE(ch);
    auto done = countCompletions(*ch);
    // A waiting loop wakes for the completion, not before.
    EXPECT_EQ(rt::Mixer::instance().msUntilCompletion(), 1000);
    step(400);
    EXPECT_DOUBLE_EQ(ch->position(), 400.0);
    EXPECT_EQ(rt::Mixer::instance().msUntilCompletion(), 600);
    // 400 + 599 = 999 ms, one short of the end, so the channel must still be playing. The next
    // single millisecond completes it.
    step(599);
    EXPECT_DOUBLE_EQ(ch->position(), 999.0);
    EXPECT_EQ(*done, 0);
    EXPECT_TRUE(ch->playing());
    step(1);
    EXPECT_EQ(*done, 1);
    EXPECT_FALSE(ch->playing());
    EXPECT_DOUBLE_EQ(ch->position(), 1000.0);
    EXPECT_EQ(rt::Mixer::instance().activeChannels(), 0);
    // -1 means that no completion is pending, so a waiting loop has nothing to wake for.
    EXPECT_EQ(rt::Mixer::instance().msUntilCompletion(), -1);
    step(5000);
    EXPECT_EQ(*done, 1);
}

TEST_F(SoundTest, StartOffsetsAndRepeats) {
    // Repeats return to the start offset, not to zero. From 250 ms each play of a 1000 ms sound
    // lasts 750 ms, so with two plays 1100 ms elapsed is 350 ms into the second: 250 + 350 = 600.
    // Completion comes at 1500 ms, with the position resting at 1000.
    struct Case {
        double startMs;
        int loops;
        int64_t elapsed;
        double position;
        bool complete;
    };
    const Case cases[] =
        {
            {250, 1, 0, 250, false},   {250, 1, 749, 999, false},  {250, 1, 750, 1000, true},
            {250, 2, 750, 250, false}, {250, 2, 1100, 600, false}, {250, 2, 1500, 1000, true},
            {0, 0, 1000, 1000, true},  // fewer than one play counts as one
            {-30, 1, 10, 10, false},   // a negative offset starts at the beginning
            {5000, 1, 0, 1000, true},  // past the end: completes at the next pump
        };
    rt::Sound s = sound("offset", 1000);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.startMs << " x" << c.loops << " +" << c.elapsed);
        auto ch = s.play(c.startMs, c.loops);
        ASSERT_TRUE(ch);
        auto done = countCompletions(*ch);
        // A step of 0 still pumps, which is how a start past the end gets its COMPLETE event
        // without any time passing.
        step(c.elapsed);
        EXPECT_DOUBLE_EQ(ch->position(), c.position);
        EXPECT_EQ(*done, c.complete ? 1 : 0);
        // Frees the slot in the cases that have not completed; for the others, stopping a finished
        // channel must do no harm.
        ch->stop();
    }
}

TEST_F(SoundTest, StoppedChannelNeverCompletes) {
    rt::Sound s = sound("stop", 1000);
    auto ch = s.play();
    auto done = countCompletions(*ch);
    step(500);
    ch->stop();
    // Stopping twice is allowed and changes nothing.
    ch->stop();
    step(2000);
    EXPECT_EQ(*done, 0);
    // The position freezes at the moment of the stop, although the clock has moved on by 2000 ms.
    EXPECT_DOUBLE_EQ(ch->position(), 500.0);

    // Two channels end in the same pump and the first one's listener stops the second: the
    // second's notice is stale and dropped; a channel started by the listener plays on.
    auto a = s.play(), b = s.play();
    auto doneB = countCompletions(*b);
    std::shared_ptr<rt::SoundChannel> started;
    // The listener captures b and started by reference, so both must stay in scope until the pump
    // in step() has run it.
    a->addEventListener(rt::Event::COMPLETE, [&](rt::Event&) {
        b->stop();
        started = s.play();
    });
    step(1000);
    EXPECT_EQ(*doneB, 0);
    ASSERT_TRUE(started);
    EXPECT_TRUE(started->playing());
    // The new channel counts from the current clock time, so the 1000 ms just passed are not
    // charged to it.
    EXPECT_DOUBLE_EQ(started->position(), 0.0);
}

TEST_F(SoundTest, NoChannelBeyondTheLimit) {
    rt::Sound s = sound("many", 100);
    std::vector<std::shared_ptr<rt::SoundChannel>> channels;
    for (int i = 0; i < rt::Mixer::kMaxChannels; ++i) channels.push_back(s.play());
    for (const auto& c : channels) ASSERT_TRUE(c);
    // At the limit play() returns null; it does not cut off an older channel to make room.
    EXPECT_FALSE(s.play());
    // Stopping gives the slot back at once, without a pump.
    channels[3]->stop();
    EXPECT_TRUE(s.play());
    // The pointer returned by the previous play() was dropped, yet its channel still fills the
    // slot: the mixer keeps playing channels alive by itself.
    EXPECT_FALSE(s.play());
    step(100);  // all complete: the channels are free again
    EXPECT_EQ(rt::Mixer::instance().activeChannels(), 0);
    EXPECT_TRUE(s.play());
}

TEST_F(SoundTest, MixesWithVolumePanAndOffset) {
    rt::Sound flat = sound("flat", 100, 10000);
    // Volume 0.5 turns 10000 into 5000 on both sides; a centred pan takes nothing away.
    auto ch = flat.play(0, 1, {0.5, 0});
    auto out = render(4);
    EXPECT_EQ(out, (std::vector<int16_t>{5000, 5000, 5000, 5000, 5000, 5000, 5000, 5000}));
    ch->setSoundTransform({1.0, 1.0});  // right only
    EXPECT_EQ(ch->soundTransform().volume, 1.0);
    out = render(1);
    EXPECT_EQ(out, (std::vector<int16_t>{0, 10000}));
    // Left gets 0 + 30000. Right gets 10000 + 30000 = 40000, which is clamped to 32767 and must
    // not wrap to a negative sample.
    auto loud = flat.play(0, 1, {3.0, 0});  // the sum saturates
    out = render(1);
    EXPECT_EQ(out, (std::vector<int16_t>{30000, 32767}));
    loud->stop();
    ch->stop();
    EXPECT_EQ(render(2), (std::vector<int16_t>{0, 0, 0, 0}));

    // A stereo ramp started 10 ms in begins at frame 441; after its end the voice is silent.
    std::vector<int16_t> ramp;
    // Each frame carries its own index, positive on the left and negative on the right, so a wrong
    // start frame or swapped channels show up in the output.
    for (int f = 0; f < 882; ++f) {
        ramp.push_back(static_cast<int16_t>(f));
        ramp.push_back(static_cast<int16_t>(-f));
    }
    file("ramp", wav(ramp, 2));
    rt::Sound r("ramp");
    EXPECT_DOUBLE_EQ(r.length(), 20.0);
    auto rc = r.play(10);
    // 441 of the 882 frames remain after the offset, and two more are requested. Output frame 440
    // is therefore the last real one, 881, and frames 441 and 442 must be silent.
    out = render(441 + 2);
    EXPECT_EQ(out[0], 441);
    EXPECT_EQ(out[1], -441);
    EXPECT_EQ(out[2 * 440], 881);
    EXPECT_EQ(out[2 * 441], 0);
    EXPECT_EQ(out[2 * 442 + 1], 0);
}

TEST_F(SoundTest, UnloadKeepsPlayingChannelsAndReloadsOnDemand) {
    rt::Sound s = sound("idle", 100, 2000);
    // Constructing a Sound reads no samples; the first play() loads them.
    EXPECT_FALSE(s.isLoaded());
    auto ch = s.play();
    EXPECT_TRUE(s.isLoaded());
    s.unload();
    EXPECT_FALSE(s.isLoaded());
    // The channel must hold the samples itself, since the Sound has already let go of them.
    EXPECT_EQ(render(1), (std::vector<int16_t>{2000, 2000}));
    ch->stop();
    EXPECT_TRUE(s.play());
    EXPECT_TRUE(s.isLoaded());
}

TEST_F(SoundTest, ResamplesOtherRatesWhileMixing) {
    std::vector<int16_t> ramp;
    for (int f = 0; f < 22050; ++f) ramp.push_back(static_cast<int16_t>(f % 2 ? 100 : 0));
    file("half", wav(ramp, 1, 22050));
    rt::Sound s("half");
    EXPECT_DOUBLE_EQ(s.length(), 1000.0);
    auto ch = s.play();
    // Each source frame at 22050 Hz spans two output frames, and the one in between is
    // interpolated linearly: 0, 100, 0 becomes 0, 50, 100, 50.
    EXPECT_EQ(render(4), (std::vector<int16_t>{0, 0, 50, 50, 100, 100, 50, 50}));
    ch->stop();
    ch = s.play(500);  // frame 11025 of the source, a 100
    EXPECT_EQ(render(1), (std::vector<int16_t>{100, 100}));
}

TEST_F(SoundTest, DamagedFilesAreErrors) {
    std::vector<uint8_t> good = wav(constant(100, 5));
    auto withFmtSize = good;
    // Byte 16 is the low byte of the format chunk's size, so 16 becomes 255. The chunk would then
    // end at 20 + 255 = 275, beyond the 244 bytes of the image.
    withFmtSize[16] = 0xff;  // format chunk longer than the file
    auto noData = good;
    // The format chunk ends at byte 36, so this cuts exactly before the data tag.
    noData.resize(36);
    auto truncated = good;
    // 150 of the 200 data bytes remain, which is 75 whole samples.
    truncated.resize(good.size() - 50);  // declared data longer than the file: plays what is there
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
        bool ok;
    } cases[] = {
        {"empty", {}, false},
        {"short", {'R', 'I', 'F', 'F'}, false},
        {"magic", std::vector<uint8_t>(good.size(), 'x'), false},
        {"float", wav(constant(100, 5), 1, 44100, 3, 32), false},
        {"eightbit", wav(constant(100, 5), 1, 44100, 1, 8), false},
        {"threechannels", wav(constant(99, 5), 3), false},
        {"zerorate", wav(constant(100, 5), 1, 0), false},
        {"fmtsize", withFmtSize, false},
        {"nodata", noData, false},
        {"truncated", truncated, true},
    };
    // Each image is tried twice, directly through the decoder and as a file through Sound. Both
    // must agree, and an error text must be present exactly when the result is null.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_EQ(rt::PcmBuffer::decodeWav(c.bytes, &error) != nullptr, c.ok);
        EXPECT_EQ(error.empty(), c.ok);
        file(c.name, c.bytes);
        rt::Sound s(c.name);
        EXPECT_EQ(s.play() != nullptr, c.ok);
        EXPECT_EQ(s.error().empty(), c.ok);
    }
    for (const char* name : {"missing", "../x", ""}) {
        rt::Sound s(name);
        EXPECT_FALSE(s.load()) << name;
        EXPECT_EQ(s.length(), 0.0);
    }
    EXPECT_FALSE(log_.empty());
}

TEST_F(SoundTest, GeneratedAssetsAreAllPresent) {
    // The fixture's private directory holds no files at this point, so it is replaced before the
    // assets are looked up by name.
    rt::Sound::setDirectory("");
    const char* effects[] = {"ClickSound",     "SubClickSound",   "PaperSound",     "StampSound",  "CashSound",
                             "CoinSound",      "CancelSound",     "CancelSubSound", "Break1Sound", "Break2Sound",
                             "ConstructSound", "PutObjSound",     "PresentSound",   "NoticeSound", "MoveSound",
                             "TabSound",       "ReceiveSound",    "ClapsSound",     "KanseiSound", "FireworkSound",
                             "WarningSound",   "JumpSound",       "CallSound",      "NaviSound",   "AirshipTapSound",
                             "NewsSound",      "JingleLvupSound", "E2Sound",        "E3Sound",     "E4Sound",
                             "E5Sound",        "E6Sound",         "E7Sound",        "E8Sound",     "E9Sound"};
    const char* musics[] = {"TitleSound", "Bgm1Sound",    "Bgm2Sound",    "Bgm3Sound",
                            "Bgm4Sound",  "BgmLvupSound", "BgmFestaSound"};
    // The bounds on length, in milliseconds, catch files that load but are nearly empty, or music
    // stored under an effect's name.
    for (const char* name : effects) {
        rt::Sound s(name);
        EXPECT_TRUE(s.load()) << s.error();
        EXPECT_GT(s.length(), 10.0) << name;
        EXPECT_LT(s.length(), 5000.0) << name;
    }
    for (const char* name : musics) {
        rt::Sound s(name);
        EXPECT_TRUE(s.load()) << s.error();
        EXPECT_GT(s.length(), 10000.0) << name;
    }
}

TEST_F(SoundTest, RunsWithTheAudioDeviceOpen) {
    // The dummy driver (or a real one) pulls samples on its own thread meanwhile.
    if (!rt::Mixer::instance().openDevice()) GTEST_SKIP() << "no audio device";
    rt::Sound s = sound("live", 300);
    auto ch = s.play();
    auto done = countCompletions(*ch);
    // 30 steps of 10 ms add up to the 300 ms length, so the last one completes the channel. The
    // volume changes every round while the device may be mixing the same channel.
    for (int i = 0; i < 30; ++i) {
        ch->setSoundTransform({i / 30.0, 0});
        step(10);
    }
    EXPECT_EQ(*done, 1);
    // Ends the device's pulling before the fixture stops the channels and deletes the files.
    rt::Mixer::instance().closeDevice();
}

}  // namespace
