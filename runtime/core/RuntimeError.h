#pragma once
// The runtime-error service. Commands call RaiseRuntimeError for programming
// errors (division by zero, a bad value type, a missing unit); there is no
// recovery: the installed reporter shows the error, and the program ends with
// exit code -1 without running its exit routines.
//
// The window runtime installs a reporter that shows the "错误" message box.
// Tests install one that throws, to observe the error (see
// tests/support/RuntimeErrorCatcher.h).

#include "runtime/core/Text.h"

namespace tsx {

class RuntimeErrorReporter {
 public:
  virtual ~RuntimeErrorReporter() = default;
  // Shows or records the error. May throw to unwind (tests do); returning
  // normally ends the program.
  virtual void Report(TextView message, int code) = 0;
};

// Installs `reporter` (nullptr restores the default, which writes the
// message to standard error) and returns the one it replaces.
RuntimeErrorReporter* SetRuntimeErrorReporter(RuntimeErrorReporter* reporter);

[[noreturn]] void RaiseRuntimeError(TextView message, int code = 0);

// The full text of the error box: "运行时出错!\r\n\r\n" with the code and the
// message lines.
Text RuntimeErrorText(TextView message, int code);

// The fixed messages of the errors that have a code (1 to 11); empty otherwise.
TextView RuntimeErrorMessageOfCode(int code);
[[noreturn]] void RaiseRuntimeErrorByCode(int code);

namespace errors {
inline constexpr TextView kDivideByZero = "不能整除于零";
inline constexpr TextView kRemainderByZero = "不能求余数于零";
inline constexpr TextView kBadValueType = "“欲取出数据的类型”参数值无效";
inline constexpr TextView kNotNumeric = "欲转换数据类型不是数值";
inline constexpr TextView kMissingUnit = "指定窗口或窗口组件不存在或尚未载入";
inline constexpr TextView kAllocationFailed = "分配 %d 字节内存失败!";
}  // namespace errors

}  // namespace tsx
