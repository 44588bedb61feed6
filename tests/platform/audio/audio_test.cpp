// Clips and players on SDL's dummy audio driver, which plays in real time
// without output.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_device.h"
#include "platform/audio/audio_source.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "support/engine_fixture.h"
#include "support/temp_dir.h"

namespace {

using platform::AudioClip;
using platform::AudioSource;

const std::filesystem::path kAssets = TINTORA_ASSET_DIR;

// A mono 16-bit PCM WAV of `frames` samples of a quiet square wave.
void WriteWav(const std::filesystem::path& file, int rate, int frames) {
  std::vector<std::uint8_t> b;
  auto u32 = [&](std::uint32_t v) { for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i))); };
  auto u16 = [&](std::uint16_t v) { for (int i = 0; i < 2; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i))); };
  auto tag = [&](const char* t) { b.insert(b.end(), t, t + 4); };
  const std::uint32_t data = static_cast<std::uint32_t>(frames) * 2;
  tag("RIFF"); u32(36 + data); tag("WAVE");
  tag("fmt "); u32(16); u16(1); u16(1); u32(static_cast<std::uint32_t>(rate)); u32(static_cast<std::uint32_t>(rate) * 2); u16(2); u16(16);
  tag("data"); u32(data);
  for (int i = 0; i < frames; ++i) u16(static_cast<std::uint16_t>((i / 50) % 2 ? 2000 : -2000));
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

// Waits up to `seconds` of real time for the condition; true once it holds.
bool WaitFor(const std::function<bool()>& condition, double seconds) {
  const Uint64 until = SDL_GetTicks64() + static_cast<Uint64>(seconds * 1000);
  while (!condition()) {
    if (SDL_GetTicks64() > until) return false;
    SDL_Delay(5);
  }
  return true;
}

class AudioTest : public testing_support::EngineTest {
 protected:
  AudioSource& Player(const AudioClip& clip, bool loop = false) {
    auto& source = scene().CreateObject("Player").AddComponent<AudioSource>();
    source.clip = &clip;
    source.loop = loop;
    return source;
  }
  // Every test starts in silence.
  void TearDown() override {
    if (platform::AudioDevice::IsOpen()) Mix_HaltChannel(-1);
    EngineTest::TearDown();
  }
  testing_support::TempDir dir_;
};

TEST_F(AudioTest, ClipLengthIsThatOfTheDecodedSound) {
  // Resampled on load from 22050 Hz mono to the device's 44100 Hz stereo.
  WriteWav(dir_ / "half.wav", 22050, 11025);
  auto half = AudioClip::Load(dir_ / "half.wav");
  ASSERT_NE(half, nullptr);
  EXPECT_NEAR(half->length(), 0.5f, 1e-3f);
  EXPECT_EQ(half->name(), "half");
  EXPECT_EQ(platform::AudioDevice::format().frequency, 44100);

  auto music = AudioClip::Load(kAssets / "audio/background_music.ogg");
  ASSERT_NE(music, nullptr);
  EXPECT_GT(music->length(), 5.f);
}

TEST_F(AudioTest, BadFilesAreRefusedWithAReason) {
  std::ofstream(dir_ / "text.ogg") << "this is not a sound";
  std::ofstream(dir_ / "empty.wav");
  WriteWav(dir_ / "cut.wav", 22050, 1000);
  std::filesystem::resize_file(dir_ / "cut.wav", 30);  // header cut short
  for (const char* name : {"missing.ogg", "text.ogg", "empty.wav", "cut.wav"}) {
    platform::log::Capture log;
    EXPECT_EQ(AudioClip::Load(dir_ / name), nullptr) << name;
    EXPECT_TRUE(log.Has("audio.load_failed")) << name;
  }
}

