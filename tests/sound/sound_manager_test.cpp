// SoundManager with the real clips of assets/audio on SDL's dummy audio
// driver and a real preference store in a temporary folder.
#include "sound/sound_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/store/preference_store.h"
#include "support/engine_fixture.h"
#include "support/temp_dir.h"

namespace {

using platform::AudioSource;
using platform::SceneObject;
using tintora::SoundManager;
using Sound = SoundManager::Sound;

// An on/off switch as the settings panel has one: it reports a change of its
// state to its handler, whether the change comes from a tap or from code.
struct PanelSwitch : platform::Component {
  // Starts on, so a set-up that turns the switch off is a change and reaches the handler, while
  // one that leaves it on is silent.
  bool on = true;
  std::function<void(bool)> onValueChanged;
  bool isOn() const { return on; }
  void SetIsOn(bool value) {
    // Setting the present value reports nothing. This also ends the circle when a handler sets the
    // same switch again.
    if (value == on) return;
    // The new state is stored before the handler runs, so a handler that reads the switch sees the
    // value it is being told about.
    on = value;
    if (onValueChanged) onValueChanged(value);
  }
};

// Gives each test an engine, a fresh preference store and helpers that build a manager and find
// its players. The clips are shared by the whole suite.
class SoundManagerTest : public testing_support::EngineTest {
 protected:
  // The clips are loaded once for the suite, as decoding them for each test would be slow, and are
  // keyed by file name without extension: "click.ogg" becomes "click".
  static void SetUpTestSuite() {
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(TINTORA_ASSET_DIR) / "audio"))
      if (entry.path().extension() == ".ogg") clips_[entry.path().stem().string()] = platform::AudioClip::Load(entry.path());
  }
  static void TearDownTestSuite() { clips_.clear(); }

  void SetUp() override {
    EngineTest::SetUp();
    // The temporary folder is new for each test, so the store starts empty and a manager behaves
    // as on a first run unless the test stores something first.
    store_ = platform::PreferenceStore::Open(dir_ / "prefs.db");
    ASSERT_NE(store_, nullptr);
    SoundManager::SetPreferences(store_.get());
  }
  void TearDown() override {
    // The engine goes down first, while the manager can still reach the store. The pointer is
    // cleared afterwards, before store_ frees what it points to.
    EngineTest::TearDown();
    SoundManager::SetPreferences(nullptr);
  }

  // Returns a pointer that clips_ keeps owning. A missing file marks the test as failed and gives
  // null, which would otherwise look like an empty slot on purpose.
  static SoundManager::Clip clip(const std::string& name) {
    auto it = clips_.find(name);
    if (it == clips_.end() || !it->second) {
      ADD_FAILURE() << "no clip " << name << " in assets/audio";
      return nullptr;
    }
    return it->second.get();
  }

  // Every slot filled as the scene does it, then started (which mutes both).
  static void Fill(SoundManager& m) {
    m.onClickSound = clip("click");
    m.onClickSound2 = clip("click_2");
    m.onClickSound3 = clip("click_3");
    m.Close = clip("close");
    m.RateUs = clip("rate_us");
    m.MoreGame = clip("more_games");
    m.Intro = clip("intro");
    m.SlashSound = clip("slash");
    m.ZoomInOut = clip("zoom");
    m.OnFill = clip("fill");
    m.OnBrush = clip("brush");
    m.PhotoSaved = clip("photo_saved");
    m.BackgroundSound = clip("background_music");
    m.OnFinishDrawring = clip("finish_drawing");
    for (int i = 1; i <= 7; ++i) m.VoiceOnFinishDrawing.push_back(clip("voice_praise_" + std::to_string(i)));
    m.toolSound = {.FillMode = clip("fill_mode"), .BrushMode = clip("brush_mode"),
                   .PatternMode = clip("pattern_mode"), .StickersMode = clip("stickers_mode"),
                   .ColorMode = clip("color_mode"), .GlitterMode = clip("glitter_mode"),
                   .ShareYourArt = clip("share_your_art"), .SaveYourArt = clip("save_your_art"),
                   .TrashBin = clip("trash_bin")};
  }

  // A manager with every clip and, unless told otherwise, both switches
  // wired and starting on; started, so muted until Setup.
  SoundManager& Manager(bool switches = true) {
    SceneObject& o = scene().CreateObject("SoundManager");
    SoundManager& m = o.AddComponent<SoundManager>();
    Fill(m);
    if (switches) {
      soundSwitch_ = &o.AddChild("SoundToggle").AddComponent<PanelSwitch>();
      musicSwitch_ = &o.AddChild("MusicToggle").AddComponent<PanelSwitch>();
      // Turning a switch calls back into the manager, as in the real panel, so Setup also runs
      // these handlers when it changes a switch. The reference is good for as long as the
      // manager's object lives.
      soundSwitch_->onValueChanged = [&m](bool v) { m.SoundOn(v); };
      musicSwitch_->onValueChanged = [&m](bool v) { m.MusicON(v); };
      m.SoundButton = tintora::SwitchRef::Bind(*soundSwitch_);
      m.MusicButton = tintora::SwitchRef::Bind(*musicSwitch_);
    }
    // One frame lets the manager start, which mutes effects and music. A test that wants to hear
    // something must call Setup next.
    Frames(1);
    return m;
  }

  // Live players named `name` among the active scene's roots.
  std::vector<AudioSource*> Players(const std::string& name) {
    std::vector<AudioSource*> out;
    // Players are looked for in the active scene and not in the manager's own, since the manager
    // may have moved to the persistent one.
    platform::Scene& s = engine().scenes().active();
    // A player that has been replaced stays among the roots until its destruction is carried out,
    // so those marked as destroying are passed over. Otherwise two quick clicks would count as two
    // players.
    for (std::size_t i = 0; i < s.rootCount(); ++i)
      if (SceneObject* o = s.root(i); o->name() == name && !o->destroying())
        if (auto* p = o->GetComponent<AudioSource>()) out.push_back(p);
    return out;
  }
  std::optional<std::string> Stored(const char* key) { return store_->FindString(key); }

  static inline std::map<std::string, std::unique_ptr<platform::AudioClip>> clips_;
  testing_support::TempDir dir_;
  // Declared after dir_, so it is destroyed before it and the database is closed when the folder
  // goes.
  std::unique_ptr<platform::PreferenceStore> store_;
  PanelSwitch* soundSwitch_ = nullptr;
  PanelSwitch* musicSwitch_ = nullptr;
};

