/*
 * Reads skeletal animation exports in JSON into shared armature data, builds a node of bones and
 * display sprites from that data, and poses the bones over time. CCArmatureDataManager reads each
 * export once per resolved path and registers every armature it holds by name, remembering the
 * sheet and image paths so purge can drop them. CCArmature::init fetches its data by name, makes
 * one CCBone per bone definition with one hidden sprite per display, and sizes itself from the
 * first pose of movement 0. Each scheduled update advances CCArmatureAnimation, which moves time
 * in frames, collects due frame events, poses the bones through applyPose and then hands the
 * events to a callback. applyPose walks bones parent-first, blending keyframes and chaining parent
 * transforms.
 */
#include "CCArmature.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <algorithm>
#include <climits>
#include <cmath>

#include "CCCommon.h"
#include "CCFileUtils.h"
#include "CCSprite.h"
#include "CCSpriteFrame.h"
#include "CCSpriteFrameCache.h"
#include "CCTextureCache.h"

NS_CC_BEGIN

namespace {

typedef rapidjson::Value JValue;

// Export reading: every helper returns false with `err` filled for data we cannot use.
bool optNumber(const JValue& obj, const char* key, double def, double* out, std::string& err) {
    // A missing key or a JSON null yields the default; any other non-number value fails.
    JValue::ConstMemberIterator it = obj.FindMember(key);
    if (it == obj.MemberEnd() || it->value.IsNull()) {
        *out = def;
        return true;
    }
    if (!it->value.IsNumber()) {
        err = std::string("\"") + key + "\" is not a number";
        return false;
    }
    *out = it->value.GetDouble();
    return true;
}

// A number the runtime keeps as an int: finite and within [lo, hi] (a fraction is cut off),
// anything else fails the export rather than wrapping into a wild value.
bool optInt(const JValue& obj, const char* key, int def, int lo, int hi, int* out, std::string& err) {
    double v = 0;
    if (!optNumber(obj, key, def, &v, err)) return false;
    // The upper test against hi + 1 lets fractions just under the next integer through to be cut
    // down: with hi = INT_MAX, 2147483647.5 becomes INT_MAX while 2147483648 fails.
    if (!std::isfinite(v) || v < (double)lo || v >= (double)hi + 1.0) {
        err = std::string("\"") + key + "\" is out of range";
        return false;
    }
    *out = (int)v;
    return true;
}

bool optString(const JValue& obj, const char* key, std::string* out, std::string& err) {
    JValue::ConstMemberIterator it = obj.FindMember(key);
    // Missing or null leaves an empty string, so callers cannot tell an absent key from an empty
    // one.
    if (it == obj.MemberEnd() || it->value.IsNull()) {
        out->clear();
        return true;
    }
    if (!it->value.IsString()) {
        err = std::string("\"") + key + "\" is not a string";
        return false;
    }
    out->assign(it->value.GetString(), it->value.GetStringLength());
    return true;
}

bool reqString(const JValue& obj, const char* key, std::string* out, std::string& err) {
    // A key that is present but null still passes here and yields an empty string.
    if (!obj.HasMember(key)) {
        err = std::string("missing \"") + key + "\"";
        return false;
    }
    return optString(obj, key, out, err);
}

// Returns null both when the list is absent and when it has the wrong type; callers read ok to
// tell the two apart.
const JValue* optArray(const JValue& obj, const char* key, std::string& err, bool* ok) {
    *ok = true;
    JValue::ConstMemberIterator it = obj.FindMember(key);
    if (it == obj.MemberEnd() || it->value.IsNull()) return nullptr;
    if (!it->value.IsArray()) {
        err = std::string("\"") + key + "\" is not a list";
        *ok = false;
        return nullptr;
    }
    return &it->value;
}

bool readBones(const JValue& arm, CCArmatureData* data, std::string& err) {
    bool ok = true;
    const JValue* bones = optArray(arm, "bone_data", err, &ok);
    if (!ok) return false;
    if (!bones) {
        err = "missing \"bone_data\"";
        return false;
    }
    std::vector<std::string> parents;
    for (rapidjson::SizeType i = 0; i < bones->Size(); ++i) {
        const JValue& b = (*bones)[i];
        if (!b.IsObject()) {
            err = "a bone is not an object";
            return false;
        }
        CCArmatureBoneDef def;
        std::string parent;
        if (!reqString(b, "name", &def.name, err) || !optString(b, "parent", &parent, err) ||
            !optInt(b, "z", 0, INT_MIN, INT_MAX, &def.z, err)) {
            // Prefixes the helper's message with the bone's position in the list.
            err = "bone " + std::to_string(i) + ": " + err;
            return false;
        }
        const JValue* displays = optArray(b, "display_data", err, &ok);
        if (!ok) return false;
        if (displays) {
            for (rapidjson::SizeType d = 0; d < displays->Size(); ++d) {
                std::string frame;
                if (!(*displays)[d].IsObject() || !reqString((*displays)[d], "name", &frame, err)) {
                    err = "bone '" + def.name + "': bad display " + std::to_string(d);
                    return false;
                }
                def.displays.push_back(frame);
            }
        }
        data->bones.push_back(def);
        // Parent names are kept parallel to the bones by index and resolved only after every bone
        // is read, so a parent may come after its child in the export.
        parents.push_back(parent);
    }
    // Parents by name; an unknown parent or a cycle leaves the bone at the root.
    for (size_t i = 0; i < data->bones.size(); ++i) {
        if (parents[i].empty()) continue;
        // The first bone with a matching name wins; the j != i test means a bone naming itself as
        // parent is not matched and is logged as unknown.
        for (size_t j = 0; j < data->bones.size(); ++j) {
            if (j != i && data->bones[j].name == parents[i]) {
                data->bones[i].parent = (int)j;
                break;
            }
        }
        if (data->bones[i].parent < 0) {
            CCLog("Armature '%s': bone '%s' has an unknown parent '%s'; placed at the root", data->name.c_str(),
                  data->bones[i].name.c_str(), parents[i].c_str());
        }
    }
    // Each bone is walked up through its parents, marking bones as visiting; meeting a bone still
    // marked visiting means the walk closed a loop. Each chain is then pushed root-first, so when
    // no cycle is cut a bone's parent always precedes it in order. Example: bone 0 with parent 1
    // and bone 1 at the root gives chain [0, 1] and order [1, 0].
    std::vector<int> state(data->bones.size(), 0);  // 0 new, 1 visiting, 2 done
    for (size_t start = 0; start < data->bones.size(); ++start) {
        std::vector<int> chain;
        int b = (int)start;
        while (b >= 0 && state[b] == 0) {
            state[b] = 1;
            chain.push_back(b);
            b = data->bones[b].parent;
        }
        // The bone found still visiting is where the loop closes; cutting its parent link breaks
        // the cycle.
        if (b >= 0 && state[b] == 1) {
            CCLog("Armature '%s': bone '%s' is its own ancestor; placed at the root", data->name.c_str(),
                  data->bones[b].name.c_str());
            data->bones[b].parent = -1;
        }
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
            state[*it] = 2;
            data->order.push_back(*it);
        }
    }
    return true;
}

