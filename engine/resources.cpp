/*
 * Maps names to assets held without their type, with the type kept beside each so that a load can
 * check it before casting back. All methods work on one registry, built on first use, so content
 * may register during static initialisation.
 */
#include "engine/resources.h"

#include <map>

#include "engine/log.h"

namespace engine {
namespace {

struct Entry {
  std::shared_ptr<const void> asset;
  std::type_index type;
};

struct Registry {
  std::map<std::string, Entry, std::less<>> entries;
  int collections = 0;
};

Registry& Table() {
  static Registry registry;
  return registry;
}

}  // namespace

void Resources::RegisterErased(std::string name, std::shared_ptr<const void> asset,
                               std::type_index type) {
  if (!asset) {
    Log::Warning("Resources: Ignored an empty asset for [" + name + "]");
    return;
  }
  Table().entries.insert_or_assign(std::move(name), Entry{std::move(asset), type});
}

std::shared_ptr<const void> Resources::LoadErased(std::string_view name, std::type_index type) {
  auto& entries = Table().entries;
  auto it = entries.find(name);
  // Types must match exactly: an asset registered as a derived type isn't found as its base.
  if (it == entries.end() || it->second.type != type) return nullptr;
  return it->second.asset;
}

bool Resources::Has(std::string_view name) {
  return Table().entries.find(name) != Table().entries.end();
}

void Resources::Unregister(std::string_view name) {
  auto& entries = Table().entries;
  auto it = entries.find(name);
  if (it != entries.end()) entries.erase(it);
}

void Resources::Clear() { Table().entries.clear(); }

int Resources::UnloadUnusedAssets() {
  int unused = 0;
  for (const auto& [name, entry] : Table().entries) {
    // A count of 1 is the registry's own share. An asset under two names counts 2 and is left out.
    if (entry.asset.use_count() == 1) ++unused;
  }
  return unused;
}

void Resources::CollectGarbage() { ++Table().collections; }

int Resources::GarbageCollections() { return Table().collections; }

}  // namespace engine
