// Stand-in until host audio and WAV output are built: the speaker is silent.
#include "platform/host/audio.h"

namespace pc::host {
std::unique_ptr<AudioSink> OpenHostAudio() { return nullptr; }
std::unique_ptr<AudioSink> OpenWavAudio(const std::string& path, std::string& error) {
  error = "PC_SOUND=wav:" + path + ": WAV output is not available yet";
  return nullptr;
}
}  // namespace pc::host
