#include "game/menus/WebLinks.h"

#include <array>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/log.h"

namespace furrow::game {

namespace {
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
  return store + (store.find('?') == std::string::npos ? "?hl=en" : "&hl=en");
}

WebLinks WebLinks::parse(std::string_view text, const std::string& where, Log& log) {
  WebLinks links;
  nlohmann::json root;
  try {
    root = nlohmann::json::parse(text);
  } catch (const nlohmann::json::exception& e) {  // bad syntax, or a number beyond the range of a double
    log.warning("LINKS: " + where + ": not valid JSON (" + e.what() + "); using the built-in web addresses");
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
      log.warning("LINKS: " + where + ": unknown key '" + key + "' ignored (known: privacy, social, store, moreApps)");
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

WebLinks WebLinks::load(const std::string& dataDir, Log& log) {
  if (dataDir.empty()) return {};
  std::filesystem::path path = std::filesystem::path(dataDir) / "links.json";
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return {};
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    log.warning("LINKS: " + path.string() + ": cannot be read; using the built-in web addresses");
    return {};
  }
  std::stringstream text;
  text << in.rdbuf();
  Log found;
  found.setEcho(false);
  WebLinks links = parse(text.str(), path.string(), found);
  std::string damage = found.recent().empty() ? std::string() : path.string() + '\n' + text.str();
  if (damage != reportedDamage)
    for (auto& [level, line] : found.recent()) log.write(level, line);
  reportedDamage = std::move(damage);
  return links;
}

}  // namespace furrow::game
