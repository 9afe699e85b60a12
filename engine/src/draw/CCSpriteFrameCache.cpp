/*
 * Keeps named sprite frames read from plist sprite sheets. loadSheet reads and parses a sheet,
 * picks its texture, and turns each entry into a retained frame in m_frames through
 * frameFromEntry. m_frameSheets remembers which sheet each name came from, and it survives frame
 * removal, so spriteFrameByName can reload a purged sheet on demand. m_loadedSheets holds the full
 * paths of the sheets currently counted as loaded. One shared instance is created on first use.
 */
#include "CCSpriteFrameCache.h"

#include <cmath>

#include "CCCommon.h"
#include "CCFileUtils.h"
#include "CCPlist.h"
#include "CCSpriteFrame.h"
#include "CCTexture2D.h"
#include "CCTextureCache.h"

NS_CC_BEGIN

namespace {
CCSpriteFrameCache* s_sharedFrameCache = NULL;

// Keeps the trailing slash: "ui/hero.plist" gives "ui/", and a path with no slash gives an empty
// string.
std::string directoryOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// "ui/hero.plist" becomes "ui/hero.png". "ui.v2/hero" has its only dot before the last slash, so
// it becomes "ui.v2/hero.png" instead of being cut at the dot.
std::string withPngExtension(const std::string& path) {
    size_t dot = path.find_last_of('.');
    size_t slash = path.find_last_of('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path + ".png";
    return path.substr(0, dot) + ".png";
}

// Positions and sizes of a sheet are pixels of its texture: anything beyond this, or not finite
// (a "nan" or an overflowing "1e39"), is damage, not a picture.
const double kMaxSheetNumber = 65536.0;

// Accepts -65536 through 65536 inclusive; NaN and infinities fail isfinite.
bool sheetNumberOk(double v) { return std::isfinite(v) && std::fabs(v) <= kMaxSheetNumber; }

// The numbers of a "{{x,y},{w,h}}" / "{x,y}" text: false (with the key in `bad`) when one is
// not finite or out of range.
bool checkText(const PlistValue* v, const char* key, std::string& bad) {
    // An absent key passes; only texts that are present are checked.
    if (!v) return true;
    for (float n : plistNumbers(v->asString())) {
        if (!sheetNumberOk(n)) {
            bad = key;
            return false;
        }
    }
    return true;
}

// One frame entry in any of the common sheet formats; null with the reason in `why`.
CCSpriteFrame* frameFromEntry(const PlistValue& e, CCTexture2D* texture, std::string& why) {
    // Entries start as a zero rectangle and offset, an unset source size, and not rotated.
    CCRect rect;
    CCPoint offset;
    CCSize source;
    bool rotated = false;
    std::string bad;
    if (const PlistValue* v = e.find("frame")) {  // formats 1 and 2
        const PlistValue* o = e.find("offset");
        const PlistValue* s = e.find("sourceSize");
        // The && chain stops at the first bad text and leaves its key in `bad`. In that case
        // nothing is assigned, and the check below returns NULL.
        if (checkText(v, "frame", bad) && checkText(o, "offset", bad) && checkText(s, "sourceSize", bad)) {
            rect = plistRect(v->asString());
            if (o) offset = plistPoint(o->asString());
            if (const PlistValue* r = e.find("rotated")) rotated = r->asBool();
            if (s) source = plistSize(s->asString());
        }
    } else if (const PlistValue* v3 = e.find("textureRect")) {  // format 3
        const PlistValue* o = e.find("spriteOffset");
        const PlistValue* s = e.find("spriteSourceSize");
        if (checkText(v3, "textureRect", bad) && checkText(o, "spriteOffset", bad) &&
            checkText(s, "spriteSourceSize", bad)) {
            rect = plistRect(v3->asString());
            if (o) offset = plistPoint(o->asString());
            if (const PlistValue* r = e.find("textureRotated")) rotated = r->asBool();
            if (s) source = plistSize(s->asString());
        }
    } else if (e.find("width")) {  // format 0
        // Format 0 stores plain numbers. A missing key counts as 0, and a bad value becomes 0
        // after its key is recorded. Only the first bad key is kept, but every key is still read.
        auto num = [&e, &bad](const char* k) {
            const PlistValue* v = e.find(k);
            double n = v ? v->asNumber() : 0.0;
            if (!sheetNumberOk(n)) {
                if (bad.empty()) bad = k;
                return 0.0f;
            }
            return (float)n;
        };
        rect = CCRect(num("x"), num("y"), num("width"), num("height"));
        offset = CCPoint(num("offsetX"), num("offsetY"));
        // Negative original sizes are taken by magnitude.
        source = CCSize(std::abs(num("originalWidth")), std::abs(num("originalHeight")));
    } else {
        why = "has no rectangle";
        return NULL;
    }
    if (!bad.empty()) {
        why = "\"" + bad + "\" holds a number that is not finite or out of range";
        return NULL;
    }
    // A missing or non-positive source size falls back to the rectangle size. For example, source
    // 0x0 with rect 32x48 gives 32x48.
    if (source.width <= 0 || source.height <= 0) source = rect.size;
    // The frame comes back autoreleased; loadSheet retains the ones it keeps.
    return CCSpriteFrame::createWithTexture(texture, rect, rotated, offset, source);
}
}  // namespace

// purgeSharedSpriteFrameCache releases the instance and nulls the pointer, so the next call here
// builds a fresh one.
CCSpriteFrameCache* CCSpriteFrameCache::sharedSpriteFrameCache() {
    if (!s_sharedFrameCache) s_sharedFrameCache = new CCSpriteFrameCache();
    return s_sharedFrameCache;
}

void CCSpriteFrameCache::purgeSharedSpriteFrameCache() { CC_SAFE_RELEASE_NULL(s_sharedFrameCache); }

// Releases every held frame. Frames still retained elsewhere outlive the cache.
CCSpriteFrameCache::~CCSpriteFrameCache() { removeSpriteFrames(); }

void CCSpriteFrameCache::addSpriteFramesWithFile(const char* plist) {
    if (!plist) return;
    // An empty texture file name makes loadSheet look for the texture in the sheet's metadata.
    loadSheet(plist, std::string(), NULL);
}

void CCSpriteFrameCache::addSpriteFramesWithFile(const char* plist, const char* textureFile) {
    if (!plist) return;
    // A null texture file is treated like none given.
    loadSheet(plist, textureFile ? textureFile : "", NULL);
}

void CCSpriteFrameCache::addSpriteFramesWithFile(const char* plist, CCTexture2D* texture) {
    if (!plist) return;
    loadSheet(plist, std::string(), texture);
}

bool CCSpriteFrameCache::isSheetLoaded(const char* plist) const {
    if (!plist) return false;
    // Compares full paths from CCFileUtils, so two spellings that resolve to the same file match.
    return m_loadedSheets.count(CCFileUtils::sharedFileUtils()->fullPathForFilename(plist)) > 0;
}

// Returns false, with a log line, when the file cannot be read, does not parse, has no top-level
// dict, or lacks a "frames" dict; in those cases no state changes.
bool CCSpriteFrameCache::loadSheet(const std::string& plistPath, const std::string& textureFile,
                                   CCTexture2D* texture) {
    CCFileUtils* fu = CCFileUtils::sharedFileUtils();
    std::string full = fu->fullPathForFilename(plistPath.c_str());
    std::string xml;
    if (!fu->readFile(full, xml)) {
        CCLog("Missing sprite sheet: %s", full.c_str());
        return false;
    }
    PlistValue root;
    std::string error;
    if (!parsePlist(xml, root, error) || root.type != PlistValue::kDict) {
        CCLog("Broken sprite sheet %s: %s", full.c_str(), error.empty() ? "no top-level dict" : error.c_str());
        return false;
    }
    const PlistValue* frames = root.find("frames");
    if (!frames || frames->type != PlistValue::kDict) {
        CCLog("Broken sprite sheet %s: no frames dictionary", full.c_str());
        return false;
    }
    // The texture is chosen in this order: the one passed in, then an explicit texture file, then
    // the metadata names relative to the sheet's directory, and last the sheet path with a .png
    // extension.
    if (!texture) {
        std::string texPath;
        if (!textureFile.empty()) {
            texPath = fu->fullPathForFilename(textureFile.c_str());
        } else {
            const PlistValue* meta = root.find("metadata");
            std::string dir = directoryOf(full);
            if (meta) {
                const char* keys[] = {"textureFileName", "realTextureFileName"};
                for (const char* k : keys) {
                    const PlistValue* v = meta->find(k);
                    if (!v || v->asString().empty()) continue;
                    std::string candidate = dir + v->asString();
                    // The first non-empty candidate is kept even if it does not exist, so a
                    // missing picture still has a name; addImage then logs it and supplies a
                    // placeholder.
                    if (texPath.empty()) texPath = candidate;
                    // An existing file wins over the first candidate. For example, if
                    // "textureFileName" is missing on disk but "realTextureFileName" exists, the
                    // latter is used.
                    if (fu->isFileExist(candidate)) {
                        texPath = candidate;
                        break;
                    }
                }
            }
            if (texPath.empty()) texPath = withPngExtension(full);
        }
        // The cache owns this reference; each frame retains the texture for itself.
        texture = CCTextureCache::sharedTextureCache()->addImage(texPath.c_str());
    }
    for (std::map<std::string, PlistValue>::const_iterator it = frames->dict.begin(); it != frames->dict.end(); ++it) {
        // The name is recorded under this sheet even when the entry is skipped or already present.
        // A name found in several sheets belongs to the last one loaded.
        m_frameSheets[it->first] = full;
        // An existing frame under this name stays, even one from another sheet or one added by
        // hand.
        if (m_frames.count(it->first)) continue;  // loading again keeps the frames in use
        std::string why;
        CCSpriteFrame* f = frameFromEntry(it->second, texture, why);
        if (!f) {
            CCLog("Sprite sheet %s: frame %s %s; frame skipped", full.c_str(), it->first.c_str(), why.c_str());
            continue;
        }
        // The cache's one reference; every removal path releases it.
        f->retain();
        m_frames[it->first] = f;
    }
    // Marked loaded even when some entries were skipped.
    m_loadedSheets.insert(full);
    return true;
}

void CCSpriteFrameCache::addSpriteFrame(CCSpriteFrame* frame, const char* name) {
    if (!frame || !name) return;
    // Retaining before releasing the old entry keeps the frame alive when the same frame is added
    // again under its own name.
    frame->retain();
    std::map<std::string, CCSpriteFrame*>::iterator it = m_frames.find(name);
    if (it != m_frames.end()) {
        it->second->release();
        it->second = frame;
    } else {
        m_frames[name] = frame;
    }
}

// The returned pointer is not retained; it stays valid while the cache or someone else holds the
// frame.
CCSpriteFrame* CCSpriteFrameCache::spriteFrameByName(const char* name) {
    if (!name) return NULL;
    std::map<std::string, CCSpriteFrame*>::iterator it = m_frames.find(name);
    if (it != m_frames.end()) return it->second;
    std::map<std::string, std::string>::iterator sheet = m_frameSheets.find(name);
    if (sheet != m_frameSheets.end()) {
        // The frame was purged: bring its sheet back.
        std::string path = sheet->second;
        // Reloads the whole sheet, which brings back every missing frame of it, not only this one.
        loadSheet(path, std::string(), NULL);
        it = m_frames.find(name);
        if (it != m_frames.end()) return it->second;
    }
    CCLog("Unknown sprite frame: %s (not in any loaded sprite sheet)", name);
    return NULL;
}

void CCSpriteFrameCache::removeSpriteFrameByName(const char* name) {
    if (!name) return;
    std::map<std::string, CCSpriteFrame*>::iterator it = m_frames.find(name);
    if (it == m_frames.end()) return;
    // The entry in m_frameSheets stays, so a later spriteFrameByName of this name reloads its
    // sheet.
    it->second->release();
    m_frames.erase(it);
}

void CCSpriteFrameCache::removeSpriteFramesFromFile(const char* plist) {
    if (!plist) return;
    std::string full = CCFileUtils::sharedFileUtils()->fullPathForFilename(plist);
    // Only frames whose recorded sheet is this one are released; the name-to-sheet records stay
    // for later reloads.
    for (std::map<std::string, std::string>::iterator s = m_frameSheets.begin(); s != m_frameSheets.end(); ++s) {
        if (s->second == full) removeSpriteFrameByName(s->first.c_str());
    }
    // After this, isSheetLoaded reports false for the sheet.
    m_loadedSheets.erase(full);
}

// m_frameSheets is left intact, so any known name can still be reloaded by spriteFrameByName.
void CCSpriteFrameCache::removeSpriteFrames() {
    for (std::map<std::string, CCSpriteFrame*>::iterator it = m_frames.begin(); it != m_frames.end(); ++it) {
        it->second->release();
    }
    m_frames.clear();
    m_loadedSheets.clear();
}

void CCSpriteFrameCache::removeUnusedSpriteFrames() {
    bool removed = false;
    for (std::map<std::string, CCSpriteFrame*>::iterator it = m_frames.begin(); it != m_frames.end();) {
        // A count of 1 means only the cache holds the frame.
        if (it->second->retainCount() == 1) {
            it->second->release();
            it = m_frames.erase(it);
            removed = true;
        } else {
            ++it;
        }
    }
    // Which sheets became partial is not tracked, so removing any frame clears every loaded mark.
    if (removed) m_loadedSheets.clear();
}

NS_CC_END
