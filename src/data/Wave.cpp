/*
 * Keeps a wave's sub-waves in a retained array in the order they are added. init makes the array,
 * so it must run before any add or read. A read out of range gives null.
 */
#include "Wave.h"

#include "SubWave.h"

USING_NS_CC;

Wave::Wave() : m_subWaves(NULL) {}

Wave::~Wave() { CC_SAFE_RELEASE(m_subWaves); }

bool Wave::init() {
    m_subWaves = CCArray::create();
    m_subWaves->retain();
    return true;
}

void Wave::addSubWave(SubWave* subWave) {
    if (subWave) m_subWaves->addObject(subWave);
}

int Wave::getSubWaveCount() { return (int)m_subWaves->count(); }

SubWave* Wave::getSubWave(int index) {
    if (index < 0 || index >= getSubWaveCount()) return NULL;
    return static_cast<SubWave*>(m_subWaves->objectAtIndex((unsigned int)index));
}
