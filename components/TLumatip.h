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

/// A non-visual component that takes the application's hints over once Init() has run: it shows
/// each hint in its own top-most, translucent, click-through window next to the cursor, with a
/// bold header above the body on a gradient, grows and fades it in, hides it after HideDelay or
/// when the hint text changes, and in Smart mode first shows only the header with " ...".
class LUMATIP_EXPORT TLumatip : public TComponent, public THintPresenter {
public:
    /// Creates the component, owned by `owner` (a form, say), with the published defaults; it
    /// takes no hint over until Init() has run.
    explicit TLumatip(TComponent* owner);
    /// Hides a hint that is up and gives the application its own hints back.
    ~TLumatip() override;

    /// Connects the component to the application's hint machinery. Call once the stored properties
    /// are in place; until then the application shows its own hints. In a program that made only a
    /// QApplication, this also creates the application object and attaches it to the QApplication
    /// (see AttachApplication); raises EOSError where no QApplication runs. Called while the
    /// QApplication is still being built (from Qt's start-up hook for libraries), it does its work
    /// once the application's event loop turns.
    void Init();

    /// Milliseconds the mouse rests on a control before its hint shows (published ShowDelay).
    int ShowDelay() const { return FShowDelay; }
    void SetShowDelay(int value); ///< below 0 becomes 0; also sets the application's hint pause
    /// Milliseconds a hint stays up (published HideDelay).
    int HideDelay() const { return FHideDelay; }
    void SetHideDelay(int value); ///< below 0 becomes 0; 0 = hidden only by a change of the hint
    /// Milliseconds a smart hint shows its header alone before it grows (published ExpandDelay).
    int ExpandDelay() const { return FExpandDelay; }
    void SetExpandDelay(int value); ///< below 0 becomes 0; 0 = a smart hint never expands
    /// The hint window's constant alpha, 0 (invisible) to 255 (opaque) (published AlphaValue).
    int AlphaValue() const { return FAlphaValue; }
    void SetAlphaValue(int value); ///< held to 0..255; shows at the next repaint

    /// Whether the hint window asks the desktop for a drop shadow (published ShowShadow).
    bool ShowShadow() const { return FShowShadow; }
    /// Read once, by Init, unless ShadowPerHint is set.
    void SetShowShadow(bool value) { FShowShadow = value; }
    /// Whether the hint's corners are rounded (published Round).
    bool Round() const { return FRound; }
    /// Takes effect on the next hint.
    void SetRound(bool value) { FRound = value; }
    /// Whether a hint first shows its header alone with " ..." and grows after ExpandDelay
    /// (published Smart).
    bool Smart() const { return FSmart; }
    /// Takes effect on the next hint.
    void SetSmart(bool value) { FSmart = value; }
    /// Whether the hint has a one-pixel frame in RectColor (published ShowRect).
    bool ShowRect() const { return FShowRect; }
    /// Takes effect on the next hint.
    void SetShowRect(bool value) { FShowRect = value; }

    /// The header's font (published HeaderFont), owned by the component.
    TFont* HeaderFont() const { return FHeaderFont.get(); }
    /// Copy the attributes, never keeping the caller's font; a null font raises EConvertError
    /// "Cannot assign a nil to a TFont" and leaves the font as it was.
    void SetHeaderFont(const TFont* font);
    /// The body's font (published TextFont), owned by the component.
    TFont* TextFont() const { return FTextFont.get(); }
    /// Copies the attributes as SetHeaderFont does.
    void SetTextFont(const TFont* font);

    /// The background's gradient (published BkGradient), owned by the component; set it up
    /// through its own setters.
    TZelvarGradient* BkGradient() const { return FBkGradient.get(); }
    /// The frame's colour (published RectColor); a negative value is a system colour.
    TColor RectColor() const { return FRectColor; }
    /// Takes effect on the next hint.
    void SetRectColor(TColor value) { FRectColor = value; }

    /// The published properties, which the form loader assigns by name.
    TPublishedProperties Published() override;
    /// "TLumatip", the class name a form file gives.
    std::string ClassName() const override { return "TLumatip"; }

    /// @name For a host that follows the desktop's settings
    /// Behaviour for a host such as LumatipHints. All of it is off by default, and the component
    /// then behaves as the rest of this class says.
    ///@{

    /// Each hint shows at its full size at once instead of swelling: the desktop's tooltip
    /// animation is off. With SkipFade as well, the first picture is the finished hint and no show
    /// tick runs.
    bool SkipGrowth() const { return FSkipGrowth; }
    /// Sets SkipGrowth, from the next hint on.
    void SetSkipGrowth(bool value) { FSkipGrowth = value; }
    /// Each hint shows at AlphaValue at once instead of fading in: the desktop's tooltip fade is
    /// off.
    bool SkipFade() const { return FSkipFade; }
    /// Sets SkipFade, from the next hint on.
    void SetSkipFade(bool value) { FSkipFade = value; }
    /// A change of ShowShadow reaches the next hint: the window class is registered anew before
    /// each hint, as long as no window of it is left.
    bool ShadowPerHint() const { return FShadowPerHint; }
    /// Sets ShadowPerHint.
    void SetShadowPerHint(bool value) { FShadowPerHint = value; }
    /// As with Qt's tooltips, the next hint comes after `pauseMs` instead of ShowDelay while the
    /// last is fresh: for `fallAsleepMs` after it showed. The component is then the one that sets
    /// the application's hint pause, in both states. 0 for either (the default): off.
    void SetAwakePause(int pauseMs, int fallAsleepMs);
    /// Raised with the component as sender once a hint window has opened.
    const TNotifyEvent& OnHintWindowShow() const { return FOnHintWindowShow; }
    /// Sets the handler; an empty one raises nothing.
    void SetOnHintWindowShow(TNotifyEvent handler) { FOnHintWindowShow = std::move(handler); }
    /// Raised with the component as sender once a hint window has gone.
    const TNotifyEvent& OnHintWindowHide() const { return FOnHintWindowHide; }
    /// Sets the handler; an empty one raises nothing.
    void SetOnHintWindowHide(TNotifyEvent handler) { FOnHintWindowHide = std::move(handler); }
    /// Hides the hint on screen at once, as the hide timer does: it stays away until the hint text
    /// changes. Nothing happens without a hint on screen.
    void HideHint();
    ///@}

