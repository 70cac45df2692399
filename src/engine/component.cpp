/*
 * Forwards a component's delayed calls, routines and logging to the engine reached through its
 * object's scene, so these work only once the component is attached to an object.
 */
#include "engine/component.h"

#include "engine/host.h"
#include "engine/log.h"
#include "engine/registry.h"
#include "engine/scene.h"

namespace furrow {

Component::Component() = default;
Component::~Component() = default;

Host& Component::engine() const { return object_->scene().engine(); }
Log& Component::log() const { return engine().log(); }

std::string Component::typeName() const { return type_ ? type_->name : std::string("(unregistered)"); }

void Component::setEnabled(bool on) {
  // Setting the same value again returns here, so no hook is sent twice.
  if (enabled_ == on) return;
  enabled_ = on;
  if (on && object_) object_->scene().mayBeLive(*this);
  // The new flag is kept even when no hook goes out, as on an inactive object.
  if (!object_ || !object_->activeInHierarchy() || destroyed_) return;
  if (on)
    engine().wake(*this);
  else
    engine().sendDisable(*this);
}

void Component::invoke(std::string_view method, float delay) {
  // An unregistered component has a null type, so every name counts as unknown.
  const MethodInfo* m = type_ ? type_->method(method) : nullptr;
  if (!m) {
    log().error("invoke: " + typeName() + " has no method '" + std::string(method) + "'; nothing scheduled");
    return;
  }
  engine().schedule(*this, *m, delay);
}

void Component::cancelInvoke() { engine().cancelCalls(*this); }
bool Component::isInvoking(std::string_view method) const { return engine().hasCall(*this, method); }
void Component::startRoutine(Routine routine) { engine().startRoutine(*this, std::move(routine)); }
void Component::stopAllRoutines() { engine().stopRoutines(*this); }

}  // namespace furrow
