/*
 * Turns the settings JSON into a Settings value and back. Reading is driven by one table, kFields,
 * which pairs each name with a reader that checks the value and writes its target only when the
 * value is good, so a refused value leaves the default standing. load reads the file, hands the
 * text to parse and passes on its warning; save writes what toJson makes. A setting has to stand
 * under the same name in both the table and toJson, or a saved file would not read back whole.
 */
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

// The position in `names` becomes the enum value, so the names must stand in the order of the
// enumerators: "high" is index 2, GraphicsQuality::High. A plain int works as the target too,
// which heldButtons uses.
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
  // Length 0 passes, since all_of over an empty string is true; "e", "engl" and "EN" are refused.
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

// Each setting of the file: its name, how its value is read, and what a value must be.
struct Field {
  const char* name;
  bool (*read)(const nlohmann::json&, Settings&);
  // Completes the phrase "<name> must be ..." in the warning parse writes.
  const char* must;
};

bool readFlag(const nlohmann::json& j, bool& out) {
  if (!j.is_boolean()) return false;
  out = j.get<bool>();
  return true;
}

template <size_t N>
bool readChoice(const nlohmann::json& j, const int (&choices)[N], int& out) {
  // 100.0 is refused here, because the parser stores it as a floating-point number.
  if (!j.is_number_integer()) return false;
  // Compared as long long, before narrowing: 4294967396 cast to a 32-bit int first would come out
  // as 100 and pass.
  auto v = j.get<long long>();
  if (std::find(std::begin(choices), std::end(choices), v) == std::end(choices)) return false;
  out = static_cast<int>(v);
  return true;
}

// {"Horn": ["J", "PadY"], ...}: every action a short name, every key one the game knows. An action
// that names no key keeps the game's.
bool readKeys(const nlohmann::json& j, PlayerKeys& out) {
  if (!j.is_object()) return false;
  // Filled aside and moved out at the end, so a single bad action or key name refuses the whole
  // object and leaves `out` as it was.
  PlayerKeys keys;
  for (auto& [action, list] : j.items()) {
    if (action.empty() || action.size() > 40 || !list.is_array() || list.empty() || list.size() > 8) return false;
    for (auto& k : list)
      if (!k.is_string() || !isKeyName(k.get<std::string>())) return false;
    std::vector<std::string>& to = keys[action];
    for (auto& k : list) to.push_back(k.get<std::string>());
  }
  out = std::move(keys);
  return true;
}

constexpr const char* kHeldNames[] = {"hold", "toggle"};

const Field kFields[] = {
    {"musicVolume", [](const nlohmann::json& j, Settings& s) { return readVolume(j, s.musicVolume); },
     "a number from 0 to 1"},
    {"effectsVolume", [](const nlohmann::json& j, Settings& s) { return readVolume(j, s.effectsVolume); },
     "a number from 0 to 1"},
    {"steering", [](const nlohmann::json& j, Settings& s) { return readName(j, kSteeringNames, s.steering); },
     "\"wheel\" or \"arrows\""},
    {"tilt", [](const nlohmann::json& j, Settings& s) { return readFlag(j, s.tilt); }, "true or false"},
    {"quality", [](const nlohmann::json& j, Settings& s) { return readName(j, kQualityNames, s.quality); },
     "\"low\", \"medium\" or \"high\""},
    {"language", [](const nlohmann::json& j, Settings& s) { return readLanguage(j, s.language); },
     "a language code such as \"en\", or \"\" to follow the system"},
    {"textSize", [](const nlohmann::json& j, Settings& s) { return readChoice(j, Settings::kTextSizes, s.textSize); },
     "100, 125 or 150"},
    {"waypoint", [](const nlohmann::json& j, Settings& s) { return readFlag(j, s.waypoint); }, "true or false"},
    {"steerSensitivity",
     [](const nlohmann::json& j, Settings& s) { return readChoice(j, Settings::kSensitivities, s.steerSensitivity); },
     "50, 75, 100, 125 or 150"},
    {"tiltSensitivity",
     [](const nlohmann::json& j, Settings& s) { return readChoice(j, Settings::kSensitivities, s.tiltSensitivity); },
     "50, 75, 100, 125 or 150"},
    {"heldButtons",
     [](const nlohmann::json& j, Settings& s) {
       // The names' positions serve as 0 and 1 here. toggleHeld is assigned only after a name has
       // matched, and the comma makes the lambda return true even when the flag becomes false.
       int held = 0;
       return readName(j, kHeldNames, held) && (s.toggleHeld = held == 1, true);
     },
     "\"hold\" or \"toggle\""},
    {"fullscreen", [](const nlohmann::json& j, Settings& s) { return readFlag(j, s.fullscreen); }, "true or false"},
    {"keys", [](const nlohmann::json& j, Settings& s) { return readKeys(j, s.keys); },
     "an object naming, for each action, a list of key and controller button names"},
};

}  // namespace

