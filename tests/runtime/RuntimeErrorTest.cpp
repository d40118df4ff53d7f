/*
 * Checks the text of the runtime error box and the message table by code. It also checks the two
 * ends of a raised error: the reporter installed through the test catcher, or the default one that
 * ends the process.
 */
#include "runtime/core/RuntimeError.h"

#include <gtest/gtest.h>

#include "tests/support/RuntimeErrorCatcher.h"

namespace tsx {
namespace {

TEST(RuntimeError, TextOfTheErrorBox) {
  EXPECT_EQ(RuntimeErrorText("不能整除于零", 0), "运行时出错!\r\n\r\n错误信息：不能整除于零\r\n");
  // With no message, the code line appears instead and is followed by an extra blank line.
  EXPECT_EQ(RuntimeErrorText("", 5), "运行时出错!\r\n\r\n错误代码：5\r\n\r\n");
  EXPECT_EQ(RuntimeErrorMessageOfCode(11), "所提供参数的数据类型不符合要求");
  // A code with no message gives empty text.
  EXPECT_EQ(RuntimeErrorMessageOfCode(12), "");
}

TEST(RuntimeError, ReachesTheInstalledReporter) {
  EXPECT_RUNTIME_ERROR(RaiseRuntimeErrorByCode(1), "数组成员引用下标超出定义范围");
}

TEST(RuntimeError, DefaultReporterEndsTheProgramWithMinusOne) {
  // -1 shows up as exit status 255, because a process exit status keeps only the low byte.
  EXPECT_EXIT(RaiseRuntimeError(errors::kDivideByZero), ::testing::ExitedWithCode(255), "");
}

}  // namespace
}  // namespace tsx
