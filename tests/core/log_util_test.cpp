/*
 * Checks the text and level of the log helpers' output and the short type names they can show.
 * Everything goes through the engine log, which each logging test captures before its first call.
 */
#include "core/log_util.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/key_val.h"
#include "engine/log.h"

namespace {
namespace inner {
// The nested namespaces give this type a long qualified name, so the test can see the qualifiers
// being dropped.
struct SomeManager {};
}  // namespace inner
}  // namespace

TEST(LogUtil, EventAndHighlightedLinesAreColouredNotices) {
  engine::ScopedLogCapture log;
  LogUtil::Event("Ready");
  LogUtil::Highlighted("Swing result: True");
  ASSERT_EQ(log->Records().size(), 2u);
  EXPECT_EQ(log->Records()[0].text, "<color=green>LogEvent: Ready</color>");
  EXPECT_EQ(log->Records()[1].text, "<color=cyan>Swing result: True</color>");
  EXPECT_EQ(log->Records()[0].level, engine::LogLevel::Notice);
  EXPECT_EQ(log->Records()[1].level, engine::LogLevel::Notice);
}

TEST(LogUtil, ArraysAreWrittenOneLinePerElement) {
  engine::ScopedLogCapture log;
  auto text = [](int v) { return std::to_string(v); };
  // Even a null list is reported with its element type, which can only come from the pointer's
  // type.
  const std::vector<int>* missing = nullptr;
  LogUtil::LogArray(missing, text);
  const std::vector<int> empty;
  LogUtil::LogArray(&empty, text);
  const std::vector<int> values = {5, 9};
  LogUtil::LogArray(&values, text);
  // Null and empty lists give different lines. Positions are counted from 1, so the first element,
  // 5, is shown as [1].
  EXPECT_EQ(log->Texts(),
            (std::vector<std::string>{"int array was NULL!", "int array was length 0!",
                                      "int [1]: [5]", "int [2]: [9]"}));
}

TEST(LogUtil, TypeNamesDropNamespacesButKeepTemplateArguments) {
  EXPECT_EQ(TypeNameOf<inner::SomeManager>(), "SomeManager");
  // The extra parentheses keep the macro from splitting its argument at the comma between the
  // template arguments.
  EXPECT_EQ((TypeNameOf<KeyVal<int, float>>()), "KeyVal<int, float>");
}
