#pragma once
// A desktop that notes what the program asks it to open (help files, web
// pages) instead of opening it. Installed for its lifetime.

#include <string>
#include <vector>

#include "runtime/Application.h"

namespace tsx::testing {

class RecordingDesktop final : public DesktopOpener {
 public:
  RecordingDesktop() { Application::Instance().SetDesktopOpener(this); }
  ~RecordingDesktop() override { Application::Instance().SetDesktopOpener(nullptr); }
  RecordingDesktop(const RecordingDesktop&) = delete;
  RecordingDesktop& operator=(const RecordingDesktop&) = delete;

  bool Open(const std::string& target) override {
    opened.push_back(target);
    return true;
  }

  std::vector<std::string> opened;
};

}  // namespace tsx::testing