// A clip loaded in the background holds the same sound as one decoded at
// once, whether its first use comes before or after the worker reached it;
// a file without a sound signature is refused at once, one that only looks
// like a sound plays as silence.
TEST_F(AudioTest, ClipsDecodedInTheBackgroundMatchThoseDecodedAtOnce) {
  WriteWav(dir_ / "half.wav", 22050, 11025);
  const auto now = AudioClip::Load(kAssets / "audio/background_music.ogg");
  ASSERT_NE(now, nullptr);
  // Used at once (likely before the worker) and after the worker is done.
  auto first = AudioClip::LoadInBackground(kAssets / "audio/background_music.ogg");
  auto half = AudioClip::LoadInBackground(dir_ / "half.wav");
  ASSERT_NE(first, nullptr);
  ASSERT_NE(half, nullptr);
  ASSERT_NE(first->chunk(), nullptr);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_NEAR(half->length(), 0.5f, 1e-3f);
  for (const AudioClip* c : {first.get()}) {
    EXPECT_EQ(c->length(), now->length());
    ASSERT_EQ(c->chunk()->alen, now->chunk()->alen);
    EXPECT_EQ(std::memcmp(c->chunk()->abuf, now->chunk()->abuf, now->chunk()->alen), 0);
  }
  // Released before its decode was even asked for: nothing leaks or crashes.
  AudioClip::LoadInBackground(dir_ / "half.wav").reset();

  std::ofstream(dir_ / "text.ogg") << "this is not a sound";
  {
    platform::log::Capture log;
    EXPECT_EQ(AudioClip::LoadInBackground(dir_ / "text.ogg"), nullptr);
    EXPECT_TRUE(log.Has("audio.load_failed"));
  }
  WriteWav(dir_ / "cut.wav", 22050, 1000);
  std::filesystem::resize_file(dir_ / "cut.wav", 30);  // the signature, then the header cut short
  platform::log::Capture log;
  auto cut = AudioClip::LoadInBackground(dir_ / "cut.wav");
  ASSERT_NE(cut, nullptr);
  EXPECT_EQ(cut->chunk(), nullptr);
  EXPECT_EQ(cut->length(), 0.f);
  EXPECT_TRUE(log.Has("audio.load_failed"));
}

TEST_F(AudioTest, OnceEndsAfterItsLengthLoopPlaysOnUntilStopped) {
  WriteWav(dir_ / "short.wav", 44100, 2205);  // 0.05 s
  auto clip = AudioClip::Load(dir_ / "short.wav");
  ASSERT_NE(clip, nullptr);
  AudioSource& once = Player(*clip);
  AudioSource& looped = Player(*clip, true);
  once.Play();
  looped.Play();
  EXPECT_TRUE(once.isPlaying());
  EXPECT_TRUE(looped.isPlaying());
  EXPECT_TRUE(WaitFor([&] { return !once.isPlaying(); }, 2.0));
  SDL_Delay(150);  // three lengths more
  EXPECT_TRUE(looped.isPlaying());
  looped.Stop();
  EXPECT_FALSE(looped.isPlaying());
}

TEST_F(AudioTest, APlayerOnlyControlsItsOwnSound) {
  WriteWav(dir_ / "short.wav", 44100, 2205);
  auto clip = AudioClip::Load(dir_ / "short.wav");
  ASSERT_NE(clip, nullptr);
  AudioSource& first = Player(*clip);
  AudioSource& second = Player(*clip, true);
  first.Play();
  ASSERT_TRUE(WaitFor([&] { return !first.isPlaying(); }, 2.0));
  // The finished channel may now be reused by the second player.
  second.Play();
  first.Stop();
  EXPECT_FALSE(first.isPlaying());
  EXPECT_TRUE(second.isPlaying());
  second.SetVolume(0.3f);
  EXPECT_FLOAT_EQ(second.volume(), 0.3f);
  EXPECT_TRUE(second.isPlaying());
}

TEST_F(AudioTest, DestroyingOrHidingThePlayerOrReleasingTheClipStopsTheSound) {
  WriteWav(dir_ / "tone.wav", 44100, 44100);
  auto clip = AudioClip::Load(dir_ / "tone.wav");
  ASSERT_NE(clip, nullptr);

  AudioSource& hidden = Player(*clip, true);
  hidden.Play();
  hidden.object().SetActive(false);
  EXPECT_FALSE(hidden.isPlaying());
  hidden.Play();  // an inactive player stays silent
  EXPECT_FALSE(hidden.isPlaying());

  AudioSource& destroyed = Player(*clip, true);
  destroyed.Play();
  ASSERT_EQ(Mix_Playing(-1), 1);
  platform::Destroy(destroyed.object());
  Frames(1);
  EXPECT_EQ(Mix_Playing(-1), 0);
  AudioSource& survivor = Player(*clip, true);
  survivor.Play();
  EXPECT_TRUE(survivor.isPlaying());
  clip.reset();
  EXPECT_FALSE(survivor.isPlaying());
}

TEST_F(AudioTest, ManyOverlappingSoundsAllStart) {
  WriteWav(dir_ / "tone.wav", 44100, 44100);
  auto clip = AudioClip::Load(dir_ / "tone.wav");
  ASSERT_NE(clip, nullptr);
  std::vector<AudioSource*> players;
  for (int i = 0; i < 40; ++i) {
    players.push_back(&Player(*clip));
    players.back()->Play();
  }
  for (AudioSource* p : players) EXPECT_TRUE(p->isPlaying());
}

}  // namespace
