// The component registry: every component type by name, with its fields (what scene files may set)
// and its invokable methods (what delayed calls and UI bindings may call). A type registers itself
// next to its class in one static function:
//
//   static void describe(Type<Farming>& t) {
//     t.field("time", &Farming::time);
//     t.method("LevelSuccess", &Farming::LevelSuccess);
//   }
//
// and is added to the registry once, by name, at start-up (`registry().add<Farming>("Farming")`).
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <typeindex>
#include <variant>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"

namespace furrow {

using Json = nlohmann::json;

// The argument of a method call: none, an int, a float or a text.
using Arg = std::variant<std::monostate, int, float, std::string>;
std::string argText(const Arg& a);

enum class AssetKind { Mesh, Material, Clip, Sprite, Animation };
std::string_view assetKindName(AssetKind k);

// What a field reader may ask of the scene being loaded.
class FieldContext {
 public:
  virtual ~FieldContext() = default;
  // An object by absolute path ("/HUD/Pause"); null and `error` set when there is none.
  virtual GameObject* object(const std::string& path, std::string& error) = 0;
  virtual bool assetExists(AssetKind kind, const std::string& name) = 0;
};

struct FieldInfo {
  std::string name;
  std::string kind;  // for messages and docs: "int", "float", "object", "component Image", ...
  std::function<bool(Component&, const Json&, FieldContext&, std::string& error)> read;
  std::function<Json(const Component&)> write;
};

struct MethodInfo {
  std::string name;
  enum class ArgType { None, Int, Float, Text } argType = ArgType::None;
  std::function<void(Component&, const Arg&)> call;
};
// The zero value of an argument type: 0, 0.0 or "" (nothing for None).
Arg zeroArg(MethodInfo::ArgType type);

struct TypeInfo {
  std::string name;
  std::type_index cppType = typeid(void);
  std::function<std::unique_ptr<Component>()> make;
  std::vector<FieldInfo> fields;
  std::vector<MethodInfo> methods;
  bool ticks = true;  // false for passive components that need no per-frame hooks

