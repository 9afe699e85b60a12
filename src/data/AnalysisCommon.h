// Shared steps of the configuration readers.
#pragma once

#include <string>

#include "engine.h"

// Starts a UTF-8 SAX parser with `delegator` and parses `file` (resolved through the
// file utilities). Logs and returns false when the parser cannot start or the file
// cannot be read or parsed.
bool ptParseXMLFile(cc::CCSAXDelegator* delegator, const char* file, const char* readerName);
