/*
 * Builds a set of web addresses from built-in defaults overlaid with an optional links.json.
 * load() reads the file and hands its text to parse(), which replaces only members whose key is
 * known and whose value passes isWebAddress(); a problem with the whole file returns the defaults,
 * while a bad entry costs only itself. Messages gather first in a silent log and reach the real
 * one only if the damage differs from the last reported, a text the caller keeps between calls.
 */
#include "game/menus/WebLinks.h"

#include <array>
#include <filesystem>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/data_folder.h"
#include "engine/log.h"

namespace furrow::game {

namespace {
// A links file holds four addresses; anything much larger is not one.
constexpr size_t kMaxFileBytes = size_t{64} * 1024;

// Maps each key to its member, so parse() needs no branch per key. A new address needs an entry
// here and a mention in the unknown-key message, which lists the names by hand.
constexpr std::array<std::pair<const char*, std::string WebLinks::*>, 4> kKeys{{
    {"privacy", &WebLinks::privacy},
    {"social", &WebLinks::social},
    {"store", &WebLinks::store},
    {"moreApps", &WebLinks::moreApps},
}};

bool isWebAddress(const std::string& s) {
  return (s.starts_with("https://") || s.starts_with("http://")) && s.find_first_of(" \t\r\n") == std::string::npos &&
         s.size() > 8;
}
}  // namespace

std::string WebLinks::moreAppsPage() const {
  if (!moreApps.empty()) return moreApps;
  // Joins with & when the store address already has a query: one ending in ?id=7 comes out ending
  // in ?id=7&hl=en.
  return store + (store.find('?') == std::string::npos ? "?hl=en" : "&hl=en");
}

WebLinks WebLinks::parse(std::string_view text, const std::string& where, Log& log) {
  WebLinks links;
  nlohmann::json root;
  try {
    root = nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& e) {
    // The parser's own message quotes the text near the fault; the byte offset is enough.
    log.warning("LINKS: " + where + ": not valid JSON (at byte " + std::to_string(e.byte) +
                "); using the built-in web addresses");
    return links;
  } catch (const nlohmann::json::exception&) {  // a number beyond the range of a double
    log.warning("LINKS: " + where + ": not valid JSON (a number is out of range); using the built-in web addresses");
    return links;
  }
  if (!root.is_object()) {
    log.warning("LINKS: " + where +
                ": expected an object like {\"privacy\": \"https://...\"}; using the built-in web addresses");
    return links;
  }
  for (auto& [key, value] : root.items()) {
    std::string WebLinks::*member = nullptr;
    for (auto& [name, m] : kKeys)
      if (key == name) member = m;
    if (!member) {
      log.warning("LINKS: " + where + ": unknown key '" + printable(key, 60) +
                  "' ignored (known: privacy, social, store, moreApps)");
      continue;
    }
    if (!value.is_string() || !isWebAddress(value.get<std::string>())) {
      log.warning("LINKS: " + where + ": '" + key + "' must be a web address starting with https:// or http://; " +
                  "keeping the built-in address");
      continue;
    }
    links.*member = value.get<std::string>();
  }
  return links;
}

WebLinks WebLinks::load(const DataFolder& folder, Log& log, std::string& reportedDamage) {
  const std::string path = folder.pathOf("links.json");
  FileRead read = folder.read("links.json", kMaxFileBytes);
  if (read.status == ReadStatus::Missing) return {};
  Log found;
  found.setEcho(false);
  WebLinks links;
  if (read.status == ReadStatus::Refused || read.status == ReadStatus::Failed)
    found.warning("LINKS: " + read.error + "; using the built-in web addresses");
  else if (read.status == ReadStatus::TooLarge)
    found.warning("LINKS: " + path + ": over " + std::to_string(kMaxFileBytes / 1024) +
                  " KiB is too large for a links file; using the built-in web addresses");
  else
    links = parse(read.text, path, found);
  std::string damage;
  if (!found.recent().empty()) damage = path + '\n' + found.recent().front().second + '\n' + read.text;
  // A repaired file leaves damage empty: nothing is logged, and the assignment below clears the
  // memory, so the same damage is reported again if it returns.
  if (damage != reportedDamage)
    for (auto& [level, line] : found.recent()) log.write(level, line);
  reportedDamage = std::move(damage);
  return links;
}

}  // namespace furrow::game
