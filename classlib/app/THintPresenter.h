#pragma once

#include "classlib_export.h"

#include "app/THintRequest.h"

namespace classlib {

// What shows the application's hints in place of the standard hint (the hint component): the one
// place the hint machinery hands each hint to, after the application's own events.
class CLASSLIB_EXPORT THintPresenter {
public:
    // The application's hint text changed: a hint shown for the text before goes.
    virtual void HintChanged() = 0;
    // A hint is due: shows `request`, which carries all of it. Returns false to leave it to the
    // standard hint.
    virtual bool PresentHint(const THintRequest& request) = 0;

protected:
    THintPresenter() = default;
    ~THintPresenter() = default;
    THintPresenter(const THintPresenter&) = default;
    THintPresenter& operator=(const THintPresenter&) = default;
};

} // namespace classlib
