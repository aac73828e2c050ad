/*
 * Works field by field: {0, 0, 10, 5} with {2, 1, 4, 8} gives {0, 0, 10, 8}.
 */
#include "core/other_extensions.h"

#include <algorithm>

engine::Rect OtherExtensions::Combine(engine::Rect rect, engine::Rect other) {
  return {std::min(rect.x, other.x), std::min(rect.y, other.y), std::max(rect.width, other.width),
          std::max(rect.height, other.height)};
}
