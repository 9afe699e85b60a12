/*
 * Joins folder and name into the three export paths with std::string and hands them to
 * CCArmatureDataManager, and create runs that registration before CCArmature::create.
 */
#include "BattleArmature.h"

#include <string>

USING_NS_CC;

void BattleArmature::registerExport(const char* folder, const char* name) {
    // For ("texture/Effect", "YanWu") the base is "texture/Effect/YanWu", which gives YanWu0.png,
    // YanWu0.plist and YanWu.ExportJson.
    std::string base = std::string(folder) + "/" + name;
    std::string png = base + "0.png";
    std::string plist = base + "0.plist";
    std::string json = base + ".ExportJson";
    CCArmatureDataManager::sharedArmatureDataManager()->addArmatureFileInfo(png.c_str(), plist.c_str(),
                                                                            json.c_str());
}

CCArmature* BattleArmature::create(const char* folder, const char* name) {
    registerExport(folder, name);
    return CCArmature::create(name);
}
