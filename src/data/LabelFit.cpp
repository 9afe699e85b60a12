/*
 * Scales by unscaled content width over maxWidth, so repeated calls give the same scale.
 */
#include "LabelFit.h"

USING_NS_CC;

void fitLabelWidth(CCNode* label, float maxWidth) {
    if (!label) return;
    float width = label->getContentSize().width;
    float scale = 1.0f;
    if (width > 0.0f && maxWidth > 0.0f && width > maxWidth) scale = maxWidth / width;
    label->setScale(scale);
}
