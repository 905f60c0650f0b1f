#pragma once

#include <libpq-fe.h>

#include <memory>
#include <string>
#include <vector>

#include "failure.h"

namespace orvinel {

// A PostgreSQL result that clears itself.
using PgResult = std::unique_ptr<PGresult, decltype(&PQclear)>;

// A statement with text parameters (binary where `binary` says so) and the
// result, or the server's words when it failed.
struct PgParam {
  std::string value;
  bool binary = false;
  bool null = false;
};
Result<std::shared_ptr<PGresult>> PgQuery(PGconn* connection, const std::string& sql,
                                          const std::vector<PgParam>& params = {});
Failure PgRun(PGconn* connection, const std::string& sql, const std::vector<PgParam>& params = {});

// Bytes as COPY's text format writes a bytea: \\x and hex digits.
void AppendCopyBytes(std::string& line, std::string_view bytes);

}  // namespace orvinel
