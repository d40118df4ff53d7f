#pragma once
// Turns runtime errors into exceptions for the length of a test, so that a
// test can check which error a command raised:
//
//   RuntimeErrorCatcher catcher;
//   EXPECT_RUNTIME_ERROR(IntegerDivide(7, 0), errors::kDivideByZero);

#include <gtest/gtest.h>

#include <stdexcept>

#include "runtime/core/RuntimeError.h"

namespace tsx::testing {

struct RuntimeErrorRaised {
  Text message;
  int code = 0;
};

class RuntimeErrorCatcher final : public RuntimeErrorReporter {
 public:
  RuntimeErrorCatcher() : previous_(SetRuntimeErrorReporter(this)) {}
  ~RuntimeErrorCatcher() override { SetRuntimeErrorReporter(previous_); }
  void Report(TextView message, int code) override {
    throw RuntimeErrorRaised{Text(message), code};
  }

 private:
  RuntimeErrorReporter* previous_;
};

}  // namespace tsx::testing

// Expects `statement` to raise the runtime error whose message is `expected`.
#define EXPECT_RUNTIME_ERROR(statement, expected)                 \
  do {                                                            \
    ::tsx::testing::RuntimeErrorCatcher catcher_;                 \
    try {                                                         \
      (void)(statement);                                          \
      ADD_FAILURE() << "no runtime error from " #statement;       \
    } catch (const ::tsx::testing::RuntimeErrorRaised& raised_) { \
      EXPECT_EQ(raised_.message, ::tsx::Text(expected));          \
    }                                                             \
  } while (0)
