#pragma once

#include "PageDecryption.h"
#include "ReadDbProtocol.h"

#include <functional>
#include <string>
#include <vector>

namespace quorvel::readdb {

// The answer as it is written: records are handed over in pieces of a few dozen KiB.
using AnswerSink = std::function<void(const std::string& bytes)>;

// Reads the plaintext image of a received database with the system's SQLite: deserialized read-only into a
// connection of its own, which allows nothing but reading the expected tables. Before a row is read the schema must
// be exactly the expected tables with their columns: no views, triggers, virtual tables, tables made from a query
// or without row ids, generated columns, or indexes other than the ones SQLite makes for a table's own
// constraints. An authorizer refuses every other action and all functions but a few, triggers and views are off,
// the schema is not trusted, lengths and expressions are limited, and every statement ends after an amount of work
// that grows with the file's size.
//
// Writes the Table and Version records, the rows of each table the file holds, and Done; or Refused, at any point.
void readImage(std::string& image, const std::vector<ExpectedTable>& schema, const Limits& limits,
               const AnswerSink& sink);

// Decrypts the file (see decryptPages), then reads it as above.
void readFile(std::string& file, const std::string& password, const std::vector<ExpectedTable>& schema,
              const Limits& limits, const AnswerSink& sink);

// Loads and initialises the database library, so that nothing is loaded later (inside the sandbox).
void prepareReading();

} // namespace quorvel::readdb
