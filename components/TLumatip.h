#pragma once

#include "lumatip_export.h"

#include "app/THintPresenter.h"
#include "app/THintRequest.h"
#include "graphics/Colors.h"
#include "objects/TComponent.h"
#include "windows/WindowHandle.h"

#include <cstdint>
#include <memory>
#include <string>

class QWidget;

namespace classlib {
class TBitmap;
class TFont;
class TTimer;
struct THintInfo;
} // namespace classlib

namespace lumatip {

using namespace classlib;

class TZelvarGradient;

// A non-visual component that takes the application's hints over once Init() has run: it shows
// each hint in its own top-most, translucent, click-through window next to the cursor, with a
// bold header above the body on a gradient, grows and fades it in, hides it after HideDelay or
// when the hint text changes, and in Smart mode first shows only the header with " ...".
class LUMATIP_EXPORT TLumatip : public TComponent, public THintPresenter {
public:
    explicit TLumatip(TComponent* owner);
    ~TLumatip() override;

    // Connects the component to the application's hint machinery. Call once the stored properties
    // are in place; until then the application shows its own hints. In a program that made only a
    // QApplication, this also creates the application object and attaches it to the QApplication
    // (see AttachApplication); raises EOSError where no QApplication runs. Called while the
    // QApplication is still being built (from Qt's start-up hook for libraries), it does its work
    // once the application's event loop turns.
    void Init();

    int ShowDelay() const { return FShowDelay; }
    void SetShowDelay(int value); // below 0 becomes 0; also sets the application's hint pause
    int HideDelay() const { return FHideDelay; }
    void SetHideDelay(int value); // below 0 becomes 0; 0 = hidden only by a change of the hint
    int ExpandDelay() const { return FExpandDelay; }
    void SetExpandDelay(int value); // below 0 becomes 0; 0 = a smart hint never expands
    int AlphaValue() const { return FAlphaValue; }
    void SetAlphaValue(int value); // held to 0..255; shows at the next repaint

    bool ShowShadow() const { return FShowShadow; }
    void SetShowShadow(bool value) { FShowShadow = value; } // read once, by Init
    bool Round() const { return FRound; }
    void SetRound(bool value) { FRound = value; }
    bool Smart() const { return FSmart; }
    void SetSmart(bool value) { FSmart = value; }
    bool ShowRect() const { return FShowRect; }
    void SetShowRect(bool value) { FShowRect = value; }

    TFont* HeaderFont() const { return FHeaderFont.get(); }
    // Copy the attributes, never keeping the caller's font; a null font raises EConvertError
    // "Cannot assign a nil to a TFont" and leaves the font as it was.
    void SetHeaderFont(const TFont* font);
    TFont* TextFont() const { return FTextFont.get(); }
    void SetTextFont(const TFont* font);

    TZelvarGradient* BkGradient() const { return FBkGradient.get(); }
    TColor RectColor() const { return FRectColor; }
    void SetRectColor(TColor value) { FRectColor = value; }

    TPublishedProperties Published() override;
    std::string ClassName() const override { return "TLumatip"; }

    // Behaviour for a host that follows the desktop's settings (LumatipHints). All of it is off
    // by default, and the component then behaves as the rest of this class says.
    //
    // Each hint shows at its full size at once instead of swelling: the desktop's tooltip
    // animation is off. With SkipFade as well, the first picture is the finished hint and no show
    // tick runs.
    bool SkipGrowth() const { return FSkipGrowth; }
    void SetSkipGrowth(bool value) { FSkipGrowth = value; }
    // Each hint shows at AlphaValue at once instead of fading in: the desktop's tooltip fade is
    // off.
    bool SkipFade() const { return FSkipFade; }
    void SetSkipFade(bool value) { FSkipFade = value; }
    // A change of ShowShadow reaches the next hint: the window class is registered anew before
    // each hint, as long as no window of it is left.
    bool ShadowPerHint() const { return FShadowPerHint; }
    void SetShadowPerHint(bool value) { FShadowPerHint = value; }
    // As with Qt's tooltips, the next hint comes after `pauseMs` instead of ShowDelay while the
    // last is fresh: for `fallAsleepMs` after it showed. The component is then the one that sets
    // the application's hint pause, in both states. 0 for either (the default): off.
    void SetAwakePause(int pauseMs, int fallAsleepMs);
    // Raised with the component as sender once a hint window has opened, and once it has gone.
    const TNotifyEvent& OnHintWindowShow() const { return FOnHintWindowShow; }
    void SetOnHintWindowShow(TNotifyEvent handler) { FOnHintWindowShow = std::move(handler); }
    const TNotifyEvent& OnHintWindowHide() const { return FOnHintWindowHide; }
    void SetOnHintWindowHide(TNotifyEvent handler) { FOnHintWindowHide = std::move(handler); }
    // Hides the hint on screen at once, as the hide timer does: it stays away until the hint text
    // changes. Nothing happens without a hint on screen.
    void HideHint();

    // The application hands its hints over here (THintPresenter): a change of its hint text is
    // OnHint, a hint that is due is OnShowHint's.
    void HintChanged() override;
    bool PresentHint(const THintRequest& request) override;

    // The hint machinery, public so that tests can drive it. OnShowHint shows the hint of
    // hintInfo.Request.
    void OnShowHint(std::string& hintStr, bool& canShow, THintInfo& hintInfo);
    void OnHint(TObject* sender);
    void OnShowTimer(TObject* sender);
    void OnExpandTimer(TObject* sender);
    void OnHideTimer(TObject* sender);

