// A sound clip file: read, and when it reads, written as 16-bit PCM and read back the same.
#include <stdexcept>

#include "engine/audio/AudioClip.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fuzz::QuietLog quiet;
    std::shared_ptr<Engine::AudioClip> clip;
    // A runtime_error is the accepted way to refuse a file. Any other exception leaves the
    // function and ends the run as a failure.
    try {
        clip = Engine::ReadWav(Fuzz::WriteInput("fuzzed.wav", data, size));
    } catch (const std::runtime_error&) {
        return 0;
    }
    Fuzz::Check(clip->Channels() == 1 || clip->Channels() == 2, "one or two channels");
    // A clip of length zero is allowed; a sample rate of zero is not.
    Fuzz::Check(clip->Frequency() > 0 && clip->Length() >= 0, "a sample rate and a length");
    const std::filesystem::path copy = Fuzz::Scratch() / "copy.wav";
    Fuzz::Check(Engine::WriteWav(copy, *clip), "the clip can be written");
    // Read outside the try block on purpose: a file WriteWav has just produced must be readable,
    // so an exception here is a failure and not a refusal.
    const std::shared_ptr<Engine::AudioClip> back = Engine::ReadWav(copy);
    // Samples are compared exactly, so whatever ReadWav returns has to survive the trip through 16
    // bits unchanged.
    Fuzz::Check(back->Data() == clip->Data() && back->Channels() == clip->Channels() && back->Frequency() == clip->Frequency(),
                "a written clip reads back the same");
    return 0;
}
