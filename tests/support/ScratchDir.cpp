/*
 * Creates a uniquely named directory under the system temporary directory with mkdtemp. When that
 * fails it records a message instead of a path. The destructor removes the whole tree unless
 * keep() was called.
 */
#include "ScratchDir.h"

#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

namespace tstest {

ScratchDir::ScratchDir(const std::string& prefix) {
    std::error_code ec;
    std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    if (ec) {
        m_error = "no temporary directory: " + ec.message();
        return;
    }
    std::string pattern = (base / (prefix + "-XXXXXX")).string();
    // mkdtemp rewrites the six X's in place, so it needs a writable, NUL-terminated copy rather
    // than the string's own buffer.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (!mkdtemp(name.data())) {
        m_error = "cannot make " + pattern + ": " + std::strerror(errno);
        return;
    }
    m_path = name.data();
}

ScratchDir::~ScratchDir() {
    if (m_path.empty() || m_keep) return;
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
}

}  // namespace tstest
