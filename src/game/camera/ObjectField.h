// Scene-file support for object references that must notice when their object goes away.
#pragma once

#include "engine/component.h"
#include "engine/registry.h"

namespace furrow::game {

// A field holding a weak reference to an object: an absolute path or null in the scene file.
template <class T>
FieldInfo weakObjectField(const char* name, Weak<GameObject> T::*member) {
  return FieldInfo{
      name, "object",
      [member](Component& c, const Json& j, FieldContext& ctx, std::string& e) {
        GameObject* o = nullptr;
        if (!detail::readObject(o, j, ctx, e)) return false;
        static_cast<T&>(c).*member = o;
        return true;
      },
      [member](const Component& c) { return detail::writeObject((static_cast<const T&>(c).*member).get()); }};
}

// The referenced object if it still exists and is not being destroyed, else null.
inline GameObject* live(const Weak<GameObject>& ref) {
  GameObject* o = ref.get();
  return o && !o->destroyed() ? o : nullptr;
}

}  // namespace furrow::game
