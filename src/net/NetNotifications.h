// The fifteen notification names, exactly as the screens spell them (including
// "noitficationNoGetIntergal" and "notificationGetIntergal"): the only channel by which request
// outcomes reach the screens. Observers may use these constants or the literal texts.
#pragma once

namespace NetNotifications {
const char* const kGetSessionKey = "notificationGetSessionKey";
const char* const kNotGetSessionKey = "notificationNotGetSessionKey";
const char* const kGetLogInState = "notificationGetLogInState";
const char* const kNotGetLogInState = "notificationNotGetLogInState";
const char* const kLogIn = "notificationLogIn";
const char* const kLogInError = "notificationLogInError";
const char* const kNotLogIn = "notificationNotLogIn";
const char* const kRegister = "NotificationRegister";
const char* const kRegisterFail = "NotificationRegisterFail";
const char* const kRegisterFail3 = "NotificationRegisterFail3";
const char* const kRegisterFail4 = "NotificationRegisterFail4";
const char* const kRegisterFail5 = "NotificationRegisterFail5";
const char* const kRegisterError = "NotificationRegisterError";
const char* const kGetIntegral = "notificationGetIntergal";
const char* const kNoGetIntegral = "noitficationNoGetIntergal";
} // namespace NetNotifications
