#include "engine/settings.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/data_folder.h"
#include "engine/log.h"
#include "engine/prefs.h"

namespace furrow {

namespace {

constexpr const char* kSteeringNames[] = {"wheel", "arrows"};
constexpr const char* kQualityNames[] = {"low", "medium", "high"};
// A settings file holds a few short values; anything much larger is not one.
constexpr size_t kMaxBytes = size_t{64} * 1024;

template <class E, size_t N>
bool readName(const nlohmann::json& j, const char* const (&names)[N], E& out) {
  if (!j.is_string()) return false;
  for (size_t i = 0; i < N; ++i)
    if (j == names[i]) return out = static_cast<E>(i), true;
  return false;
}

// A language code: two or three small letters, or empty.
bool readLanguage(const nlohmann::json& j, std::string& out) {
  if (!j.is_string()) return false;
  const std::string code = j.get<std::string>();
  if (code.size() == 1 || code.size() > 3 ||
      !std::all_of(code.begin(), code.end(), [](char c) { return c >= 'a' && c <= 'z'; }))
    return false;
  out = code;
  return true;
}

bool readVolume(const nlohmann::json& j, float& out) {
  if (!j.is_number()) return false;
  double v = j.get<double>();
  if (!std::isfinite(v) || v < 0 || v > 1) return false;
  out = static_cast<float>(v);
  return true;
}

}  // namespace

Settings Settings::parse(std::string_view text, const std::string& where, Log& log, bool* damaged) {
  Settings s;
  std::vector<std::string> problems;
  nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
  if (root.is_discarded() || !root.is_object()) {
    problems.emplace_back("not a JSON object of settings");
  } else {
    for (auto& [key, value] : root.items()) {
      bool ok = true;
      if (key == "musicVolume") {
        ok = readVolume(value, s.musicVolume);
        if (!ok) problems.emplace_back("musicVolume must be a number from 0 to 1");
      } else if (key == "effectsVolume") {
        ok = readVolume(value, s.effectsVolume);
        if (!ok) problems.emplace_back("effectsVolume must be a number from 0 to 1");
      } else if (key == "steering") {
        ok = readName(value, kSteeringNames, s.steering);
        if (!ok) problems.emplace_back("steering must be \"wheel\" or \"arrows\"");
      } else if (key == "tilt") {
        ok = value.is_boolean();
        if (ok) s.tilt = value.get<bool>();
        if (!ok) problems.emplace_back("tilt must be true or false");
      } else if (key == "quality") {
        ok = readName(value, kQualityNames, s.quality);
        if (!ok) problems.emplace_back("quality must be \"low\", \"medium\" or \"high\"");
      } else if (key == "language") {
        ok = readLanguage(value, s.language);
        if (!ok) problems.emplace_back("language must be a language code such as \"en\", or \"\" to follow the system");
      } else if (key == "textSize") {
        ok = value.is_number_integer() &&
             std::find(std::begin(kTextSizes), std::end(kTextSizes), value.get<long long>()) != std::end(kTextSizes);
        if (ok) s.textSize = value.get<int>();
        if (!ok) problems.emplace_back("textSize must be 100, 125 or 150");
      } else if (key == "waypoint") {
        ok = value.is_boolean();
        if (ok) s.waypoint = value.get<bool>();
        if (!ok) problems.emplace_back("waypoint must be true or false");
      } else {
        problems.push_back("unknown setting '" + printable(key, 60) + "'");
      }
    }
  }
  if (damaged) *damaged = !problems.empty();
  if (!problems.empty()) {
    std::string line = "SETTINGS: " + where + ": ";
    for (size_t i = 0; i < problems.size(); ++i) line += (i ? "; " : "") + problems[i];
    log.warning(line + "; those settings keep their defaults");
  }
  return s;
}

Settings Settings::load(DataFolder& folder, Log& log) {
  const std::string path = folder.pathOf(kFileName);
  FileRead read = folder.read(kFileName, kMaxBytes);
  if (read.status == ReadStatus::Missing) return {};
  if (read.status == ReadStatus::Refused || read.status == ReadStatus::Failed) {
    log.warning("SETTINGS: " + read.error + "; using the default settings");
    return {};
  }
  if (read.status == ReadStatus::TooLarge) {
    log.warning("SETTINGS: " + path + ": over " + std::to_string(kMaxBytes / 1024) +
                " KiB is too large for a settings file; using the default settings");
    return {};
  }
  // What is wrong and whether a copy could be kept go in one warning.
  Log found;
  found.setEcho(false);
  bool damaged = false;
  Settings s = parse(read.text, path, found, &damaged);
  std::string copyError;
  if (damaged && folder.writable())
    if (FileWrite w = folder.write(kDamagedName, read.text, /*needed=*/false); !w.ok)
      copyError = "; could not keep a copy of the damaged settings file: " + w.error;
  for (auto& [level, line] : found.recent()) log.write(level, line + copyError);
  return s;
}

std::string Settings::toJson() const {
  nlohmann::json j = {{"musicVolume", musicVolume},
                      {"effectsVolume", effectsVolume},
                      {"steering", kSteeringNames[static_cast<int>(steering)]},
                      {"tilt", tilt},
                      {"quality", kQualityNames[static_cast<int>(quality)]},
                      {"language", language},
                      {"textSize", textSize},
                      {"waypoint", waypoint}};
  return j.dump(2) + "\n";
}

bool Settings::save(DataFolder& folder, std::string& error) const {
  if (folder.path().empty()) return true;
  FileWrite w = folder.write(kFileName, toJson());
  error = w.error;
  return w.replaced;
}

}  // namespace furrow
