/*
 * Builds the damaged-file notice from a near-opaque black band 1920 units wide and a white label
 * shrunk to 1800 units. show removes any notice already tagged kTag on the parent before adding
 * the new one at x 960, so find sees only the latest. scene lays a full black shade under a notice
 * centred at y 640.
 */
#include "DamagedFileNotice.h"

#include "CCLabelTTF.h"
#include "LabelFit.h"

USING_NS_CC;

namespace {
const float kBandHeight = 120.0f;
const float kFontSize = 48.0f;
const float kMaxTextWidth = 1800.0f;  // inside the 1920-wide canvas with a margin each side

// A black shade of w x h design units. Made from pixels, not from a picture file: the notice
// must show when the game's files are what is damaged.
CCSprite* shade(float w, float h, GLubyte opacity) {
    // A single opaque black pixel; scaling the sprite by w and h makes it w x h units.
    static const unsigned char black[4] = {0, 0, 0, 255};
    CCTexture2D* texture = new CCTexture2D();
    if (!texture->initWithData(black, kCCTexture2DPixelFormat_RGBA8888, 1, 1, CCSizeMake(1, 1))) {
        texture->release();
        return NULL;
    }
    CCSprite* sprite = CCSprite::createWithTexture(texture);
    // The sprite retains the texture, so this release leaves the sprite its only holder.
    texture->release();
    if (!sprite) return NULL;
    sprite->setScaleX(w);
    sprite->setScaleY(h);
    sprite->setOpacity(opacity);
    return sprite;
}
}  // namespace

DamagedFileNotice::DamagedFileNotice() : m_label(NULL) {}

std::string DamagedFileNotice::text(const std::string& file) {
    // Without a file name the line omits it.
    if (file.empty()) return "游戏文件已损坏，请重新安装游戏";
    return "游戏文件已损坏：" + file + "，请重新安装游戏";
}

DamagedFileNotice* DamagedFileNotice::create(const std::string& file) {
    DamagedFileNotice* notice = new DamagedFileNotice();
    if (notice->initWithFile(file)) {
        notice->autorelease();
        return notice;
    }
    delete notice;
    return NULL;
}

bool DamagedFileNotice::initWithFile(const std::string& file) {
    if (!CCNode::init()) return false;
    m_file = file;
    // If the band cannot be made, the label still shows.
    if (CCSprite* band = shade(1920.0f, kBandHeight, 235)) addChild(band, 0);
    m_label = CCLabelTTF::create(text(file).c_str(), "Thonburi", kFontSize);
    if (!m_label) return false;
    m_label->setColor(ccc3(255, 255, 255));
    m_label->setAnchorPoint(ccp(0.5f, 0.5f));
    // Fitted after the text is set, because the scale comes from the text's width.
    fitLabelWidth(m_label, kMaxTextWidth);
    addChild(m_label, 1);
    return true;
}

DamagedFileNotice* DamagedFileNotice::find(CCNode* parent) {
    return parent ? dynamic_cast<DamagedFileNotice*>(parent->getChildByTag(kTag)) : NULL;
}

DamagedFileNotice* DamagedFileNotice::show(CCNode* parent, const std::string& file, float y, int z) {
    if (!parent) return NULL;
    // Removing the old notice first keeps one kTag child on the parent.
    if (DamagedFileNotice* old = find(parent)) old->removeFromParent();
    DamagedFileNotice* notice = create(file);
    if (!notice) return NULL;
    notice->setPosition(ccp(960, y));
    parent->addChild(notice, z, kTag);
    return notice;
}

CCScene* DamagedFileNotice::scene(const std::string& file) {
    CCScene* scene = CCScene::create();
    if (!scene) return NULL;
    // The opaque shade covers the whole 1920 x 1280 canvas, centred at (960, 640).
    if (CCSprite* back = shade(1920.0f, 1280.0f, 255)) {
        back->setPosition(ccp(960, 640));
        scene->addChild(back, 0);
    }
    show(scene, file, 640, 1);
    return scene;
}