// [SECTION] effects

TEST_F(SoundManagerTest, EachSoundPlaysItsOwnClip) {
  SoundManager& m = Manager();
  m.Setup();
  // FinishDrawing is left out and checked at the end, because it plays on a third kind of player,
  // "Sound2".
  const std::vector<std::pair<Sound, const char*>> table = {
      {Sound::Click, "click"},           {Sound::Click2, "click_2"},         {Sound::Click3, "click_3"},
      {Sound::Close, "close"},           {Sound::MoreGame, "more_games"},    {Sound::RateUs, "rate_us"},
      {Sound::Intro, "intro"},           {Sound::OnFill, "fill"},            {Sound::OnBrush, "brush"},
      {Sound::Slash, "slash"},           {Sound::ZoomInOut, "zoom"},         {Sound::PhotoSaved, "photo_saved"},
      {Sound::FillMode, "fill_mode"},    {Sound::BrushMode, "brush_mode"},   {Sound::PatternMode, "pattern_mode"},
      {Sound::GlitterMode, "glitter_mode"}, {Sound::StickersMode, "stickers_mode"},
      {Sound::ColorMode, "color_mode"},  {Sound::ShareYourArt, "share_your_art"},
      {Sound::SaveYourArt, "save_your_art"}, {Sound::TrashBin, "trash_bin"}};
  for (const auto& [sound, name] : table) {
    m.PlaySfx(sound);
    // Speech on the voice player, every other effect on the one-shot.
    const bool spoken = std::string(name).ends_with("_mode") || std::string(name).ends_with("_your_art");
    EXPECT_EQ(SoundManager::IsSpoken(sound), spoken) << name;
    auto players = Players(spoken ? "Voice" : "Sound");
    // One player is expected on each turn although none is stopped here, because each effect
    // replaces the one before it on the same kind of player.
    ASSERT_EQ(players.size(), 1u) << name;
    EXPECT_EQ(players[0]->clip->name(), name);
    EXPECT_FLOAT_EQ(players[0]->volume(), 1.f);
    EXPECT_FALSE(players[0]->loop);
    EXPECT_TRUE(players[0]->isPlaying()) << name;
  }
  m.PlaySfx(Sound::FinishDrawing);
  ASSERT_EQ(Players("Sound2").size(), 1u);
  EXPECT_EQ(Players("Sound2")[0]->clip->name(), "finish_drawing");
}