  const FieldInfo* field(std::string_view n) const;
  const MethodInfo* method(std::string_view n) const;
};

namespace detail {
// Field codecs for each supported member type.
template <class V> struct Codec;
template <> struct Codec<bool> {
  static constexpr const char* kind = "bool";
  static bool read(bool& v, const Json& j, FieldContext&, std::string& e) {
    if (!j.is_boolean()) return e = "expected true or false", false;
    v = j.get<bool>();
    return true;
  }
  static Json write(const bool& v) { return v; }
};
template <> struct Codec<int> {
  static constexpr const char* kind = "int";
  static bool read(int& v, const Json& j, FieldContext&, std::string& e) {
    if (!j.is_number_integer()) return e = "expected a whole number", false;
    auto x = j.get<long long>();
    if (x < INT32_MIN || x > INT32_MAX) return e = "number out of range", false;
    v = static_cast<int>(x);
    return true;
  }
  static Json write(const int& v) { return v; }
};
template <> struct Codec<float> {
  static constexpr const char* kind = "float";
  static bool read(float& v, const Json& j, FieldContext&, std::string& e) {
    if (!j.is_number()) return e = "expected a number", false;
    v = j.get<float>();
    return true;
  }
  static Json write(const float& v) { return v; }
};
template <> struct Codec<std::string> {
  static constexpr const char* kind = "text";
  static bool read(std::string& v, const Json& j, FieldContext&, std::string& e) {
    if (!j.is_string()) return e = "expected a text", false;
    v = j.get<std::string>();
    return true;
  }
  static Json write(const std::string& v) { return v; }
};
bool readFloats(const Json& j, float* out, int n, std::string& e);
template <> struct Codec<Vec3> {
  static constexpr const char* kind = "vec3";
  static bool read(Vec3& v, const Json& j, FieldContext&, std::string& e) { return readFloats(j, &v.x, 3, e); }
  static Json write(const Vec3& v) { return Json::array({v.x, v.y, v.z}); }
};
template <> struct Codec<Vec2> {
  static constexpr const char* kind = "vec2";
  static bool read(Vec2& v, const Json& j, FieldContext&, std::string& e) { return readFloats(j, &v.x, 2, e); }
  static Json write(const Vec2& v) { return Json::array({v.x, v.y}); }
};
bool readColor(Color& c, const Json& j, std::string& e);
template <> struct Codec<Color> {
  static constexpr const char* kind = "color";
  static bool read(Color& v, const Json& j, FieldContext&, std::string& e) { return readColor(v, j, e); }
  static Json write(const Color& v) { return Json::array({v.r, v.g, v.b, v.a}); }
};
bool readObject(GameObject*& v, const Json& j, FieldContext& ctx, std::string& e);
Json writeObject(const GameObject* v);
// Scene references are handles: the object or component may be destroyed while the component that
// holds the reference lives on, and then the field reads as null.
template <>
struct Codec<Weak<GameObject>> {
  static constexpr const char* kind = "object";
  static bool read(Weak<GameObject>& v, const Json& j, FieldContext& c, std::string& e) {
    GameObject* o = nullptr;
    if (!readObject(o, j, c, e)) return false;
    v = o;
    return true;
  }
  static Json write(const Weak<GameObject>& v) { return writeObject(v.get()); }
};
template <class C>
  requires std::is_base_of_v<Component, C>
  struct Codec<Weak<C>> {
    static constexpr const char* kind = "component";
    static bool read(Weak<C>& v, const Json& j, FieldContext& c, std::string& e) {
      GameObject* o = nullptr;
      if (!readObject(o, j, c, e)) return false;
      if (!o) return v = nullptr, true;
      C* found = o->getComponent<C>();
      if (!found) return e = "object '" + o->path() + "' has no component of the field's type", false;
      v = found;
      return true;
    }
    static Json write(const Weak<C>& v) {
      C* p = v.get();
      return writeObject(p ? &p->gameObject() : nullptr);
    }
  };
template <class V> struct Codec<std::vector<V>> {
  static constexpr const char* kind = "list";
  static bool read(std::vector<V>& v, const Json& j, FieldContext& c, std::string& e) {
    if (!j.is_array()) return e = "expected a list", false;
    v.clear();
    for (size_t i = 0; i < j.size(); ++i) {
      V item{};
      if (!Codec<V>::read(item, j[i], c, e)) return e = "item " + std::to_string(i) + ": " + e, false;
      v.push_back(std::move(item));
    }
    return true;
  }
  static Json write(const std::vector<V>& v) {
    Json a = Json::array();
    for (auto& x : v) a.push_back(Codec<V>::write(x));
    return a;
  }
};
}  // namespace detail

template <class T> class Type {
 public:
  explicit Type(TypeInfo& info) : info_(info) {}

  // `member` may be declared in a base class of T.
  template <class V, class B>
  requires std::is_base_of_v<B, T> Type& field(const char* name, V B::*member) {
    FieldInfo f;
    f.name = name;
    f.kind = detail::Codec<V>::kind;
    f.read = [member](Component& c, const Json& j, FieldContext& ctx, std::string& e) {
      return detail::Codec<V>::read(static_cast<T&>(c).*member, j, ctx, e);
    };
    f.write = [member](const Component& c) { return detail::Codec<V>::write(static_cast<const T&>(c).*member); };
    info_.fields.push_back(std::move(f));
    return *this;
  }
  // A text field naming an asset of the given kind; the loader checks that it exists.
  Type& asset(const char* name, std::string T::*member, AssetKind kind) {
    FieldInfo f;
    f.name = name;
    f.kind = std::string("asset ") + std::string(assetKindName(kind));
    f.read = [member, kind](Component& c, const Json& j, FieldContext& ctx, std::string& e) {
      if (!j.is_string()) return e = "expected the name of a " + std::string(assetKindName(kind)), false;
      auto n = j.get<std::string>();
      if (!n.empty() && !ctx.assetExists(kind, n))
        return e = "no " + std::string(assetKindName(kind)) + " named '" + n + "'", false;
      static_cast<T&>(c).*member = n;
      return true;
    };
    f.write = [member](const Component& c) { return Json(static_cast<const T&>(c).*member); };
    info_.fields.push_back(std::move(f));
    return *this;
  }
  // A field with its own reader and writer (for types the codecs do not know).
  Type& custom(FieldInfo f) {
    info_.fields.push_back(std::move(f));
    return *this;
  }

  Type& method(const char* name, void (T::*m)()) {
    return add(name, MethodInfo::ArgType::None, [m](Component& c, const Arg&) { (static_cast<T&>(c).*m)(); });
  }
  // A method called with an argument of another kind than it takes is not called.
  Type& method(const char* name, void (T::*m)(int)) {
    return add(name, MethodInfo::ArgType::Int, [m](Component& c, const Arg& a) {
      if (!FURROW_ASSERT(std::holds_alternative<int>(a), "method taking an int called with another argument")) return;
      (static_cast<T&>(c).*m)(std::get<int>(a));
    });
  }
  Type& method(const char* name, void (T::*m)(float)) {
    return add(name, MethodInfo::ArgType::Float, [m](Component& c, const Arg& a) {
      if (!FURROW_ASSERT(std::holds_alternative<float>(a), "method taking a float called with another argument"))
        return;
      (static_cast<T&>(c).*m)(std::get<float>(a));
    });
  }
  Type& method(const char* name, void (T::*m)(const std::string&)) {
    return add(name, MethodInfo::ArgType::Text, [m](Component& c, const Arg& a) {
      if (!FURROW_ASSERT(std::holds_alternative<std::string>(a), "method taking a text called with another argument"))
        return;
      (static_cast<T&>(c).*m)(std::get<std::string>(a));
    });
  }
  // Passive components (renderers, colliders) get no per-frame hooks.
  Type& passive() {
    info_.ticks = false;
    return *this;
  }

 private:
  Type& add(const char* name, MethodInfo::ArgType a, std::function<void(Component&, const Arg&)> fn) {
    info_.methods.push_back(MethodInfo{name, a, std::move(fn)});
    return *this;
  }
  TypeInfo& info_;
};

class Registry {
 public:
  // Adds a type once. A second type under a name already taken is a programmer error: the first
  // entry stays (other entries and loaded components point at it) and the second is not added.
  template <class T> const TypeInfo& add(std::string name) {
    auto info = std::make_unique<TypeInfo>();
    info->name = std::move(name);
    info->cppType = typeid(T);
    info->make = [] { return std::unique_ptr<Component>(new T()); };
    Type<T> t(*info);
    T::describe(t);
    return insert(std::move(info));
  }
  const TypeInfo* find(std::string_view name) const;
  const TypeInfo* find(std::type_index t) const;
  std::vector<std::string> names() const;
  size_t size() const { return byName_.size(); }

