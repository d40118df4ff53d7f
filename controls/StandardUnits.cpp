/*
 * Registers every standard unit type, from WindowUnit to TransLabel, in the shared unit type
 * registry. Each type supplies its descriptor through its static Type accessor.
 */
#include "controls/StandardUnits.h"

#include "controls/Button.h"
#include "controls/CheckBox.h"
#include "controls/ColorPicker.h"
#include "controls/ComboBox.h"
#include "controls/CommonDlg.h"
#include "controls/DrawPanel.h"
#include "controls/EditBox.h"
#include "controls/GroupBox.h"
#include "controls/Label.h"
#include "controls/ListBox.h"
#include "controls/PicBox.h"
#include "controls/PicBtn.h"
#include "controls/ProcessBar.h"
#include "controls/RadioBox.h"
#include "controls/SliderBar.h"
#include "controls/Timer.h"
#include "controls/TransLabel.h"
#include "controls/WindowUnit.h"

namespace tsx {

void RegisterStandardUnitTypes() {
  UnitTypeRegistry& registry = UnitTypes();
  // Each Type() returns a function-local static, so this passes the same descriptor that any other
  // caller of Type() receives.
  registry.Register(WindowUnit::Type());
  registry.Register(Label::Type());
  registry.Register(Button::Type());
  registry.Register(Timer::Type());
  registry.Register(ColorPicker::Type());
  registry.Register(CommonDlg::Type());
  registry.Register(CheckBox::Type());
  registry.Register(RadioBox::Type());
  registry.Register(GroupBox::Type());
  registry.Register(ProcessBar::Type());
  registry.Register(SliderBar::Type());
  registry.Register(ComboBox::Type());
  registry.Register(ListBox::Type());
  registry.Register(EditBox::Type());
  registry.Register(PicBox::Type());
  registry.Register(DrawPanel::Type());
  registry.Register(PicBtn::Type());
  registry.Register(TransLabel::Type());
}

}  // namespace tsx