TEST_F(SoundManagerTest, OneShotReplacesThePreviousOneAndGoesAfterItsLength) {
  SoundManager& m = Manager();
  m.Setup();
  // Two clicks within one click's length.
  m.PlaySfx(Sound::Click);
  AudioSource* first = Players("Sound").at(0);
  m.PlaySfx(Sound::Click);
  // No frame has run since the second click, so the replaced player still exists and its pointer
  // may be read.
  EXPECT_FALSE(first->isPlaying());  // cut off at once
  auto players = Players("Sound");
  ASSERT_EQ(players.size(), 1u);
  EXPECT_NE(players[0], first);
  EXPECT_TRUE(players[0]->isPlaying());
  EXPECT_TRUE(first->object().destroying());

  // A one-shot is destroyed once its length of scaled time has passed.
  m.PlaySfx(Sound::Intro);
  const float length = clip("intro")->length();
  // The division is cut down to whole frames. A length of 100.4 frames gives 100, so the player is
  // checked after 99 frames, when it must still be there, and after 101, when it must be gone.
  const int frames = static_cast<int>(length / testing_support::kFrame);
  Frames(frames - 1);
  EXPECT_EQ(Players("Sound").size(), 1u) << "gone before its " << length << " s";
  Frames(2);
  EXPECT_TRUE(Players("Sound").empty());
  EXPECT_EQ(scene().Find("Sound"), nullptr);
}

// A tool's spoken cue and the click of the swatch picked right after it (in
// the same frame): the click plays alongside, the cue to its end; only the
// next spoken cue replaces it.
TEST_F(SoundManagerTest, SpokenCuesAreNotCutOffByClicks) {
  SoundManager& m = Manager();
  m.Setup();
  m.PlaySfx(Sound::FillMode);
  m.PlaySfx(Sound::Click2);
  ASSERT_EQ(Players("Voice").size(), 1u);
  AudioSource* cue = Players("Voice")[0];
  ASSERT_EQ(Players("Sound").size(), 1u);
  AudioSource* click = Players("Sound")[0];
  EXPECT_TRUE(cue->isPlaying());
  EXPECT_TRUE(click->isPlaying());
  m.PlaySfx(Sound::Click);  // more clicks replace the click only
  // A brush effect replaces the click because both use the one-shot player, while the cue on the
  // voice player is left alone.
  m.PlaySfx(Sound::OnBrush);
  EXPECT_TRUE(cue->isPlaying());
  EXPECT_FALSE(click->isPlaying());
  const float length = clip("fill_mode")->length();
  // One frame short of the clip's whole frames, so the cue must still be playing when it is
  // checked.
  Frames(static_cast<int>(length / testing_support::kFrame) - 1);
  EXPECT_EQ(Players("Voice").size(), 1u) << "the cue lives its whole " << length << " s";
  EXPECT_TRUE(cue->isPlaying());

  m.PlaySfx(Sound::GlitterMode);
  EXPECT_FALSE(cue->isPlaying()) << "a new cue replaces the old one";
  ASSERT_EQ(Players("Voice").size(), 1u);
  EXPECT_EQ(Players("Voice")[0]->clip->name(), "glitter_mode");
}

TEST_F(SoundManagerTest, OverlaysOverlapAtVolumePointThree) {
  SoundManager& m = Manager();
  m.Setup();
  for (int i = 0; i < 3; ++i) m.PlaySfx(Sound::FinishDrawing);
  m.PlaySfx(Sound::Click);  // a one-shot does not touch them
  Frames(1);
  auto overlays = Players("Sound2");
  ASSERT_EQ(overlays.size(), 3u);
  for (AudioSource* o : overlays) {
    EXPECT_FLOAT_EQ(o->volume(), 0.3f);
    EXPECT_TRUE(o->isPlaying());
  }
  // The fraction is cut off, so one frame is added to get past the end. All three overlays began
  // in the same frame and end together.
  const int frames = static_cast<int>(clip("finish_drawing")->length() / testing_support::kFrame) + 1;
  Frames(frames);
  EXPECT_TRUE(Players("Sound2").empty());
}

