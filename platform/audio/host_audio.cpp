// Speaker output to the host's sound device through SDL2, in real time: a callback
// renders the square wave, so a tone changes within one buffer (about 11 ms).
#include "platform/host/audio.h"

#ifdef PC_HAVE_SDL2

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include "platform/audio/square_voice.h"

namespace pc::host {

namespace {

using namespace pc::audio;

// ALSA and friends complain on stderr when there is no sound card; the terminal must
// not show it, so stderr goes to /dev/null while the device is looked for.
class QuietStderr {
 public:
  QuietStderr() {
    std::fflush(stderr);
    saved_ = ::dup(STDERR_FILENO);
    int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (null >= 0) {
      ::dup2(null, STDERR_FILENO);
      ::close(null);
    }
  }
  ~QuietStderr() {
    std::fflush(stderr);
    if (saved_ >= 0) {
      ::dup2(saved_, STDERR_FILENO);
      ::close(saved_);
    }
  }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_ = -1;
};

class SdlSink final : public AudioSink {
 public:
  SdlSink() = default;
  ~SdlSink() override { Close(0); }

  bool Open() {
    SDL_AudioSpec want{}, have{};
    want.freq = kSampleRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 512;
    want.callback = &SdlSink::Callback;
    want.userdata = this;
    // No allowed changes: SDL converts to whatever the device really takes.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) return false;
    SDL_PauseAudioDevice(device_, 0);
    return true;
  }

  void Tone(unsigned hz, int64_t) override {
    if (!device_) return;
    SDL_LockAudioDevice(device_);
    SetTone(voice_, hz);
    SDL_UnlockAudioDevice(device_);
  }
  void Glide(unsigned fromHz, unsigned toHz, int64_t, int64_t lengthUs) override {
    if (!device_) return;
    SDL_LockAudioDevice(device_);
    StartGlide(voice_, fromHz, toHz, SamplesAt(lengthUs));
    SDL_UnlockAudioDevice(device_);
  }
  std::string Close(int64_t) override {
    if (!device_) return "";
    QuietStderr quiet;  // the screen may be up by now
    SDL_CloseAudioDevice(device_);
    device_ = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return "";
  }

 private:
  static void Callback(void* self, Uint8* stream, int len) {
    auto* sink = static_cast<SdlSink*>(self);
    Render(sink->voice_, reinterpret_cast<int16_t*>(stream), size_t(len) / sizeof(int16_t));
  }

  SDL_AudioDeviceID device_ = 0;
  SquareVoice voice_;
};

}  // namespace

std::unique_ptr<AudioSink> OpenHostAudio() {
  // The platform restores the terminal on signals itself; SDL must not take them.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  QuietStderr quiet;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return nullptr;
  auto sink = std::make_unique<SdlSink>();
  if (!sink->Open()) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  return sink;
}

}  // namespace pc::host

#else  // no SDL2 on this machine: the speaker is silent

namespace pc::host {
std::unique_ptr<AudioSink> OpenHostAudio() { return nullptr; }
}  // namespace pc::host

#endif