// Linear search by name; with duplicate names the first bone is always the one found.
int boneIndex(const CCArmatureData* data, const std::string& name) {
    for (size_t i = 0; i < data->bones.size(); ++i) {
        if (data->bones[i].name == name) return (int)i;
    }
    return -1;
}

bool readMovement(const JValue& mv, CCArmatureData* data, CCArmatureMovement& out, std::string& err) {
    if (!mv.IsObject()) {
        err = "a movement is not an object";
        return false;
    }
    double sc = 1;
    // "sc" defaults to 1 and "name" may be missing, leaving the movement unnamed.
    if (!optString(mv, "name", &out.name, err) || !optNumber(mv, "sc", 1, &sc, err)) return false;
    // "dr" must be present and a whole frame count from 1 to INT_MAX; any failure here replaces
    // the helper's message with this one.
    if (!mv.HasMember("dr") || !optInt(mv, "dr", 0, 1, INT_MAX, &out.duration, err)) {
        err = "movement '" + out.name + "': \"dr\" must be a whole number of frames from 1 to " +
              std::to_string(INT_MAX);
        return false;
    }
    // Zero or negative speeds become 0, which freezes the movement: update then adds no time.
    out.speed = sc > 0 ? (float)sc : 0.0f;
    // "lp" may be a bool or a number, any nonzero number meaning loop; when absent, out.loop keeps
    // its prior value.
    JValue::ConstMemberIterator lp = mv.FindMember("lp");
    if (lp != mv.MemberEnd()) {
        if (lp->value.IsBool()) {
            out.loop = lp->value.GetBool();
        } else if (lp->value.IsNumber()) {
            out.loop = lp->value.GetDouble() != 0;
        } else {
            err = "movement '" + out.name + "': \"lp\" is not a flag";
            return false;
        }
    }
    bool ok = true;
    const JValue* bones = optArray(mv, "mov_bone_data", err, &ok);
    if (!ok) return false;
    // Maps each bone index to the position of its first timeline in out.bones, -1 for bones the
    // movement does not animate.
    out.timelineOfBone.assign(data->bones.size(), -1);
    // Raw keeps each event's timeline position next to its frame so events on the same frame can
    // be ordered by timeline.
    struct Raw {
        int frame, order, bone;
        std::string name;
    };
    std::vector<Raw> raws;
    for (rapidjson::SizeType i = 0; bones && i < bones->Size(); ++i) {
        const JValue& b = (*bones)[i];
        std::string name;
        if (!b.IsObject() || !reqString(b, "name", &name, err)) {
            err = "movement '" + out.name + "': bad bone timeline " + std::to_string(i);
            return false;
        }
        int bi = boneIndex(data, name);
        // A timeline for a bone the armature lacks is skipped and does not fail the export.
        if (bi < 0) {
            CCLog("Armature '%s': movement '%s' animates unknown bone '%s'; ignored", data->name.c_str(),
                  out.name.c_str(), name.c_str());
            continue;
        }
        CCArmatureBoneTimeline tl;
        tl.boneIndex = bi;
        const JValue* frames = optArray(b, "frame_data", err, &ok);
        if (!ok) return false;
        for (rapidjson::SizeType k = 0; frames && k < frames->Size(); ++k) {
            const JValue& f = (*frames)[k];
            CCArmatureKeyframe kf;
            double x = 0, y = 0, cX = 1, cY = 1, kX = 0, kY = 0;
            // "fi" is required and must be non-negative; scales default to 1 and every other field
            // to 0.
            if (!f.IsObject() || !f.HasMember("fi") || !optInt(f, "fi", 0, 0, INT_MAX, &kf.frame, err) ||
                !optInt(f, "dI", 0, INT_MIN, INT_MAX, &kf.displayIndex, err) || !optNumber(f, "x", 0, &x, err) ||
                !optNumber(f, "y", 0, &y, err) || !optNumber(f, "cX", 1, &cX, err) ||
                !optNumber(f, "cY", 1, &cY, err) || !optNumber(f, "kX", 0, &kX, err) ||
                !optNumber(f, "kY", 0, &kY, err) || !optString(f, "evt", &kf.event, err)) {
                err = "movement '" + out.name + "', bone '" + name + "': bad keyframe " + std::to_string(k) +
                      (err.empty() ? "" : " (" + err + ")");
                return false;
            }
            kf.x = (float)x;
            kf.y = (float)y;
            kf.scaleX = (float)cX;
            kf.scaleY = (float)cY;
            kf.skewX = (float)kX;
            kf.skewY = (float)kY;
            tl.keyframes.push_back(kf);
        }
        // The stable sort keeps export order among keyframes on the same frame; applyPose then
        // picks the last of them.
        std::stable_sort(tl.keyframes.begin(), tl.keyframes.end(),
                         [](const CCArmatureKeyframe& a, const CCArmatureKeyframe& b) { return a.frame < b.frame; });
        // order is the position this timeline is about to take in out.bones.
        int order = (int)out.bones.size();
        for (const CCArmatureKeyframe& kf : tl.keyframes) {
            if (!kf.event.empty()) raws.push_back(Raw{kf.frame, order, bi, kf.event});
        }
        // A second timeline for the same bone is kept and its events still fire, but only the
        // first one poses the bone.
        if (out.timelineOfBone[bi] < 0) out.timelineOfBone[bi] = order;
        out.bones.push_back(tl);
    }
    // Example: events at frame 5 on timelines 1 and 0 end up with timeline 0's first.
    std::stable_sort(raws.begin(), raws.end(), [](const Raw& a, const Raw& b) {
        return a.frame != b.frame ? a.frame < b.frame : a.order < b.order;
    });
    for (const Raw& r : raws) out.events.push_back(CCArmatureFrameEvent{r.frame, r.bone, r.name});
    return true;
}

