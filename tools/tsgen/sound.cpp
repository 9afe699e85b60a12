// Stand-in sounds: short synthesised effects and two looping tunes, written
// as 16-bit mono PCM WAV data under the names the game plays (the audio
// engine detects the format from the content, so "x.mp3" may hold WAV bytes).
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "content.h"

namespace tsgen {
namespace {

// Each effect is built in a float buffer at a fixed sample rate by adding tones, plucks and
// filtered noise into it, then packed into a 16-bit mono WAV byte string and passed to
// Output::bytes. The generators only add into existing samples and stop at the buffer end, so
// overlapping layers sum and any layer longer than its buffer is cut off. One constant-seeded Rng
// is shared by every noise call in a fixed order, so adding or reordering noise layers changes the
// bytes of later effects.
const int kRate = 22050;

struct Buf {
  std::vector<float> s;
  // The sample count truncates, e.g. 0.09 s gives 1984.5, so 1984 samples.
  explicit Buf(double seconds) : s(size_t(seconds * kRate), 0.0f) {}
};

// Rises linearly over attack, holds at 1, then falls linearly over the last release seconds,
// clamped so it never goes below zero.
double envelope(double t, double len, double attack, double release) {
  if (t < attack) return t / attack;
  if (t > len - release) return std::max(0.0, (len - t) / release);
  return 1.0;
}

void tone(Buf& b, double start, double len, double f0, double f1, double amp, int wave = 0) {
  double phase = 0;
  size_t i0 = size_t(start * kRate), n = size_t(len * kRate);
  for (size_t k = 0; k < n && i0 + k < b.s.size(); ++k) {
    double t = double(k) / kRate;
    // The frequency glides linearly from f0 to f1 over len, and the phase is accumulated per
    // sample rather than computed as f*t, so the glide has no jumps.
    double f = f0 + (f1 - f0) * (t / len);
    phase += 2 * M_PI * f / kRate;
    // Wave 0 is a sine, 1 is a square at ±0.6, and any other value is a sawtooth scaled to ±0.7.
    double v = wave == 0 ? std::sin(phase)
               : wave == 1 ? (std::fmod(phase, 2 * M_PI) < M_PI ? 0.6 : -0.6)
                           : (2.0 * std::fmod(phase / (2 * M_PI), 1.0) - 1.0) * 0.7;
    // The release is 70% of the length, so a 0.1 s tone holds full level only from 5 ms to 30 ms.
    b.s[i0 + k] += float(v * amp * envelope(t, len, 0.005, len * 0.7));
  }
}

void pluck(Buf& b, double start, double len, double f, double amp) {
  size_t i0 = size_t(start * kRate), n = size_t(len * kRate);
  for (size_t k = 0; k < n && i0 + k < b.s.size(); ++k) {
    double t = double(k) / kRate;
    double v = std::sin(2 * M_PI * f * t) + 0.3 * std::sin(4 * M_PI * f * t);
    // A note plus its octave at 0.3 level, decaying as exp(-6t), with a 4 ms ramp-in.
    b.s[i0 + k] += float(v * amp * std::exp(-t * 6.0) * std::min(1.0, t / 0.004));
  }
}

void noise(Buf& b, Rng& rng, double start, double len, double amp, double smooth) {
  size_t i0 = size_t(start * kRate), n = size_t(len * kRate);
  double lp = 0;
  for (size_t k = 0; k < n && i0 + k < b.s.size(); ++k) {
    double t = double(k) / kRate;
    double white = rng.unit() * 2 - 1;
    // One-pole low-pass: a smaller smooth gives darker noise, and smooth 1 passes white noise
    // unchanged.
    lp += (white - lp) * smooth;
    b.s[i0 + k] += float(lp * amp * envelope(t, len, 0.002, len * 0.8));
  }
}

std::string wav(const Buf& b) {
  std::string d;
  auto u32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) d += char((v >> (8 * i)) & 0xff);
  };
  auto u16 = [&](uint16_t v) {
    d += char(v & 0xff);
    d += char(v >> 8);
  };
  uint32_t dataBytes = uint32_t(b.s.size() * 2);
  d += "RIFF";
  // The RIFF size counts the 36 header bytes after this field plus the sample data.
  u32(36 + dataBytes);
  d += "WAVEfmt ";
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(kRate);
  u32(kRate * 2);
  u16(2);
  u16(16);
  d += "data";
  u32(dataBytes);
  for (float v : b.s) {
    // Samples are clamped to [-1,1] and scaled to 30000, so layers summing past 1 clip instead of
    // wrapping around in int16.
    int x = int(std::lround(std::max(-1.0f, std::min(1.0f, v)) * 30000));
    u16(uint16_t(int16_t(x)));
  }
  return d;
}

