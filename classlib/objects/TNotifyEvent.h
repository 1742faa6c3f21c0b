#pragma once

#include <functional>

namespace classlib {

class TObject;

// A change event: a callable bound to an object that takes the sender.
using TNotifyEvent = std::function<void(TObject* sender)>;

// Binds a member function of `object` as a change event.
template <class T> TNotifyEvent MakeNotifyEvent(T* object, void (T::*method)(TObject*)) {
    return [object, method](TObject* sender) { (object->*method)(sender); };
}

} // namespace classlib
