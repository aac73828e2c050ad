// A vector borrowed from storage kept between calls, for the snapshots and short lists a busy
// frame builds: the storage keeps its capacity, so once it has grown a call allocates nothing.
// A nested call (a walk that reaches the same code again) finds the storage lent out and
// borrows an empty vector of its own; whichever is handed back last is kept.
#pragma once

#include <utility>
#include <vector>

namespace engine {

template <class T>
class BorrowedVector {
 public:
  explicit BorrowedVector(std::vector<T>& home) : home_(home), items_(std::move(home)) {
    items_.clear();
  }
  ~BorrowedVector() {
    items_.clear();  // nothing borrowed outlives the call
    home_ = std::move(items_);
  }
  BorrowedVector(const BorrowedVector&) = delete;
  BorrowedVector& operator=(const BorrowedVector&) = delete;

  std::vector<T>& operator*() { return items_; }
  std::vector<T>* operator->() { return &items_; }

 private:
  std::vector<T>& home_;
  std::vector<T> items_;
};

}  // namespace engine
