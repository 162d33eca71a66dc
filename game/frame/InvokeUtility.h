#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/text/StringFormat.h"
#include "game/frame/Log.h"

// Timed calls of a component's own methods on scaled game time, keyed by (component, method):
// scheduling the same method again adds a call, cancelling removes all of them. A delay that is
// not positive calls at once, inside the call.
struct InvokeUtility {
    template <class T>
    static void Invoke(T* component, void (T::*method)(), float time) {
        if (!component) return;
        if (time > 0.0f) {
            component->ScheduleInvoke(engine::Delegate<void()>::Bind(component, method), time, -1.0f);
            return;
        }
        if (time < 0.0f) Log::Error("[Invoke] time < 0: " + engine::ToString(time));
        (component->*method)();
    }

    // With a repeat rate that is not positive the delay is ignored and nothing repeats.
    template <class T>
    static void InvokeRepeating(T* component, void (T::*method)(), float time, float repeatRate) {
        if (!component) return;
        if (repeatRate > 0.0f) {
            component->ScheduleInvoke(engine::Delegate<void()>::Bind(component, method), time, repeatRate);
            return;
        }
        if (repeatRate < 0.0f) Log::Error("[Invoke] time < 0: " + engine::ToString(repeatRate));
        (component->*method)();
    }

    static void CancelInvoke(engine::Component* component) {
        if (component) component->CancelInvoke();
    }

    template <class T>
    static void CancelInvoke(T* component, void (T::*method)()) {
        if (component) component->CancelInvokeDelegate(engine::Delegate<void()>::Bind(component, method));
    }
};
