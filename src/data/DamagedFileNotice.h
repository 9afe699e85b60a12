// The one plain line that tells the player which game data file is damaged, shown wherever the
// game stops for it: at launch (a screen of its own) and at the start of a battle or on the
// difficulty choice (a band over the screen). The log keeps the precise fault.
#pragma once

#include <string>

#include "engine.h"

class DamagedFileNotice : public cc::CCNode {
public:
    enum { kTag = 7301 };

    // "游戏文件已损坏：<file>，请重新安装游戏"; without a name, the same line without it.
    static std::string text(const std::string& file);

    // A dark band across the canvas with the line, white, centred on the node's position.
    static DamagedFileNotice* create(const std::string& file);
    // Adds the notice to `parent` at (960, y) and z, tagged kTag, replacing one shown before.
    static DamagedFileNotice* show(cc::CCNode* parent, const std::string& file, float y, int z);
    // The notice found on `parent`, or null.
    static DamagedFileNotice* find(cc::CCNode* parent);
    // A screen with nothing but the notice: the game stops at launch.
    static cc::CCScene* scene(const std::string& file);

    cc::CCLabelTTF* getLabel() const { return m_label; }
    const std::string& getFile() const { return m_file; }

private:
    DamagedFileNotice();
    bool initWithFile(const std::string& file);

    cc::CCLabelTTF* m_label;
    std::string m_file;
};
