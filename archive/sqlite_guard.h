#pragma once

#include <SQLiteCpp/SQLiteCpp.h>
#include <sqlite3.h>

#include <exception>
#include <string>

#include "failure.h"

namespace orvinel {

// A step on a SQLite archive, its exception as the failure a person reads.
template <typename Step>
Failure Guarded(Step step) {
  try {
    return step();
  } catch (const SQLite::Exception& error) {
    // SQLite's words leave open which disk: it is the archive's.
    if (error.getErrorCode() == SQLITE_FULL)
      return std::string("no room left on the disk that holds the archive (") + error.what() + ")";
    return std::string(error.what());
  } catch (const std::exception& error) {
    return std::string(error.what());
  }
}

}  // namespace orvinel