    /// @name The application's hand-off
    /// The application hands its hints over here: a change of its hint text, and a hint that is
    /// due, with its request.
    ///@{

    /// The application's hint text changed: a hint shown for the text before goes.
    void HintChanged() override;
    /// A hint is due: shows `request`, which carries all of it; always true, as the component
    /// takes every hint over.
    bool PresentHint(const THintRequest& request) override;
    ///@}

    /// @name The hint machinery
    /// Public so that the application's events and tests can drive it.
    ///@{

    /// Shows the hint of hintInfo.Request, as the application's show-hint event would.
    void OnShowHint(std::string& hintStr, bool& canShow, THintInfo& hintInfo);
    /// The application's hint-changed event: a new hint text hides the hint that is up.
    void OnHint(TObject* sender);
    /// A tick of the show animation: the hint grows and fades in.
    void OnShowTimer(TObject* sender);
    /// The expand delay ran out: a smart hint grows to its full text.
    void OnExpandTimer(TObject* sender);
    /// The hide delay ran out: the hint goes until the hint text changes.
    void OnHideTimer(TObject* sender);

    /// Builds the hint from the application's current hint text at the cursor and opens its
    /// window. The window belongs to the program's focus window; on Wayland, where a hint needs a
    /// window to belong to, it does not show while the program has no visible focus window.
    void ShowLumatip();
    /// The same for a hint handed down as a whole: its text, dialect, control, cursor, monitor and
    /// the window it belongs to come from `request`, nothing from the application.
    void ShowLumatip(const THintRequest& request);
    /// Splits the request's text into FHeader and FText by the rules of its dialect.
    void HintParser();
    /// Measures header and body with their fonts, sets the full and the first-shown size and
    /// places the hint at the request's cursor.
    void MeasureHint();
    /// Sets FLeft and FTop for a hint of that size next to the request's cursor, within its
    /// monitor, and FBitmap's device pixel ratio to that monitor's.
    void GetCursorPosition(int width, int height);
    /// Paints the whole hint into FBitmap at W x H, its text moved by (X, Y).
    void PaintHDC(int W, int H, int X, int Y);
    ///@}

    /// The window class of the hint windows; registering it again fails harmlessly.
    static constexpr const char* WindowClassName = "LumatipClass";
    /// The hint windows' title.
    static constexpr const char* WindowTitle = "Lumatip";

    /// @name Defaults of the published properties
    /// Form files leave out values equal to them.
    ///@{
    static constexpr int DefaultShowDelay = 1000;        ///< ShowDelay's
    static constexpr int DefaultHideDelay = 10000;       ///< HideDelay's
    static constexpr int DefaultExpandDelay = 2000;      ///< ExpandDelay's
    static constexpr int DefaultAlphaValue = 220;        ///< AlphaValue's
    static constexpr TColor DefaultRectColor = 0x808080; ///< RectColor's
    ///@}

private:
    // The hint state as the Qt face, the tests and the tools of this build read it.
    friend class TLumatipState;

    void RegisterClassA();
    void UpdateHint(int inset);
    // Gives the hint window its rounded region for that size, unless it has one of that size.
    void ShapeHintWindow(int width, int height);
    // Where a hint in Qt's dialect of that size goes: where Qt's tip would go.
    TPoint PlaceQtText(int width, int height) const;
    // The request's cursor, monitor and ratio brought to where the mouse is now.
    void FollowCursor();
    // Measures (QtTextCalcRect) or draws one of the texts in the canvas's font by its dialect.
    void DrawHintText(const QString& text, TRect& rect, bool measure, bool rich);
    // The layout flags of a Qt text.
    static std::uint32_t QtFormat(bool rich);
    // Where a text is drawn within the text area from (left, top) to (right, bottom).
    TRect TextBox(int left, int top, int right, int bottom, int measuredWidth,
                  bool rightToLeft) const;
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
    int FRegionWidth = 0; // the size the hint window's region was made for; 0 x 0: none yet
    int FRegionHeight = 0;
    QString FHeader;
    QString FText;
    THintRequest FRequest;
    bool FRichText = false;   // the body is rich text (Qt's dialect only)
    QString FCollapsedHeader; // the header with the collapsed suffix, made once per hint
    // The widths header and body were measured at, and whether a Qt plain text runs right to left.
    int FHeaderTextWidth = 0;
    int FBodyTextWidth = 0;
    bool FHeaderRightToLeft = false;
    bool FBodyRightToLeft = false;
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
