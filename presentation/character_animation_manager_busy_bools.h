// The names of the bools that keep the character busy while set. The list is anyone's to
// extend; every change moves its version, so the idle test can keep what it read from the
// names until the list or the state machine changes.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace CharacterAnimationGlobals {

class BusyBoolNames {
 public:
  BusyBoolNames(std::initializer_list<std::string> names) : names_(names) {}

  void push_back(std::string name) {
    names_.push_back(std::move(name));
    Touch();
  }
  void clear() {
    names_.clear();
    Touch();
  }

  const std::vector<std::string>& names() const { return names_; }
  std::vector<std::string>::const_iterator begin() const { return names_.begin(); }
  std::vector<std::string>::const_iterator end() const { return names_.end(); }

  // Unique across every list made in the process, so a list made anew (a new world) never reads
  // as one seen before.
  uint64_t version() const { return version_; }

 private:
  static uint64_t NextVersion() {
    static uint64_t versions = 0;
    return ++versions;
  }
  void Touch() { version_ = NextVersion(); }

  std::vector<std::string> names_;
  uint64_t version_ = NextVersion();
};

}  // namespace CharacterAnimationGlobals
