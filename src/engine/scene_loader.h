// Builds a scene from a scene file (docs/scene-format.md). Loading is strict: an unknown type or
// field, a missing asset or reference, or a value of the wrong type fails the load, and the message
// names the file, the object path and the field.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/registry.h"

namespace furrow {

class Engine;
class Scene;

// A scene file read once: every object with its components' types and fields looked up, ready to be
// built as often as the scene is loaded. The file's first error (if any) sits at its place in the
// build order, so that a build fails where building from the text would, with the same message.
struct SceneForm {
  struct Component {
    const TypeInfo* type = nullptr;
    int enabled = -1;                                       // -1: as the type starts, else 0 or 1
    std::string where;                                      // object path and type, for messages
    std::vector<std::pair<const FieldInfo*, Json>> fields;  // in the order they are read
  };
  struct Object {
    std::string name, tag;
    bool hasTag = false;
    int active = -1;  // -1: active, as objects start; else 0 or 1
    bool hasPosition = false, hasRotation = false, hasScale = false;
    Vec3 position{0, 0, 0}, scale{1, 1, 1};
    Quat rotation{1, 0, 0, 0};  // from the file's Euler angles, worked out once
    std::vector<Component> components;
    std::vector<Object> children;
    std::string errorWhere, errorWhat;  // building stops here when set
  };
  std::vector<Object> roots;
};

class SceneBuild {
 public:
  SceneBuild(Engine& engine, std::string name, int buildIndex, std::string source);
  ~SceneBuild();

  // Parses the text, a scene file's JSON or its compact form (CBOR, scripts/compact-scenes.py);
  // false with `error()` set when it is not a scene file.
  bool parse(std::string_view text);
  // Builds up to `budget` top-level entries; true when everything is built (or building failed).
  bool buildSome(int budget);
  bool built() const { return !form_ || next_ >= form_->roots.size() || failed(); }
  float fraction() const;
  // Sets every field and returns the scene, ready to activate; null on error.
  std::unique_ptr<Scene> finish();

  bool failed() const { return !error_.empty(); }
  const std::string& error() const { return error_; }

 private:
  struct PendingFields {
    Component* component;
    const SceneForm::Component* form;
  };
  void fail(const std::string& where, const std::string& what);
  // Reads one object of the file into `out`; false (with out's error set) at the file's first error.
  bool readObject(const Json& entry, SceneForm::Object& out, const std::string& parentPath);
  void buildObject(const SceneForm::Object& form, GameObject* parent);
  void expandEntry(const Json& entry, std::vector<Json>& out, const std::string& where);
  // The file's tree of values, from either form; false (and the fault recorded) if it cannot be read.
  bool readRoot(std::string_view text, Json& root);
  Json withPrefab(const Json& entry, const std::string& where);

  Engine& engine_;
  std::string name_;
  int buildIndex_;
  std::string source_;  // the file name, for messages
  Json prefabs_;
  std::shared_ptr<const SceneForm> form_;  // shared by every load of the same text
  size_t next_ = 0;
  std::unique_ptr<Scene> scene_;
  std::vector<PendingFields> pending_;
  std::string error_;
};

}  // namespace furrow