TEST_F(SoundManagerTest, PraiseOnEveryThirdFinishPlayedWhileEffectsAreOn) {
  SoundManager& m = Manager();
  m.Setup();
  // The test does not fix which praise is chosen, so it accepts a clip from anywhere in the list.
  auto isVoice = [&](const AudioSource* p) {
    return std::find(m.VoiceOnFinishDrawing.begin(), m.VoiceOnFinishDrawing.end(), p->clip) !=
           m.VoiceOnFinishDrawing.end();
  };
  m.PlaySfx(Sound::FinishDrawing);
  m.PlaySfx(Sound::FinishDrawing);
  m.SoundOn(true);  // muted: these do not count
  m.PlaySfx(Sound::FinishDrawing);
  m.PlaySfx(Sound::FinishDrawing);
  // The counter runs down from 3: two finishes leave 1, and the two muted ones do not touch it.
  // The next audible finish plays the praise and sets it back to 3.
  EXPECT_EQ(m.RateBetweenSound, 1);
  EXPECT_TRUE(Players("Voice").empty());
  m.SoundOn(false);
  m.PlaySfx(Sound::FinishDrawing);  // the third that counts
  // Three overlays from five calls: the muted two made none, and no frame has run that could have
  // removed the others.
  EXPECT_EQ(Players("Sound2").size(), 3u);
  auto praise = Players("Voice");  // spoken, so on the voice player
  ASSERT_EQ(praise.size(), 1u);
  EXPECT_TRUE(isVoice(praise[0]));
  EXPECT_EQ(m.RateBetweenSound, 3);
  // And again on the sixth.
  Frames(40);
  m.PlaySfx(Sound::FinishDrawing);
  m.PlaySfx(Sound::FinishDrawing);
  // The forty frames before this give the first praise time to end, so an empty result means that
  // the fourth and fifth finishes brought none.
  EXPECT_TRUE(Players("Voice").empty());
  m.PlaySfx(Sound::FinishDrawing);
  ASSERT_EQ(Players("Voice").size(), 1u);
  EXPECT_TRUE(isVoice(Players("Voice")[0]));
}

TEST_F(SoundManagerTest, EmptySlotsPlayNothingAndLeaveNothing) {
  SoundManager& m = Manager();
  m.Setup();
  // The intro is started first so that the checks below can tell whether an empty slot cuts off a
  // sound that is already playing.
  m.PlaySfx(Sound::Intro);
  m.onClickSound = nullptr;
  m.OnFinishDrawring = nullptr;
  m.VoiceOnFinishDrawing.clear();
  m.PlaySfx(Sound::Click);
  ASSERT_EQ(Players("Sound").size(), 1u);
  EXPECT_EQ(Players("Sound")[0]->clip->name(), "intro");  // still playing
  // Three finishes run the countdown once round. With no praise to choose from it must restart
  // without trying to pick from the empty list.
  for (int i = 0; i < 3; ++i) m.PlaySfx(Sound::FinishDrawing);
  EXPECT_TRUE(Players("Sound2").empty());
  EXPECT_EQ(m.RateBetweenSound, 3);  // the countdown ran and restarted without a praise
  EXPECT_EQ(Players("Sound")[0]->clip->name(), "intro");
}

TEST_F(SoundManagerTest, OutOfRangeValuesAndMutedEffectsDoNothing) {
  SoundManager& m = Manager();
  m.PlaySfx(Sound::Click);  // started, not yet set up: muted
  m.Setup();
  // Counted after Setup, which adds the music player as a root. Anything a refused value created
  // would raise the number.
  const std::size_t roots = scene().rootCount();
  m.PlaySfx(static_cast<Sound>(22));
  m.PlaySfx(static_cast<Sound>(-1));
  EXPECT_EQ(scene().rootCount(), roots);
  // Neither value was taken for a finished drawing, so the countdown is where it began.
  EXPECT_EQ(m.RateBetweenSound, 3);
}

