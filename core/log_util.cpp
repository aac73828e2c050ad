#include "core/log_util.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "engine/log.h"

std::string TypeNameOf(const std::type_info& type) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> demangled(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  std::string full = status == 0 && demangled ? demangled.get() : type.name();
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

std::string LogUtil::PaintText(std::string_view text, std::string_view color) {
  std::string out = "<color=";
  out.append(color);
  out += ">";
  out.append(text);
  out += "</color>";
  return out;
}

void LogUtil::Notice(const std::string& text) { engine::Log::Notice(text); }

void LogUtil::Event(std::string_view text) {
  std::string line = "LogEvent: ";
  line.append(text);
  engine::Log::Notice(PaintText(line, eventColor));
}

void LogUtil::Highlighted(std::string_view text) {
  engine::Log::Notice(PaintText(text, highlightColor));
}
