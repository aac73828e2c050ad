#include "engine/type_name.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <mutex>
#include <typeindex>
#include <unordered_map>

namespace engine {

namespace {

std::string Demangle(const std::type_info& type) {
  const char* mangled = type.name();
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> demangled(
      abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
  std::string full = status == 0 && demangled ? demangled.get() : mangled;
  // Cut the namespaces in front of the class name, not those inside template arguments.
  int depth = 0;
  size_t cut = 0;
  for (size_t i = 0; i < full.size(); ++i) {
    char ch = full[i];
    if (ch == '<') ++depth;
    if (ch == '>') --depth;
    if (depth == 0 && ch == ':' && i + 1 < full.size() && full[i + 1] == ':') cut = i + 2;
  }
  return full.substr(cut);
}

}  // namespace

std::string ShortTypeName(const std::type_info& type) {
  // Log lines name types over and over: each is demangled once. Never destroyed: names may be
  // asked for during exit.
  struct Cache {
    std::mutex mutex;
    std::unordered_map<std::type_index, std::string> names;
  };
  static Cache* cache = new Cache;
  std::lock_guard<std::mutex> lock(cache->mutex);
  auto it = cache->names.find(std::type_index(type));
  if (it == cache->names.end())
    it = cache->names.emplace(std::type_index(type), Demangle(type)).first;
  return it->second;
}

}  // namespace engine
