#include "core/log_util.h"

#include "engine/log.h"
#include "engine/type_name.h"

std::string TypeNameOf(const std::type_info& type) { return engine::ShortTypeName(type); }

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
