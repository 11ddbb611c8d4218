// PostgreSQL behind the Database interface, through libpqxx.
//
// A connection is never shared between threads: a small pool hands one to
// each statement or transaction and takes it back (a broken one is dropped
// and replaced on next use). Statements are prepared on each connection
// the first time it runs them. Schema upgrades take an advisory lock, so
// instances starting together upgrade once.
#pragma once

#include <memory>
#include <string>

#include "database.h"

// Connects to `url` (postgresql://user:password@host:port/database) once to
// check it; throws std::runtime_error with a readable message when it cannot.
std::unique_ptr<Database> openPostgresDatabase(const std::string& url, std::size_t poolSize);
