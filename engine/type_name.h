// Readable class names from run-time type information.
#pragma once

#include <string>
#include <typeinfo>

namespace engine {

// The demangled class name without the namespaces in front of it (those inside template
// arguments stay), e.g. "AudioManager" or "KeyVal<int, float>". Falls back to the mangled name
// when it cannot be demangled.
std::string ShortTypeName(const std::type_info& type);

}  // namespace engine