// [SECTION] settings and music

TEST_F(SoundManagerTest, FirstRunTurnsBothSwitchesOffStoresTheDefaultsAndPlaysMusic) {
  SoundManager& m = Manager();
  EXPECT_TRUE(m.Muet);
  EXPECT_TRUE(m.MusicMuet);
  EXPECT_TRUE(Players("BackgroundSound").empty());
  m.Setup();
  // "Off" on these switches means that the sound is heard: the switch value is passed on as the
  // mute flag, so false unmutes.
  EXPECT_FALSE(soundSwitch_->on);
  EXPECT_FALSE(musicSwitch_->on);
  EXPECT_FALSE(m.Muet);
  EXPECT_FALSE(m.MusicMuet);
  EXPECT_EQ(Stored("SoundStatut"), "False");
  // The two defaults are spelled differently, "False" and "false", whereas MusicON itself stores
  // "False". Both count as not muted, since only an exact "True" mutes.
  EXPECT_EQ(Stored("MusicStat"), "false");
  auto music = Players("BackgroundSound");
  ASSERT_EQ(music.size(), 1u);
  EXPECT_EQ(music[0]->clip->name(), "background_music");
  EXPECT_TRUE(music[0]->loop);
  EXPECT_FLOAT_EQ(music[0]->volume(), 0.2f);
  EXPECT_TRUE(music[0]->isPlaying());
  EXPECT_EQ(m.BgSound.Get(), &music[0]->object());
}

TEST_F(SoundManagerTest, WithoutSwitchesSetupStillAppliesTheSettings) {
  // With no switches there are no handlers to call, so the flags, the stored values and the music
  // must all come from Setup itself.
  SoundManager& m = Manager(/*switches=*/false);
  m.Setup();
  EXPECT_FALSE(m.Muet);
  EXPECT_EQ(Players("BackgroundSound").size(), 1u);
  EXPECT_EQ(Stored("SoundStatut"), "False");
  EXPECT_EQ(Stored("MusicStat"), "false");
}

// One stored text, used for both settings, and whether it must leave the sound and the music off.
struct StoredCase {
  const char* value;
  bool off;
};

class SoundManagerStored : public SoundManagerTest, public testing::WithParamInterface<StoredCase> {};

TEST_P(SoundManagerStored, OnlyExactTrueMeansOff) {
  const StoredCase& c = GetParam();
  // Stored before the manager is made, so that Setup finds them as settings left by an earlier
  // run.
  store_->SetString("SoundStatut", c.value);
  store_->SetString("MusicStat", c.value);
  SoundManager& m = Manager();
  m.Setup();
  EXPECT_EQ(m.Muet, c.off);
  EXPECT_EQ(m.MusicMuet, c.off);
  // A switch that stays on is not notified; one turned off reports and stores "False".
  EXPECT_EQ(soundSwitch_->on, c.off);
  EXPECT_EQ(musicSwitch_->on, c.off);
  // Take "TRUE": it does not mute, so the switch goes from on to off and its handler writes
  // "False" over it. With "True" the switch stays on, no handler runs and the text is kept.
  EXPECT_EQ(Stored("SoundStatut"), c.off ? std::string(c.value) : "False");
  EXPECT_EQ(Stored("MusicStat"), c.off ? std::string(c.value) : "False");
  EXPECT_EQ(Players("BackgroundSound").size(), c.off ? 0u : 1u);
  m.PlaySfx(Sound::Click);
  EXPECT_EQ(Players("Sound").size(), c.off ? 0u : 1u);
}

INSTANTIATE_TEST_SUITE_P(Values, SoundManagerStored,
                         testing::Values(StoredCase{"True", true}, StoredCase{"False", false},
                                         StoredCase{"false", false}, StoredCase{"TRUE", false},
                                         StoredCase{"true", false}, StoredCase{"", false}),
                         [](const testing::TestParamInfo<StoredCase>& info) {
                           // gtest does not accept an empty test name, so a text with no
                           // characters is given a word instead.
                           return std::string(*info.param.value ? info.param.value : "empty");
                         });