Buf tune(const int* melody, int steps, const int* bass, double beat, double amp) {
  // The buffer is exactly steps*beat long, so plucks of 1.8 beats and bass notes of 3.8 beats near
  // the end are cut off.
  Buf b(steps * beat);
  // Semitones from 440 Hz, e.g. -9 gives about 261.6 Hz.
  auto freq = [](int semi) { return 440.0 * std::pow(2.0, semi / 12.0); };
  for (int k = 0; k < steps; ++k) {
    // Any value at or below -100 is a rest.
    if (melody[k] > -100) pluck(b, k * beat, beat * 1.8, freq(melody[k]), amp);
    // Every fourth step starts a bass note two octaves down, cycling through the four bass
    // entries, e.g. step 20 uses bass[5 % 4] = bass[1].
    if (k % 4 == 0) tone(b, k * beat, beat * 3.8, freq(bass[(k / 4) % 4] - 24), freq(bass[(k / 4) % 4] - 24), amp * 0.5);
  }
  return b;
}

}  // namespace

void writeSounds(Output& out) {
  Rng rng(20240601);
  {
    Buf b(0.09);
    tone(b, 0, 0.09, 900, 1400, 0.5);
    out.bytes("music/select.mp3", wav(b));
  }
  {
    Buf b(0.2);
    tone(b, 0, 0.08, 660, 660, 0.45);
    tone(b, 0.08, 0.12, 990, 990, 0.45);
    out.bytes("music/choose.mp3", wav(b));
  }
  {
    Buf b(0.2);
    tone(b, 0, 0.08, 880, 880, 0.45);
    tone(b, 0.08, 0.12, 520, 520, 0.45);
    out.bytes("music/choose2.mp3", wav(b));
  }
  {
    Buf b(0.3);
    pluck(b, 0, 0.3, 1568, 0.4);
    pluck(b, 0.06, 0.24, 2093, 0.35);
    out.bytes("music/gold.wav", wav(b));
  }
  {
    Buf b(1.0);
    const double notes[] = {523, 659, 784, 1047};
    for (int k = 0; k < 4; ++k) pluck(b, k * 0.14, 0.6, notes[k], 0.4);
    out.bytes("music/secceed.mp3", wav(b));
  }
  {
    Buf b(1.0);
    const double notes[] = {392, 349, 311, 262};
    for (int k = 0; k < 4; ++k) tone(b, k * 0.2, 0.3, notes[k], notes[k] * 0.97, 0.35, 2);
    out.bytes("music/failure2.mp3", wav(b));
  }
  {
    Buf b(0.35);
    tone(b, 0, 0.15, 140, 60, 0.7);
    noise(b, rng, 0, 0.12, 0.4, 0.2);
    pluck(b, 0.1, 0.25, 1175, 0.3);
    out.bytes("music/tower/newTower.mp3", wav(b));
  }
  {
    Buf b(0.4);
    tone(b, 0, 0.4, 400, 1600, 0.35, 1);
    out.bytes("music/tower/towerupgrade.mp3", wav(b));
  }
  {
    Buf b(0.3);
    pluck(b, 0, 0.3, 1318, 0.35);
    pluck(b, 0.08, 0.22, 988, 0.35);
    out.bytes("music/tower/towersell.mp3", wav(b));
  }
  {
    Buf b(0.2);
    noise(b, rng, 0, 0.2, 0.6, 0.08);
    tone(b, 0, 0.15, 300, 120, 0.3);
    out.bytes("music/tower/toushi.mp3", wav(b));
  }
  {
    Buf b(0.15);
    noise(b, rng, 0, 0.15, 0.6, 0.35);
    out.bytes("music/tower/jiaoshui.mp3", wav(b));
  }
  {
    Buf b(0.22);
    tone(b, 0, 0.22, 110, 55, 0.8);
    noise(b, rng, 0, 0.05, 0.3, 0.5);
    out.bytes("music/tower/bolanggu.mp3", wav(b));
  }
  {
    Buf b(0.12);
    noise(b, rng, 0, 0.12, 0.8, 0.9);
    tone(b, 0, 0.06, 220, 80, 0.4);
    out.bytes("music/tower/gun1.mp3", wav(b));
  }
  // Two loops on a pentatonic scale (semitones from A4; -999 = rest).
  const int R = -999;
  const int battle[32] = {-9, R, -5, -2, 0, R, -2, -5, -9, R, -7, -5, -2, R, 0, 3,
                          5, R, 3, 0, -2, R, 0, -2, -5, R, -7, -5, -9, R, R, R};
  const int battleBass[4] = {-9, -4, -2, -7};
  // 32 steps of 0.3 s make a 9.6 s loop; the calm tune's 0.36 s beat makes 11.52 s.
  out.bytes("music/bg2.mp3", wav(tune(battle, 32, battleBass, 0.3, 0.28)));
  const int calm[32] = {0, R, 3, R, 5, R, 7, 5, 3, R, 0, R, -2, R, 0, R,
                        3, R, 5, R, 10, R, 7, 5, 3, R, 5, 3, 0, R, R, R};
  const int calmBass[4] = {0, -4, -7, -2};
  out.bytes("music/bg3.mp3", wav(tune(calm, 32, calmBass, 0.36, 0.25)));
}

}  // namespace tsgen
