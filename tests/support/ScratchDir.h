// A scratch directory of a test program: a fresh directory of its own under the system's
// temporary directory (TMPDIR when it is set), removed with everything in it at the end.
#pragma once

#include <string>

namespace tstest {

class ScratchDir {
public:
    // Makes <temporary directory>/<prefix>-XXXXXX; on failure path() is empty and error() says why.
    explicit ScratchDir(const std::string& prefix);
    // Removes the directory and its contents, unless keep() was called.
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    bool ok() const { return !m_path.empty(); }
    // The directory, without a trailing '/'.
    const std::string& path() const { return m_path; }
    const std::string& error() const { return m_error; }
    // Leaves the directory in place (for instance for a failure to be looked at).
    void keep() { m_keep = true; }

private:
    std::string m_path;
    std::string m_error;
    bool m_keep = false;
};

}  // namespace tstest
