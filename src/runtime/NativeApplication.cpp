/*
 * Back-ends queue lifecycle requests, and deliverQueued() turns them into events in order of
 * arrival, changing the active flag before each ACTIVATE or DEACTIVATE goes out. Once an exit is
 * recorded, the rest of the batch is dropped.
 */
#include "runtime/NativeApplication.h"

namespace rt {

NativeApplication& NativeApplication::instance() {
    static NativeApplication app;
    return app;
}

void NativeApplication::exit(int code) {
    // The first call wins: exit(5) after exit(3) leaves the code at 3.
    if (exitRequested_) return;
    exitRequested_ = true;
    exitCode_ = code;
}

void NativeApplication::deliverQueued() {
    std::vector<Request> batch;
    // Swapping the queue out first lets a listener request further changes without disturbing this
    // loop; they wait for the next call.
    batch.swap(queue_);
    for (Request r : batch) {
        if (exitRequested_) return;
        switch (r) {
            case Request::Activate:
                if (!active_) {
                    active_ = true;
                    Event e(Event::ACTIVATE);
                    dispatchEvent(e);
                }
                break;
            case Request::Deactivate:
                if (active_) {
                    active_ = false;
                    Event e(Event::DEACTIVATE);
                    dispatchEvent(e);
                }
                break;
            case Request::Exit: {
                if (active_) {
                    active_ = false;
                    Event d(Event::DEACTIVATE);
                    dispatchEvent(d);
                }
                Event e(Event::EXITING);
                dispatchEvent(e);
                exit(0);  // keeps the code of an exit() made by a listener
                break;
            }
        }
    }
}

void NativeApplication::reset() {
    active_ = true;
    exitRequested_ = false;
    exitCode_ = 0;
    idleMode_ = "normal";
    audioMode_ = "media";
    queue_.clear();
    removeAllEventListeners();
}

}  // namespace rt
