// Sound effects and one background music track over SDL_mixer.
#pragma once

#include <string>
#include <vector>

namespace CocosDenshion {

// One call made to the audio engine, as seen by tests.
struct AudioCall {
    std::string op;    // "playEffect", "stopEffect", "pauseAllEffects", "playBackgroundMusic", ...
    std::string path;  // the path as given (empty for calls without one)
    bool loop;
};

class SimpleAudioEngine {
public:
    static SimpleAudioEngine* sharedEngine();
    static void end();

    // Paths are relative to the resource root or absolute. The format is taken from the
    // file's content. A missing or unreadable file is silent, with one log line per path.
    void preloadBackgroundMusic(const char* path);
    // Playing again restarts the track.
    void playBackgroundMusic(const char* path, bool loop = false);
    void stopBackgroundMusic(bool releaseData = false);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    void rewindBackgroundMusic();
    bool isBackgroundMusicPlaying();
    float getBackgroundMusicVolume() const { return m_musicVolume; }
    void setBackgroundMusicVolume(float volume);

    void preloadEffect(const char* path);
    void unloadEffect(const char* path);
    // Plays once (or looping); the same effect may overlap itself. Returns an effect id
    // (0 when nothing plays).
    unsigned int playEffect(const char* path, bool loop = false);
    void stopEffect(unsigned int soundId);
    void pauseEffect(unsigned int soundId);
    void resumeEffect(unsigned int soundId);
    void pauseAllEffects();
    void resumeAllEffects();
    void stopAllEffects();
    float getEffectsVolume() const { return m_effectsVolume; }
    void setEffectsVolume(float volume);

    // Recorder for tests: every call above, in order, with its path.
    static void startRecording();
    static void stopRecording();
    static const std::vector<AudioCall>& recordedCalls();
    static void clearRecordedCalls();
    // How many recorded calls of `op` (and of `path`, when given).
    static int countCalls(const std::string& op, const std::string& path = std::string());

    // False when no audio device could be opened (everything is then silent).
    bool isAudioAvailable();

private:
    SimpleAudioEngine();
    ~SimpleAudioEngine();
    bool ensureOpen();
    void record(const char* op, const char* path, bool loop = false);
    void* loadChunk(const char* path);
    void freeMusic();

    bool m_triedOpen;
    bool m_open;
    void* m_music;  // Mix_Music*
    std::string m_musicPath;
    float m_musicVolume;
    float m_effectsVolume;
};

}  // namespace CocosDenshion
