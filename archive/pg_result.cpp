/*
 * Runs SQL on a PostgreSQL connection through libpq and returns the result under a shared_ptr
 * whose deleter is PQclear, or else the server's failure text. PgRun keeps only the failure.
 * AppendCopyBytes writes bytes in the form that COPY's text format takes for a bytea column.
 */
#include "pg_result.h"

namespace orvinel {
namespace {

std::string ServerWords(PGconn* connection, const PGresult* result) {
  // Without a result, the connection's own message gives the reason.
  std::string words = result ? PQresultErrorMessage(result) : PQerrorMessage(connection);
  while (!words.empty() && (words.back() == '\n' || words.back() == ' ')) words.pop_back();
  // Trailing line ends and spaces are trimmed, and an empty message becomes a fixed text.
  return words.empty() ? std::string("the server did not answer") : words;
}

}  // namespace

Result<std::shared_ptr<PGresult>> PgQuery(PGconn* connection, const std::string& sql,
                                          const std::vector<PgParam>& params) {
  std::vector<const char*> values;
  std::vector<int> lengths;
  std::vector<int> formats;
  for (const PgParam& param : params) {
    // A null parameter goes as a null pointer. Format 1 sends a value as binary.
    values.push_back(param.null ? nullptr : param.value.data());
    lengths.push_back(static_cast<int>(param.value.size()));
    formats.push_back(param.binary ? 1 : 0);
  }
  // Without parameters several statements may go at once.
  std::shared_ptr<PGresult> result(
      params.empty() ? PQexec(connection, sql.c_str())
                     : PQexecParams(connection, sql.c_str(), static_cast<int>(params.size()),
                                    nullptr, values.data(), lengths.data(), formats.data(), 0),
      PQclear);
  const ExecStatusType status = result ? PQresultStatus(result.get()) : PGRES_FATAL_ERROR;
  // Only a finished command or a set of rows counts as success.
  if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
    return Result<std::shared_ptr<PGresult>>::Failed(ServerWords(connection, result.get()));
  return result;
}

Failure PgRun(PGconn* connection, const std::string& sql, const std::vector<PgParam>& params) {
  return PgQuery(connection, sql, params).failure();
}

void AppendCopyBytes(std::string& line, std::string_view bytes) {
  static constexpr char kHex[] = "0123456789abcdef";
  // COPY's text format reads two backslashes as one, so the column receives "\x" and then hex
  // digits, the high half of each byte first: byte 0xA5 adds "a5".
  line += "\\\\x";
  for (const char byte : bytes) {
    const auto c = static_cast<unsigned char>(byte);
    line += kHex[c >> 4];
    line += kHex[c & 15];
  }
}

}  // namespace orvinel
