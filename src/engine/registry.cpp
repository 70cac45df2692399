/*
 * Finds component types, their fields and their methods by name, and turns JSON values into typed
 * members and back. A reader returns false with the reason in `e`; the form `return e = ...,
 * false` assigns the text and then yields false. Object paths and asset names are settled through
 * the FieldContext passed down. Reading a binding looks its type up in the process registry, so
 * types must be registered first; `Binding::call` then uses the stored pointers without another
 * lookup by name.
 */
#include "engine/registry.h"

#include <cstdio>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/object.h"

namespace furrow {

// A float goes through a stream because `std::to_string` would pad it: 2.5f gives "2.5" here, not
// "2.500000". No argument and an empty text both give "", so `Binding::label` tests for monostate
// itself.
std::string argText(const Arg& a) {
  if (std::holds_alternative<int>(a)) return std::to_string(std::get<int>(a));
  if (std::holds_alternative<float>(a)) {
    std::ostringstream s;
    s << std::get<float>(a);
    return s.str();
  }
  if (std::holds_alternative<std::string>(a)) return std::get<std::string>(a);
  return "";
}

// The type of each literal picks the variant's alternative, and it must match the ArgType: the
// wrappers made by `Type::method` do not call the method when the argument holds another one, so 0
// in place of 0.0f would disable a float method.
Arg zeroArg(MethodInfo::ArgType type) {
  switch (type) {
    case MethodInfo::ArgType::None: return std::monostate{};
    case MethodInfo::ArgType::Int: return 0;
    case MethodInfo::ArgType::Float: return 0.0f;
    case MethodInfo::ArgType::Text: return std::string();
  }
  return std::monostate{};
}

std::string_view assetKindName(AssetKind k) {
  switch (k) {
    case AssetKind::Mesh: return "mesh";
    case AssetKind::Material: return "material";
    case AssetKind::Clip: return "sound clip";
    case AssetKind::Sprite: return "sprite";
    case AssetKind::Animation: return "animation clip";
  }
  return "asset";
}

const FieldInfo* TypeInfo::field(std::string_view n) const {
  for (auto& f : fields)
    if (f.name == n) return &f;
  return nullptr;
}

// The pointer leads into the `methods` vector, and a Binding keeps it. Methods are added while the
// type is being described, before `insert` hands it out; adding one later could move the vector's
// storage.
const MethodInfo* TypeInfo::method(std::string_view n) const {
  for (auto& m : methods)
    if (m.name == n) return &m;
  return nullptr;
}

namespace detail {

// `out` must have room for `n` floats in a row: the Vec2 and Vec3 codecs pass the address of `x`
// and rely on the other members following it. Items are stored as they are checked, so a bad one
// at index 2 leaves the first two already overwritten.
bool readFloats(const Json& j, float* out, int n, std::string& e) {
  if (!j.is_array() || static_cast<int>(j.size()) != n) {
    e = "expected a list of " + std::to_string(n) + " numbers";
    return false;
  }
  for (int i = 0; i < n; ++i) {
    if (!j[i].is_number()) return e = "expected a list of " + std::to_string(n) + " numbers", false;
    out[i] = j[i].get<float>();
  }
  return true;
}

bool readColor(Color& c, const Json& j, std::string& e) {
  if (j.is_string()) {
    auto s = j.get<std::string>();
    unsigned v = 0;
    if ((s.size() == 7 || s.size() == 9) && s[0] == '#' && std::sscanf(s.c_str() + 1, "%x", &v) == 1) {
      // Six digits carry no alpha, so full alpha is added and both forms unpack alike: "#ff8000"
      // reads as 0xff8000, becomes 0xff8000ff and gives red 1, green 128/255, blue 0, alpha 1.
      if (s.size() == 7) v = (v << 8) | 0xff;
      c = Color{((v >> 24) & 0xff) / 255.0f, ((v >> 16) & 0xff) / 255.0f, ((v >> 8) & 0xff) / 255.0f,
                (v & 0xff) / 255.0f};
      return true;
    }
    return e = "expected a colour \"#rrggbb\", \"#rrggbbaa\" or [r, g, b, a]", false;
  }
  if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
    float v[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < j.size(); ++i) {
      if (!j[i].is_number()) return e = "expected colour components as numbers", false;
      v[i] = j[i].get<float>();
    }
    c = Color{v[0], v[1], v[2], v[3]};
    return true;
  }
  return e = "expected a colour \"#rrggbb\", \"#rrggbbaa\" or [r, g, b, a]", false;
}

// Null in the file succeeds with a null `v`, whereas a path that names no object fails with the
// message set by `ctx.object`. A caller that needs an object must test `v` as well.
bool readObject(GameObject*& v, const Json& j, FieldContext& ctx, std::string& e) {
  if (j.is_null()) return v = nullptr, true;
  if (!j.is_string()) return e = "expected an object path like \"/Parent/Child\" or null", false;
  v = ctx.object(j.get<std::string>(), e);
  return v != nullptr;
}

void writeObject(const GameObject* v, Json& out) { out = v ? Json(v->path()) : Json(nullptr); }

bool Codec<bool>::read(bool& v, const Json& j, FieldContext&, std::string& e) {
  if (!j.is_boolean()) return e = "expected true or false", false;
  v = j.get<bool>();
  return true;
}
void Codec<bool>::write(const bool& v, Json& out) { out = v; }

bool Codec<int>::read(int& v, const Json& j, FieldContext&, std::string& e) {
  if (!j.is_number_integer()) return e = "expected a whole number", false;
  // Read at 64 bits so that 3000000000 is refused as out of range instead of being cut down to a
  // wrong int.
  auto x = j.get<long long>();
  if (x < INT32_MIN || x > INT32_MAX) return e = "number out of range", false;
  v = static_cast<int>(x);
  return true;
}
void Codec<int>::write(const int& v, Json& out) { out = v; }

bool Codec<float>::read(float& v, const Json& j, FieldContext&, std::string& e) {
  if (!j.is_number()) return e = "expected a number", false;
  v = j.get<float>();
  return true;
}
void Codec<float>::write(const float& v, Json& out) { out = v; }

bool Codec<std::string>::read(std::string& v, const Json& j, FieldContext&, std::string& e) {
  if (!j.is_string()) return e = "expected a text", false;
  v = j.get<std::string>();
  return true;
}
void Codec<std::string>::write(const std::string& v, Json& out) { out = v; }

bool Codec<Vec2>::read(Vec2& v, const Json& j, FieldContext&, std::string& e) { return readFloats(j, &v.x, 2, e); }
void Codec<Vec2>::write(const Vec2& v, Json& out) { out = Json::array({v.x, v.y}); }

bool Codec<Vec3>::read(Vec3& v, const Json& j, FieldContext&, std::string& e) { return readFloats(j, &v.x, 3, e); }
void Codec<Vec3>::write(const Vec3& v, Json& out) { out = Json::array({v.x, v.y, v.z}); }

bool Codec<Color>::read(Color& v, const Json& j, FieldContext&, std::string& e) { return readColor(v, j, e); }
void Codec<Color>::write(const Color& v, Json& out) { out = Json::array({v.r, v.g, v.b, v.a}); }

bool Codec<Weak<GameObject>>::read(Weak<GameObject>& v, const Json& j, FieldContext& ctx, std::string& e) {
  GameObject* o = nullptr;
  if (!readObject(o, j, ctx, e)) return false;
  v = o;
  return true;
}
void Codec<Weak<GameObject>>::write(const Weak<GameObject>& v, Json& out) { writeObject(v.get(), out); }

bool readList(const Json& j, std::string& e, const std::function<bool(const Json& item, std::string& e)>& item) {
  if (!j.is_array()) return e = "expected a list", false;
  // The index goes in front of the item's own message, so nested lists build up a path such as
  // "item 1: item 0: expected a number".
  for (size_t i = 0; i < j.size(); ++i)
    if (!item(j[i], e)) return e = "item " + std::to_string(i) + ": " + e, false;
  return true;
}
void makeList(Json& out) { out = Json::array(); }
// The reference leads into the list's own storage, so it must be filled before the next append,
// which may move the items.
Json& appendItem(Json& list) {
  list.push_back(nullptr);
  return list.back();
}

bool readAssetName(const Json& j, AssetKind kind, FieldContext& ctx, std::string& out, std::string& e) {
  if (!j.is_string()) return e = "expected the name of a " + std::string(assetKindName(kind)), false;
  const auto& n = j.get_ref<const std::string&>();
  // An empty name stands for no asset and passes without a lookup.
  if (!n.empty() && !ctx.assetExists(kind, n))
    return e = "no " + std::string(assetKindName(kind)) + " named '" + n + "'", false;
  out = n;
  return true;
}
void writeText(const std::string& v, Json& out) { out = v; }

}  // namespace detail