// "armature_data" is required and "animation_data" optional; animations attach to armatures by
// matching names.
bool readExport(const std::string& text, std::vector<CCArmatureData*>& out, std::string& err) {
    // Iterative parsing: nesting depth costs heap, not stack, so a file of a million '['
    // is refused as data instead of overflowing the stack.
    rapidjson::Document doc;
    doc.Parse<rapidjson::kParseIterativeFlag>(text.c_str(), text.size());
    if (doc.HasParseError()) {
        err = std::string("not valid JSON (") + rapidjson::GetParseError_En(doc.GetParseError()) + " at byte " +
              std::to_string(doc.GetErrorOffset()) + ")";
        return false;
    }
    if (!doc.IsObject()) {
        err = "the top level is not an object";
        return false;
    }
    bool ok = true;
    const JValue* arms = optArray(doc, "armature_data", err, &ok);
    if (!ok) return false;
    if (!arms) {
        err = "missing \"armature_data\"";
        return false;
    }
    for (rapidjson::SizeType i = 0; i < arms->Size(); ++i) {
        const JValue& a = (*arms)[i];
        CCArmatureData* data = new CCArmatureData();
        // Each armature is pushed before it is checked so the caller still gets it back, and
        // releases it, when reading fails midway.
        out.push_back(data);
        if (!a.IsObject() || !reqString(a, "name", &data->name, err)) {
            err = "armature " + std::to_string(i) + ": " + (err.empty() ? "not an object" : err);
            return false;
        }
        if (!readBones(a, data, err)) {
            err = "armature '" + data->name + "': " + err;
            return false;
        }
    }
    const JValue* anims = optArray(doc, "animation_data", err, &ok);
    if (!ok) return false;
    for (rapidjson::SizeType i = 0; anims && i < anims->Size(); ++i) {
        const JValue& an = (*anims)[i];
        std::string name;
        if (!an.IsObject() || !reqString(an, "name", &name, err)) {
            err = "animation " + std::to_string(i) + ": " + (err.empty() ? "not an object" : err);
            return false;
        }
        CCArmatureData* data = nullptr;
        // With no break, the last armature with the name gets the animation when names repeat.
        for (CCArmatureData* d : out) {
            if (d->name == name) data = d;
        }
        if (!data) continue;  // an animation without its armature is never played
        const JValue* movs = optArray(an, "mov_data", err, &ok);
        if (!ok) return false;
        for (rapidjson::SizeType m = 0; movs && m < movs->Size(); ++m) {
            CCArmatureMovement mv;
            if (!readMovement((*movs)[m], data, mv, err)) {
                err = "animation '" + name + "': " + err;
                return false;
            }
            data->movements.push_back(mv);
        }
    }
    return true;
}

