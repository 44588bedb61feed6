// The command line of the tintora binary.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace tintora {

// The scene the app opens when none is named.
inline constexpr const char* kDefaultScene = "Splash";

struct Options {
  std::optional<std::string> dataDir;  // --data-dir DIR
  int windowWidth = 540;               // --window WxH
  int windowHeight = 960;
  bool offline = false;                // --offline
  bool denyStorage = false;            // --deny-storage: the storage permission starts refused
  bool headless = false;               // --headless
  std::optional<double> fixedDt;       // --fixed-dt S
  std::optional<std::string> script;   // --script FILE
  std::optional<std::string> screenshot;  // --screenshot FILE, written after the last frame
  std::optional<int> frames;           // --frames N, then quit
  std::string scene = kDefaultScene;   // --scene NAME: the first scene (a file under assets/scenes, or "Demo")
  bool help = false;                   // --help
};

// The options, or the reason they are wrong.
std::variant<Options, std::string> ParseOptions(const std::vector<std::string>& args);

// What --help and a wrong option print.
const char* Usage();

// Why a scene name given with --scene cannot be opened: no file of that name
// in the scenes folder.
std::string UnknownSceneMessage(const std::string& scene, const std::filesystem::path& folder);

}  // namespace tintora
