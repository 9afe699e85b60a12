/*
 * Implements an image menu item that shows one of up to three child pictures (normal, selected or
 * disabled) according to its flags. Pictures are loaded as sprites from file names, added as
 * tagged children at the item's origin, and retained in their slots. The normal picture also sets
 * the item's content size, so hit testing follows it. Each flag change and each picture swap
 * reruns updateImagesVisibility, and opacity and color are passed on to all three pictures.
 */
#include "CCCommon.h"
#include "CCMenuItem.h"
#include "CCSprite.h"

NS_CC_BEGIN

namespace {
// Child tags that tell the three picture slots apart.
enum { kNormalTag = 0x8001, kSelectedTag = 0x8002, kDisabledTag = 0x8003 };

CCNode* loadPicture(const char* file) {
    // A null or empty file name gives no picture and writes nothing to the log.
    if (!file || !*file) return NULL;
    CCSprite* sprite = CCSprite::create(file);
    if (!sprite) CCLog("CCMenuItemImage: cannot load picture '%s'", file);
    return sprite;
}
}  // namespace

CCMenuItemImage::CCMenuItemImage() : m_pNormalImage(NULL), m_pSelectedImage(NULL), m_pDisabledImage(NULL) {}

CCMenuItemImage::~CCMenuItemImage() {
    CC_SAFE_RELEASE(m_pNormalImage);
    CC_SAFE_RELEASE(m_pSelectedImage);
    CC_SAFE_RELEASE(m_pDisabledImage);
}

CCMenuItemImage* CCMenuItemImage::create() {
    CCMenuItemImage* item = new CCMenuItemImage();
    if (item->init()) {
        item->autorelease();
        return item;
    }
    delete item;
    return NULL;
}

CCMenuItemImage* CCMenuItemImage::create(const char* normalImage, const char* selectedImage) {
    return create(normalImage, selectedImage, NULL, NULL, NULL);
}

CCMenuItemImage* CCMenuItemImage::create(const char* normalImage, const char* selectedImage, CCObject* target,
                                         SEL_MenuHandler selector) {
    return create(normalImage, selectedImage, NULL, target, selector);
}

CCMenuItemImage* CCMenuItemImage::create(const char* normalImage, const char* selectedImage,
                                         const char* disabledImage, CCObject* target, SEL_MenuHandler selector) {
    CCMenuItemImage* item = new CCMenuItemImage();
    if (item->initWithNormalImage(normalImage, selectedImage, disabledImage, target, selector)) {
        item->autorelease();
        return item;
    }
    delete item;
    return NULL;
}

bool CCMenuItemImage::init() { return initWithNormalImage(NULL, NULL, NULL, NULL, NULL); }

bool CCMenuItemImage::initWithNormalImage(const char* normalImage, const char* selectedImage,
                                          const char* disabledImage, CCObject* target, SEL_MenuHandler selector) {
    // The target and selector are set before the pictures load.
    if (!initWithTarget(target, selector)) return false;
    // A missing picture leaves an item without it (logged), never a crash.
    setNormalImage(loadPicture(normalImage));
    setSelectedImage(loadPicture(selectedImage));
    setDisabledImage(loadPicture(disabledImage));
    return true;
}

// The slot holds its own retain besides the child link. The new picture is added before the old
// one is removed and released, and passing the picture already in the slot does nothing.
void CCMenuItemImage::replaceImage(CCNode*& slot, CCNode* image, int tag) {
    if (slot == image) return;
    if (image) {
        image->retain();
        image->setAnchorPoint(ccp(0, 0));
        image->setPosition(ccp(0, 0));
        // A new picture takes the item's current opacity, so swapping pictures keeps any fade that
        // is in progress.
        image->setOpacity(m_cOpacity);
        addChild(image, 0, tag);
    }
    if (slot) {
        removeChild(slot, true);
        slot->release();
    }
    slot = image;
    updateImagesVisibility();
}

void CCMenuItemImage::setNormalImage(CCNode* image) {
    replaceImage(m_pNormalImage, image, kNormalTag);
    // With no normal picture, the item's content size becomes zero.
    setContentSize(m_pNormalImage ? m_pNormalImage->getContentSize() : CCSizeZero);
}

void CCMenuItemImage::setSelectedImage(CCNode* image) { replaceImage(m_pSelectedImage, image, kSelectedTag); }

void CCMenuItemImage::setDisabledImage(CCNode* image) { replaceImage(m_pDisabledImage, image, kDisabledTag); }

// A disabled item shows its disabled picture if it has one, otherwise the normal one. An enabled,
// selected item shows its selected picture if it has one, otherwise the normal one. All other
// pictures are hidden, and if the chosen picture is missing, none is shown.
void CCMenuItemImage::updateImagesVisibility() {
    CCNode* shown = m_pNormalImage;
    if (!m_bEnabled) {
        if (m_pDisabledImage) shown = m_pDisabledImage;
    } else if (m_bSelected && m_pSelectedImage) {
        shown = m_pSelectedImage;
    }
    if (m_pNormalImage) m_pNormalImage->setVisible(shown == m_pNormalImage);
    if (m_pSelectedImage) m_pSelectedImage->setVisible(shown == m_pSelectedImage);
    if (m_pDisabledImage) m_pDisabledImage->setVisible(shown == m_pDisabledImage);
}

void CCMenuItemImage::selected() {
    CCMenuItem::selected();
    updateImagesVisibility();
}

void CCMenuItemImage::unselected() {
    CCMenuItem::unselected();
    updateImagesVisibility();
}

void CCMenuItemImage::setEnabled(bool enabled) {
    CCMenuItem::setEnabled(enabled);
    updateImagesVisibility();
}

void CCMenuItemImage::setOpacity(GLubyte opacity) {
    CCMenuItem::setOpacity(opacity);
    if (m_pNormalImage) m_pNormalImage->setOpacity(opacity);
    if (m_pSelectedImage) m_pSelectedImage->setOpacity(opacity);
    if (m_pDisabledImage) m_pDisabledImage->setOpacity(opacity);
}

void CCMenuItemImage::setColor(const ccColor3B& color) {
    CCMenuItem::setColor(color);
    if (m_pNormalImage) m_pNormalImage->setColor(color);
    if (m_pSelectedImage) m_pSelectedImage->setColor(color);
    if (m_pDisabledImage) m_pDisabledImage->setColor(color);
}

NS_CC_END