  // Makes a component of a registered type; null for an unknown name.
  std::unique_ptr<Component> make(std::string_view name) const;

 private:
  const TypeInfo& insert(std::unique_ptr<TypeInfo> info);
  std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> byName_;
  std::map<std::type_index, const TypeInfo*> byType_;
};

// A UI binding or a delayed call's target: an object, a component type on it, a method, an argument.
struct Binding {
  Weak<GameObject> target;  // may die before the button that holds the binding
  const TypeInfo* type = nullptr;
  const MethodInfo* method = nullptr;
  Arg arg;
  // "@Type.Method" or "@Type.Method(arg)": how a script names it.
  std::string label() const;
  // Calls the method on the first component of the type on the target; false if the target is
  // gone or has none.
  bool call() const;
};

namespace detail {
bool readBinding(Binding& b, const Json& j, FieldContext& ctx, std::string& e);
Json writeBinding(const Binding& b);
template <> struct Codec<Binding> {
  static constexpr const char* kind = "binding";
  static bool read(Binding& v, const Json& j, FieldContext& c, std::string& e) { return readBinding(v, j, c, e); }
  static Json write(const Binding& v) { return writeBinding(v); }
};
}  // namespace detail

// The registry of the process: types are class-wide facts, registered once at start-up.
Registry& registry();

}  // namespace furrow
