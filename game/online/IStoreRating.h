#pragma once
#include "game/frame/Installed.h"

// The platform's store-rating prompt. A desktop has no store: with nothing installed the answer
// is that no rating can be requested.
class IStoreRating : public Installed<IStoreRating> {
public:
    virtual ~IStoreRating() = default;
    virtual bool CanRequestRating() = 0;
    virtual void RequestRating() = 0;

    static bool CanRequest() { return Current() && Current()->CanRequestRating(); }
    static void Request() {
        if (IStoreRating* rating = Current()) rating->RequestRating();
    }
};
