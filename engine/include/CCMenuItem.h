// Menu items: a touchable node with a target/selector, and the image item with
// normal, selected and disabled pictures.
#pragma once

#include "CCNode.h"

NS_CC_BEGIN

class CCMenuItem : public CCNode {
public:
    CCMenuItem();
    ~CCMenuItem() override;
    static CCMenuItem* create();
    static CCMenuItem* create(CCObject* target, SEL_MenuHandler selector);
    bool initWithTarget(CCObject* target, SEL_MenuHandler selector);

    // The item's box in its parent's space (content box through the item's transform).
    CCRect rect();
    // True when the world point lies in the content box, in the item's own space
    // (scale and rotation honoured).
    bool containsWorldPoint(const CCPoint& worldPoint);

    // Runs the handler with the item as sender. The item and its target are kept alive
    // for the call, so the handler may remove the item or its whole menu.
    virtual void activate();
    virtual void selected();
    virtual void unselected();
    bool isSelected() const { return m_bSelected; }
    virtual void setEnabled(bool enabled);
    virtual bool isEnabled() const { return m_bEnabled; }
    // The target is not retained between presses (it usually owns the item).
    void setTarget(CCObject* target, SEL_MenuHandler selector);

protected:
    bool m_bSelected;
    bool m_bEnabled;
    CCObject* m_pListener;
    SEL_MenuHandler m_pfnSelector;
};

// An item showing one of up to three pictures: the normal one, the selected one while
// pressed, the disabled one while disabled (each falls back to the normal picture).
// Content size = normal picture. Opacity and colour go to every picture.
class CCMenuItemImage : public CCMenuItem {
public:
    CCMenuItemImage();
    ~CCMenuItemImage() override;
    static CCMenuItemImage* create();
    static CCMenuItemImage* create(const char* normalImage, const char* selectedImage);
    static CCMenuItemImage* create(const char* normalImage, const char* selectedImage, CCObject* target,
                                   SEL_MenuHandler selector);
    static CCMenuItemImage* create(const char* normalImage, const char* selectedImage, const char* disabledImage,
                                   CCObject* target, SEL_MenuHandler selector);
    bool init() override;
    bool initWithNormalImage(const char* normalImage, const char* selectedImage, const char* disabledImage,
                             CCObject* target, SEL_MenuHandler selector);

    // Replace a picture (any node; null removes it). The normal one sets the content size.
    void setNormalImage(CCNode* image);
    void setSelectedImage(CCNode* image);
    void setDisabledImage(CCNode* image);
    CCNode* getNormalImage() const { return m_pNormalImage; }
    CCNode* getSelectedImage() const { return m_pSelectedImage; }
    CCNode* getDisabledImage() const { return m_pDisabledImage; }

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;
    void setOpacity(GLubyte opacity) override;
    void setColor(const ccColor3B& color) override;

protected:
    void replaceImage(CCNode*& slot, CCNode* image, int tag);
    void updateImagesVisibility();

    CCNode* m_pNormalImage;
    CCNode* m_pSelectedImage;
    CCNode* m_pDisabledImage;
};

NS_CC_END
