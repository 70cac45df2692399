#include "engine/scene_loader.h"

#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/assets.h"
#include "engine/engine.h"
#include "engine/scene.h"

namespace furrow {

namespace {
const std::set<std::string> kObjectKeys = {"name",       "tag",      "active", "position", "rotation", "scale",
                                           "components", "children", "prefab", "grid",     "positions"};

// The shipped scenes nest about a dozen levels of lists and objects. A file nested far deeper is
// not a scene, and reading it would cost memory and stack for nothing.
constexpr int kMaxNesting = 100;

// The byte offset at which `text` opens its list or object number kMaxNesting + 1 inside another,
// or npos when it never nests that deep. Text inside JSON strings does not count.
size_t tooDeepAt(std::string_view text) {
  int depth = 0;
  bool inString = false, escaped = false;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (inString) {
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > kMaxNesting) return i;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return std::string_view::npos;
}

// A scene's compact form is CBOR (RFC 8949) behind CBOR's self-describing tag: the same objects and
// values as its JSON text, in half the bytes, read without turning digits into numbers
// (scripts/compact-scenes.py writes it).
constexpr std::string_view kCompactMark = "\xD9\xD9\xF7";

// Builds the tree as nlohmann's own reader does, and stops at a list or object nested more than
// kMaxNesting deep: the binary reader goes one call deeper for each level, so the check must be made
// as it reads, not after.
class CompactReader : public nlohmann::detail::json_sax_dom_parser<Json> {
 public:
  explicit CompactReader(Json& into) : json_sax_dom_parser(into, false) {}
  bool start_object(std::size_t n) { return deeper() && json_sax_dom_parser::start_object(n); }
  bool start_array(std::size_t n) { return deeper() && json_sax_dom_parser::start_array(n); }
  bool end_object() { return --depth_, json_sax_dom_parser::end_object(); }
  bool end_array() { return --depth_, json_sax_dom_parser::end_array(); }
  template <class Exception>
  bool parse_error(std::size_t position, const std::string&, const Exception&) {
    faultAt = position;
    return false;
  }
  bool tooDeep = false;
  size_t faultAt = 0;

 private:
  bool deeper() {
    if (++depth_ <= kMaxNesting) return true;
    tooDeep = true;
    return false;
  }
  int depth_ = 0;
};

class Context : public FieldContext {
 public:
  Context(Scene& s, Assets& a) : scene_(s), assets_(a) {}
  GameObject* object(const std::string& path, std::string& error) override {
    if (path.empty() || path[0] != '/') {
      error = "object reference '" + path + "' must be an absolute path like \"/Parent/Child\"";
      return nullptr;
    }
    GameObject* o = scene_.findAny(path);
    if (!o) {
      error = "no object at '" + path + "'";
    } else if (size_t n = scene_.countAtPath(path); n > 1) {
      error = "'" + path + "' names " + std::to_string(n) + " objects; give them different names";
      return nullptr;
    }
    return o;
  }
  bool assetExists(AssetKind kind, const std::string& name) override {
    // Scene files name the same mesh and material for object after object (a hedge's bushes), and
    // no asset comes or goes while a scene is built: the last name found of each kind is kept.
    std::string& last = lastFound_[static_cast<size_t>(kind)];
    if (!last.empty() && last == name) return true;
    if (!assets_.has(kind, name)) return false;
    last = name;
    return true;
  }

