/*
 * Checks the message box and input box commands against FakeDialogService, which records each
 * argument it is shown and returns the answer a test sets. The fake installs itself on
 * construction and puts back the previous service on destruction, so its scope bounds each test;
 * with no service the commands show nothing. The cases cover the mapping of system button ids to
 * codes 0 to 6, the default title and modality flags, owners found from handles or window
 * references through an installable resolver, clamping of the input mode to 1 to 4, and storing
 * confirmed text by the variable's type.
 */
#include "commands/DialogCommands.h"

#include <gtest/gtest.h>

#include <cmath>

#include "runtime/core/DialogService.h"

namespace tsx {
namespace {

// Records what the commands ask to show and answers as told.
class FakeDialogService final : public DialogService {
 public:
  // Keeps the service SetDialogService replaces so the destructor can restore it; fakes that nest
  // restore in reverse order.
  FakeDialogService() : previous_(SetDialogService(this)) {}
  ~FakeDialogService() override { SetDialogService(previous_); }

  // Copies every argument into the public fields and answers with button_answer.
  int ShowMessageBox(TextView text, TextView title, std::uint32_t flags,
                     std::intptr_t owner_handle) override {
    ++calls;
    shown_text = text;
    shown_title = title;
    shown_flags = flags;
    shown_owner = owner_handle;
    return button_answer;
  }

  // Records the prompt in shown_text, like the message text, and returns input_answer; an empty
  // optional is how a cancel is reported.
  std::optional<Text> ShowInputBox(TextView prompt, TextView title, TextView initial, int mode,
                                   std::intptr_t owner_handle) override {
    ++calls;
    shown_text = prompt;
    shown_title = title;
    shown_initial = initial;
    shown_mode = mode;
    shown_owner = owner_handle;
    return input_answer;
  }

  // Set by tests before a call; the defaults answer OK and cancel.
  int button_answer = dialog_buttons::kOk;
  std::optional<Text> input_answer;

  int calls = 0;
  Text shown_text;
  Text shown_title;
  Text shown_initial;
  std::uint32_t shown_flags = 0;
  int shown_mode = 0;
  // Starts at -1 so a call that passes owner 0 can be told from no call.
  std::intptr_t shown_owner = -1;

