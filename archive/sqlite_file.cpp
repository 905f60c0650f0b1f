#include "sqlite_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "sqlite_guard.h"

namespace orvinel {
namespace {

constexpr int kBusyMilliseconds = 30000;  // another writer's transaction is short

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The folders a new archive file goes in, made where missing: those of the
// default place (the user's data) for the user alone, as its siblings are.
Failure MakeFolderOf(const std::string& path) {
  const std::string folder = FolderOf(path);
  std::error_code error;
  if (std::filesystem::is_directory(folder, error)) return std::nullopt;
  std::filesystem::create_directories(folder, error);
  if (error) return "cannot make its folder " + folder + ": " + error.message();
  if (path == DefaultArchivePath())
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all, error);
  return std::nullopt;
}

// A path as a SQLite URI takes it: "%", "?" and "#" escaped.
std::string UriPath(const std::string& path) {
  std::string escaped;
  for (const char c : path) {
    if (c == '%')
      escaped += "%25";
    else if (c == '?')
      escaped += "%3f";
    else if (c == '#')
      escaped += "%23";
    else
      escaped += c;
  }
  return escaped;
}

}  // namespace

Result<std::unique_ptr<SQLite::Database>> OpenSqliteFile(const std::string& path,
                                                         ArchiveAccess access) {
  using Opened = Result<std::unique_ptr<SQLite::Database>>;
  struct stat status {};
  const bool there = ::stat(path.c_str(), &status) == 0;
  if (there && !S_ISREG(status.st_mode)) return Opened::Failed(path + ": not a regular file");
  const bool reading = access == ArchiveAccess::Read;
  if (reading && !there) return Opened::Failed(path + ": there is no such file, so no archive");
  if (reading && status.st_size == 0)
    return Opened::Failed(path + ": the file is empty: no archive");
  if (!reading && !there)
    if (const Failure failure = MakeFolderOf(path)) return Opened::Failed(path + ": " + *failure);
  std::unique_ptr<SQLite::Database> db;
  const Failure failure = Guarded([&]() -> Failure {
    if (!reading) {
      db = std::make_unique<SQLite::Database>(
          path, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE | SQLite::OPEN_NOMUTEX,
          kBusyMilliseconds);
    } else if (::access(FolderOf(path).c_str(), W_OK) != 0) {
      // Where nobody can write (a read-only folder), the log and its index
      // cannot be made either: the file is read as it stands.
      db = std::make_unique<SQLite::Database>(
          "file:" + UriPath(path) + "?immutable=1",
          SQLite::OPEN_READONLY | SQLite::OPEN_URI | SQLite::OPEN_NOMUTEX, kBusyMilliseconds);
    } else {
      db = std::make_unique<SQLite::Database>(path, SQLite::OPEN_READONLY | SQLite::OPEN_NOMUTEX,
                                              kBusyMilliseconds);
    }
    return std::nullopt;
  });
  if (failure) return Opened::Failed(path + ": " + *failure);
  return Opened(std::move(db));
}

}  // namespace orvinel
