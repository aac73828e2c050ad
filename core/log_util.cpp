/*
 * Backs the log templates with a type-name lookup and one reusable line buffer per thread.
 */
#include "core/log_util.h"

#include "engine/log.h"
#include "engine/type_name.h"

std::string TypeNameOf(const std::type_info& type) { return engine::ShortTypeName(type); }

std::string& LogUtil::LineStorage() {
  thread_local std::string line;
  return line;
}

void LogUtil::Notice(const std::string& text) { engine::Log::Notice(text); }