TEST_F(SoundManagerTest, MusicSwitchStartsOneMusicAndStopsIt) {
  SoundManager& m = Manager();
  m.Setup();
  // Setup has already started the music, so these calls must find it running and not lay a second
  // or third player over it.
  m.MusicON(false);
  m.MusicON(false);
  Frames(1);
  auto music = Players("BackgroundSound");
  ASSERT_EQ(music.size(), 1u);
  EXPECT_EQ(Stored("MusicStat"), "False");
  m.MusicON(true);
  // The player is stopped at once but destroyed only with the next frame, so its pointer is still
  // good here and not after the step below.
  EXPECT_FALSE(music[0]->isPlaying());  // silent at once
  Frames(1);
  EXPECT_TRUE(Players("BackgroundSound").empty());
  EXPECT_FALSE(m.BgSound);
  EXPECT_EQ(Stored("MusicStat"), "True");
  m.CreatBackgroundSound();  // music off: nothing
  EXPECT_TRUE(Players("BackgroundSound").empty());
}

TEST_F(SoundManagerTest, SoundSwitchStoresAndMutes) {
  SoundManager& m = Manager();
  m.Setup();
  // Goes through the panel's handler and not straight to the manager, so the wiring from switch to
  // stored value is tested as well.
  soundSwitch_->SetIsOn(true);  // a tap
  EXPECT_TRUE(m.Muet);
  EXPECT_EQ(Stored("SoundStatut"), "True");
  m.PlaySfx(Sound::Click);
  EXPECT_TRUE(Players("Sound").empty());
  soundSwitch_->SetIsOn(false);
  EXPECT_EQ(Stored("SoundStatut"), "False");
  m.PlaySfx(Sound::Click);
  EXPECT_EQ(Players("Sound").size(), 1u);
}

// [SECTION] scene changes

struct Marker : platform::Component {
  // Shows whether the component was brought to life, which a search for its object alone would not
  // tell.
  bool created = false;
  void Created() override { created = true; }
};

TEST_F(SoundManagerTest, SurvivesSceneChangesAndASecondInstanceGoes) {
  // Both scenes are built alike, each with a manager of its own, so that loading the second one
  // brings a rival to the surviving instance.
  auto build = [](platform::Scene& s) {
    SoundManager& m = s.CreateObject("SoundManager").AddComponent<SoundManager>();
    Fill(m);
    // Made after the manager on purpose: the manager moves itself out of the scene's roots when it
    // comes alive, and the root behind it must not be skipped because of that.
    s.CreateObject("Next").AddComponent<Marker>();
  };
  engine().scenes().Register("Main", build);
  engine().scenes().Register("Other", build);
  engine().scenes().LoadScene("Main");
  Frames(2);
  SoundManager* first = SoundManager::instance;
  ASSERT_NE(first, nullptr);
  ASSERT_NE(scene().Find("Next"), nullptr);
  EXPECT_TRUE(scene().Find("Next")->GetComponent<Marker>()->created);  // the roots after it came alive too
  EXPECT_EQ(first->object().scene(), &engine().scenes().persistent());
  // The music player is made in the active scene and not beside the manager, which is why it does
  // not outlive the change below.
  first->Setup();
  ASSERT_EQ(Players("BackgroundSound").size(), 1u);

  engine().scenes().LoadScene("Other");
  Frames(2);
  EXPECT_EQ(SoundManager::instance, first);
  EXPECT_EQ(first->object().scene(), &engine().scenes().persistent());
  // One root means that the second manager did not move over as well, and that no player was left
  // in the persistent scene.
  EXPECT_EQ(engine().scenes().persistent().rootCount(), 1u);
  EXPECT_EQ(scene().Find("SoundManager"), nullptr);  // the second destroyed itself
  // The music went with its scene; the next start makes a new one here.
  EXPECT_FALSE(first->BgSound);
  first->CreatBackgroundSound();
  EXPECT_EQ(Players("BackgroundSound").size(), 1u);
  // The surviving manager must create its players in the scene that is active now, since the one
  // it started in is gone.
  first->PlaySfx(Sound::Click);
  EXPECT_EQ(Players("Sound").size(), 1u);
}

}  // namespace
