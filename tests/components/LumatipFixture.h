#pragma once

#include "TLumatip.h"
#include "TLumatipState.h"
#include "app/TApplication.h"
#include "app/THintInfo.h"

#include <memory>
#include <string>

using namespace classlib;
using namespace lumatip;

// A wired component on an application whose hint text the test sets, with the show-hint event
// raised by hand, so the hint's states can be driven one handler call at a time.
class LumatipFixture {
public:
    LumatipFixture() {
        tip = std::make_unique<TLumatip>(nullptr);
        tip->Init();
    }

    // Sets the application's hint text (which raises the hint-changed event) and asks for a hint.
    bool requestHint(const std::string& text) {
        Application->SetHint(text);
        return raiseShowHint();
    }

    // The component's show-hint handler, with the request the application makes of its current
    // hint at the cursor; returns CanShow afterwards.
    bool raiseShowHint() {
        std::string hintStr = Application->Hint();
        bool canShow = true;
        THintInfo info;
        info.Request = Application->MakeHintRequest(nullptr, Application->Mouse().CursorPos());
        tip->OnShowHint(hintStr, canShow, info);
        return canShow;
    }

    void tick(int count = 1) {
        for (int i = 0; i < count; ++i)
            tip->OnShowTimer(nullptr);
    }

    std::unique_ptr<TLumatip> tip;
};
