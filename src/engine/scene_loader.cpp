#include "engine/scene_loader.h"

#include <set>

#include <nlohmann/json.hpp>

#include "engine/assets.h"
#include "engine/engine.h"
#include "engine/scene.h"

namespace furrow {

namespace {
const std::set<std::string> kObjectKeys = {"name", "tag", "active", "position", "rotation", "scale",
                                           "components", "children", "prefab", "grid", "positions"};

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
  bool assetExists(AssetKind kind, const std::string& name) override { return assets_.has(kind, name); }

 private:
  Scene& scene_;
  Assets& assets_;
};
}  // namespace

SceneBuild::SceneBuild(Engine& engine, std::string name, int buildIndex, std::string source)
    : engine_(engine), name_(std::move(name)), buildIndex_(buildIndex), source_(std::move(source)) {}

SceneBuild::~SceneBuild() = default;

void SceneBuild::fail(const std::string& where, const std::string& what) {
  if (error_.empty()) error_ = "SCENE: " + source_ + ": " + where + ": " + what;
}

bool SceneBuild::parse(std::string_view text) {
  Json root;
  try {
    root = Json::parse(text.begin(), text.end());
  } catch (const Json::exception& e) {  // bad syntax, or a number beyond the range of a double
    fail("(file)", std::string("not valid JSON: ") + e.what());
    return false;
  }
  if (!root.is_object()) return fail("(file)", "expected an object with \"objects\""), false;
  for (auto& [k, _] : root.items())
    if (k != "objects" && k != "prefabs" && k != "comment") return fail("(file)", "unknown key '" + k + "'"), false;
  if (!root.contains("objects") || !root["objects"].is_array())
    return fail("(file)", "expected \"objects\": [ ... ]"), false;
  prefabs_ = root.value("prefabs", Json::object());
  if (!prefabs_.is_object()) return fail("prefabs", "expected an object of named prefabs"), false;
  size_t i = 0;
  for (auto& entry : root["objects"]) {
    expandEntry(entry, entries_, "objects[" + std::to_string(i++) + "]");
    if (failed()) return false;
  }
  scene_ = std::make_unique<Scene>(engine_, name_, buildIndex_);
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
    if (g.contains("origin") && !detail::readFloats(g["origin"], &origin.x, 3, e)) return fail(where, "grid origin: " + e);
    if (g.contains("step") && !detail::readFloats(g["step"], &step.x, 3, e)) return fail(where, "grid step: " + e);
    if (!g.contains("count") || !g["count"].is_array() || g["count"].size() < 2 || g["count"].size() > 3)
      return fail(where, "grid count must be [along x, along z] or [x, z, y]");
    int n[3] = {1, 1, 1};
    for (size_t i = 0; i < g["count"].size(); ++i) {
      if (!g["count"][i].is_number_integer()) return fail(where, "grid count must be whole numbers");
      n[i] = g["count"][i].get<int>();
      if (n[i] < 0 || n[i] > 100000) return fail(where, "grid count out of range");
    }
    if (static_cast<long>(n[0]) * n[1] * n[2] > 200000) return fail(where, "grid makes too many objects");
    for (int y = 0; y < n[2]; ++y)
      for (int z = 0; z < n[1]; ++z)
        for (int x = 0; x < n[0]; ++x) place(basePos + origin + Vec3(x * step.x, y * step.y, z * step.z));
  }
}

void SceneBuild::buildObject(const Json& entryIn, GameObject* parent, const std::string& parentPath) {
  Json entry = withPrefab(entryIn, parentPath + "/?");
  if (failed()) return;
  if (!entry.is_object()) return fail(parentPath + "/?", "expected an object");
  if (!entry.contains("name") || !entry["name"].is_string() || entry["name"].get_ref<const std::string&>().empty())
    return fail(parentPath + "/?", "every object needs a \"name\"");
  std::string name = entry["name"].get<std::string>();
  std::string path = parentPath + "/" + name;
  for (auto& [k, _] : entry.items())
    if (!kObjectKeys.count(k)) return fail(path, "unknown key '" + k + "'");

  GameObject& o = scene_->createObject(name, parent);
  std::string e;
  if (entry.contains("tag")) {
    if (!entry["tag"].is_string()) return fail(path, "tag: expected a text");
    o.setTag(entry["tag"].get<std::string>());
  }
  if (entry.contains("active")) {
    if (!entry["active"].is_boolean()) return fail(path, "active: expected true or false");
    o.activeSelf_ = entry["active"].get<bool>();
  }
  Vec3 v;
  if (entry.contains("position")) {
    if (!detail::readFloats(entry["position"], &v.x, 3, e)) return fail(path, "position: " + e);
    o.transform().setLocalPosition(v);
  }
  if (entry.contains("rotation")) {
    if (!detail::readFloats(entry["rotation"], &v.x, 3, e)) return fail(path, "rotation: " + e);
    o.transform().setLocalEulerAngles(v);
  }
  if (entry.contains("scale")) {
    if (!detail::readFloats(entry["scale"], &v.x, 3, e)) return fail(path, "scale: " + e);
    o.transform().setLocalScale(v);
  }
  if (entry.contains("components")) {
    if (!entry["components"].is_array()) return fail(path, "components: expected a list");
    for (auto& cs : entry["components"]) {
      if (!cs.is_object() || !cs.contains("type") || !cs["type"].is_string())
        return fail(path, "each component needs a \"type\"");
      std::string type = cs["type"].get<std::string>();
      const TypeInfo* info = registry().find(type);
      if (!info) return fail(path, "unknown component type '" + type + "'");
      auto c = info->make();
      Component* raw = c.get();
      if (cs.contains("enabled")) {
        if (!cs["enabled"].is_boolean()) return fail(path + ": " + type, "enabled: expected true or false");
        raw->enabled_ = cs["enabled"].get<bool>();
      }
      Json fields = Json::object();
      for (auto& [k, val] : cs.items()) {
        if (k == "type" || k == "enabled") continue;
        if (!info->field(k)) return fail(path + ": " + type, "unknown field '" + k + "'");
        fields[k] = val;
      }
      o.attach(std::move(c));
      pending_.push_back(PendingFields{raw, path + ": " + type, std::move(fields)});
    }
  }
  if (entry.contains("children")) {
    if (!entry["children"].is_array()) return fail(path, "children: expected a list");
    std::vector<Json> kids;
    size_t i = 0;
    for (auto& ch : entry["children"]) {
      expandEntry(ch, kids, path + "/children[" + std::to_string(i++) + "]");
      if (failed()) return;
    }
    for (auto& ch : kids) {
      buildObject(ch, &o, path);
      if (failed()) return;
    }
  }
}

bool SceneBuild::buildSome(int budget) {
  while (!failed() && next_ < entries_.size() && budget-- > 0) buildObject(entries_[next_++], nullptr, "");
  return built();
}

float SceneBuild::fraction() const {
  return entries_.empty() ? 1.0f : static_cast<float>(next_) / static_cast<float>(entries_.size());
}

std::unique_ptr<Scene> SceneBuild::finish() {
  buildSome(1 << 30);
  if (failed()) return nullptr;
  Context ctx(*scene_, engine_.assets());
  for (auto& p : pending_) {
    const TypeInfo* info = p.component->type();
    for (auto& [k, val] : p.fields.items()) {
      std::string e;
      if (!info->field(k)->read(*p.component, val, ctx, e)) {
        fail(p.where, k + ": " + e);
        return nullptr;
      }
    }
  }
  pending_.clear();
  return std::move(scene_);
}

}  // namespace furrow