// Created lazily by sharedArmatureDataManager and cleared by purge.
CCArmatureDataManager* s_sharedManager = nullptr;

CCAffineTransform boneTransform(float x, float y, float cX, float cY, float kX, float kY) {
    // Skew angles are given in degrees and converted to radians; with both skews at 0 the matrix
    // is a pure scale by cX and cY plus the translation.
    const float k = (float)M_PI / 180.0f;
    return CCAffineTransformMake(cX * std::cos(kY * k), -cX * std::sin(kY * k), cY * std::sin(kX * k),
                                 cY * std::cos(kX * k), x, y);
}

CCRect rectUnion(const CCRect& a, const CCRect& b) {
    // Returns the smallest rectangle covering both boxes.
    float minX = std::min(a.getMinX(), b.getMinX()), minY = std::min(a.getMinY(), b.getMinY());
    float maxX = std::max(a.getMaxX(), b.getMaxX()), maxY = std::max(a.getMaxY(), b.getMaxY());
    return CCRect(minX, minY, maxX - minX, maxY - minY);
}

// Caps how many loop wraps one update may process before the remaining time is folded.
const int kMaxPassesPerUpdate = 1000;

}  // namespace

// ---------------------------------------------------------------------------------------
CCArmatureDataManager::CCArmatureDataManager() : m_pArmatures(new CCDictionary()) {}

