/*
 * Converts between WAV files and clips of interleaved 16-bit samples. ReadWav walks the file's
 * chunks, checks the format and reduces each sample to 16 bits, throwing when something does not
 * fit; Load turns that exception into a silent clip, so its callers get a usable object. WriteWav
 * builds the whole file in memory and writes it in one go. Multi-byte numbers in the headers are
 * assembled byte by byte, independent of the host's byte order.
 */
#include "engine/audio/AudioClip.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "engine/core/Log.h"

namespace Engine {

AudioClip::AudioClip(std::string name, std::vector<std::int16_t> samples, int channels, int frequency)
    : name(std::move(name)), data(std::move(samples)), channels(channels > 0 ? channels : 1),
      frequency(frequency > 0 ? frequency : 44100) {
    // Drops an incomplete last frame: 5 samples in 2 channels become 4. this-> picks the corrected
    // member; the parameter of the same name may be 0, which would divide by zero.
    data.resize(data.size() - data.size() % static_cast<std::size_t>(this->channels));
}

std::shared_ptr<AudioClip> AudioClip::Silent(std::string name) {
    return std::make_shared<AudioClip>(std::move(name), std::vector<std::int16_t>{}, 1, 44100);
}

// Divides in double because a float holds whole numbers exactly only up to 16,777,216, about 350
// seconds of frames at 48000 Hz.
float AudioClip::Length() const { return static_cast<float>(static_cast<double>(Samples()) / frequency); }

int AudioClip::Samples() const { return static_cast<int>(data.size() / static_cast<std::size_t>(channels)); }

std::shared_ptr<AudioClip> AudioClip::Load(const std::filesystem::path& file) {
    try {
        return ReadWav(file);
    } catch (const std::exception& e) {
        Log::Error("Audio clip " + file.generic_string() + " cannot be read (" + e.what() + "); it plays as silence");
        return Silent(file.stem().string());
    }
}

namespace {

// Little-endian: 44 AC 00 00 gives 0xAC44, or 44100. The top byte is made unsigned first, since as
// an int a value of 0x80 or more would shift into the sign bit.
std::uint32_t U32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24); }
std::uint16_t U16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

std::int16_t ToInt16(float v) {
    // Both limits are handled before the cast, because converting an out-of-range float to an
    // integer is undefined. In between, 0.5 becomes 16383.
    if (!(v > -1.0f)) return -32768;   // also NaN
    if (v >= 1.0f) return 32767;
    return static_cast<std::int16_t>(v * 32767.0f);
}

void Put16(std::vector<unsigned char>& out, std::uint16_t v) {
    out.push_back(static_cast<unsigned char>(v));
    out.push_back(static_cast<unsigned char>(v >> 8));
}
void Put32(std::vector<unsigned char>& out, std::uint32_t v) {
    Put16(out, static_cast<std::uint16_t>(v));
    Put16(out, static_cast<std::uint16_t>(v >> 16));
}

constexpr std::uint16_t kPcm = 1, kFloat = 3, kExtensible = 0xFFFE;

}  // namespace

std::shared_ptr<AudioClip> ReadWav(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("no such file");
    const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // The 12 bytes are "RIFF", a size and "WAVE". The size is not used; the walk below goes by the
    // real length of the file.
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        throw std::runtime_error("not a WAV file");

    std::uint16_t format = 0, channels = 0, bits = 0;
    std::uint32_t rate = 0;
    const unsigned char* samples = nullptr;
    std::size_t sampleBytes = 0;
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        const unsigned char* chunk = bytes.data() + at;
        const std::size_t size = U32(chunk + 4);
        // The declared size may exceed what the file holds, so reads are limited to the bytes
        // present.
        const std::size_t available = std::min(size, bytes.size() - at - 8);
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (available < 16) throw std::runtime_error("format chunk too short");
            format = U16(chunk + 8);
            channels = U16(chunk + 10);
            rate = U32(chunk + 12);
            bits = U16(chunk + 22);
            // The extensible format keeps the actual tag 24 bytes into the chunk body, hence 8 +
            // 24. If the chunk is too short for it, the tag stays kExtensible and the format check
            // below rejects it.
            if (format == kExtensible && available >= 26) format = U16(chunk + 32);
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            samples = chunk + 8;
            sampleBytes = available;   // a file cut short keeps the frames it has
        }
        // Chunks are padded to an even length: a size of 5 moves on by 8 + 5 + 1 = 14 bytes.
        at += 8 + size + (size & 1);
    }
    if (channels == 0 && rate == 0) throw std::runtime_error("no format chunk");
    if (!samples) throw std::runtime_error("no data chunk");
    if (channels < 1 || channels > 2) throw std::runtime_error(std::to_string(channels) + " channels; 1 or 2 are supported");
    if (rate == 0) throw std::runtime_error("sample rate 0");
    const bool pcm = format == kPcm && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
    if (!pcm && !(format == kFloat && bits == 32))
        throw std::runtime_error("sample format " + std::to_string(format) + " with " + std::to_string(bits) + " bits");

    const std::size_t width = bits / 8;
    // The division drops a partial last sample: 7 bytes of 16-bit data give 3 samples.
    std::vector<std::int16_t> out(sampleBytes / width);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const unsigned char* p = samples + i * width;
        if (format == kFloat) {
            float f;
            // Copied rather than read through a cast pointer, as p need not be aligned for a
            // float.
            std::memcpy(&f, p, 4);
            out[i] = ToInt16(f);
        } else if (bits == 8) {
            // 8-bit WAV samples are unsigned with silence at 128, so 0, 128 and 255 become -32768,
            // 0 and 32512.
            out[i] = static_cast<std::int16_t>((p[0] - 128) << 8);
        } else {
            // The two most significant bytes of a little-endian sample.
            out[i] = static_cast<std::int16_t>(U16(p + width - 2));
        }
    }
    return std::make_shared<AudioClip>(file.stem().string(), std::move(out), channels, static_cast<int>(rate));
}

bool WriteWav(const std::filesystem::path& file, const AudioClip& clip) {
    const auto dataBytes = static_cast<std::uint32_t>(clip.Data().size() * 2);
    const auto channels = static_cast<std::uint16_t>(clip.Channels());
    const auto rate = static_cast<std::uint32_t>(clip.Frequency());
    std::vector<unsigned char> out{'R', 'I', 'F', 'F'};
    // The RIFF size leaves out its own 8-byte header: 4 for "WAVE", 24 for the format chunk and 8
    // for the data header make 36. With 200 data bytes it is 236, in a file of 244.
    Put32(out, 36 + dataBytes);
    for (char c : std::string_view("WAVEfmt ")) out.push_back(static_cast<unsigned char>(c));
    Put32(out, 16);
    Put16(out, kPcm);
    Put16(out, channels);
    Put32(out, rate);
    // Bytes per second: 44100 Hz in stereo gives 44100 * 2 * 2 = 176400.
    Put32(out, rate * channels * 2);
    Put16(out, static_cast<std::uint16_t>(channels * 2));
    Put16(out, 16);
    for (char c : std::string_view("data")) out.push_back(static_cast<unsigned char>(c));
    Put32(out, dataBytes);
    for (std::int16_t s : clip.Data()) Put16(out, static_cast<std::uint16_t>(s));
    std::ofstream f(file, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    // A failed open leaves the stream in a failed state, so the write does nothing and the result
    // is false.
    return static_cast<bool>(f);
}

}  // namespace Engine
