// The settings files shared by the game and the game server: "[section]" headers and
// "key = value" lines; blank lines and lines starting with ';' or '#' are skipped.
#pragma once

#include <string>
#include <vector>

struct IniEntry {
    std::string section;
    std::string key;
    std::string value;
    int line;
};

// Whitespace trimmed from both ends.
std::string iniTrim(const std::string& s);

// A whole decimal number within [minValue, maxValue]; false for anything else.
bool iniParseLong(const std::string& text, long minValue, long maxValue, long& out);
// 32 lower-case hexadecimal digits (the form of the app key and the app secret).
bool iniIsLowerHex32(const std::string& value);

// Reads every entry in file order. False when the file cannot be read or a line is neither a
// header nor "key = value"; `error` then says which file and line.
bool readIniFile(const std::string& path, std::vector<IniEntry>& entries, std::string& error);
