// Base record of one question of a level. Log lines name a task by its concrete class.
#pragma once

class Task {
 public:
  virtual ~Task() = default;
};
