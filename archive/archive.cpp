/*
 * Tells a server URI from a file path by its prefix and opens the matching kind of archive. It
 * also names an archive for display and gives the default file.
 */
#include "archive.h"

#include <cstdlib>

#include "postgres_archive.h"
#include "server_secrets.h"
#include "sqlite_archive.h"

namespace orvinel {

bool IsServerLocation(const std::string& location) {
  return location.rfind("postgresql://", 0) == 0 || location.rfind("postgres://", 0) == 0;
}

std::string ArchiveName(const std::string& location) {
  return IsServerLocation(location) ? WithoutPassword(location) : location;
}

Result<std::unique_ptr<Archive>> OpenArchive(const std::string& location, ArchiveAccess access) {
  if (IsServerLocation(location)) return PostgresArchive::Open(location, access);
  return SqliteArchive::Open(location, access);
}

std::string DefaultArchivePath() {
  const char* data = std::getenv("XDG_DATA_HOME");
  // XDG_DATA_HOME counts only when it is an absolute path; a relative or empty value falls back to
  // HOME.
  if (data && data[0] == '/') return std::string(data) + "/orvinel/archive.sqlite";
  const char* home = std::getenv("HOME");
  return std::string(home ? home : "") + "/.local/share/orvinel/archive.sqlite";
}

}  // namespace orvinel