CCArmatureDataManager::~CCArmatureDataManager() { CC_SAFE_RELEASE(m_pArmatures); }

// Made on first call and kept until purge.
CCArmatureDataManager* CCArmatureDataManager::sharedArmatureDataManager() {
    if (!s_sharedManager) s_sharedManager = new CCArmatureDataManager();
    return s_sharedManager;
}

// The global is cleared before teardown, then the sheets and images recorded for each loaded
// export are dropped from the frame and texture caches.
void CCArmatureDataManager::purge() {
    if (!s_sharedManager) return;
    CCArmatureDataManager* m = s_sharedManager;
    s_sharedManager = nullptr;
    for (const auto& it : m->m_loadedFiles) {
        if (!it.second.plist.empty()) {
            CCSpriteFrameCache::sharedSpriteFrameCache()->removeSpriteFramesFromFile(it.second.plist.c_str());
        }
        if (!it.second.image.empty()) {
            CCTextureCache::sharedTextureCache()->removeTextureForKey(it.second.image.c_str());
        }
    }
    m->release();
}

void CCArmatureDataManager::addArmatureFileInfo(const char* imagePath, const char* plistPath,
                                                const char* configFilePath) {
    if (!configFilePath || !*configFilePath) {
        CCLog("Armature export: no file name given");
        return;
    }
    // The sprite sheet is loaded before the export check below, and only when the frame cache does
    // not hold it yet.
    if (plistPath && *plistPath) {
        CCSpriteFrameCache* frames = CCSpriteFrameCache::sharedSpriteFrameCache();
        if (!frames->isSheetLoaded(plistPath)) {
            if (imagePath && *imagePath) {
                frames->addSpriteFramesWithFile(plistPath, imagePath);
            } else {
                frames->addSpriteFramesWithFile(plistPath);
            }
        }
    }
    std::string full = CCFileUtils::sharedFileUtils()->fullPathForFilename(configFilePath);
    // Keyed by the resolved path, so two spellings of one file load it once; a failed load is not
    // recorded and a later call tries again.
    if (m_loadedFiles.count(full)) return;
    if (loadExport(full, configFilePath)) {
        // Only successful loads are remembered, together with the paths purge later drops.
        m_loadedFiles[full] = Sheet{imagePath ? imagePath : "", plistPath ? plistPath : ""};
    }
}

// All or nothing: when any part of the export is bad, none of its armatures are registered.
bool CCArmatureDataManager::loadExport(const std::string& fullPath, const char* shownName) {
    std::string text;
    if (!CCFileUtils::sharedFileUtils()->readFile(fullPath, text)) {
        CCLog("Armature export '%s': cannot read the file", shownName);
        return false;
    }
    std::vector<CCArmatureData*> loaded;
    std::string err;
    bool ok = readExport(text, loaded, err);
    if (!ok) CCLog("Armature export '%s': %s; nothing loaded", shownName, err.c_str());
    for (CCArmatureData* d : loaded) {
        if (ok) m_pArmatures->setObject(d, d->name);
        // Drops the reference taken by new in readExport, for both registered and discarded
        // armatures.
        d->release();
    }
    return ok;
}

CCArmatureData* CCArmatureDataManager::getArmatureData(const char* name) const {
    if (!name) return nullptr;
    return static_cast<CCArmatureData*>(m_pArmatures->objectForKey(name));
}

// Resolves the path the same way addArmatureFileInfo does, so the two agree on what is loaded.
bool CCArmatureDataManager::isFileLoaded(const char* configFilePath) const {
    if (!configFilePath) return false;
    return m_loadedFiles.count(CCFileUtils::sharedFileUtils()->fullPathForFilename(configFilePath)) > 0;
}

// ---------------------------------------------------------------------------------------
CCBone::CCBone()
    : m_pArmature(nullptr),
      m_displayIndex(-2),
      m_armatureSpace(CCAffineTransformIdentity),
      m_transform(CCAffineTransformIdentity) {}

