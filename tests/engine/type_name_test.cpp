/*
 * Checks that ShortTypeName drops the scopes in front of a type's own name.
 */
#include "engine/type_name.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace outer::inner {
struct Widget {};
template <class A, class B>
struct Pair {};
}  // namespace outer::inner

struct Plain {
  struct Nested {};
};

TEST(TypeName, NamespacesInFrontGoTemplateArgumentsKeepTheirs) {
  EXPECT_EQ(engine::ShortTypeName(typeid(outer::inner::Widget)), "Widget");
  EXPECT_EQ(engine::ShortTypeName(typeid(Plain)), "Plain");
  // An enclosing class is dropped just like a namespace.
  EXPECT_EQ(engine::ShortTypeName(typeid(Plain::Nested)), "Nested");
  // The inner `outer::inner::` stays, so cutting at the last `::` would be wrong.
  EXPECT_EQ(engine::ShortTypeName(typeid(outer::inner::Pair<int, outer::inner::Widget>)),
            "Pair<int, outer::inner::Widget>");
  EXPECT_EQ(engine::ShortTypeName(typeid(int)), "int");
}
