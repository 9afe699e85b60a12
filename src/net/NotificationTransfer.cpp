#include "NotificationTransfer.h"

#include "CCDirector.h"
#include "CCNotificationCenter.h"
#include "CCScheduler.h"

#include <cstring>
#include <new>

namespace {
NotificationTransfer* s_sharedNotificationTransfer = nullptr;
// The flush interval: 1/60 s as the float 0.016666668.
const float kFlushInterval = 1.0f / 60.0f;
} // namespace

NotificationTransfer::NotificationTransfer() : m_mutex(MutualExclusion::kNormal) {}

NotificationTransfer::~NotificationTransfer() {
    discardPending();
}

NotificationTransfer* NotificationTransfer::sharedNotificationTransfer() {
    if (!s_sharedNotificationTransfer) {
        s_sharedNotificationTransfer = new NotificationTransfer();
        s_sharedNotificationTransfer->init();
    }
    return s_sharedNotificationTransfer;
}

bool NotificationTransfer::init() {
    return cc::CCNode::init();
}

void NotificationTransfer::scheduleFlush() {
    NotificationTransfer* self = sharedNotificationTransfer();
    cc::CCScheduler* scheduler = cc::CCDirector::sharedDirector()->getScheduler();
    if (scheduler->isScheduled(schedule_selector(NotificationTransfer::postNotifications), self)) {
        return;
    }
    scheduler->scheduleSelector(schedule_selector(NotificationTransfer::postNotifications), self,
                                kFlushInterval, kCCRepeatForever, 0.0f, false);
}

void NotificationTransfer::freeItem(notificationStruct& item) {
    delete[] item.name;
    item.name = nullptr;
    // The queue owns the engine copy it made; it is released once delivered (or discarded).
    CC_SAFE_RELEASE_NULL(item.object);
}

void NotificationTransfer::postNotification(const char* name, cc::CCObject* object) {
    if (!name) {
        return;
    }
    size_t n = std::strlen(name);
    notificationStruct item;
    item.name = new char[n + 1];
    std::memcpy(item.name, name, n + 1);
    item.object = object ? object->copy() : nullptr;
    WaitMutex();
    try {
        m_items.push_back(item);
    } catch (...) {
        ClearMutex();
        freeItem(item);
        throw;
    }
    ClearMutex();
}

void NotificationTransfer::postNotifications(float dt) {
    (void)dt;
    // The items are taken out under the mutex (which also orders the GameManager writes a worker
    // made before posting), then delivered with the mutex released: a handler may then start
    // requests or even post without blocking the main thread; such posts wait for the next flush.
    std::vector<notificationStruct> items;
    WaitMutex();
    items.swap(m_items);
    ClearMutex();
    if (items.empty()) {
        return;
    }
    cc::CCNotificationCenter* centre = cc::CCNotificationCenter::sharedNotificationCenter();
    for (auto& item : items) {
        centre->postNotification(item.name, item.object);
        freeItem(item);
    }
}

size_t NotificationTransfer::pendingCount() {
    WaitMutex();
    size_t n = m_items.size();
    ClearMutex();
    return n;
}

void NotificationTransfer::discardPending() {
    std::vector<notificationStruct> items;
    WaitMutex();
    items.swap(m_items);
    ClearMutex();
    for (auto& item : items) {
        freeItem(item);
    }
}
