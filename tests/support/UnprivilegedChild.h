// Runs a part of a test where file permission bits bind it, as they bind a player. Root reads
// and writes through any mode, so when the tests run as root (as in a container) the part runs
// in a forked child that first drops to the unprivileged user nobody.
#pragma once

#include <functional>
#include <string>

namespace tstest {

// The user and group the child of a root run becomes.
constexpr unsigned kUnprivilegedId = 65534;

// Runs `body` with a fresh scratch directory (ends in '/', owned by whoever runs the body):
// - not as root: in this process, directly;
// - as root: in a forked child that drops its groups and becomes kUnprivilegedId. The body sets
//   up in the child whatever engine state it needs (the child starts as a copy of this process).
//   The child ends with _exit, so none of this process's teardown runs there; the failures it
//   records, a refused drop or a crash fail the current test here, with the child's output.
// The scratch directory is removed afterwards.
void runWherePermissionsBind(const std::function<void(const std::string& dir)>& body);

}  // namespace tstest
