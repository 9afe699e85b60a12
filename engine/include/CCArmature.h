// Skeletal animation: armature data manager, armatures, bones, playback and frame events.
//
// Export format read (a JSON subset; the asset generator writes exactly this; other keys
// are ignored):
//
//   {
//     "armature_data": [                      // armatures, looked up by "name"
//       { "name": "Hero",
//         "bone_data": [                      // bones in file order
//           { "name": "body",                 // unique within the armature
//             "parent": "",                   // optional: "" / absent = root; else an earlier or
//                                             //   later bone's name (unknown name = root, logged)
//             "z": 0,                         // optional int, draw order (ties: file order)
//             "display_data": [ { "name": "hero_body.png" } ]  // sprite frames of the sheet
//           } ] } ],
//     "animation_data": [                     // matched to the armature of the same "name"
//       { "name": "Hero",
//         "mov_data": [                       // movements in file order; movement 0 = first
//           { "name": "walk",
//             "dr": 20,                       // duration in frames (int >= 1)
//             "lp": true,                     // optional loop flag (bool or 0/1), default false
//             "sc": 1.0,                      // optional speed factor, default 1
//             "mov_bone_data": [
//               { "name": "body",             // bone name
//                 "frame_data": [             // keyframes (sorted by "fi" on load)
//                   { "fi": 0,                // frame index, 0 ... dr
//                     "dI": 0,                // optional display index, -1 hides; default 0
//                     "x": 0, "y": 0,         // optional offset (y up), default 0
//                     "cX": 1, "cY": 1,       // optional scale, default 1
//                     "kX": 0, "kY": 0,       // optional skew in degrees, clockwise; default 0
//                     "evt": "hit" }          // optional frame-event name
//                 ] } ] } ] } ]
//   }
//
// A bone's local transform is  a = cX cos kY, b = -cX sin kY, c = cY sin kX, d = cY cos kX,
// tx = x, ty = y  (kX = kY = r is a clockwise rotation by r, like a node's rotation), applied
// in its parent bone's space. x, y, cX, cY, kX and kY are tweened linearly between keyframes;
// the display index holds until the next keyframe. Before the first keyframe the first one
// applies, after the last one the last one holds. A bone without keyframes in a movement
// shows display 0 untransformed. Each display is a sprite centred on the bone's origin.
//
// Playback: the playhead advances 60 frames a second x the movement's "sc" x the speed scale,
// only while the armature is running in the tree and the director is not paused. A looping
// movement wraps at "dr"; a non-looping one stops at "dr" holding its last pose, and then
// isPlaying() is false. Frame events: every keyframe with "evt" is delivered once per pass,
// in timeline order (same frame: bones in "mov_bone_data" order), as soon as the playhead
// reaches its frame; keyframes after "dr" are delivered when the pass ends. One update that
// jumps over several keyframes (or loop passes) delivers all of them. Delivery stops as
// soon as a callback stops or restarts the animation or removes the armature.
//
// Content size: the unscaled bounding box of the displays in the first frame of movement 0;
// the default anchor keeps the armature's origin at the node's position.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "CCDictionary.h"
#include "CCGeometry.h"
#include "CCNode.h"

NS_CC_BEGIN

class CCSprite;
class CCBone;
class CCArmature;

typedef void (CCObject::*SEL_FrameEventCallFunc)(CCBone* bone, const char* eventName, int originFrame,
                                                 int currentFrame);
#define frameEvent_selector(_SELECTOR) static_cast<cc::SEL_FrameEventCallFunc>(&_SELECTOR)

// ---- Loaded export data (shared, reference counted: live armatures keep theirs) ----
struct CCArmatureKeyframe {
    int frame = 0;
    int displayIndex = 0;
    float x = 0, y = 0, scaleX = 1, scaleY = 1, skewX = 0, skewY = 0;
    std::string event;
};

struct CCArmatureBoneTimeline {
    int boneIndex = -1;  // index in the armature's bones
    std::vector<CCArmatureKeyframe> keyframes;
};

struct CCArmatureFrameEvent {
    int frame = 0;
    int boneIndex = 0;
    std::string name;
};

struct CCArmatureMovement {
    std::string name;
    int duration = 1;
    bool loop = false;
    float speed = 1.0f;
    std::vector<CCArmatureBoneTimeline> bones;
    std::vector<CCArmatureFrameEvent> events;  // sorted by frame, then bone timeline order
    std::vector<int> timelineOfBone;           // bone index -> index in `bones`, or -1
};

struct CCArmatureBoneDef {
    std::string name;
    int parent = -1;
    int z = 0;
    std::vector<std::string> displays;
};

class CCArmatureData : public CCObject {
public:
    std::string name;
    std::vector<CCArmatureBoneDef> bones;  // file order
    std::vector<int> order;                // bone indices, every parent before its children
    std::vector<CCArmatureMovement> movements;
};

