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
//
// A kind may also split its loading in two, so that a scene loaded in the
// background decodes its files on worker threads: `prepare` does the part
// that needs no GPU and touches nothing shared (reading and decoding; it
// may run on any thread), and `finish` turns its result into the asset on
// the main thread.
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
  // Optional; both or neither.
  std::function<std::shared_ptr<void>(const AssetRequest&, std::string& error)> prepare;
  std::function<std::shared_ptr<void>(const AssetRequest&, std::shared_ptr<void> prepared, std::string& error)> finish;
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
  // The same with loading split in a thread-safe `prepare` giving a P and a
  // main-thread `finish` (see above); `load` is the two run one after the other.
  template <class T, class P>
  static void RegisterSplit(std::string name, std::function<std::shared_ptr<P>(const AssetRequest&, std::string& error)> prepare,
                            std::function<std::shared_ptr<T>(const AssetRequest&, P& prepared, std::string& error)> finish,
                            std::vector<std::string> extensions = {}) {
    AssetKind kind{std::move(name), std::move(extensions), nullptr,
                   [prepare](const AssetRequest& r, std::string& error) { return std::shared_ptr<void>(prepare(r, error)); },
                   [finish](const AssetRequest& r, std::shared_ptr<void> prepared, std::string& error) {
                     if (!prepared) return std::shared_ptr<void>();
                     return std::shared_ptr<void>(finish(r, *std::static_pointer_cast<P>(prepared), error));
                   }};
    kind.load = [prep = kind.prepare, fin = kind.finish](const AssetRequest& r, std::string& error) {
      return fin(r, prep(r, error), error);
    };
    Add(typeid(T), std::move(kind));
  }
  // The kind that loads files with this extension (lower case, with the
  // dot) and can prepare them off the main thread, or nullptr.
  static const AssetKind* FindPreparable(const std::string& extension);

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
