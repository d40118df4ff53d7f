/*
 * Formats runtime-error text, hands it to one replaceable reporter, then ends the process. The
 * reporter pointer is atomic, so installing a reporter and raising an error may happen on
 * different threads. The default reporter converts the GBK text to UTF-8 before writing it to
 * standard error. Coded errors map codes 1 to 11 onto a fixed message table.
 */
#include "runtime/core/RuntimeError.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/CodePage.h"

namespace tsx {
namespace {

class StandardErrorReporter final : public RuntimeErrorReporter {
 public:
  void Report(TextView message, int code) override {
    const std::string text = GbkToUtf8(RuntimeErrorText(message, code));
    std::fwrite(text.data(), 1, text.size(), stderr);
  }
};

StandardErrorReporter g_default_reporter;
std::atomic<RuntimeErrorReporter*> g_reporter{&g_default_reporter};

constexpr TextView kCodedMessages[] = {
    "数组成员引用下标超出定义范围",
    "未得到所需要的数值型数据",
    "引用数组成员时维数不为1且不等于该数组目前所具有的维数",
    "数组成员引用下标必须大于等于1",
    "数据或数组类型不匹配",
    "调用DLL命令后发现堆栈错误",
    "子语句参数未返回数据或者返回了非系统基本类型或数组型数据",
    "被比较数据只能使用等于或不等于命令比较",
    "“多项选择”命令的索引值参数小于零或超出了所提供参数表范围",
    "“重定义数组”命令的数组维定义参数值必须大于零或单维时大于等于零",
    "所提供参数的数据类型不符合要求",
};

}  // namespace

RuntimeErrorReporter* SetRuntimeErrorReporter(RuntimeErrorReporter* reporter) {
  return g_reporter.exchange(reporter ? reporter : &g_default_reporter);
}

Text RuntimeErrorText(TextView message, int code) {
  Text text = "运行时出错!\r\n\r\n";
  if (code != 0) {
    text += "错误代码：";
    text += std::to_string(code);
    text += "\r\n\r\n";
  }
  if (!message.empty()) {
    text += "错误信息：";
    text += message;
    text += "\r\n";
  }
  return text;
}

void RaiseRuntimeError(TextView message, int code) {
  g_reporter.load()->Report(message, code);
  // _Exit skips exit routines and static destructors; it is reached only when Report returns
  // instead of throwing.
  std::_Exit(-1);
}

TextView RuntimeErrorMessageOfCode(int code) {
  // Code 1 gives the first entry. Codes 0, negative codes and 12 or above give an empty view, so
  // RaiseRuntimeErrorByCode then shows only the code line.
  if (code < 1 || code > static_cast<int>(std::size(kCodedMessages))) return {};
  return kCodedMessages[code - 1];
}

void RaiseRuntimeErrorByCode(int code) {
  RaiseRuntimeError(RuntimeErrorMessageOfCode(code), code);
}

}  // namespace tsx
