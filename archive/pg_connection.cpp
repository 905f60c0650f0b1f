#include "pg_connection.h"

#include <vector>

#include "server_secrets.h"

namespace orvinel {
namespace {

constexpr char kConnectTimeoutSeconds[] = "10";

}  // namespace

std::string PgWords(PGconn* connection) {
  std::string words = PQerrorMessage(connection);
  while (!words.empty() && (words.back() == '\n' || words.back() == ' ')) words.pop_back();
  return words;
}

Result<PGconn*> PgConnect(const std::string& uri) {
  // Before the URI, so that the URI's own settings win: a server that does
  // not answer is given up after a while, and one that went away unseen is
  // found out by the system.
  const std::vector<const char*> names = {
      "connect_timeout",  "keepalives_idle", "keepalives_interval",
      "keepalives_count", "dbname",          nullptr};
  const std::vector<const char*> values = {
      kConnectTimeoutSeconds, "30", "10", "3", uri.c_str(), nullptr};
  PGconn* connection = PQconnectdbParams(names.data(), values.data(), 1);
  if (PQstatus(connection) != CONNECTION_OK) {
    const std::string words = WithoutSecrets(PgWords(connection), uri);
    PQfinish(connection);
    return Result<PGconn*>::Failed(words);
  }
  PQsetClientEncoding(connection, "UTF8");
  return connection;
}

}  // namespace orvinel