// Balances the retain each display got in CCArmature::init.
CCBone::~CCBone() {
    for (CCSprite* s : m_displays) s->release();
}

// Any index outside the list hides every display; for example -1 hides them all.
void CCBone::showDisplay(int index) {
    if (index == m_displayIndex) return;
    m_displayIndex = index;
    for (size_t i = 0; i < m_displays.size(); ++i) m_displays[i]->setVisible((int)i == index);
}

// ---------------------------------------------------------------------------------------
CCArmatureAnimation::CCArmatureAnimation(CCArmature* armature)
    : m_pArmature(armature),
      m_movementIndex(-1),
      m_bPlaying(false),
      m_bLoop(false),
      m_time(0),
      m_fSpeedScale(1.0f),
      m_nextEvent(0),
      m_generation(0),
      m_pEventTarget(nullptr),
      m_pEventCallFunc(nullptr) {}

// Returns null when the armature, its data or a valid movement index is missing.
const CCArmatureMovement* CCArmatureAnimation::movement() const {
    if (!m_pArmature || !m_pArmature->getArmatureData() || m_movementIndex < 0) return nullptr;
    const std::vector<CCArmatureMovement>& mvs = m_pArmature->getArmatureData()->movements;
    return m_movementIndex < (int)mvs.size() ? &mvs[m_movementIndex] : nullptr;
}

int CCArmatureAnimation::getMovementCount() const {
    if (!m_pArmature || !m_pArmature->getArmatureData()) return 0;
    return (int)m_pArmature->getArmatureData()->movements.size();
}

void CCArmatureAnimation::playByIndex(int movementIndex, int durationTo, int durationTween, int loop,
                                      int tweenEasing) {
    // The generation is bumped before the index is checked, so even a failed call ends event
    // delivery in progress.
    ++m_generation;
    if (movementIndex < 0 || movementIndex >= getMovementCount()) {
        CCLog("Armature '%s': no movement %d to play", m_pArmature ? m_pArmature->getName().c_str() : "",
              movementIndex);
        m_bPlaying = false;
        return;
    }
    m_movementIndex = movementIndex;
    const CCArmatureMovement* mv = movement();
    // A negative loop argument takes the movement's own flag; 0 forces one pass and a positive
    // value forces looping.
    m_bLoop = loop < 0 ? mv->loop : loop > 0;
    m_time = 0;
    m_nextEvent = 0;
    m_bPlaying = true;
    // Poses frame 0 at once instead of waiting for the next update.
    m_pArmature->applyPose(mv, 0);
}

void CCArmatureAnimation::stop() {
    // Bumping the generation stops any frame events still waiting in update.
    ++m_generation;
    m_bPlaying = false;
}

void CCArmatureAnimation::setFrameEventCallFunc(CCObject* target, SEL_FrameEventCallFunc callFunc) {
    m_pEventTarget = target;
    // Without a target the callback is cleared as well.
    m_pEventCallFunc = target ? callFunc : nullptr;
}

