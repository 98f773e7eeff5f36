#pragma once
// A sound: 16-bit samples, interleaved by channel, at a sample rate. Clips load from WAV files; a
// file that is missing or cannot be read gives a silent clip of length 0 and one error line, so
// whoever holds the clip can still ask for its name and length.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Fields.h"

namespace Engine {

class AudioClip : public Asset {
public:
    AudioClip(std::string name, std::vector<std::int16_t> samples, int channels, int frequency);

    static std::shared_ptr<AudioClip> Silent(std::string name);
    // The clip is named after the file ("Audio/Step1.wav" gives "Step1").
    static std::shared_ptr<AudioClip> Load(const std::filesystem::path& file);

    const std::string& Name() const { return name; }
    // Seconds.
    float Length() const;
    // Sample frames (one sample per channel each).
    int Samples() const;
    int Channels() const { return channels; }
    int Frequency() const { return frequency; }
    const std::vector<std::int16_t>& Data() const { return data; }

private:
    std::string name;
    std::vector<std::int16_t> data;
    int channels;
    int frequency;
};

// Reads PCM (8, 16, 24 or 32 bits) and 32-bit float WAV files with one or two channels; throws
// std::runtime_error with the reason when the file does not fit.
std::shared_ptr<AudioClip> ReadWav(const std::filesystem::path& file);
// Writes a 16-bit PCM WAV file; false when the file cannot be written.
bool WriteWav(const std::filesystem::path& file, const AudioClip& clip);

}  // namespace Engine
