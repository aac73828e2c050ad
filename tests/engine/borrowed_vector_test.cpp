/*
 * Checks that a BorrowedVector presents the vector it is given as empty for one scope, then hands
 * the same storage back, emptied, when the scope ends, so capacity grown once serves later
 * borrows. A second borrow taken while the first is alive must leave the first one's elements
 * alone.
 */
#include "engine/borrowed_vector.h"

#include <gtest/gtest.h>

#include <vector>

using engine::BorrowedVector;

TEST(BorrowedVector, LendsTheStorageEmptyAndTakesItBackEmptyWithItsCapacity) {
  std::vector<int> home{7, 8, 9};
  {
    BorrowedVector<int> items(home);
    EXPECT_TRUE(items->empty());  // what was left in the storage is not seen
    for (int i = 0; i < 100; ++i) items->push_back(i);
  }
  EXPECT_TRUE(home.empty());
  EXPECT_GE(home.capacity(), 100u);
  const int* storage = home.data();
  {
    BorrowedVector<int> again(home);
    again->push_back(1);
    EXPECT_EQ(again->data(), storage);  // the same storage, no new allocation
  }
}

TEST(BorrowedVector, ANestedBorrowGetsAVectorOfItsOwn) {
  std::vector<int> home;
  home.reserve(16);
  BorrowedVector<int> outer(home);
  outer->assign({1, 2, 3});
  {
    // home is already lent to outer here, so inner has to work on separate storage.
    BorrowedVector<int> inner(home);
    EXPECT_TRUE(inner->empty());
    inner->assign({4, 5});
    EXPECT_EQ(*outer, (std::vector<int>{1, 2, 3}));  // untouched by the nested borrow
  }
  EXPECT_EQ(*outer, (std::vector<int>{1, 2, 3}));
  outer->push_back(6);
  EXPECT_EQ(*outer, (std::vector<int>{1, 2, 3, 6}));
}
