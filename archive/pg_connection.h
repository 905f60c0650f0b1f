#pragma once

#include <libpq-fe.h>

#include <string>

#include "failure.h"

namespace orvinel {

// A connection to the server a URI names, as PostgreSQL's library makes it
// (the URI, ~/.pgpass, the PG* variables), given up after 10 s without an
// answer and watched by TCP keepalives unless the URI says otherwise. The
// failure is in the library's words, without a password of the URI.
Result<PGconn*> PgConnect(const std::string& uri);

// The connection's last failure in the library's words, without line ends.
std::string PgWords(PGconn* connection);

}  // namespace orvinel
