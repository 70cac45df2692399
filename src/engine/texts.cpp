/*
 * Loads the table of texts by key and language, and looks up and fills the text to show. load
 * reads the file and parse checks it, building the new table aside and swapping it in only when
 * the whole of it is acceptable. After that, text serves lookups in the current language, falling
 * back first to English and then to the key itself. Changing the language does not touch texts
 * already on screen; apply has to run over the scene for that.
 */
#include "engine/texts.h"

#include <algorithm>
#include <cctype>

#include <nlohmann/json.hpp>

#include "engine/files.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/ui.h"

namespace furrow {

namespace {
// A table of a few hundred short texts in a few languages; anything much larger is not one.
constexpr size_t kMaxBytes = size_t{4} * 1024 * 1024;

// "pl_PL.UTF-8", "pl-PL", "PL" → "pl"; "C", "POSIX" and "" → "".
std::string languageOf(std::string_view locale) {
  // Only the part before the first separator counts, so "C.UTF-8" also becomes "c" and names no
  // language.
  std::string code;
  for (char c : locale) {
    if (c == '_' || c == '-' || c == '.' || c == '@') break;
    code += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  if (code == "c" || code == "posix") return "";
  return code;
}
}  // namespace

// A place is exactly one digit in braces, so "{10}" is copied as it stands. Arguments go straight
// to the output and are not scanned again: "{0}" filled with "{1}" shows "{1}".
std::string fillPlaces(std::string_view pattern, const std::vector<std::string>& args) {
  std::string out;
  out.reserve(pattern.size());
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '{' && i + 2 < pattern.size() && std::isdigit(static_cast<unsigned char>(pattern[i + 1])) &&
        pattern[i + 2] == '}') {
      size_t n = static_cast<size_t>(pattern[i + 1] - '0');
      if (n < args.size()) {
        out += args[n];
        // Skips the digit and the closing brace; the loop's own step passes the opening one.
        i += 2;
        continue;
      }
    }
    out += pattern[i];
  }
  return out;
}

void TextTable::load(const std::string& scenesDir) {
  const std::string path = scenesDir + "/" + kFileName;
  FileRead read = readDataFile(path, kMaxBytes, /*followLink=*/true);
  if (read.status == ReadStatus::Missing) {
    log_.warning("TEXT: no text table at " + path + "; the game shows its texts' keys");
    return;
  }
  std::string error;
  if (!read.ok()) error = read.status == ReadStatus::TooLarge ? "too large for a text table" : read.error;
  // parse runs only if the read succeeded, and fills `error` itself when it refuses the text. A
  // failure leaves the table loaded before in place.
  if (error.empty() && parse(read.text, path, error)) return;
  log_.error("TEXT: " + path + ": " + error + "; the game shows its texts' keys");
}

bool TextTable::parse(std::string_view json, const std::string& where, std::string& error) {
  nlohmann::json root = nlohmann::json::parse(json, nullptr, false);
  // On a non-const object, [] adds a null for an absent name, so a missing "languages" or "texts"
  // simply fails its type check.
  if (root.is_discarded() || !root.is_object() || !root["languages"].is_array() || !root["texts"].is_object()) {
    error = "not a text table (an object with \"languages\" and \"texts\")";
    return false;
  }
  std::vector<Language> languages;
  for (auto& l : root["languages"]) {
    if (!l.is_object() || !l["code"].is_string() || !l["name"].is_string()) {
      error = "each language needs a \"code\" and a \"name\"";
      return false;
    }
    languages.push_back({l["code"].get<std::string>(), l["name"].get<std::string>()});
  }
  // English has to be listed, because setLanguage and text both fall back to it.
  if (std::none_of(languages.begin(), languages.end(), [](auto& l) { return l.code == kFallback; })) {
    error = std::string("the table has no \"") + kFallback + "\" texts";
    return false;
  }
  decltype(texts_) texts;
  // One entry for each pair of key and language: a key lacking two languages counts twice. A value
  // that is not a string counts as missing.
  std::vector<std::string> incomplete;
  for (auto& [key, byLanguage] : root["texts"].items()) {
    if (!byLanguage.is_object()) {
      error = "the key '" + printable(key, 60) + "' holds no texts by language";
      return false;
    }
    auto& entry = texts[key];
    for (auto& [code, text] : byLanguage.items())
      if (text.is_string()) entry[code] = text.get<std::string>();
    for (auto& l : languages)
      if (!entry.count(l.code)) incomplete.push_back(key + " (" + l.code + ")");
  }
  if (!incomplete.empty())
    log_.warning("TEXT: " + where + ": " + std::to_string(incomplete.size()) +
                 " texts are missing, shown in English: " + incomplete.front() + (incomplete.size() > 1 ? " ..." : ""));
  languages_ = std::move(languages);
  texts_ = std::move(texts);
  // Checked after the swap, because has looks in languages_. This reset does not raise changes_.
  if (!has(language_)) language_ = kFallback;
  return true;
}

bool TextTable::has(std::string_view code) const {
  return std::any_of(languages_.begin(), languages_.end(), [&](const Language& l) { return l.code == code; });
}

void TextTable::setLanguage(std::string_view code) {
  std::string chosen = has(code) ? std::string(code) : kFallback;
  // Asking for the language already shown, or for an unknown one while English is shown, leaves
  // the count alone, so nothing is rebuilt needlessly.
  if (chosen == language_) return;
  language_ = std::move(chosen);
  ++changes_;
}

// The caller's order decides, not the table's: {"de_DE", "pl_PL.UTF-8"} against a table of en and
// pl gives "pl".
std::string TextTable::pick(const std::vector<std::string>& preferred) const {
  for (const std::string& locale : preferred)
    if (std::string code = languageOf(locale); !code.empty() && has(code)) return code;
  return "";
}

std::string TextTable::text(std::string_view key, const std::vector<std::string>& args) const {
  auto entry = texts_.find(key);
  if (entry == texts_.end()) {
    // insert tells whether the key is new to the set, which keeps a text asked for every frame
    // from filling the log.
    if (!key.empty() && reported_.insert(std::string(key)).second)
      log_.error("TEXT: no text for the key '" + printable(std::string(key), 80) + "' in the text table");
    return fillPlaces(key, args);
  }
  auto text = entry->second.find(language_);
  if (text == entry->second.end()) text = entry->second.find(std::string_view(kFallback));
  return text == entry->second.end() ? std::string(key) : fillPlaces(text->second, args);
}

std::vector<std::string> TextTable::keys() const {
  std::vector<std::string> out;
  for (auto& [key, _] : texts_) out.push_back(key);
  return out;
}

// Unlike text, it neither falls back to English nor fills places, so gaps in the table stay
// visible.
std::string TextTable::textIn(std::string_view key, std::string_view code) const {
  auto entry = texts_.find(key);
  if (entry == texts_.end()) return "";
  auto text = entry->second.find(code);
  return text == entry->second.end() ? "" : text->second;
}

void TextTable::apply(Scene& scene) const {
  for (Text* t : scene.findComponents<Text>())
    if (!t->key.empty()) t->text = text(t->key, t->args);
}

}  // namespace furrow
