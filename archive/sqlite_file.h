#pragma once

#include <SQLiteCpp/SQLiteCpp.h>

#include <memory>
#include <string>

#include "archive.h"

namespace orvinel {

// The SQLite file of an archive, opened as `access` asks: for writing made
// where missing, with its folders; for reading read-only, as it stands where
// its folder takes no writes (nor a log beside it), and refused when it is
// missing or empty, for a reading never makes an archive. The failure names
// the path.
Result<std::unique_ptr<SQLite::Database>> OpenSqliteFile(const std::string& path,
                                                         ArchiveAccess access);

}  // namespace orvinel
