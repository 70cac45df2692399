// The fuzz targets' entry functions. Each reads one input the way the game reads that kind of
// file and checks what the reader promises beyond not crashing. The libFuzzer programs
// (fuzz/FuzzTarget.cpp) and the regression test (tests/engine/fuzz_regressions_test.cpp) run the
// same functions, so an input that once broke a reader is replayed by every test run.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "content/Content.h"
#include "content/automation/Script.h"
#include "engine/ads.h"
#include "engine/data_folder.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/physics/physics.h"
#include "engine/prefs.h"
#include "engine/settings.h"
#include "game/menus/WebLinks.h"

namespace furrow::fuzz {

// What the input broke; empty when every promise held.
using Problem = std::string;

struct Entry {
  const char* name;  // the program's name, and its folders fuzz/corpus/NAME and fuzz/regressions/NAME
  Problem (*run)(std::string_view input);
};

namespace detail {

namespace fs = std::filesystem;

// One folder per process under the temporary folder, removed when the process ends normally.
struct ScratchFolder {
  fs::path dir;
  ScratchFolder() {
    std::string pattern = (fs::temp_directory_path() / "furrow-fuzz-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) std::abort();
    dir = pattern;
  }
  ~ScratchFolder() {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
};

// An empty folder of that name inside the scratch folder.
inline fs::path freshFolder(const char* name) {
  static ScratchFolder scratch;
  fs::path dir = scratch.dir / name;
  std::error_code ec;
  fs::remove_all(dir, ec);
  fs::create_directories(dir);
  return dir;
}

inline void writeBytes(const fs::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string readBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline int warnings(const Log& log) {
  int n = 0;
  for (auto& [level, text] : log.recent()) n += level == LogLevel::Warning;
  return n;
}

struct QuietLog : Log {
  QuietLog() { setEcho(false); }
};

}  // namespace detail

// A scene file through the strict loader, with every component type registered and every asset
// made: it loads, or fails with a message that names the file.
inline Problem sceneLoader(std::string_view input) {
  static Engine* engine = [] {
    content::registerAllTypes();
    auto* e = new Engine(EngineConfig{});  // lives as long as the process: one world for every input
    e->log().setEcho(false);
    e->setPhysics(makePhysics(*e));
    content::prepareEngine(*e);
    return e;
  }();
  std::string error;
  if (engine->loadSceneFromText(input, "Fuzz", error)) return engine->scene().name() == "Fuzz" ? "" : "wrong scene";
  if (!error.starts_with("SCENE: Fuzz: ")) return "load failed without naming the file: " + error;
  return {};
}

// The progress file: reading it warns at most once, keeps a damaged file whole as progress.damaged.1,
// and the next write loses no key that reading found; the file written then reads back cleanly.
inline Problem progressReader(std::string_view input) {
  const auto dir = detail::freshFolder("progress");
  detail::writeBytes(dir / "progress", input);
  auto expected = std::map<std::string, int, std::less<>>();
  {
    detail::QuietLog log;
    Prefs prefs(log);
    prefs.open(dir.string());
    expected = prefs.all();
    int warned = detail::warnings(log);
    if (warned > 1) return "reading warned " + std::to_string(warned) + " times";
    bool kept = std::filesystem::exists(dir / "progress.damaged.1");
    if (kept != (warned == 1)) return kept ? "kept a copy of an intact file" : "a damaged file was not kept";
    if (kept && detail::readBytes(dir / "progress.damaged.1") != input.substr(0, size_t{1} << 20))
      return "the kept copy differs from the damaged file";
    prefs.setInt("fuzz.probe", 7);
    expected.insert_or_assign("fuzz.probe", 7);
  }
  detail::QuietLog again;
  Prefs reread(again);
  reread.open(dir.string());
  if (reread.all() != expected) return "the first write lost keys that reading had found";
  if (!again.recent().empty()) return "the file the store wrote reads back with: " + again.recent().front().second;
  return {};
}

// The settings file: every value read is in range, a damaged file gives exactly one warning and is
// kept as settings.damaged, and the settings written read back the same without a warning.
inline Problem settingsReader(std::string_view input) {
  const auto dir = detail::freshFolder("settings");
  detail::writeBytes(dir / Settings::kFileName, input);
  detail::QuietLog log;
  DataFolder folder;
  folder.open(dir.string());
  Settings s = Settings::load(folder, log);
  int warned = detail::warnings(log);
  if (warned > 1) return "reading warned " + std::to_string(warned) + " times";
  auto volumeOk = [](float v) { return v >= 0 && v <= 1; };  // false for NaN too
  if (!volumeOk(s.musicVolume) || !volumeOk(s.effectsVolume)) return "a volume out of 0..1";
  if (static_cast<unsigned>(s.steering) > 1 || static_cast<unsigned>(s.quality) > 2) return "an unknown mode";
  bool kept = std::filesystem::exists(dir / Settings::kDamagedName);
  if (kept && warned == 0) return "kept a copy of an intact file";
  if (kept && detail::readBytes(dir / Settings::kDamagedName) != input) return "the kept copy differs from the file";

  detail::QuietLog again;
  bool damaged = false;
  Settings back = Settings::parse(s.toJson(), "written", again, &damaged);
  if (damaged || !(back == s)) return "the settings written do not read back the same: " + s.toJson();
  return {};
}

// The ad settings file: read without a crash, from a file and from text alike.
inline Problem adSettingsReader(std::string_view input) {
  const auto dir = detail::freshFolder("ads");
  detail::writeBytes(dir / "ads.json", input);
  detail::QuietLog log;
  DataFolder folder;
  folder.open(dir.string());
  AdSettings fromFile = AdSettings::load(folder, log);
  AdSettings fromText = AdSettings::parse(input, "text", log);
  if (fromFile.testMode != fromText.testMode || fromFile.bannerId != fromText.bannerId ||
      fromFile.videoGameId != fromText.videoGameId)
    return "the file and its text read differently";
  return {};
}

// The web links file: whatever it holds, every page the menu can open is a web address.
inline Problem webLinksReader(std::string_view input) {
  const auto dir = detail::freshFolder("links");
  detail::writeBytes(dir / "links.json", input);
  detail::QuietLog log;
  std::string reported;
  DataFolder folder;
  folder.open(dir.string());
  game::WebLinks links = game::WebLinks::load(folder, log, reported);
  for (const std::string& url : {links.privacy, links.social, links.store, links.moreAppsPage()})
    if (!url.starts_with("https://") && !url.starts_with("http://")) return "a page that is not a web address: " + url;
  return {};
}

// A script for scripted runs: parsed, or refused with "FILE:LINE: what is wrong".
inline Problem scriptReader(std::string_view input) {
  content::Script script;
  std::string error;
  if (!content::parseScript(input, "fuzz.txt", script, error))
    return error.starts_with("fuzz.txt:") ? "" : "a refusal that does not name the line: " + error;
  for (auto& c : script.commands)
    if (c.line < 1) return "a command without its line number";
  return {};
}

inline constexpr Entry kEntries[] = {
    {"scene_loader", sceneLoader},     {"progress", progressReader},  {"settings", settingsReader},
    {"ad_settings", adSettingsReader}, {"web_links", webLinksReader}, {"script", scriptReader},
};

inline const Entry* findEntry(std::string_view name) {
  for (const Entry& e : kEntries)
    if (name == e.name) return &e;
  return nullptr;
}

}  // namespace furrow::fuzz
