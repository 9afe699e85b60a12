// The simple audio engine: the call recorder, content-detected formats and missing files.
#include <cstdint>
#include <string>

#include "TestSupport.h"

USING_NS_CC;
using CocosDenshion::SimpleAudioEngine;

namespace {

// Appends v as four little-endian bytes, lowest first, so 0x01020304 becomes 04 03 02 01, the byte
// order WAV headers use.
void put32(std::string& s, uint32_t v) {
    for (int i = 0; i < 4; ++i) s.push_back((char)((v >> (8 * i)) & 0xFF));
}
void put16(std::string& s, uint16_t v) {
    s.push_back((char)(v & 0xFF));
    s.push_back((char)(v >> 8));
}

// A tenth of a second of 16-bit mono silence as a WAV file.
std::string silentWav() {
    // 22050 Hz for a tenth of a second gives 2205 samples; at 2 bytes per 16-bit sample that is
    // 4410 data bytes.
    const uint32_t rate = 22050, samples = rate / 10, dataBytes = samples * 2;
    std::string s = "RIFF";
    // The RIFF size counts everything after this field: "WAVE" (4), the fmt chunk header and body
    // (8 + 16) and the data chunk header (8), 36 bytes in all, plus the samples, here 4446.
    put32(s, 36 + dataBytes);
    s += "WAVEfmt ";
    put32(s, 16);
    // Format tag 1 (PCM), then one channel.
    put16(s, 1);
    put16(s, 1);
    put32(s, rate);
    // Byte rate is rate times block align: 22050 x 2 = 44100.
    put32(s, rate * 2);
    put16(s, 2);
    put16(s, 16);
    s += "data";
    put32(s, dataBytes);
    // Zero is silence for signed 16-bit PCM samples.
    s.append(dataBytes, '\0');
    return s;
}

class AudioTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        dir = CCFileUtils::sharedFileUtils()->getWritablePath();
        // WAV data under an .mp3 name: the format must come from the content.
        wavAsMp3 = dir + "effect.mp3";
        ASSERT_TRUE(CCFileUtils::sharedFileUtils()->writeFileAtomically(wavAsMp3, silentWav()));
        SimpleAudioEngine::startRecording();
    }
    // Recording is stopped and its calls cleared here, so the next test's SetUp starts recording
    // from an empty list.
    void TearDown() override {
        SimpleAudioEngine::stopRecording();
        SimpleAudioEngine::clearRecordedCalls();
        SimpleAudioEngine::end();
        EngineTest::TearDown();
    }
    std::string dir, wavAsMp3;
};

TEST_F(AudioTest, RecorderSeesEveryCallInOrder) {
    SimpleAudioEngine* audio = SimpleAudioEngine::sharedEngine();
    audio->preloadEffect(wavAsMp3.c_str());
    audio->playEffect(wavAsMp3.c_str());
    audio->playEffect(wavAsMp3.c_str());  // overlapping plays are two plays
    audio->pauseAllEffects();
    audio->resumeAllEffects();
    audio->playBackgroundMusic("music/bg2.mp3", true);
    audio->pauseBackgroundMusic();
    audio->resumeBackgroundMusic();
    audio->stopBackgroundMusic();
    const auto& calls = SimpleAudioEngine::recordedCalls();
    const char* ops[] = {"preloadEffect", "playEffect", "playEffect", "pauseAllEffects", "resumeAllEffects",
                         "playBackgroundMusic", "pauseBackgroundMusic", "resumeBackgroundMusic",
                         "stopBackgroundMusic"};
    // Checking the count first keeps the loop below from indexing ops past its end.
    ASSERT_EQ(sizeof(ops) / sizeof(ops[0]), calls.size());
    for (size_t i = 0; i < calls.size(); ++i) EXPECT_EQ(ops[i], calls[i].op) << i;
    // countCalls matches on both op and path, so only the two effect plays of this file count.
    EXPECT_EQ(2, SimpleAudioEngine::countCalls("playEffect", wavAsMp3));
    EXPECT_EQ("music/bg2.mp3", calls[5].path);
    EXPECT_TRUE(calls[5].loop);
    EXPECT_FALSE(calls[1].loop);
}

TEST_F(AudioTest, MissingSoundIsSilentWithOneLogLine) {
    SimpleAudioEngine* audio = SimpleAudioEngine::sharedEngine();
    // Called before capturing starts, so any device-opening log line stays out of the one-line
    // count below.
    audio->isAudioAvailable();  // opening the device may log on machines without one
    TestHooks::startCapturingLog();
    std::string missing = dir + "music/none.mp3";
    EXPECT_EQ(0u, audio->playEffect(missing.c_str()));
    EXPECT_EQ(0u, audio->playEffect(missing.c_str()));
    audio->playBackgroundMusic(missing.c_str(), true);
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    // Failed plays are still recorded, yet the log holds one line for all three calls.
    EXPECT_EQ(2, SimpleAudioEngine::countCalls("playEffect", missing));
    if (audio->isAudioAvailable()) {
        EXPECT_EQ(1u, TestHooks::capturedLog().size());
        EXPECT_TRUE(TestHooks::logContains(missing));
    }
}

TEST_F(AudioTest, FormatComesFromContentNotTheFileName) {
    SimpleAudioEngine* audio = SimpleAudioEngine::sharedEngine();
    if (!audio->isAudioAvailable()) GTEST_SKIP() << "no audio device, not even the dummy one";
    TestHooks::startCapturingLog();
    EXPECT_NE(0u, audio->playEffect(wavAsMp3.c_str()));
    audio->playBackgroundMusic(wavAsMp3.c_str(), true);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    audio->pauseBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    audio->resumeBackgroundMusic();
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    audio->stopBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    // An empty log shows the .mp3-named WAV data played and looped without a decode complaint.
    EXPECT_TRUE(TestHooks::capturedLog().empty());
}

}  // namespace
