/*
 * Keeps the registry of unit type descriptors and assembles and normalises property values.
 * Register keeps only the first type seen for each code, and Find searches the registered types in
 * order. InitialProperties starts from each descriptor's initial value and overlays the template's
 * settings. Every value passes through NormaliseProperty, which coerces it to its property's kind.
 */
#include "runtime/UnitType.h"

#include <algorithm>

#include "commands/ConversionCommands.h"

namespace tsx {

void UnitTypeRegistry::Register(const UnitType& type) {
  // A second type with the same code is ignored. Only pointers are kept, so registered types must
  // outlive the registry.
  if (Find(type.code) == nullptr) types_.push_back(&type);
}

const UnitType* UnitTypeRegistry::Find(UnitTypeCode code) const {
  for (const UnitType* type : types_) {
    if (type->code == code) return type;
  }
  return nullptr;
}

UnitTypeRegistry& UnitTypes() {
  // A function-local static, created on first use.
  static UnitTypeRegistry registry;
  return registry;
}

std::vector<Value> InitialProperties(const UnitType& type, const UnitTemplate& record) {
  std::vector<Value> values;
  values.reserve(type.properties.size());
  for (const PropertyDescriptor& property : type.properties) values.push_back(property.initial);
  for (const PropertySetting& setting : record.properties) {
    // Settings carry full property indexes. Common properties give a negative own index, and
    // indexes past the type's table are too large; both are skipped.
    const int own = setting.index - common_properties::kFirstOwn;
    if (own >= 0 && own < static_cast<int>(values.size())) {
      values[own] = NormaliseProperty(type.properties[own], setting.value);
    }
  }
  return values;
}

Value NormaliseProperty(const PropertyDescriptor& property, const Value& value) {
  switch (property.kind) {
    case PropertyKind::kInteger:
      return ToInteger(value);
    case PropertyKind::kChoice:
      // For example, with choice_max 3, a value of 5 becomes 3 and -1 becomes 0.
      return std::clamp(ToInteger(value), 0, property.choice_max);
    case PropertyKind::kBoolean:
      // A real bool is kept as it is; any other value is true when its integer is non-zero.
      if (const bool* b = value.As<bool>()) return *b;
      return ToInteger(value) != 0;
    case PropertyKind::kColor:
    case PropertyKind::kColorOrNone:
    case PropertyKind::kBackColor:
      return ToInteger(value);
    case PropertyKind::kText:
    case PropertyKind::kFileName:
    case PropertyKind::kDataBinding:
    case PropertyKind::kDataBinding2:
      return ToText(value);
    default:  // pictures, icons, cursors, sounds and fonts are byte sets
      // Byte values pass through unchanged; anything else is converted.
      if (value.Is<Bytes>()) return value;
      return ToBytes(value);
  }
}

}  // namespace tsx