const TypeInfo& Registry::insert(std::unique_ptr<TypeInfo> info) {
  // Replacing an entry would free the TypeInfo that byType_, bindings and every loaded component
  // point at; a second registration under a name is a bug in the start-up code.
  if (auto it = byName_.find(info->name); it != byName_.end()) {
    FURROW_ASSERT(false, "component type '" + info->name + "' registered twice; the first stays");
    return *it->second;
  }
  info->index = byName_.size();
  // Moving the unique_ptr below leaves the TypeInfo where it is, so this address stays right for
  // as long as the map holds the entry.
  const TypeInfo& ref = *info;
  byType_[info->cppType] = &ref;
  byName_[info->name] = std::move(info);
  return ref;
}

const TypeInfo* Registry::find(std::string_view name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second.get();
}

const TypeInfo* Registry::find(std::type_index t) const {
  auto it = byType_.find(t);
  return it == byType_.end() ? nullptr : it->second;
}

std::vector<std::string> Registry::names() const {
  std::vector<std::string> out;
  for (auto& [n, _] : byName_) out.push_back(n);
  return out;
}

std::unique_ptr<Component> Registry::make(std::string_view name) const {
  const TypeInfo* t = find(name);
  return t ? t->make() : nullptr;
}

// Built on the first call, so start-up code can register types without arranging for the registry
// to exist first.
Registry& registry() {
  static Registry r;
  return r;
}

