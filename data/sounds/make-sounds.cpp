// SPDX-License-Identifier: GPL-3.0-or-later
// Synthesises the two bundled sounds of Kestrin: media/chord.wav (a short chord, for
// warnings) and media/tada.wav (a short fanfare, for work that has finished).
// Build and run (from this folder):
//   g++ -std=c++20 -O2 make-sounds.cpp -o /tmp/make-sounds && /tmp/make-sounds .
// Both are 16-bit mono PCM at 22050 Hz. Every sample is computed here from sine waves; no
// recording or other sound file is used.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

struct Note {
    double start;    // seconds
    double length;   // seconds
    double hz;
    double level;    // 0..1
};

// A soft bell-like tone: a few harmonics, a quick attack and an exponential fade, cut
// smoothly at its end so that it never clicks.
double voice(const Note& n, double t) {
    const double local = t - n.start;
    if (local < 0 || local >= n.length)
        return 0;
    const double attack = std::min(1.0, local / 0.008);
    const double fade = std::exp(-3.2 * local / n.length);
    const double tail = std::min(1.0, (n.length - local) / 0.02);
    const double w = 2 * kPi * n.hz * local;
    const double tone = std::sin(w) + 0.35 * std::sin(2 * w) + 0.12 * std::sin(3 * w);
    return n.level * attack * fade * tail * tone / 1.47;
}

std::vector<int16_t> render(const std::vector<Note>& notes, double seconds) {
    std::vector<int16_t> out(size_t(seconds * kRate));
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / kRate;
        double v = 0;
        for (const Note& n : notes)
            v += voice(n, t);
        v = std::tanh(v * 0.9); // keeps loud chords from clipping
        out[i] = int16_t(std::lround(v * 30000));
    }
    return out;
}

void put32(std::FILE* f, uint32_t v) {
    const unsigned char b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
    std::fwrite(b, 1, 4, f);
}
void put16(std::FILE* f, uint16_t v) {
    const unsigned char b[2] = {uint8_t(v), uint8_t(v >> 8)};
    std::fwrite(b, 1, 2, f);
}

bool writeWave(const std::filesystem::path& path, const std::vector<int16_t>& samples) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    const uint32_t data = uint32_t(samples.size() * 2);
    std::fwrite("RIFF", 1, 4, f);
    put32(f, 36 + data);
    std::fwrite("WAVEfmt ", 1, 8, f);
    put32(f, 16);         // format chunk size
    put16(f, 1);          // PCM
    put16(f, 1);          // mono
    put32(f, kRate);
    put32(f, kRate * 2);  // bytes per second
    put16(f, 2);          // bytes per frame
    put16(f, 16);         // bits per sample
    std::fwrite("data", 1, 4, f);
    put32(f, data);
    for (int16_t s : samples)
        put16(f, uint16_t(s));
    return std::fclose(f) == 0;
}

} // namespace

int main(int argc, char** argv) {
    const std::filesystem::path dir = std::filesystem::path(argc > 1 ? argv[1] : ".") / "media";
    std::filesystem::create_directories(dir);

    // chord: C major with its octave, struck at once.
    const std::vector<Note> chord = {
        {0.0, 0.70, 523.25, 0.40}, {0.0, 0.70, 659.26, 0.32},
        {0.0, 0.70, 783.99, 0.30}, {0.0, 0.70, 1046.50, 0.18},
    };
    // tada: a short upbeat, then the full chord held a little longer.
    const std::vector<Note> tada = {
        {0.00, 0.16, 392.00, 0.35}, {0.00, 0.16, 587.33, 0.25},
        {0.17, 0.85, 523.25, 0.38}, {0.17, 0.85, 659.26, 0.30},
        {0.17, 0.85, 783.99, 0.28}, {0.17, 0.85, 1046.50, 0.20},
    };
    bool ok = writeWave(dir / "chord.wav", render(chord, 0.72));
    ok = writeWave(dir / "tada.wav", render(tada, 1.04)) && ok;
    if (!ok) {
        std::fprintf(stderr, "make-sounds: cannot write into %s\n", dir.c_str());
        return 1;
    }
    return 0;
}
