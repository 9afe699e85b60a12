// tsgen: writes the game's content (tables, waves, maps, stand-in art and
// sounds) under an output root. Deterministic: the same build writes the
// same bytes every time.
//
//   tsgen <output-root> [--only conf|art|sound]...
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>

#include "content.h"

int main(int argc, char** argv) {
  using namespace tsgen;
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s <output-root> [--only conf|art|sound]...\n", argv[0]);
    return 2;
  }
  std::string root = argv[1];
  if (root.empty() || root[0] == '-') {
    // "--help" and the like are not an output folder: writing 800 files into one helps nobody.
    std::fprintf(stderr, "usage: %s <output-root> [--only conf|art|sound]...\n", argv[0]);
    return 2;
  }
  while (root.size() > 1 && root.back() == '/') root.pop_back();
  std::set<std::string> only;
  for (int i = 2; i < argc; ++i) {
    if (std::strcmp(argv[i], "--only") == 0 && i + 1 < argc) {
      only.insert(argv[++i]);
    } else {
      std::fprintf(stderr, "tsgen: unknown argument %s\n", argv[i]);
      return 2;
    }
  }
  auto want = [&](const char* part) { return only.empty() || only.count(part) > 0; };

  setFontPath(TSGEN_FONT);
  Output out(root);
  // The backgrounds are drawn from the maps, so the level data is always
  // built; without "conf" it is built without writing.
  Output dry(root, true);
  std::vector<Level> levels = writeLevels(want("conf") ? out : dry);
  if (want("art")) writeArt(out, levels);
  if (want("sound")) writeSounds(out);

  if (only.empty()) {
    std::vector<std::string> files = out.written();
    files.push_back("docs/content-manifest.txt");
    std::sort(files.begin(), files.end());
    std::string manifest;
    for (auto& f : files) manifest += f + "\n";
    out.text("docs/content-manifest.txt", manifest);
  }
  closeFonts();
  IMG_Quit();
  SDL_Quit();
  if (!out.ok()) {
    std::fprintf(stderr, "tsgen: some files could not be written\n");
    return 1;
  }
  std::printf("tsgen: wrote %zu files under %s\n", out.written().size(), root.c_str());
  return 0;
}
