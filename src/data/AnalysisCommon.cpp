#include "AnalysisCommon.h"

USING_NS_CC;

bool ptParseXMLFile(CCSAXDelegator* delegator, const char* file, const char* readerName) {
    CCSAXParser parser;
    if (!parser.init("UTF-8")) {
        CCLog("-----请使用utf-8格式!");
        return false;
    }
    parser.setDelegator(delegator);
    std::string fullPath = CCFileUtils::sharedFileUtils()->fullPathForFilename(file ? file : "");
    if (!file || !parser.parse(fullPath.c_str())) {
        CCLog("%s: cannot read %s", readerName, file ? file : "(null)");
        return false;
    }
    return true;
}
