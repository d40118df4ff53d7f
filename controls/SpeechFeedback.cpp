/*
 * Connects the speech object to runtime labels. Resolve reduces a value to a live label's handle,
 * or 0. Send delivers a code to that handle at once as window message 0x8075. Post queues work on
 * the Qt event loop.
 */
#include "controls/SpeechFeedback.h"

#include <QCoreApplication>
#include <QMetaObject>

#include "runtime/Application.h"
#include "runtime/Unit.h"
#include "runtime/UnitType.h"
#include "runtime/WindowObject.h"
#include "runtime/core/UnitModel.h"
#include "runtime/core/WindowOperations.h"

namespace tsx {

std::int32_t RuntimeSpeechFeedback::Resolve(const Value& label) {
  const UnitRef* ref = label.As<UnitRef>();
  // The reference must name a label, and the unit found by its handle must be one too. Any failed
  // check gives 0.
  if (ref == nullptr || ref->type != unit_types::kLabel || !IsUnitCreated(label)) return 0;
  const std::int32_t handle = UnitHandle(label);
  const Unit* unit = Application::Instance().UnitOfHandle(handle);
  if (unit == nullptr || unit->type().code != unit_types::kLabel) return 0;
  return handle;
}

void RuntimeSpeechFeedback::Send(std::int32_t handle, std::int32_t code) {
  // A label its template placed outlives its destruction, hidden, with its
  // handle; it must not hear from the speech object any more.
  Application& app = Application::Instance();
  const Unit* unit = app.UnitOfHandle(handle);
  // The unit is looked up again on each send, because a handle can outlive its unit's creation.
  if (unit == nullptr || !IsUnitCreated(unit->window().id(), unit->id())) return;
  app.SendWindowMessage(handle, kFeedbackMessage, code, 0);
}

void RuntimeSpeechFeedback::Post(std::function<void()> work) {
  QCoreApplication* app = QCoreApplication::instance();
  // Without an application object the work is dropped unrun.
  if (app == nullptr) return;
  QMetaObject::invokeMethod(app, std::move(work), Qt::QueuedConnection);
}

RuntimeSpeechFeedback& DefaultSpeechFeedback() {
  static RuntimeSpeechFeedback feedback;
  return feedback;
}

}  // namespace tsx
