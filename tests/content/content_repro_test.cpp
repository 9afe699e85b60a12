// The committed content is exactly what the generator writes: regenerate
// into a scratch folder and compare every file of the manifest byte for byte.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ScratchDir.h"

namespace {

// A file that cannot be opened reads as the marker text "<missing>", so the log shows it and the
// comparison below treats it as content.
std::string readAll(const std::string& p) {
  std::ifstream in(p, std::ios::binary);
  if (!in) return "<missing>";
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Blank lines are dropped, so a trailing newline or an empty line in the manifest does not change
// the comparison.
std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);)
    if (!l.empty()) out.push_back(l);
  return out;
}

TEST(ContentRepro, GeneratorReproducesTheCommittedFiles) {
  const std::string repo = TS_SOURCE_ROOT;
  tstest::ScratchDir scratch("tsgen-repro");
  ASSERT_TRUE(scratch.ok()) << scratch.error();
  const std::string out = scratch.path();
  // Runs the generator with the scratch folder as its output and sends both its stdout and stderr
  // into log.txt there, which is printed if it fails.
  std::string cmd = std::string("\"") + TSGEN_EXE + "\" \"" + out + "\" > \"" + out + "/log.txt\" 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << readAll(out + "/log.txt");

  auto generated = lines(readAll(out + "/docs/content-manifest.txt"));
  auto committed = lines(readAll(repo + "/docs/content-manifest.txt"));
  // A floor on the manifest size catches a generator that exits cleanly but writes almost nothing.
  ASSERT_GT(generated.size(), 700u);
  EXPECT_EQ(generated, committed) << "the set of generated files changed: regenerate the content";
  int differ = 0;
  for (auto& rel : generated) {
    if (readAll(out + "/" + rel) != readAll(repo + "/" + rel)) {
      // Only the first ten differing files are reported by name; the count keeps going so the
      // final check gives the total.
      if (++differ <= 10) ADD_FAILURE() << rel << " differs from the generator's output";
    }
  }
  // Keeping the scratch folder on a mismatch leaves the generated files for comparison; otherwise
  // ScratchDir removes it.
  if (differ != 0) scratch.keep();
  EXPECT_EQ(differ, 0) << "the generator's output is kept in " << out;
}

}  // namespace
