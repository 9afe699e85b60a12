// The game content model shared by the table/map writer and the artist.
#pragma once

#include <string>
#include <vector>

#include "formats.h"

namespace tsgen {

struct Cell {
  int i = 0, j = 0;  // column from the left, row from the top
  bool operator==(const Cell& o) const { return i == o.i && j == o.j; }
  bool operator!=(const Cell& o) const { return !(*this == o); }
};

enum class RouteKind { Start, Path, End };

struct RouteCell {
  Cell cell;
  RouteKind kind = RouteKind::Path;
  std::vector<Cell> next;  // following cells (several = random branch)
};

struct Block {  // barrier or treasure: w x h cells from the top-left cell
  Cell at;
  int w = 1, h = 1;
  // treasure only
  int id = 0, hp = 0, defence = 0, commission = 0;
};

struct LevelMap {
  std::vector<RouteCell> route;  // start cells first, end cell last
  std::vector<Block> barriers;
  std::vector<Block> treasures;
  int theme = 0;  // chapter 0..3: ground colours of the background
  bool routeAt(Cell c) const;
  bool blockedAt(Cell c) const;  // route, barrier, treasure or the toolbar row
};

struct TowerInfo {
  int key;
  const char* name;    // pinyin of the class name
  const char* label;   // short caption on the art (Chinese)
  const char* art;     // firing armature stem without the level digit ("" for 104 / 118)
  const char* body;    // body frame stem, e.g. "PicTGlue" -> PicTGlue1_1.png
};
extern const TowerInfo kTowers[18];

struct EnemyInfo {
  int key;
  const char* armature;
  const char* label;
};
extern const EnemyInfo kEnemies[19];

struct Level {
  int id = 0;
  int chapter = 1;
  int money = 0;
  std::vector<int> towers;  // allowed tower keys in strip order
  std::string wavePath, mapPath, bgPath;
  LevelMap map;
};

// Writes conf/*.xml, the wave files and the TMX maps; returns the levels
// (with their maps) so that the backgrounds can be drawn from the same data.
std::vector<Level> writeLevels(Output& out);

// Art, sounds and the contact sheet.
void writeArt(Output& out, const std::vector<Level>& levels);
void writeSounds(Output& out);

}  // namespace tsgen
