// The main-thread hand-off. Any thread queues a notification name (and optionally an
// engine object) under a mutex; a selector on the engine scheduler drains the queue on the main
// thread every 1/60 s and posts each item through the engine's notification centre.
#pragma once

#include "MutualExclusion.h"

#include "CCNode.h"

#include <cstddef>
#include <vector>

class NotificationTransfer : public cc::CCNode {
  public:
    struct notificationStruct {
        char* name;           // owned copy of the name
        cc::CCObject* object; // engine copy of the posted object, or null
    };

    static NotificationTransfer* sharedNotificationTransfer();

    bool init() override;
    ~NotificationTransfer() override;

    // Any thread: queues a copy of name and the engine copy of object (null stays null).
    void postNotification(const char* name, cc::CCObject* object);
    // The scheduler selector, main thread only: delivers every queued item in order.
    void postNotifications(float dt);

    void WaitMutex() { m_mutex.Lock(); }
    void ClearMutex() { m_mutex.Unlock(); }

    // Schedules postNotifications on the director's scheduler every 1/60 s, repeating for ever,
    // not paused, as the launch handler does; does nothing when already scheduled.
    // Tests call it again after an engine reset.
    static void scheduleFlush();
    // Items waiting for the next flush (for tests).
    size_t pendingCount();
    // Drops every waiting item without delivering it (for tests between cases).
    void discardPending();

  private:
    NotificationTransfer();
    NotificationTransfer(const NotificationTransfer&) = delete;
    NotificationTransfer& operator=(const NotificationTransfer&) = delete;

    static void freeItem(notificationStruct& item);

    std::vector<notificationStruct> m_items;
    MutualExclusion m_mutex;
};
