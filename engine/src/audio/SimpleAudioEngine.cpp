/*
 * Plays background music and sound effects through SDL_mixer, opening the audio device on first
 * use and caching decoded effects by resolved path. The engine owns one music stream; effects live
 * in a file-scope map. While recording is on, each public call that records itself is added to a
 * call list that callers can count by operation and path. Sound ids from playEffect are channel
 * numbers plus one, so 0 means nothing played. A path that fails to load is logged once and not
 * loaded again until the engine is destroyed.
 */
#include "SimpleAudioEngine.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <map>
#include <set>

#include "CCCommon.h"
#include "CCFileUtils.h"

using cc::CCFileUtils;
using cc::CCLog;

namespace CocosDenshion {

namespace {
SimpleAudioEngine* s_engine = nullptr;
bool s_recording = false;
// Filled only while s_recording is set.
std::vector<AudioCall> s_calls;
std::map<std::string, Mix_Chunk*> s_chunks;  // by full path
// Paths that failed to load; blocks repeated log lines and repeated load attempts.
std::set<std::string> s_reportedMissing;

std::string fullPath(const char* path) { return CCFileUtils::sharedFileUtils()->fullPathForFilename(path); }

void reportMissing(const std::string& full, const char* what) {
    if (s_reportedMissing.insert(full).second) {
        CCLog("Missing or unreadable sound %s: %s (%s)", what, full.c_str(), Mix_GetError());
    }
}

int toMixVolume(float v) {
    if (v < 0) v = 0;
    if (v > 1) v = 1;
    // Clamps to [0, 1] and rounds: 0.5 times MIX_MAX_VOLUME (128) plus 0.5 gives 64.5, cut to 64.
    return (int)(v * MIX_MAX_VOLUME + 0.5f);
}
}  // namespace

SimpleAudioEngine* SimpleAudioEngine::sharedEngine() {
    if (!s_engine) s_engine = new SimpleAudioEngine();
    return s_engine;
}

void SimpleAudioEngine::end() {
    // A later sharedEngine call makes a fresh engine, which opens the device again on first use.
    delete s_engine;
    s_engine = nullptr;
}

SimpleAudioEngine::SimpleAudioEngine()
    : m_triedOpen(false), m_open(false), m_music(nullptr), m_musicVolume(1.0f), m_effectsVolume(1.0f) {}

SimpleAudioEngine::~SimpleAudioEngine() {
    if (m_open) {
        // Channels and music are halted before their data is freed below.
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
    }
    freeMusic();
    for (std::map<std::string, Mix_Chunk*>::iterator it = s_chunks.begin(); it != s_chunks.end(); ++it) {
        Mix_FreeChunk(it->second);
    }
    s_chunks.clear();
    s_reportedMissing.clear();
    if (m_open) {
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

bool SimpleAudioEngine::ensureOpen() {
    // Opening is tried once; a failure is remembered and later calls return false at once.
    if (m_triedOpen) return m_open;
    m_triedOpen = true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        CCLog("Audio disabled: %s", SDL_GetError());
        return false;
    }
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    // A failed device open ends the audio subsystem again, leaving the engine silent.
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        CCLog("Audio disabled: %s", Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_AllocateChannels(32);
    m_open = true;
    return true;
}

bool SimpleAudioEngine::isAudioAvailable() { return ensureOpen(); }

void SimpleAudioEngine::record(const char* op, const char* path, bool loop) {
    if (!s_recording) return;
    AudioCall c;
    c.op = op;
    // A null path is recorded as an empty string.
    c.path = path ? path : "";
    c.loop = loop;
    s_calls.push_back(c);
}

void SimpleAudioEngine::startRecording() {
    // Starting clears the previous list.
    s_recording = true;
    s_calls.clear();
}
void SimpleAudioEngine::stopRecording() { s_recording = false; }
const std::vector<AudioCall>& SimpleAudioEngine::recordedCalls() { return s_calls; }
void SimpleAudioEngine::clearRecordedCalls() { s_calls.clear(); }

int SimpleAudioEngine::countCalls(const std::string& op, const std::string& path) {
    int n = 0;
    for (const AudioCall& c : s_calls) {
        // An empty path matches calls on any path.
        if (c.op == op && (path.empty() || c.path == path)) ++n;
    }
    return n;
}

void* SimpleAudioEngine::loadChunk(const char* path) {
    if (!path || !ensureOpen()) return nullptr;
    std::string full = fullPath(path);
    std::map<std::string, Mix_Chunk*>::iterator it = s_chunks.find(full);
    if (it != s_chunks.end()) return it->second;
    // A path that failed before is not loaded again.
    if (s_reportedMissing.count(full)) return nullptr;
    // Mix_LoadWAV_RW recognises WAV, OGG, MP3, FLAC ... by their content.
    SDL_RWops* rw = SDL_RWFromFile(full.c_str(), "rb");
    // Passing 1 makes the loader free the file handle.
    Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
    if (!chunk) {
        reportMissing(full, "effect");
        return nullptr;
    }
    s_chunks[full] = chunk;
    return chunk;
}

void SimpleAudioEngine::freeMusic() {
    if (m_music) {
        if (m_open) Mix_HaltMusic();
        Mix_FreeMusic(static_cast<Mix_Music*>(m_music));
        m_music = nullptr;
    }
    // The path is cleared even when no music was loaded.
    m_musicPath.clear();
}

void SimpleAudioEngine::preloadBackgroundMusic(const char* path) {
    record("preloadBackgroundMusic", path);
    if (!path || !ensureOpen()) return;
    std::string full = fullPath(path);
    // Music already loaded from the same path is kept; otherwise the old one is freed before
    // loading, so a failed load leaves no music.
    if (m_music && m_musicPath == full) return;
    if (s_reportedMissing.count(full)) return;
    freeMusic();
    SDL_RWops* rw = SDL_RWFromFile(full.c_str(), "rb");
    // MUS_NONE: the type is detected from the data, not the file name.
    Mix_Music* m = rw ? Mix_LoadMUSType_RW(rw, MUS_NONE, 1) : nullptr;
    if (!m) {
        reportMissing(full, "music");
        return;
    }
    m_music = m;
    m_musicPath = full;
}

void SimpleAudioEngine::playBackgroundMusic(const char* path, bool loop) {
    record("playBackgroundMusic", path, loop);
    if (!path || !ensureOpen()) return;
    bool wasRecording = s_recording;
    // Recording is paused so this play counts as one call, without a nested preload entry.
    s_recording = false;
    preloadBackgroundMusic(path);
    s_recording = wasRecording;
    // The path test keeps old music from playing when the new path was already known to fail,
    // since preload then returns before freeing the old stream.
    if (!m_music || m_musicPath != fullPath(path)) return;
    Mix_VolumeMusic(toMixVolume(m_musicVolume));
    // -1 loops forever; 1 plays once.
    if (Mix_PlayMusic(static_cast<Mix_Music*>(m_music), loop ? -1 : 1) != 0) {
        CCLog("Cannot play music %s: %s", m_musicPath.c_str(), Mix_GetError());
    }
}

void SimpleAudioEngine::stopBackgroundMusic(bool releaseData) {
    record("stopBackgroundMusic", nullptr);
    if (!m_open) return;
    Mix_HaltMusic();
    // Only with releaseData is the music freed; otherwise it can be played again without
    // reloading.
    if (releaseData) freeMusic();
}

void SimpleAudioEngine::pauseBackgroundMusic() {
    record("pauseBackgroundMusic", nullptr);
    if (m_open) Mix_PauseMusic();
}

void SimpleAudioEngine::resumeBackgroundMusic() {
    record("resumeBackgroundMusic", nullptr);
    if (m_open) Mix_ResumeMusic();
}

void SimpleAudioEngine::rewindBackgroundMusic() {
    record("rewindBackgroundMusic", nullptr);
    if (m_open && m_music) Mix_RewindMusic();
}

bool SimpleAudioEngine::isBackgroundMusicPlaying() { return m_open && Mix_PlayingMusic() && !Mix_PausedMusic(); }

void SimpleAudioEngine::setBackgroundMusicVolume(float volume) {
    // The value is kept even while audio is closed and applied when music next plays.
    m_musicVolume = volume < 0 ? 0 : (volume > 1 ? 1 : volume);
    if (m_open) Mix_VolumeMusic(toMixVolume(m_musicVolume));
}

void SimpleAudioEngine::preloadEffect(const char* path) {
    record("preloadEffect", path);
    loadChunk(path);
}

void SimpleAudioEngine::unloadEffect(const char* path) {
    record("unloadEffect", path);
    if (!path) return;
    std::map<std::string, Mix_Chunk*>::iterator it = s_chunks.find(fullPath(path));
    if (it == s_chunks.end()) return;
    // A chunk must not be freed while a channel plays it.
    for (int ch = 0; ch < Mix_AllocateChannels(-1); ++ch) {
        if (Mix_GetChunk(ch) == it->second) Mix_HaltChannel(ch);
    }
    Mix_FreeChunk(it->second);
    s_chunks.erase(it);
}

unsigned int SimpleAudioEngine::playEffect(const char* path, bool loop) {
    record("playEffect", path, loop);
    Mix_Chunk* chunk = static_cast<Mix_Chunk*>(loadChunk(path));
    if (!chunk) return 0;
    // Channel -1 picks any free channel; -1 loops forever and 0 plays once.
    int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0) {
        // Every channel busy: add a few more and retry once.
        Mix_AllocateChannels(Mix_AllocateChannels(-1) + 8);
        channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
        if (channel < 0) return 0;
    }
    Mix_Volume(channel, toMixVolume(m_effectsVolume));
    // Adding one keeps 0 free to mean failure; the stop, pause and resume calls subtract it again,
    // so an id names a channel that a later effect can reuse.
    return (unsigned int)channel + 1;
}

void SimpleAudioEngine::stopEffect(unsigned int soundId) {
    record("stopEffect", nullptr);
    if (m_open && soundId > 0) Mix_HaltChannel((int)soundId - 1);
}

void SimpleAudioEngine::pauseEffect(unsigned int soundId) {
    record("pauseEffect", nullptr);
    if (m_open && soundId > 0) Mix_Pause((int)soundId - 1);
}

void SimpleAudioEngine::resumeEffect(unsigned int soundId) {
    record("resumeEffect", nullptr);
    if (m_open && soundId > 0) Mix_Resume((int)soundId - 1);
}

void SimpleAudioEngine::pauseAllEffects() {
    record("pauseAllEffects", nullptr);
    if (m_open) Mix_Pause(-1);
}

void SimpleAudioEngine::resumeAllEffects() {
    record("resumeAllEffects", nullptr);
    if (m_open) Mix_Resume(-1);
}

void SimpleAudioEngine::stopAllEffects() {
    record("stopAllEffects", nullptr);
    if (m_open) Mix_HaltChannel(-1);
}

void SimpleAudioEngine::setEffectsVolume(float volume) {
    m_effectsVolume = volume < 0 ? 0 : (volume > 1 ? 1 : volume);
    // Sets every channel at once; effects started later get the stored volume in playEffect.
    if (m_open) Mix_Volume(-1, toMixVolume(m_effectsVolume));
}

}  // namespace CocosDenshion