 private:
  Scene& scene_;
  Assets& assets_;
  std::array<std::string, kAssetKinds> lastFound_;
};
}  // namespace

SceneBuild::SceneBuild(Engine& engine, std::string name, int buildIndex, std::string source)
    : engine_(engine), name_(std::move(name)), buildIndex_(buildIndex), source_(std::move(source)) {}

SceneBuild::~SceneBuild() = default;

void SceneBuild::fail(const std::string& where, const std::string& what) {
  if (error_.empty()) error_ = "SCENE: " + source_ + ": " + where + ": " + what;
}

namespace {
// Scene files read so far in this process, by file name, with the text each was read from: loading
// the same text again builds from the form without reading the text. A form refers to registered
// types, so it is read again when types were registered since.
struct CachedForm {
  std::string text;
  size_t types = 0;
  std::shared_ptr<const SceneForm> form;
};
std::map<std::string, CachedForm, std::less<>>& formCache() {
  static std::map<std::string, CachedForm, std::less<>> cache;
  return cache;
}
}  // namespace

bool SceneBuild::parse(std::string_view text) {
  // The text a form was read from passed every check below: the same text needs none of them.
  auto& cache = formCache();
  if (auto it = cache.find(source_);
      it != cache.end() && it->second.types == registry().size() && it->second.text == text) {
    form_ = it->second.form;
    scene_ = std::make_unique<Scene>(engine_, name_, buildIndex_);
    return true;
  }
  Json root;
  if (!readRoot(text, root)) return false;
  if (!root.is_object()) return fail("(file)", "expected an object with \"objects\""), false;
  for (auto& [k, _] : root.items())
    if (k != "objects" && k != "prefabs" && k != "comment") return fail("(file)", "unknown key '" + k + "'"), false;
  if (!root.contains("objects") || !root["objects"].is_array())
    return fail("(file)", "expected \"objects\": [ ... ]"), false;
  prefabs_ = root.value("prefabs", Json::object());
  if (!prefabs_.is_object()) return fail("prefabs", "expected an object of named prefabs"), false;
  // Every top-level entry's expansion (prefab, placements) is checked before any object is read,
  // so an expansion fault is the one reported, wherever it is; then each entry is expanded again
  // and read at once, so that the expanded copies of a large scene never all exist together.
  Json& objects = root["objects"];
  std::vector<Json> entries;  // one entry's objects after placement expansion
  for (size_t i = 0; i < objects.size(); ++i) {
    const Json& entry = objects[i];
    if (entry.is_object() && !entry.contains("prefab") && !entry.contains("grid") && !entry.contains("positions"))
      continue;  // expands to itself
    expandEntry(entry, entries, "objects[" + std::to_string(i) + "]");
    entries.clear();
    if (failed()) return false;
  }
  auto form = std::make_shared<SceneForm>();
  form->roots.reserve(objects.size());  // more if placements expand
  bool read = true;
  for (size_t i = 0; i < objects.size() && read; ++i) {
    expandEntry(objects[i], entries, "objects[" + std::to_string(i) + "]");
    for (const Json& entry : entries)
      if (!(read = readObject(entry, form->roots.emplace_back(), ""))) break;
    entries.clear();
    objects[i] = Json();  // read: let it go
  }
  prefabs_ = Json();
  root = Json();
  form_ = form;
  cache.insert_or_assign(source_, CachedForm{std::string(text), registry().size(), form_});
  scene_ = std::make_unique<Scene>(engine_, name_, buildIndex_);
  return true;
}

bool SceneBuild::readRoot(std::string_view text, Json& root) {
  // `at`: where the too deep list opens, when the reader can tell.
  const auto tooDeep = [&](const std::string& at) {
    return fail("(file)", "lists and objects nested more than " + std::to_string(kMaxNesting) + " levels deep" + at +
                              "; a scene nests a few dozen at most"),
           false;
  };
  if (text.substr(0, kCompactMark.size()) == kCompactMark) {
    CompactReader reader(root);
    std::string_view body = text.substr(kCompactMark.size());
    try {
      if (Json::sax_parse(body.begin(), body.end(), &reader, Json::input_format_t::cbor)) return true;
    } catch (const Json::exception&) {  // a list or an object said to hold more than memory could
      return fail("(file)", "not a valid compact scene (CBOR): a list or object is said to be larger than any can be"),
             false;
    }
    if (reader.tooDeep) return tooDeep("");
    return fail("(file)",
                "not a valid compact scene (CBOR) at byte " + std::to_string(kCompactMark.size() + reader.faultAt)),
           false;
  }
  if (size_t at = tooDeepAt(text); at != std::string_view::npos)
    return tooDeep(" (at byte " + std::to_string(at) + ")");
  try {
    root = Json::parse(text.begin(), text.end());
  } catch (const Json::parse_error& e) {
    // Where, not what: the parser's own message quotes the text around the fault.
    return fail("(file)", "not valid JSON at byte " + std::to_string(e.byte)), false;
  } catch (const Json::exception&) {  // a number beyond the range of a double
    return fail("(file)", "not valid JSON: a number is out of range"), false;
  }
  return true;
}

Json SceneBuild::withPrefab(const Json& entry, const std::string& where) {
  if (!entry.contains("prefab")) return entry;
  if (!entry["prefab"].is_string()) return fail(where, "\"prefab\" must be a prefab's name"), Json();
  std::string name = entry["prefab"].get<std::string>();
  if (!prefabs_.contains(name)) return fail(where, "no prefab named '" + name + "'"), Json();
  Json merged = prefabs_[name];
  if (!merged.is_object()) return fail("prefabs/" + name, "expected an object"), Json();
  if (!merged.contains("name")) merged["name"] = name;
  for (auto& [k, v] : entry.items())
    if (k != "prefab" && k != "grid" && k != "positions") merged[k] = v;
  return merged;
}

void SceneBuild::expandEntry(const Json& entry, std::vector<Json>& out, const std::string& where) {
  if (!entry.is_object()) return fail(where, "expected an object");
  bool placed = entry.contains("grid") || entry.contains("positions");
  Json base = withPrefab(entry, where);
  if (failed()) return;
  if (!placed) {
    out.push_back(std::move(base));
    return;
  }
  Vec3 basePos{0, 0, 0};
  std::string e;
  if (base.contains("position") && !detail::readFloats(base["position"], &basePos.x, 3, e))
    return fail(where, "position: " + e);
  auto place = [&](Vec3 p) {
    Json o = base;
    o["position"] = Json::array({p.x, p.y, p.z});
    out.push_back(std::move(o));
  };
  if (entry.contains("positions")) {
    if (!entry["positions"].is_array()) return fail(where, "\"positions\" must be a list of [x, y, z]");
    for (auto& p : entry["positions"]) {
      Vec3 v;
      if (!detail::readFloats(p, &v.x, 3, e)) return fail(where, "positions: " + e);
      place(basePos + v);
    }
  }
  if (entry.contains("grid")) {
    const Json& g = entry["grid"];
    Vec3 origin{0, 0, 0}, step{1, 1, 1};
    if (!g.is_object()) return fail(where, "\"grid\" must be {\"origin\", \"step\", \"count\"}");
    if (g.contains("origin") && !detail::readFloats(g["origin"], &origin.x, 3, e))
      return fail(where, "grid origin: " + e);
    if (g.contains("step") && !detail::readFloats(g["step"], &step.x, 3, e)) return fail(where, "grid step: " + e);
    if (!g.contains("count") || !g["count"].is_array() || g["count"].size() < 2 || g["count"].size() > 3)
      return fail(where, "grid count must be [along x, along z] or [x, z, y]");
    int n[3] = {1, 1, 1};
    for (size_t i = 0; i < g["count"].size(); ++i) {
      if (!g["count"][i].is_number_integer()) return fail(where, "grid count must be whole numbers");
      n[i] = g["count"][i].get<int>();
      if (n[i] < 0 || n[i] > 100000) return fail(where, "grid count out of range");
    }
    if (static_cast<int64_t>(n[0]) * n[1] * n[2] > 200000) return fail(where, "grid makes too many objects");
    for (int y = 0; y < n[2]; ++y)
      for (int z = 0; z < n[1]; ++z)
        for (int x = 0; x < n[0]; ++x) place(basePos + origin + Vec3(x * step.x, y * step.y, z * step.z));
  }
}

bool SceneBuild::readObject(const Json& entryIn, SceneForm::Object& out, const std::string& parentPath) {
  auto stop = [&](const std::string& where, const std::string& what) {
    out.errorWhere = where;
    out.errorWhat = what;
    return false;
  };
  // Only an entry that uses a prefab is copied (merged with it); every other entry is read where it
  // is, so a deep tree is not copied once per level.
  Json merged;
  if (entryIn.is_object() && entryIn.contains("prefab")) {
    merged = withPrefab(entryIn, parentPath + "/?");
    if (failed()) {
      // withPrefab reports through fail(); the form keeps the message for the build instead.
      std::string message = std::exchange(error_, {});
      out.errorWhere = "";
      out.errorWhat = message;
      return false;
    }
  }
  const Json& entry = merged.is_null() ? entryIn : merged;
  if (!entry.is_object()) return stop(parentPath + "/?", "expected an object");
  if (!entry.contains("name") || !entry["name"].is_string() || entry["name"].get_ref<const std::string&>().empty())
    return stop(parentPath + "/?", "every object needs a \"name\"");
  out.name = entry["name"].get<std::string>();
  std::string path = parentPath + "/" + out.name;
  for (auto& [k, _] : entry.items())
    if (!kObjectKeys.count(k)) return stop(path, "unknown key '" + k + "'");

  std::string e;
  if (entry.contains("tag")) {
    if (!entry["tag"].is_string()) return stop(path, "tag: expected a text");
    out.tag = entry["tag"].get<std::string>();
    out.hasTag = true;
  }
  if (entry.contains("active")) {
    if (!entry["active"].is_boolean()) return stop(path, "active: expected true or false");
    out.active = entry["active"].get<bool>() ? 1 : 0;
  }
  if (entry.contains("position")) {
    if (!detail::readFloats(entry["position"], &out.position.x, 3, e)) return stop(path, "position: " + e);
    out.hasPosition = true;
  }
  if (entry.contains("rotation")) {
    Vec3 angles;
    if (!detail::readFloats(entry["rotation"], &angles.x, 3, e)) return stop(path, "rotation: " + e);
    out.rotation = fromEuler(angles);
    out.hasRotation = true;
  }
  if (entry.contains("scale")) {
    if (!detail::readFloats(entry["scale"], &out.scale.x, 3, e)) return stop(path, "scale: " + e);
    out.hasScale = true;
  }
  if (entry.contains("components")) {
    if (!entry["components"].is_array()) return stop(path, "components: expected a list");
    for (auto& cs : entry["components"]) {
      if (!cs.is_object() || !cs.contains("type") || !cs["type"].is_string())
        return stop(path, "each component needs a \"type\"");
      std::string type = cs["type"].get<std::string>();
      const TypeInfo* info = registry().find(type);
      if (!info) return stop(path, "unknown component type '" + type + "'");
      SceneForm::Component c;
      c.type = info;
      c.where = path + ": " + type;
      if (cs.contains("enabled")) {
        if (!cs["enabled"].is_boolean()) return stop(c.where, "enabled: expected true or false");
        c.enabled = cs["enabled"].get<bool>() ? 1 : 0;
      }
      for (auto& [k, val] : cs.items()) {
        if (k == "type" || k == "enabled") continue;
        const FieldInfo* field = info->field(k);
        if (!field) return stop(c.where, "unknown field '" + k + "'");
        c.fields.emplace_back(field, val);
      }
      out.components.push_back(std::move(c));
    }
  }
  if (entry.contains("children")) {
    if (!entry["children"].is_array()) return stop(path, "children: expected a list");
    auto keepError = [&] {
      std::string message = std::exchange(error_, {});
      out.errorWhere = "";
      out.errorWhat = message;
      return false;
    };
    size_t i = 0;
    for (auto& ch : entry["children"]) {
      std::string where = path + "/children[" + std::to_string(i++) + "]";
      if (!ch.is_object()) return stop(where, "expected an object");
      if (!ch.contains("grid") && !ch.contains("positions")) {
        if (!readObject(ch, out.children.emplace_back(), path)) return false;
        continue;
      }
      std::vector<Json> placed;  // one copy per place: a grid's objects differ in position
      expandEntry(ch, placed, where);
      if (failed()) return keepError();
      for (auto& p : placed)
        if (!readObject(p, out.children.emplace_back(), path)) return false;
    }
  }
  return true;
}

void SceneBuild::buildObject(const SceneForm::Object& f, GameObject* parent) {
  if (!f.errorWhat.empty()) {
    // A message made by fail() while reading is whole already; the rest are made whole here.
    if (f.errorWhere.empty())
      error_ = f.errorWhat;
    else
      fail(f.errorWhere, f.errorWhat);
    return;
  }
  GameObject& o = scene_->createObject(f.name, parent);
  if (f.hasTag) o.setTag(f.tag);
  if (f.active >= 0) o.activeSelf_ = f.active == 1;
  if (f.hasPosition) o.transform().setLocalPosition(f.position);
  if (f.hasRotation) o.transform().setLocalRotation(f.rotation);
  if (f.hasScale) o.transform().setLocalScale(f.scale);
  // Sized once: growing them one object at a time was a good part of a build's allocations.
  o.components_.reserve(f.components.size());
  o.children_.reserve(f.children.size());
  for (const SceneForm::Component& cf : f.components) {
    auto c = cf.type->make();
    Component* raw = c.get();
    if (cf.enabled >= 0) raw->enabled_ = cf.enabled == 1;
    o.attach(std::move(c), cf.type);
    if (!cf.fields.empty()) pending_.push_back(PendingFields{raw, &cf});
  }
  for (const SceneForm::Object& child : f.children) {
    buildObject(child, &o);
    if (failed()) return;
  }
}

bool SceneBuild::buildSome(int budget) {
  while (!failed() && form_ && next_ < form_->roots.size() && budget-- > 0) buildObject(form_->roots[next_++], nullptr);
  return built();
}

float SceneBuild::fraction() const {
  return !form_ || form_->roots.empty() ? 1.0f : static_cast<float>(next_) / static_cast<float>(form_->roots.size());
}

std::unique_ptr<Scene> SceneBuild::finish() {
  buildSome(1 << 30);
  if (failed()) return nullptr;
  Context ctx(*scene_, engine_.assets());
  for (auto& p : pending_) {
    for (auto& [field, val] : p.form->fields) {
      std::string e;
      if (!field->read(*p.component, val, ctx, e)) {
        fail(p.form->where, field->name + ": " + e);
        return nullptr;
      }
    }
  }
  pending_.clear();
  return std::move(scene_);
}

}  // namespace furrow
