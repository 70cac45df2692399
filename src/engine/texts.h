// The words the player reads, in every language the game ships: one table (`texts.json` beside the
// scenes) of keys, each with its text in every language. Scene texts name a key (`Text::key`) and
// code asks the table, so that no text the player reads is written anywhere else.
//
// A text may hold places for values, "{0}", "{1}" ..., filled in order from the arguments it is
// shown with ("{0} / {1}" with 187 and 241 reads "187 / 241").
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace furrow {

class Log;
class Scene;

struct Language {
  std::string code;  // "en", "pl", "uk": the first part of a locale name
  std::string name;  // in the language itself: "English", "Polski", "Українська"
};

class TextTable {
 public:
  static constexpr const char* kFileName = "texts.json";
  static constexpr const char* kFallback = "en";  // the language every key has

  explicit TextTable(Log& log) : log_(log) {}

  // Reads the table from `<scenesDir>/texts.json`; a missing or damaged table is reported once and
  // leaves the keys showing as they are.
  void load(const std::string& scenesDir);
  // Reads the table from JSON text; `where` names the source in messages. False with the reason in
  // `error` when the text is not a table; a key without every language is reported as a warning.
  bool parse(std::string_view json, const std::string& where, std::string& error);

  const std::vector<Language>& languages() const { return languages_; }
  bool has(std::string_view code) const;
  // The language shown from now on: `code` if the table has it, else English (the engine's
  // `setLanguage` also shows the active scene's texts again in it).
  void setLanguage(std::string_view code);
  const std::string& language() const { return language_; }
  // How many times the language has changed: components that build texts themselves redo them.
  uint64_t changes() const { return changes_; }

  // The first language of `preferred` that the table has, or "". Each entry is a locale name as
  // a system or a browser gives it ("pl_PL.UTF-8", "uk-UA", "en"); "C" and "POSIX" name none.
  std::string pick(const std::vector<std::string>& preferred) const;

  // The text of `key` in the language shown, with its places filled from `args`; a key missing in
  // that language gives the English text, a key not in the table gives the key itself (reported
  // once).
  std::string text(std::string_view key, const std::vector<std::string>& args = {}) const;
  bool contains(std::string_view key) const { return texts_.count(std::string(key)) > 0; }
  // Every key of the table, for tools and tests.
  std::vector<std::string> keys() const;
  // The text of `key` in one language (empty if it has none), for tools and tests.
  std::string textIn(std::string_view key, std::string_view code) const;

  // Shows every text of `scene` that names a key in the language shown.
  void apply(Scene& scene) const;

 private:
  Log& log_;
  std::vector<Language> languages_;
  std::map<std::string, std::map<std::string, std::string, std::less<>>, std::less<>> texts_;
  std::string language_ = kFallback;
  uint64_t changes_ = 0;
  mutable std::set<std::string, std::less<>> reported_;
};

// Fills "{0}", "{1}" ... of `pattern` from `args`; a place without an argument stays as it is.
std::string fillPlaces(std::string_view pattern, const std::vector<std::string>& args);

}  // namespace furrow
