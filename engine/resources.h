// Named assets registered by the content and loaded by name with their type.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <utility>

namespace engine {

class Resources {
 public:
  // Replaces an asset already registered under the name. An empty pointer registers nothing.
  template <class T>
  static void Register(std::string name, std::shared_ptr<T> asset) {
    RegisterErased(std::move(name), std::static_pointer_cast<const void>(std::move(asset)),
                   typeid(T));
  }
  // nullptr when nothing has the name or it was registered with another type.
  template <class T>
  static std::shared_ptr<T> Load(std::string_view name) {
    std::shared_ptr<const void> asset = LoadErased(name, typeid(T));
    return std::const_pointer_cast<T>(std::static_pointer_cast<const T>(asset));
  }
  static bool Has(std::string_view name);
  static void Unregister(std::string_view name);
  static void Clear();
  // Drops nothing registered; answers how many assets only the registry holds.
  static int UnloadUnusedAssets();
  static void CollectGarbage();  // nothing to collect here; counted so callers can be checked
  static int GarbageCollections();

 private:
  static void RegisterErased(std::string name, std::shared_ptr<const void> asset,
                             std::type_index type);
  static std::shared_ptr<const void> LoadErased(std::string_view name, std::type_index type);
};

}  // namespace engine