void CCArmatureAnimation::update(float dt) {
    if (!m_bPlaying || !m_pArmature) return;
    const CCArmatureMovement* mv = movement();
    if (!mv) return;
    // Time is counted in frames at 60 per second: dt 0.5 with both speeds at 1 adds 30 frames;
    // zero or negative advances are ignored.
    double advance = (double)dt * 60.0 * mv->speed * m_fSpeedScale;
    if (advance > 0) m_time += advance;
    const double dr = mv->duration;
    const std::vector<CCArmatureFrameEvent>& events = mv->events;
    std::vector<Pending> due;
    int passes = 0;
    for (;;) {
        // When time reaches the duration, every remaining event fires with the duration as its
        // current frame, then the movement stops at its end or wraps. Example: dr 10, time 8 plus
        // 5 gives 13; the first pass flushes the rest and wraps to 3, the second queues events at
        // frames 0 to 3.
        bool passEnds = m_time >= dr;
        while (m_nextEvent < events.size() && (passEnds || events[m_nextEvent].frame <= m_time)) {
            // Stores the event's position in the list plus the current frame, cut to a whole
            // number.
            due.push_back(Pending{(int)m_nextEvent, passEnds ? mv->duration : (int)m_time});
            ++m_nextEvent;
        }
        if (!passEnds) break;
        if (!m_bLoop) {
            m_time = dr;
            m_bPlaying = false;
            break;
        }
        m_time -= dr;
        m_nextEvent = 0;
        if (++passes >= kMaxPassesPerUpdate) {
            CCLog("Armature '%s': one update spans over %d loops; the rest are skipped",
                  m_pArmature->getName().c_str(), kMaxPassesPerUpdate);
            // After too many wraps the time is folded into [0, dr), and the next pass collects
            // events up to that time.
            m_time = std::fmod(m_time, dr);
            if (!(m_time >= 0 && m_time < dr)) m_time = 0;  // not finite: start the loop again
        }
    }
    // The pose is set before callbacks run, so they see the bones at the new time.
    m_pArmature->applyPose(mv, (float)m_time);
    if (due.empty() || !m_pEventTarget || !m_pEventCallFunc) return;

    // Callbacks may stop, restart or remove the armature, or release it and its owner.
    CCArmature* armature = m_pArmature;
    // Holding the armature, which owns this animation, keeps both alive even if a callback
    // releases them.
    armature->retain();
    const unsigned int generation = m_generation;
    for (const Pending& p : due) {
        // Delivery stops once a callback stops or replays the movement, the armature leaves the
        // running scene, or the callback is cleared.
        if (m_generation != generation || !armature->isRunning() || !m_pEventTarget || !m_pEventCallFunc) break;
        const CCArmatureFrameEvent& ev = events[p.event];
        CCObject* target = m_pEventTarget;
        // The target is held across its own call so it survives releasing itself.
        target->retain();
        (target->*m_pEventCallFunc)(armature->boneAt(ev.boneIndex), ev.name.c_str(), ev.frame, p.currentFrame);
        target->release();
    }
    armature->release();
}

// ---------------------------------------------------------------------------------------
CCArmature::CCArmature() : m_pData(nullptr), m_pAnimation(nullptr) {}

// Back-pointers are cleared so an animation or bone held elsewhere sees no armature after this one
// is gone.
CCArmature::~CCArmature() {
    if (m_pAnimation) {
        m_pAnimation->m_pArmature = nullptr;
        m_pAnimation->release();
    }
    for (CCBone* b : m_bones) {
        b->m_pArmature = nullptr;
        b->release();
    }
    CC_SAFE_RELEASE(m_pData);
}

CCArmature* CCArmature::create(const char* name) {
    CCArmature* a = new CCArmature();
    if (a->init(name)) {
        a->autorelease();
        return a;
    }
    // A failed init is deleted at once, since it was never autoreleased.
    delete a;
    return nullptr;
}

bool CCArmature::init(const char* name) {
    if (!CCNode::init()) return false;
    // An unknown name still succeeds below, giving an empty node whose applyPose does nothing.
    m_name = name ? name : "";
    m_pAnimation = new CCArmatureAnimation(this);
    scheduleUpdate();
    m_pData = CCArmatureDataManager::sharedArmatureDataManager()->getArmatureData(m_name.c_str());
    if (!m_pData) {
        CCLog("Armature '%s': no registered export has it; the armature is empty", m_name.c_str());
        return true;
    }
    m_pData->retain();

    CCSpriteFrameCache* frames = CCSpriteFrameCache::sharedSpriteFrameCache();
    for (const CCArmatureBoneDef& def : m_pData->bones) {
        CCBone* bone = new CCBone();
        bone->init();
        bone->m_name = def.name;
        bone->m_pArmature = this;
        for (const std::string& frameName : def.displays) {
            CCSpriteFrame* frame = frames->spriteFrameByName(frameName.c_str());
            // A missing frame name yields an empty sprite, so display indices still line up with
            // the definition's list.
            CCSprite* sprite = frame ? CCSprite::createWithSpriteFrame(frame) : CCSprite::create();
            sprite->setAnchorPoint(CCPoint(0.5f, 0.5f));
            sprite->setPosition(CCPointZero);
            sprite->setVisible(false);
            // This retain belongs to m_displays and is released in the bone's destructor.
            sprite->retain();
            bone->m_displays.push_back(sprite);
            bone->addChild(sprite);
        }
        m_bones.push_back(bone);
        addChild(bone, def.z);
    }

    // The box of the first frame of movement 0 gives the content size; the default anchor
    // keeps the armature's origin at the node's position.
    m_originOffset = CCPointZero;
    // The first pose runs with a zero offset, only to fill each bone's armature-space transform
    // for the box below.
    applyPose(m_pData->movements.empty() ? nullptr : &m_pData->movements[0], 0);
    bool any = false;
    CCRect box;
    for (CCBone* bone : m_bones) {
        // Bones showing no display add nothing to the box.
        if (bone->m_displayIndex < 0 || bone->m_displayIndex >= (int)bone->m_displays.size()) continue;
        const CCSize& s = bone->m_displays[bone->m_displayIndex]->getContentSize();
        CCRect r = CCRectApplyAffineTransform(CCRect(-s.width / 2, -s.height / 2, s.width, s.height),
                                              bone->m_armatureSpace);
        box = any ? rectUnion(box, r) : r;
        any = true;
    }
    // The offset moves the box's corner to the node origin. Example: a box at (-20, -10) of size
    // 40 by 30 gives offset (20, 10) and anchor (0.5, 0.333).
    m_originOffset = CCPoint(-box.getMinX(), -box.getMinY());
    setContentSize(box.size);
    setAnchorPoint(CCPoint(box.size.width > 0 ? m_originOffset.x / box.size.width : 0,
                           box.size.height > 0 ? m_originOffset.y / box.size.height : 0));
    // Poses again so the transforms include the new offset.
    applyPose(m_pData->movements.empty() ? nullptr : &m_pData->movements[0], 0);
    return true;
}

