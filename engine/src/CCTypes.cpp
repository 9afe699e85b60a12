/*
 * Shared constant RGB colors, each given as three byte channels from 0 to 255.
 */
#include "CCTypes.h"

NS_CC_BEGIN

const ccColor3B ccWHITE = {255, 255, 255};
const ccColor3B ccBLACK = {0, 0, 0};
const ccColor3B ccRED = {255, 0, 0};
const ccColor3B ccGREEN = {0, 255, 0};
const ccColor3B ccBLUE = {0, 0, 255};
const ccColor3B ccYELLOW = {255, 255, 0};

NS_CC_END