// Works setting by setting: a bad value or an unknown name adds one problem and the rest are still
// read. {"textSize": 110, "tilt": true} turns tilt on, keeps the text size at 100 and reports
// "textSize must be 100, 125 or 150".
Settings Settings::parse(std::string_view text, const std::string& where, Log& log, bool* damaged) {
  Settings s;
  std::vector<std::string> problems;
  // With exceptions off, malformed text gives a discarded value instead of a throw.
  nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
  if (root.is_discarded() || !root.is_object()) {
    problems.emplace_back("not a JSON object of settings");
  } else {
    for (auto& [key, value] : root.items()) {
      const Field* field = nullptr;
      for (const Field& f : kFields)
        if (key == f.name) field = &f;
      if (!field)
        problems.push_back("unknown setting '" + printable(key, 60) + "'");
      else if (!field->read(value, s))
        problems.push_back(key + " must be " + field->must);
    }
  }
  // An unknown name counts as damage too, so load then keeps a copy of the file.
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
  // The copy holds the text exactly as it was read; a later save writes settings.json afresh and
  // would otherwise lose what the player had there.
  if (damaged && folder.writable())
    if (FileWrite w = folder.write(kDamagedName, read.text, /*needed=*/false); !w.ok)
      copyError = "; could not keep a copy of the damaged settings file: " + w.error;
  // Damage means parse has logged its one line, so a failed copy always has a line to be added to.
  for (auto& [level, line] : found.recent()) log.write(level, line + copyError);
  return s;
}

// The enums index the same name arrays that readName searches. Volumes are widened to double on
// the way in, so reading them back and narrowing gives the same float.
std::string Settings::toJson() const {
  nlohmann::json j = {{"musicVolume", musicVolume},
                      {"effectsVolume", effectsVolume},
                      {"steering", kSteeringNames[static_cast<int>(steering)]},
                      {"tilt", tilt},
                      {"quality", kQualityNames[static_cast<int>(quality)]},
                      {"language", language},
                      {"textSize", textSize},
                      {"waypoint", waypoint},
                      {"steerSensitivity", steerSensitivity},
                      {"tiltSensitivity", tiltSensitivity},
                      {"heldButtons", kHeldNames[toggleHeld ? 1 : 0]},
                      {"fullscreen", fullscreen},
                      {"keys", nlohmann::json::object()}};
  // Written by hand: the library's conversion of a map of lists costs the web page's download.
  for (auto& [action, list] : keys) {
    nlohmann::json& to = j["keys"][action];
    // Set to an array first, so that an action with no keys is written as [] and not as null.
    to = nlohmann::json::array();
    for (const std::string& k : list) to.push_back(k);
  }
  return j.dump(2) + "\n";
}

bool Settings::save(DataFolder& folder, std::string& error) const {
  if (folder.path().empty()) return true;
  FileWrite w = folder.write(kFileName, toJson());
  // Overwritten whatever the outcome; the return value alone tells whether the file was replaced.
  error = w.error;
  return w.replaced;
}

}  // namespace furrow
