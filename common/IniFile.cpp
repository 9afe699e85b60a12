/*
 * Turns a settings file into a flat list of entries and checks individual values. readIniFile
 * reads line by line, trims each line with iniTrim, remembers the latest section header and
 * records each key/value pair with its section and line number. It stops at the first malformed
 * line and reports the file and line. iniParseLong and iniIsLowerHex32 are separate value checks
 * that share no state with the reader.
 */
#include "IniFile.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>

// Only space, tab, CR and LF count as whitespace, and an all-whitespace string yields "".
std::string iniTrim(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t' || s[b] == '\r' || s[b] == '\n')) {
        ++b;
    }
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r' || s[e - 1] == '\n')) {
        --e;
    }
    return s.substr(b, e - b);
}

bool iniParseLong(const std::string& text, long minValue, long maxValue, long& out) {
    if (text.empty()) {
        return false;
    }
    // strtol sets errno only on failure, so a stale errno would reject valid input.
    errno = 0;
    char* end = nullptr;
    long v = std::strtol(text.c_str(), &end, 10);
    // A non-NUL *end rejects trailing text such as "12x" or a trailing space, while ERANGE catches
    // values beyond long.
    if (errno != 0 || *end != '\0' || v < minValue || v > maxValue) {
        return false;
    }
    out = v;
    return true;
}

bool iniIsLowerHex32(const std::string& value) {
    if (value.size() != 32) {
        return false;
    }
    for (char ch : value) {
        if (!((ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'f'))) {
            return false;
        }
    }
    return true;
}

bool readIniFile(const std::string& path, std::vector<IniEntry>& entries, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read " + path;
        return false;
    }
    std::string line, section;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        std::string t = iniTrim(line);
        // Skipping empty lines here keeps the t[0], front() and back() calls below safe.
        if (t.empty() || t[0] == ';' || t[0] == '#') {
            continue;
        }
        // Both brackets matching implies at least two characters, so "[ a ]" gives section "a" and
        // "[]" gives an empty section.
        if (t.front() == '[' && t.back() == ']') {
            section = iniTrim(t.substr(1, t.size() - 2));
            continue;
        }
        // The split is at the first '=', so "k = a=b" gives value "a=b"; an empty key is accepted.
        size_t eq = t.find('=');
        if (eq == std::string::npos) {
            error = path + ":" + std::to_string(lineNo) + ": expected key = value";
            return false;
        }
        // Entries are appended, and any added before a bad line stay in the vector.
        entries.push_back(IniEntry{section, iniTrim(t.substr(0, eq)), iniTrim(t.substr(eq + 1)), lineNo});
    }
    return true;
}
