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

class SceneBuild {
 public:
  SceneBuild(Engine& engine, std::string name, int buildIndex, std::string source);
  ~SceneBuild();

  // Parses the text; false with `error()` set when it is not a scene file.
  bool parse(std::string_view text);
  // Builds up to `budget` top-level entries; true when everything is built (or building failed).
  bool buildSome(int budget);
  bool built() const { return next_ >= entries_.size() || failed(); }
  float fraction() const;
  // Sets every field and returns the scene, ready to activate; null on error.
  std::unique_ptr<Scene> finish();

  bool failed() const { return !error_.empty(); }
  const std::string& error() const { return error_; }

 private:
  struct PendingFields {
    Component* component;
    std::string where;  // object path and type, for messages
    Json fields;
  };
  void fail(const std::string& where, const std::string& what);
  void buildObject(const Json& entry, GameObject* parent, const std::string& parentPath);
  void expandEntry(const Json& entry, std::vector<Json>& out, const std::string& where);
  Json withPrefab(const Json& entry, const std::string& where);

  Engine& engine_;
  std::string name_;
  int buildIndex_;
  std::string source_;  // the file name, for messages
  Json prefabs_;
  std::vector<Json> entries_;  // top-level objects after placement expansion
  size_t next_ = 0;
  std::unique_ptr<Scene> scene_;
  std::vector<PendingFields> pending_;
  std::string error_;
};

}  // namespace furrow
