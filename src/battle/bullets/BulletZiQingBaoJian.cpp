/*
 * Sword-beam bullet that is the JinGuBang beam set up through initBeam with its own sound.
 */
#include "BulletZiQingBaoJian.h"

bool BulletZiQingBaoJian::init() {
    return initBeam("music/tower/jiaoshui.mp3");
}