std::string Binding::label() const {
  std::string s = "@" + (type ? type->name : std::string("?")) + "." + (method ? method->name : std::string("?"));
  if (!std::holds_alternative<std::monostate>(arg)) s += "(" + argText(arg) + ")";
  return s;
}

bool Binding::call() const {
  GameObject* o = target.get();
  if (!o || !type || !method) return false;
  // Types are compared by the address of their TypeInfo, so the match is exact. The loop ends with
  // the call, since the method may change the object's components.
  for (auto& c : o->components())
    if (c->type() == type) {
      method->call(*c, arg);
      return true;
    }
  return false;
}

}  // namespace furrow

namespace furrow::detail {

// `b` is filled in as the checks pass, so after a failure it may hold a type and method without a
// target or argument from this value.
bool Codec<Binding>::read(Binding& b, const Json& j, FieldContext& ctx, std::string& e) {
  if (!j.is_object() || !j.contains("call") || !j["call"].is_string())
    return e = "expected a binding {\"object\": \"/Path\", \"call\": \"Type.Method\", \"arg\": ...}", false;
  for (auto& [k, _] : j.items())
    if (k != "object" && k != "call" && k != "arg") return e = "binding: unknown key '" + k + "'", false;
  std::string call = j["call"].get<std::string>();
  size_t dot = call.find('.');
  if (dot == std::string::npos) return e = "binding: '" + call + "' is not of the form Type.Method", false;
  std::string typeName = call.substr(0, dot), methodName = call.substr(dot + 1);
  b.type = registry().find(typeName);
  if (!b.type) return e = "binding: unknown component type '" + typeName + "'", false;
  b.method = b.type->method(methodName);
  if (!b.method) return e = "binding: " + typeName + " has no method '" + methodName + "'", false;
  GameObject* target = nullptr;
  // A missing "object" reads as null, which `readObject` accepts, so the next line has to refuse
  // it.
  if (!readObject(target, j.value("object", Json()), ctx, e)) return e = "binding: " + e, false;
  if (!target) return e = "binding: no object given for " + call, false;
  bool found = false;
  for (auto& c : target->components()) found = found || c->type() == b.type;
  if (!found) return e = "binding: object '" + target->path() + "' has no " + typeName, false;
  b.target = target;
  using A = MethodInfo::ArgType;
  // The conditional yields a temporary copy, which the reference keeps alive to the end of the
  // function. A missing argument becomes null: right for a method that takes none, and refused by
  // the kind checks of the others.
  const Json& arg = j.contains("arg") ? j["arg"] : Json();
  switch (b.method->argType) {
    case A::None:
      if (!arg.is_null()) return e = "binding: " + call + " takes no argument", false;
      b.arg = std::monostate{};
      break;
    case A::Int: {
      if (!arg.is_number_integer()) return e = "binding: " + call + " takes a whole number", false;
      auto x = arg.get<long long>();
      if (x < INT32_MIN || x > INT32_MAX)
        return e = "binding: " + call + ": argument " + arg.dump() + " is out of range", false;
      b.arg = static_cast<int>(x);
      break;
    }
    case A::Float:
      if (!arg.is_number()) return e = "binding: " + call + " takes a number", false;
      b.arg = arg.get<float>();
      break;
    case A::Text:
      if (!arg.is_string()) return e = "binding: " + call + " takes a text", false;
      b.arg = arg.get<std::string>();
      break;
  }
  return true;
}

// A target that is gone is written as null. The label starts with "@", which the "call" text
// leaves out.
void Codec<Binding>::write(const Binding& b, Json& out) {
  Json object;
  writeObject(b.target.get(), object);
  out = {{"object", object}, {"call", b.label().substr(1)}};
}

}  // namespace furrow::detail
