// Registers an armature export and creates the armature, as every battle animation is made:
// "<folder>/<name>0.png", "<folder>/<name>0.plist", "<folder>/<name>.ExportJson", then the
// armature <name>. Registering right before each creation keeps it working after a cache
// purge. Never null: an unknown export gives an empty armature (with the engine's log line).
#pragma once

#include "engine.h"

class BattleArmature {
  public:
    static cc::CCArmature* create(const char* folder, const char* name);
    // Only the registration.
    static void registerExport(const char* folder, const char* name);
};