    // Read-only views of the hint state, for tests and tools.
    classlib::win32::HWND HintWindow() const { return FHintWnd; }
    bool Showing() const { return FShowing; }
    bool Expanded() const { return FExpanded; }
    const QString& Header() const { return FHeader; }
    const QString& Text() const { return FText; }
    // The hint being shown or last shown, as it was handed down.
    const THintRequest& Request() const { return FRequest; }
    // Takes `request` as the hint the next steps build (HintParser, MeasureHint, PaintHDC) without
    // showing it: for tools that run the steps one by one. ShowLumatip takes its own.
    void SetRequest(const THintRequest& request) { FRequest = request; }
    int HeaderHeight() const { return FHeaderHeight; }
    int HintWidth() const { return FHintWidth; }
    int HintHeight() const { return FHintHeight; }
    int FullWidth() const { return FFullWidth; }
    int FullHeight() const { return FFullHeight; }
    int HintLeft() const { return FLeft; }
    int HintTop() const { return FTop; }
    int AnimStep() const { return FAnimStep; }
    TBitmap* Bitmap() const { return FBitmap.get(); }
    TTimer* ShowTimer() const { return FShowTimer.get(); }
    TTimer* HideTimer() const { return FHideTimer.get(); }
    TTimer* ExpandTimer() const { return FExpandTimer.get(); }

    // Builds the hint from the application's current hint text at the cursor and opens its
    // window. The window belongs to the program's focus window; on Wayland, where a hint needs a
    // window to belong to, it does not show while the program has no visible focus window.
    void ShowLumatip();
    // The same for a hint handed down as a whole: its text, dialect, control, cursor, monitor and
    // the window it belongs to come from `request`, nothing from the application.
    void ShowLumatip(const THintRequest& request);
    // Splits the request's text into FHeader and FText by the rules of its dialect.
    void HintParser();
    // Measures header and body with their fonts, sets the full and the first-shown size and
    // places the hint at the request's cursor.
    void MeasureHint();
    // Sets FLeft and FTop for a hint of that size next to the request's cursor, within its
    // monitor, and FBitmap's device pixel ratio to that monitor's.
    void GetCursorPosition(int width, int height);
    // Paints the whole hint into FBitmap at W x H, its text moved by (X, Y).
    void PaintHDC(int W, int H, int X, int Y);

    // The window class of the hint windows; registering it again fails harmlessly.
    static constexpr const char* WindowClassName = "LumatipClass";
    static constexpr const char* WindowTitle = "Lumatip";

    // Defaults of the published properties; form files leave out values equal to them.
    static constexpr int DefaultShowDelay = 1000;
    static constexpr int DefaultHideDelay = 10000;
    static constexpr int DefaultExpandDelay = 2000;
    static constexpr int DefaultAlphaValue = 220;
    static constexpr TColor DefaultRectColor = 0x808080;

private:
    void RegisterClassA();
    void UpdateHint(int inset);
    // The request's cursor, monitor and ratio brought to where the mouse is now.
    void FollowCursor();
    // Measures (QtTextCalcRect) or draws one of the texts in the canvas's font by its dialect.
    void DrawHintText(const QString& text, TRect& rect, bool measure, bool rich);
    // The layout flags of a Qt text by the request's direction.
    std::uint32_t QtFormat(bool rich) const;
    // The body as assistive technology reads it: a rich body without its markup.
    QString BodyPlainText();
    bool QtDialect() const { return FRequest.Dialect == THintDialect::Qt; }
    // Destroys the hint window and raises OnHintWindowHide last: callers touch nothing after it.
    void DestroyHint();
    void RaiseEvent(const TNotifyEvent& event);
    void StopTimers();
    void ReleaseApplicationEvents();
    void PaintFrame(int W, int H);
    void StartShowing();
    void WakeUp();
    void OnFallAsleepTimer(TObject* sender);

    classlib::win32::HWND FHintWnd = 0;
    bool FShowShadow = true;
    bool FRound = true;
    bool FShowing = false;
    bool FShowRect = true;
    bool FSmart = false;
    bool FExpanded = false;
    int FShowDelay = DefaultShowDelay;
    int FHideDelay = DefaultHideDelay;
    int FExpandDelay = DefaultExpandDelay;
    int FAlphaValue = DefaultAlphaValue;
    int FHintWidth = 0;
    int FHintHeight = 0;
    int FFullWidth = 0;
    int FFullHeight = 0;
    int FAnimStep = 0;
    int FHeaderHeight = 0;
    QString FHeader;
    QString FText;
    THintRequest FRequest;
    bool FRichText = false;   // the body is rich text (Qt's dialect only)
    QString FCollapsedHeader; // the header with the collapsed suffix, made once per hint
    int FLeft = 0;
    int FTop = 0;
    std::unique_ptr<TBitmap> FBitmap;
    std::unique_ptr<TFont> FHeaderFont;
    std::unique_ptr<TFont> FTextFont;
    std::unique_ptr<TTimer> FShowTimer;
    std::unique_ptr<TTimer> FHideTimer;
    std::unique_ptr<TTimer> FExpandTimer;
    std::unique_ptr<TZelvarGradient> FBkGradient;
    TColor FRectColor = DefaultRectColor;
    bool FSkipGrowth = false;
    bool FSkipFade = false;
    bool FShadowPerHint = false;
    int FAwakePause = 0;
    std::unique_ptr<TTimer> FFallAsleepTimer;
    TNotifyEvent FOnHintWindowShow;
    TNotifyEvent FOnHintWindowHide;
    // Expires with the component, so that an Init left for later is dropped with it.
    std::shared_ptr<int> FLifetime = std::make_shared<int>(0);
};

// Makes TLumatip known to the form loader; a program calls it before it loads a form that holds
// one.
LUMATIP_EXPORT void RegisterLumatipClasses();

// Registers TLumatip on the component palette page "Samples" for a design environment (and with the
// form loader, as a design environment needs both).
LUMATIP_EXPORT void Register();

} // namespace lumatip
