// Kinds of asset that scene files can name by path, each with its loader.
// A library that owns an asset type registers it once at start-up, so the
// scene loader never depends on it:
//
//   AssetKinds::Register<Texture>("texture",
//       [](const AssetRequest& r, std::string& error) -> std::shared_ptr<Texture> {...},
//       {".png"});
//
// A field of type std::shared_ptr<Texture> then takes a path under assets/
// ("pictures/cat.png"). Components share the asset they name; it goes when
// the last of them does.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

namespace platform {

struct AssetRequest {
  std::string path;             // as written, relative to the asset folder
  std::filesystem::path file;   // the file on disk
};

struct AssetKind {
  std::string name;
  std::vector<std::string> extensions;  // lower case with the dot; empty: any
  // Returns the asset, or nullptr with `error` set.
  std::function<std::shared_ptr<void>(const AssetRequest&, std::string& error)> load;
};

class AssetKinds {
 public:
  template <class T>
  using Loader = std::function<std::shared_ptr<T>(const AssetRequest&, std::string& error)>;

  // Registers (or replaces) the loader of assets of type T.
  template <class T>
  static void Register(std::string name, Loader<T> loader, std::vector<std::string> extensions = {}) {
    Add(typeid(T), AssetKind{std::move(name), std::move(extensions),
                             [loader = std::move(loader)](const AssetRequest& r, std::string& error) {
                               return std::shared_ptr<void>(loader(r, error));
                             }});
  }
  template <class T>
  static void Unregister() {
    Remove(typeid(T));
  }
  // The kind registered for this type, or nullptr.
  static const AssetKind* Find(std::type_index type);

 private:
  static void Add(std::type_index type, AssetKind kind);
  static void Remove(std::type_index type);
};

}  // namespace platform
