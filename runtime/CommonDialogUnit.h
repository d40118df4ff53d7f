#pragma once
// What the runtime sees of a unit that stands for a system dialog: it shows
// the dialog it is set to and says whether the user confirmed it.

namespace tsx {

class CommonDialogUnit {
 public:
  virtual bool ShowCommonDialog() = 0;

 protected:
  ~CommonDialogUnit() = default;
};

}  // namespace tsx