 private:
  DialogService* previous_;
};

// With no service, a message box gives code 0, and an input box gives false and leaves the
// variable as it was.
TEST(DialogCommandsTest, WithoutAServiceNothingIsShownAndNothingChanges) {
  EXPECT_EQ(MessageBox(Value("你好"), 4u), 0);
  Value variable("旧");
  EXPECT_FALSE(InputBox("提示", std::nullopt, std::nullopt, variable));
  EXPECT_EQ(variable, Value("旧"));
}

// Failure, an unknown id 8 and -1 all give 0, the same code as OK.
TEST(DialogCommandsTest, MessageBoxMapsSystemButtonsToCodes) {
  FakeDialogService dialogs;
  const struct {
    int button;
    int code;
  } cases[] = {
      {dialog_buttons::kOk, 0},
      {dialog_buttons::kCancel, 1},
      {dialog_buttons::kAbort, 2},
      {dialog_buttons::kRetry, 3},
      {dialog_buttons::kIgnore, 4},
      {dialog_buttons::kYes, 5},
      {dialog_buttons::kNo, 6},
      {dialog_buttons::kFailed, 0},
      {8, 0},
      {-1, 0},
  };
  for (const auto& c : cases) {
    dialogs.button_answer = c.button;
    EXPECT_EQ(MessageBox(Value("问"), 3u), c.code) << "button " << c.button;
  }
}

// With no flags the box is made task-modal (0x2000) and titled "信息：", and the owner is 0. Given
// flags are added to 0x2000 unless they include the system-modal 4096. Values are shown through
// their printed form.
TEST(DialogCommandsTest, MessageBoxTitleTextAndModality) {
  FakeDialogService dialogs;

  MessageBox(Value(true));
  EXPECT_EQ(dialogs.shown_text, "真");
  EXPECT_EQ(dialogs.shown_title, "信息：");
  EXPECT_EQ(dialogs.shown_flags, 0x2000u);
  EXPECT_EQ(dialogs.shown_owner, 0);

  MessageBox(Value(std::int32_t{-42}), 4u | 32u | 256u, "听书匣");
  EXPECT_EQ(dialogs.shown_text, "-42");
  EXPECT_EQ(dialogs.shown_title, "听书匣");
  EXPECT_EQ(dialogs.shown_flags, 0x2000u | 4u | 32u | 256u);

  // System-modal boxes are not made task-modal as well.
  MessageBox(Value("x"), 4096u | 48u, "");
  EXPECT_EQ(dialogs.shown_flags, 4096u | 48u);
  EXPECT_EQ(dialogs.shown_title, "") << "a given title is used unchanged, even empty";

  // Values without a printed form give an empty prompt.
  MessageBox(Value(Bytes{1, 2, 3}));
  EXPECT_EQ(dialogs.shown_text, "");
}

// Resolver used here: only window 7 has a handle, 0x7007, and any other window gives 0, as a
// window that is not loaded would.
std::intptr_t ResolveWindowSeven(const UnitRef& window) {
  return window.window == 7 ? 0x7007 : 0;
}

// Integer handles of either width pass through unchanged, while text, doubles and an empty value
// give 0. A window reference needs the resolver, and only references of the window type 0x00010001
// are resolved; the button in window 7 still gives 0.
TEST(DialogCommandsTest, OwnerArgument) {
  FakeDialogService dialogs;
  const auto owner_of = [&](const Value& owner) {
    MessageBox(Value("x"), std::nullopt, std::nullopt, owner);
    return dialogs.shown_owner;
  };
  const UnitRef window7{.type = 0x00010001, .window = 7, .unit = 0};
  const UnitRef window8{.type = 0x00010001, .window = 8, .unit = 0};
  const UnitRef button{.type = 0x0001000B, .window = 7, .unit = 0x16000001};

  EXPECT_EQ(owner_of(Value(std::int32_t{0x1234})), 0x1234);
  EXPECT_EQ(owner_of(Value(std::int64_t{0x123456789})), 0x123456789);
  EXPECT_EQ(owner_of(Value()), 0);
  EXPECT_EQ(owner_of(Value("0x1234")), 0);
  EXPECT_EQ(owner_of(Value(1.5)), 0);
  EXPECT_EQ(owner_of(Value(window7)), 0) << "no resolver installed";

  // The previous resolver is kept and put back at the end so later tests see none installed.
  const WindowHandleResolver previous = SetWindowHandleResolver(&ResolveWindowSeven);
  EXPECT_EQ(owner_of(Value(window7)), 0x7007);
  EXPECT_EQ(owner_of(Value(window8)), 0) << "a window that is not loaded";
  EXPECT_EQ(owner_of(Value(button)), 0) << "only windows own dialogs";

  // The input box finds its owner the same way.
  Value variable;
  InputBox(std::nullopt, std::nullopt, std::nullopt, variable, std::nullopt, Value(window7));
  EXPECT_EQ(dialogs.shown_owner, 0x7007);
  SetWindowHandleResolver(previous);
}

// Missing prompt, title and initial text are passed as empty; an empty title leaves the box its
// own. The mode is clamped into 1 to 4, so -5 and 0 give 1 and 1000 gives 4.
TEST(DialogCommandsTest, InputBoxPassesItsArgumentsAndClampsTheMode) {
  FakeDialogService dialogs;
  Value variable("");
  InputBox("请输入页码", "跳转", "12", variable);
  EXPECT_EQ(dialogs.shown_text, "请输入页码");
  EXPECT_EQ(dialogs.shown_title, "跳转");
  EXPECT_EQ(dialogs.shown_initial, "12");
  EXPECT_EQ(dialogs.shown_mode, 1);

  InputBox(std::nullopt, std::nullopt, std::nullopt, variable);
  EXPECT_EQ(dialogs.shown_text, "");
  EXPECT_EQ(dialogs.shown_title, "") << "the box keeps its own title";
  EXPECT_EQ(dialogs.shown_initial, "");

  const std::pair<int, int> modes[] = {{-5, 1}, {0, 1}, {1, 1}, {2, 2},
                                       {3, 3},  {4, 4}, {5, 4}, {1000, 4}};
  for (const auto& [given, shown] : modes) {
    InputBox(std::nullopt, std::nullopt, std::nullopt, variable, given);
    EXPECT_EQ(dialogs.shown_mode, shown) << "mode " << given;
  }
}

// enter takes the variable by value, runs the box with the typed answer and returns the variable
// as changed. Integers are read atoi-style, bytes and shorts keep their low bits (300 gives 44 and
// 70000 - 65536 gives 4464), and doubles accept an exponent with trailing junk.
TEST(DialogCommandsTest, ConfirmedTextIsStoredByTheVariablesType) {
  FakeDialogService dialogs;
  const auto enter = [&](Text typed, Value variable) {
    dialogs.input_answer = std::move(typed);
    EXPECT_TRUE(InputBox(std::nullopt, std::nullopt, std::nullopt, variable));
    return variable;
  };

  EXPECT_EQ(enter("12ab", Value(std::int32_t{5})), Value(std::int32_t{12}));
  EXPECT_EQ(enter("  -7", Value(std::int32_t{5})), Value(std::int32_t{-7}));
  EXPECT_EQ(enter("abc", Value(std::int32_t{5})), Value(std::int32_t{0}));
  // Full-width digits are not normalised: atoi stops at once.
  EXPECT_EQ(enter("１２", Value(std::int32_t{5})), Value(std::int32_t{0}));
  EXPECT_EQ(enter("300", Value(std::uint8_t{1})), Value(std::uint8_t{44}));
  EXPECT_EQ(enter("70000", Value(std::int16_t{1})), Value(std::int16_t{4464}));
  EXPECT_EQ(enter("12345678901234", Value(std::int64_t{1})), Value(std::int64_t{12345678901234}));
  EXPECT_EQ(enter("2.5e1x", Value(1.0)), Value(25.0));
  EXPECT_EQ(enter("0.1", Value(1.0f)), Value(0.1f));
  EXPECT_EQ(enter("新的文字", Value("旧的文字")), Value("新的文字"));
  EXPECT_EQ(enter("", Value("旧的文字")), Value(Text()));

  // Types the box cannot fill stay as they were.
  const Value untouched[] = {Value(true), Value(DateTime{43831.0}), Value(Bytes{1, 2}), Value()};
  // The box still reports true for these types, but their values stay as they were.
  for (const Value& old : untouched) {
    EXPECT_EQ(enter("123", old), old) << "type " << static_cast<std::uint32_t>(old.type());
  }
}

// An empty answer means cancel: false, and neither variable is touched.
TEST(DialogCommandsTest, CancelLeavesTheVariableAlone) {
  FakeDialogService dialogs;
  dialogs.input_answer = std::nullopt;
  Value text("上次的书签");
  Value number(std::int32_t{9});
  EXPECT_FALSE(InputBox("名称", std::nullopt, "默认", text));
  EXPECT_FALSE(InputBox("页码", std::nullopt, std::nullopt, number, 2));
  EXPECT_EQ(text, Value("上次的书签"));
  EXPECT_EQ(number, Value(std::int32_t{9}));
}

}  // namespace
}  // namespace tsx
