#pragma once
// Common dialogs that answer without showing anything: each call is recorded
// and answered with the next answer given (nullopt: the user cancelled).
// Installed for its lifetime.

#include <optional>
#include <vector>

#include "runtime/core/CommonDialogService.h"

namespace tsx::testing {

class FakeCommonDialogs final : public CommonDialogs {
 public:
  FakeCommonDialogs() : previous_(SetCommonDialogs(this)) {}
  ~FakeCommonDialogs() override { SetCommonDialogs(previous_); }

  std::optional<Text> OpenFile(const FileDialogRequest& request) override {
    open_requests.push_back(request);
    return file_answer;
  }
  std::optional<Text> SaveFile(const FileDialogRequest& request) override {
    save_requests.push_back(request);
    return file_answer;
  }
  std::optional<FontChoice> ChooseFont(const FontChoice& initial) override {
    font_requests.push_back(initial);
    return font_answer;
  }
  std::optional<std::uint32_t> ChooseColor(std::uint32_t initial) override {
    color_requests.push_back(initial);
    return color_answer;
  }

  std::optional<Text> file_answer;
  std::optional<FontChoice> font_answer;
  std::optional<std::uint32_t> color_answer;
  std::vector<FileDialogRequest> open_requests;
  std::vector<FileDialogRequest> save_requests;
  std::vector<FontChoice> font_requests;
  std::vector<std::uint32_t> color_requests;

 private:
  CommonDialogs* previous_;
};

}  // namespace tsx::testing
