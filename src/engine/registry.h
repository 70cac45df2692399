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
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <variant>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/component.h"
#include "engine/math.h"

namespace furrow {

using Json = nlohmann::json;

// The argument of a method call: none, an int, a float or a text.
using Arg = std::variant<std::monostate, int, float, std::string>;
std::string argText(const Arg& a);

enum class AssetKind { Mesh, Material, Clip, Sprite, Animation };
inline constexpr size_t kAssetKinds = 5;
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
  std::function<void(const Component&, Json& out)> write;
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
  size_t index = 0;   // the order it was registered in: 0, 1, 2 ...

  const FieldInfo* field(std::string_view n) const;
  const MethodInfo* method(std::string_view n) const;
};

namespace detail {
// Field codecs for each supported member type. Each reads a scene-file value into a member (false
// and `e` set when the value does not fit) and writes a member back. They are defined in
// registry.cpp, so that this header needs only the JSON library's declarations.
template <class V>
struct Codec;
// NOLINTBEGIN(bugprone-macro-parentheses): V names a type.
#define FURROW_CODEC(V, KIND)                                                 \
  template <>                                                                 \
  struct Codec<V> {                                                           \
    static constexpr const char* kind = KIND;                                 \
    static bool read(V& v, const Json& j, FieldContext& ctx, std::string& e); \
    static void write(const V& v, Json& out);                                 \
  }
// NOLINTEND(bugprone-macro-parentheses)
FURROW_CODEC(bool, "bool");
FURROW_CODEC(int, "int");
FURROW_CODEC(float, "float");
FURROW_CODEC(std::string, "text");
FURROW_CODEC(Vec2, "vec2");
FURROW_CODEC(Vec3, "vec3");
FURROW_CODEC(Color, "color");
// Scene references are handles: the object or component may be destroyed while the component that
// holds the reference lives on, and then the field reads as null.
FURROW_CODEC(Weak<GameObject>, "object");
#undef FURROW_CODEC

bool readFloats(const Json& j, float* out, int n, std::string& e);
bool readColor(Color& c, const Json& j, std::string& e);
bool readObject(GameObject*& v, const Json& j, FieldContext& ctx, std::string& e);
void writeObject(const GameObject* v, Json& out);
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
  static void write(const Weak<C>& v, Json& out) {
    C* p = v.get();
    writeObject(p ? &p->gameObject() : nullptr, out);
  }
};

// Lists: each item read by `item`, its index named in the error.
bool readList(const Json& j, std::string& e, const std::function<bool(const Json& item, std::string& e)>& item);
void makeList(Json& out);
Json& appendItem(Json& list);
template <class V>
struct Codec<std::vector<V>> {
  static constexpr const char* kind = "list";
  static bool read(std::vector<V>& v, const Json& j, FieldContext& c, std::string& e) {
    std::vector<V> items;
    if (!readList(j, e, [&](const Json& item, std::string& err) {
          V value{};
          if (!Codec<V>::read(value, item, c, err)) return false;
          items.push_back(std::move(value));
          return true;
        }))
      return false;
    v = std::move(items);
    return true;
  }
  static void write(const std::vector<V>& v, Json& out) {
    makeList(out);
    for (auto& x : v) Codec<V>::write(x, appendItem(out));
  }
};

// A text naming an asset of `kind`; checked with the scene being loaded.
bool readAssetName(const Json& j, AssetKind kind, FieldContext& ctx, std::string& out, std::string& e);
void writeText(const std::string& v, Json& out);
}  // namespace detail

template <class T>
class Type {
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
    f.write = [member](const Component& c, Json& out) {
      detail::Codec<V>::write(static_cast<const T&>(c).*member, out);
    };
    info_.fields.push_back(std::move(f));
    return *this;
  }
  // A text field naming an asset of the given kind; the loader checks that it exists.
  Type& asset(const char* name, std::string T::*member, AssetKind kind) {
    FieldInfo f;
    f.name = name;
    f.kind = std::string("asset ") + std::string(assetKindName(kind));
    f.read = [member, kind](Component& c, const Json& j, FieldContext& ctx, std::string& e) {
      return detail::readAssetName(j, kind, ctx, static_cast<T&>(c).*member, e);
    };
    f.write = [member](const Component& c, Json& out) { detail::writeText(static_cast<const T&>(c).*member, out); };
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
  template <class T>
  const TypeInfo& add(std::string name) {
    auto info = std::make_unique<TypeInfo>();
    info->name = std::move(name);
    info->cppType = typeid(T);
    info->make = [] { return std::unique_ptr<Component>(new T()); };
    Type<T> t(*info);
    T::describe(t);
    // A class that overrides none of the per-frame hooks would only be called to do nothing: it is
    // passive whatever its description says. (A hook not overridden is found in Component itself.)
    using Hook = void (Component::*)();
    if (std::is_same_v<decltype(&T::update), Hook> && std::is_same_v<decltype(&T::fixedUpdate), Hook> &&
        std::is_same_v<decltype(&T::lateUpdate), Hook>)
      info->ticks = false;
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
  std::unordered_map<std::type_index, const TypeInfo*> byType_;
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
template <>
struct Codec<Binding> {
  static constexpr const char* kind = "binding";
  static bool read(Binding& v, const Json& j, FieldContext& c, std::string& e);
  static void write(const Binding& v, Json& out);
};
}  // namespace detail

// The registry of the process: types are class-wide facts, registered once at start-up.
Registry& registry();

}  // namespace furrow
