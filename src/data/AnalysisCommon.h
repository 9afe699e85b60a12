// Shared steps of the configuration readers.
#pragma once

#include <string>
#include <vector>

#include "engine.h"

// Starts a UTF-8 SAX parser with `delegator` and parses `file` (resolved through the
// file utilities). Logs and returns false when the parser cannot start or the file
// cannot be read or parsed. The document is parsed to its end before the first callback, so
// a file that fails gives no row at all. A file that is there but cannot be read or parsed is
// noted as damaged (DamagedDataFiles); a later good reading of it clears the note.
bool ptParseXMLFile(cc::CCSAXDelegator* delegator, const char* file, const char* readerName);

// The game data files found damaged in this run: there, but unreadable or not parsing to
// their end. Keyed by the name the reader was given ("conf/Bullets.xml").
class DamagedDataFiles {
public:
    static void note(const std::string& file);
    static void forget(const std::string& file);
    static bool isDamaged(const std::string& file);
    // The first of `files` (in their order) that is damaged, or "".
    static std::string firstOf(const std::vector<std::string>& files);
};
