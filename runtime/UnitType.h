#pragma once
// Unit type descriptors and the registry the runtime finds them in.

#include <memory>
#include <span>
#include <vector>

#include "runtime/core/UnitModel.h"
#include "runtime/core/Value.h"
#include "runtime/core/WindowTemplate.h"

class QWidget;

namespace tsx {

class Unit;
class WindowObject;

// One own property of a unit type (full index = 8 + its place in the table).
struct PropertyDescriptor {
  TextView name;
  PropertyKind kind = PropertyKind::kInteger;
  Value initial;       // the value a template that does not set it gets
  int choice_max = 0;  // choices are clamped into 0..choice_max
};

// What CreateUnit gets: the window, the template record, the widget to
// create the unit in, and the unit's own property values (index 0 is
// property 8), already filled from the type's initial values and the
// template, or taken from the old unit when it is rebuilt.
struct UnitCreation {
  WindowObject& window;
  const UnitTemplate& record;
  QWidget* parent = nullptr;
  std::vector<Value> properties;
};

struct UnitType {
  UnitTypeCode code = 0;
  TextView chinese_name;
  TextView english_name;
  std::uint32_t state = 0;  // state_bits
  std::span<const PropertyDescriptor> properties;
  std::unique_ptr<Unit> (*create)(UnitCreation& creation) = nullptr;
};

class UnitTypeRegistry {
 public:
  void Register(const UnitType& type);
  const UnitType* Find(UnitTypeCode code) const;

 private:
  std::vector<const UnitType*> types_;
};

UnitTypeRegistry& UnitTypes();

// The initial own property values of a unit: the type's, then the template's.
std::vector<Value> InitialProperties(const UnitType& type, const UnitTemplate& record);

// Clamps a value written to a property into what its kind allows (choices
// into their range, integers, booleans and colours into their C++ type).
Value NormaliseProperty(const PropertyDescriptor& property, const Value& value);

}  // namespace tsx
