#include "server_secrets.h"

#include <algorithm>

namespace orvinel {
namespace {

constexpr char kPasswordKey[] = "password=";
constexpr std::size_t kShortestMaskedEverywhere = 4;

// Where the password of "scheme://user:password@host" is: [first, last).
bool UserinfoPassword(const std::string& uri, std::size_t& first, std::size_t& last) {
  const std::size_t scheme = uri.find("://");
  if (scheme == std::string::npos) return false;
  const std::size_t start = scheme + 3;
  const std::size_t slash = uri.find_first_of("/?", start);
  const std::size_t at = uri.rfind('@', slash == std::string::npos ? std::string::npos : slash);
  if (at == std::string::npos || at < start) return false;
  const std::size_t colon = uri.find(':', start);
  if (colon == std::string::npos || colon > at) return false;
  first = colon + 1;
  last = at;
  return true;
}

// The values of "password=" in the query, as [first, last) pairs.
std::vector<std::pair<std::size_t, std::size_t>> QueryPasswords(const std::string& uri) {
  std::vector<std::pair<std::size_t, std::size_t>> found;
  const std::size_t query = uri.find('?');
  for (std::size_t at = query; at != std::string::npos && at < uri.size();) {
    const std::size_t start = at + 1;
    if (uri.compare(start, sizeof kPasswordKey - 1, kPasswordKey) == 0) {
      const std::size_t value = start + sizeof kPasswordKey - 1;
      const std::size_t end = std::min(uri.find('&', value), uri.size());
      found.emplace_back(value, end);
    }
    at = uri.find('&', start);
  }
  return found;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string PercentDecoded(const std::string& text) {
  std::string decoded;
  for (std::size_t k = 0; k < text.size(); ++k) {
    if (text[k] == '%' && k + 2 < text.size() && HexValue(text[k + 1]) >= 0 &&
        HexValue(text[k + 2]) >= 0) {
      decoded += static_cast<char>(HexValue(text[k + 1]) * 16 + HexValue(text[k + 2]));
      k += 2;
    } else {
      decoded += text[k];
    }
  }
  return decoded;
}

void ReplaceAll(std::string& text, const std::string& what, const std::string& with) {
  if (what.empty()) return;
  for (std::size_t at = text.find(what); at != std::string::npos;
       at = text.find(what, at + with.size()))
    text.replace(at, what.size(), with);
}

}  // namespace

std::string WithoutPassword(const std::string& uri) {
  std::string shown = uri;
  std::size_t first = 0;
  std::size_t last = 0;
  if (UserinfoPassword(shown, first, last)) shown.erase(first - 1, last - first + 1);
  for (std::size_t at; (at = shown.find(kPasswordKey)) != std::string::npos;) {
    const std::size_t end = shown.find('&', at);
    shown.erase(at, end == std::string::npos ? std::string::npos : end + 1 - at);
  }
  while (!shown.empty() && (shown.back() == '?' || shown.back() == '&')) shown.pop_back();
  return shown;
}

std::vector<std::string> PasswordsOf(const std::string& uri) {
  std::vector<std::string> passwords;
  const auto add = [&passwords](const std::string& written) {
    if (written.empty()) return;
    passwords.push_back(written);
    const std::string decoded = PercentDecoded(written);
    if (decoded != written && !decoded.empty()) passwords.push_back(decoded);
  };
  std::size_t first = 0;
  std::size_t last = 0;
  if (UserinfoPassword(uri, first, last)) add(uri.substr(first, last - first));
  for (const auto& [start, end] : QueryPasswords(uri)) add(uri.substr(start, end - start));
  // The longest first, so a password inside another is masked with it.
  std::sort(passwords.begin(), passwords.end(),
            [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
  return passwords;
}

std::string WithoutSecrets(std::string text, const std::string& uri) {
  ReplaceAll(text, uri, WithoutPassword(uri));
  for (const std::string& password : PasswordsOf(uri)) {
    // The library quotes what it cannot read; a password of a few letters
    // is masked only there, so that words like "for" stay whole elsewhere.
    if (password.size() >= kShortestMaskedEverywhere) {
      ReplaceAll(text, password, kPasswordMask);
      continue;
    }
    for (std::size_t open = text.find('"'); open != std::string::npos;) {
      const std::size_t close = text.find('"', open + 1);
      if (close == std::string::npos) break;
      std::string quoted = text.substr(open + 1, close - open - 1);
      ReplaceAll(quoted, password, kPasswordMask);
      text.replace(open + 1, close - open - 1, quoted);
      open = text.find('"', open + quoted.size() + 2);
    }
  }
  return text;
}

std::string WithPasswordMasked(const std::string& uri) {
  std::string shown = uri;
  // From the end, so the earlier places stay where they are.
  std::vector<std::pair<std::size_t, std::size_t>> places = QueryPasswords(uri);
  std::size_t first = 0;
  std::size_t last = 0;
  if (UserinfoPassword(uri, first, last)) places.insert(places.begin(), {first, last});
  for (auto place = places.rbegin(); place != places.rend(); ++place)
    if (place->second > place->first)
      shown.replace(place->first, place->second - place->first, kPasswordMask);
  return shown;
}

std::string WithPasswordOf(const std::string& shown, const std::string& original) {
  if (shown.find(kPasswordMask) == std::string::npos) return shown;
  // Each mask stands for the password that stood in the same place.
  const std::vector<std::pair<std::size_t, std::size_t>> queries = QueryPasswords(original);
  std::size_t first = 0;
  std::size_t last = 0;
  std::string userinfo;
  if (UserinfoPassword(original, first, last)) userinfo = original.substr(first, last - first);
  std::string restored = shown;
  std::size_t shownFirst = 0;
  std::size_t shownLast = 0;
  if (!userinfo.empty() && UserinfoPassword(restored, shownFirst, shownLast) &&
      restored.compare(shownFirst, shownLast - shownFirst, kPasswordMask) == 0)
    restored.replace(shownFirst, shownLast - shownFirst, userinfo);
  const std::vector<std::pair<std::size_t, std::size_t>> shownQueries = QueryPasswords(restored);
  for (std::size_t k = std::min(queries.size(), shownQueries.size()); k-- > 0;) {
    const auto& [start, end] = shownQueries[k];
    if (restored.compare(start, end - start, kPasswordMask) == 0)
      restored.replace(start, end - start,
                       original.substr(queries[k].first, queries[k].second - queries[k].first));
  }
  return restored;
}

}  // namespace orvinel