CCBone* CCArmature::boneAt(int index) const {
    return index >= 0 && index < (int)m_bones.size() ? m_bones[index] : nullptr;
}

void CCArmature::update(float dt) {
    // Held across the update so a frame-event callback that releases the armature cannot destroy
    // it mid-call.
    retain();
    if (m_pAnimation) m_pAnimation->update(dt);
    release();
}

void CCArmature::applyPose(const CCArmatureMovement* movement, float frame) {
    if (!m_pData) return;
    // Walks bones in parent-first order, so each parent's armature-space transform is current
    // before its children read it.
    for (int idx : m_pData->order) {
        CCBone* bone = m_bones[idx];
        const CCArmatureBoneDef& def = m_pData->bones[idx];
        // Bones the movement does not animate, or any bone when movement is null, get the identity
        // and display 0.
        int tl = movement && idx < (int)movement->timelineOfBone.size() ? movement->timelineOfBone[idx] : -1;
        CCAffineTransform local = CCAffineTransformIdentity;
        int display = 0;
        if (tl >= 0 && !movement->bones[tl].keyframes.empty()) {
            const std::vector<CCArmatureKeyframe>& kfs = movement->bones[tl].keyframes;
            size_t k = 0;
            while (k + 1 < kfs.size() && kfs[k + 1].frame <= frame) ++k;
            const CCArmatureKeyframe& a = kfs[k];
            float t = 0;
            const CCArmatureKeyframe* b = &a;
            if (k + 1 < kfs.size() && frame > a.frame) {
                b = &kfs[k + 1];
                // The divisor is positive because the next keyframe lies after frame, and frame
                // lies after a. Example: keyframes at 0 and 10 with frame 4 give t = 0.4.
                t = (frame - a.frame) / (float)(b->frame - a.frame);
            }
            auto mix = [t](float p, float q) { return p + (q - p) * t; };
            local = boneTransform(mix(a.x, b->x), mix(a.y, b->y), mix(a.scaleX, b->scaleX), mix(a.scaleY, b->scaleY),
                                  mix(a.skewX, b->skewX), mix(a.skewY, b->skewY));
            // The display index comes from the earlier keyframe and is never blended.
            display = a.displayIndex;
        }
        bone->m_armatureSpace =
            def.parent >= 0 ? CCAffineTransformConcat(local, m_bones[def.parent]->m_armatureSpace) : local;
        bone->m_transform = bone->m_armatureSpace;
        // m_transform is the armature-space transform shifted by the origin offset from init.
        bone->m_transform.tx += m_originOffset.x;
        bone->m_transform.ty += m_originOffset.y;
        bone->showDisplay(display);
    }
}

NS_CC_END