// ---- Data manager ----
class CCArmatureDataManager : public CCObject {
public:
    static CCArmatureDataManager* sharedArmatureDataManager();
    // Drops every loaded armature and animation, with the frames and textures of their
    // sheets; the next registration loads again. Live armatures keep working.
    static void purge();

    // Registers an export: the sheet's frames go into the sprite-frame cache and the
    // armatures of the JSON file become available by name. Cheap when already loaded.
    void addArmatureFileInfo(const char* imagePath, const char* plistPath, const char* configFilePath);
    // Null when no registered export has that armature.
    CCArmatureData* getArmatureData(const char* name) const;
    bool isFileLoaded(const char* configFilePath) const;

private:
    CCArmatureDataManager();
    ~CCArmatureDataManager() override;
    bool loadExport(const std::string& fullPath, const char* shownName);

    struct Sheet {
        std::string image;
        std::string plist;
    };
    std::map<std::string, Sheet> m_loadedFiles;  // full JSON path -> its sheet
    CCDictionary* m_pArmatures;                   // name -> CCArmatureData
};

// ---- Bones ----
// A bone node: shows one of its displays with the animated transform. Used by the
// armature only; handed to frame-event callbacks.
class CCBone : public CCNode {
public:
    CCBone();
    ~CCBone() override;
    const std::string& getName() const { return m_name; }
    CCArmature* getArmature() const { return m_pArmature; }
    CCAffineTransform nodeToParentTransform() override { return m_transform; }

private:
    friend class CCArmature;
    friend class CCArmatureAnimation;
    void showDisplay(int index);

    std::string m_name;
    CCArmature* m_pArmature;       // weak: the armature owns its bones
    std::vector<CCSprite*> m_displays;  // retained, children of the bone
    int m_displayIndex;
    CCAffineTransform m_armatureSpace;  // in the armature's own space (origin at its origin)
    CCAffineTransform m_transform;      // in the armature node's space
};

// ---- Playback ----
class CCArmatureAnimation : public CCObject {
public:
    explicit CCArmatureAnimation(CCArmature* armature);

    // -1 for durationTo, durationTween and loop means the export's own values; loop 0 plays
    // once, > 0 loops. durationTo, durationTween and tweenEasing are otherwise not used.
    // Playing again restarts from frame 0.
    void playByIndex(int movementIndex, int durationTo = -1, int durationTween = -1, int loop = -1,
                     int tweenEasing = 10000);
    void stop();
    bool isPlaying() const { return m_bPlaying; }
    // Multiplies playback speed; takes effect at the next update (also mid-movement).
    void setSpeedScale(float scale) { m_fSpeedScale = scale; }
    float getSpeedScale() const { return m_fSpeedScale; }
    // The target is not retained; it is kept alive while its callback runs.
    void setFrameEventCallFunc(CCObject* target, SEL_FrameEventCallFunc callFunc);

    int getCurrentMovementIndex() const { return m_movementIndex; }
    // Playhead in frames within the current pass.
    float getCurrentFrame() const { return (float)m_time; }
    int getMovementCount() const;

    // Called by the armature's per-frame update.
    void update(float dt);

private:
    friend class CCArmature;
    struct Pending {
        int event;
        int currentFrame;
    };
    const CCArmatureMovement* movement() const;

    CCArmature* m_pArmature;  // weak: the armature owns its animation
    int m_movementIndex;
    bool m_bPlaying;
    bool m_bLoop;
    double m_time;
    float m_fSpeedScale;
    size_t m_nextEvent;         // next event of the current pass
    unsigned int m_generation;  // changes on every play and stop
    CCObject* m_pEventTarget;
    SEL_FrameEventCallFunc m_pEventCallFunc;
};

// ---- Armature ----
class CCArmature : public CCNode {
public:
    CCArmature();
    ~CCArmature() override;

    // An armature of a registered export. An unknown name gives a log line and an empty
    // armature (no bones) so callers never get null for bad data.
    static CCArmature* create(const char* name);
    using CCNode::init;
    bool init(const char* name);

    CCArmatureAnimation* getAnimation() const { return m_pAnimation; }
    const std::string& getName() const { return m_name; }
    CCArmatureData* getArmatureData() const { return m_pData; }

    void update(float dt) override;

    // Used by the animation: poses every bone at `frame` of a movement (null: rest pose).
    void applyPose(const CCArmatureMovement* movement, float frame);
    CCBone* boneAt(int index) const;

private:
    std::string m_name;
    CCArmatureData* m_pData;  // retained
    CCArmatureAnimation* m_pAnimation;
    std::vector<CCBone*> m_bones;  // retained, children of the armature
    CCPoint m_originOffset;        // where the armature's origin lies in node space
};

NS_CC_END
