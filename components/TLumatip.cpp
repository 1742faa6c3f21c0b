#include "TLumatip.h"

#include "HintLayout.h"
#include "TZelvarGradient.h"
#include "app/ApplicationAttach.h"
#include "app/TApplication.h"
#include "graphics/QtTextDraw.h"
#include "graphics/TBitmap.h"
#include "graphics/TCanvas.h"
#include "graphics/TFont.h"
#include "graphics/TextDraw.h"
#include "objects/TClassRegistry.h"
#include "strings/Exceptions.h"
#include "timers/TTimer.h"
#include "windows/WindowApi.h"

#include <algorithm>
#include <optional>

namespace lumatip {

using namespace classlib::win32;

namespace {

constexpr int MaxAlpha = 255;
// How much of a rich text is read as plain text to find its header: a header is a line, and a
// huge text is not converted whole for it.
constexpr qsizetype RichHeaderReach = 4096;
// The rounded outline: an ellipse of this size at each corner of the window's region.
constexpr int RegionCornerSize = 2;

constexpr std::uint32_t HintClassStyle = CS_HREDRAW | CS_VREDRAW;
constexpr std::uint32_t HintExStyle =
    WS_EX_LAYERED | WS_EX_TOOLWINDOW | WS_EX_TRANSPARENT | WS_EX_TOPMOST;
constexpr std::uint32_t HintStyle = WS_POPUP | WS_CLIPSIBLINGS;
constexpr std::uint32_t ResizeOnly = SWP_NOMOVE | SWP_NOZORDER | SWP_NOREDRAW | SWP_NOACTIVATE;

// The hint window is never painted in answer to a message: its picture comes from the layered
// updates alone.
LRESULT hintWindowProc(HWND window, std::uint32_t message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(window, message, wParam, lParam);
}

int clampDelay(int value) {
    return value < 0 ? 0 : value;
}

bool holdsTwoMarkers(const QString& text) {
    const qsizetype first = text.indexOf(HintLayout::HeaderMarker);
    return first >= 0 && text.indexOf(HintLayout::HeaderMarker, first + 1) >= 0;
}

// Qt's tip's top-left, moved back onto the monitor where the hint is larger than Qt's label.
TPoint atTipPlace(const TRect& tip, int width, int height, const TRect& monitor) {
    return {std::max(monitor.Left, std::min(tip.Left, monitor.Right - width)),
            std::max(monitor.Top, std::min(tip.Top, monitor.Bottom - height))};
}

// The position Qt placed its tip label for: the cursor for a tip asked at rest, else the one of
// Qt's placements (beside the cursor, or flipped at an edge) that puts the label where it is.
std::optional<TPoint> qtTipPos(const THintRequest& request, TSize cursor) {
    const TRect& tip = request.TipPlace;
    const TPoint corner{tip.Left, tip.Top};
    const auto placesLabel = [&](TPoint pos) {
        return HintLayout::PlaceQtHint(pos, tip.Width(), tip.Height(), request.Monitor, cursor) ==
               corner;
    };
    if (placesLabel(request.Cursor))
        return request.Cursor;
    const int x = corner.X - HintLayout::QtTipOffsetX;
    const int y = corner.Y - cursor.cy;
    for (const TPoint pos : {TPoint{x, y}, TPoint{x + HintLayout::QtTipFlipX + tip.Width(), y},
                             TPoint{x, y + HintLayout::QtTipFlipY + tip.Height()},
                             TPoint{x + HintLayout::QtTipFlipX + tip.Width(),
                                    y + HintLayout::QtTipFlipY + tip.Height()}})
        if (placesLabel(pos))
            return pos;
    return std::nullopt;
}

// A null source is refused in the words of TPersistent::Assign, before anything is copied.
void assignFont(TFont& target, const TFont* source) {
    if (source == nullptr)
        throw EConvertError("Cannot assign a nil to a " + target.ClassName());
    target.Assign(*source);
}

} // namespace

TLumatip::TLumatip(TComponent* owner)
    : TComponent(owner), FBitmap(std::make_unique<TBitmap>()),
      FHeaderFont(std::make_unique<TFont>()), FTextFont(std::make_unique<TFont>()),
      FShowTimer(std::make_unique<TTimer>()), FHideTimer(std::make_unique<TTimer>()),
      FExpandTimer(std::make_unique<TTimer>()), FBkGradient(std::make_unique<TZelvarGradient>()),
      FFallAsleepTimer(std::make_unique<TTimer>()) {
    FFallAsleepTimer->SetEnabled(false);
    FFallAsleepTimer->SetOnTimer(MakeNotifyEvent(this, &TLumatip::OnFallAsleepTimer));
}

TLumatip::~TLumatip() {
    // A host hears of no hint going while the component goes with it.
    FOnHintWindowHide = nullptr;
    StopTimers();
    FFallAsleepTimer.reset();
    FShowTimer.reset();
    FHideTimer.reset();
    FExpandTimer.reset();
    DestroyHint();
    ReleaseApplicationEvents();
}

// The application's hints may have passed to another component since Init; only where they still
// lead here are they let go.
void TLumatip::ReleaseApplicationEvents() {
    if (Application == nullptr)
        return;
    if (Application->HintPresenter() == this)
        Application->SetHintPresenter(nullptr);
}

void TLumatip::Init() {
    if (ApplicationStartingUp()) {
        CallWhenApplicationReady(FLifetime, [this] { Init(); });
        return;
    }
    // A plain Qt Widgets program has no application object of its own; it gets one here.
    AttachApplication();
    RegisterClassA();
    FShowTimer->SetOnTimer(MakeNotifyEvent(this, &TLumatip::OnShowTimer));
    FShowTimer->SetEnabled(false);
    FShowTimer->SetInterval(HintLayout::ShowTickMs);
    FHideTimer->SetOnTimer(MakeNotifyEvent(this, &TLumatip::OnHideTimer));
    FHideTimer->SetEnabled(false);
    FHideTimer->SetInterval(FHideDelay);
    FExpandTimer->SetOnTimer(MakeNotifyEvent(this, &TLumatip::OnExpandTimer));
    FExpandTimer->SetEnabled(false);
    FExpandTimer->SetInterval(FExpandDelay);
    Application->SetHintPause(FShowDelay);
    Application->SetHintPresenter(this);
}

void TLumatip::SetShowDelay(int value) {
    if (value == FShowDelay)
        return;
    FShowDelay = clampDelay(value);
    // Before Init there may be no application object yet; Init hands the pause over then.
    if (Application != nullptr)
        Application->SetHintPause(FShowDelay);
}

void TLumatip::SetHideDelay(int value) {
    if (value == FHideDelay)
        return;
    FHideDelay = clampDelay(value);
    FHideTimer->SetInterval(FHideDelay);
}

void TLumatip::SetExpandDelay(int value) {
    if (value == FExpandDelay)
        return;
    FExpandDelay = clampDelay(value);
    FExpandTimer->SetInterval(FExpandDelay);
}

void TLumatip::SetAlphaValue(int value) {
    FAlphaValue = value < 0 ? 0 : (value > MaxAlpha ? MaxAlpha : value);
}

void TLumatip::SetHeaderFont(const TFont* font) {
    assignFont(*FHeaderFont, font);
}

void TLumatip::SetTextFont(const TFont* font) {
    assignFont(*FTextFont, font);
}

TPublishedProperties TLumatip::Published() {
    TPublishedProperties properties = TComponent::Published();
    properties.Value("ShowDelay", [this](const TPropertyValue& v) { SetShowDelay(v.AsInteger()); })
        .Value("HideDelay", [this](const TPropertyValue& v) { SetHideDelay(v.AsInteger()); })
        .Value("ExpandDelay", [this](const TPropertyValue& v) { SetExpandDelay(v.AsInteger()); })
        .Value("AlphaValue", [this](const TPropertyValue& v) { SetAlphaValue(v.AsInteger()); })
        .Value("ShowShadow", [this](const TPropertyValue& v) { SetShowShadow(v.AsBool()); })
        .Value("Round", [this](const TPropertyValue& v) { SetRound(v.AsBool()); })
        .Value("Smart", [this](const TPropertyValue& v) { SetSmart(v.AsBool()); })
        .Value("ShowRect", [this](const TPropertyValue& v) { SetShowRect(v.AsBool()); })
        .Object("HeaderFont", [this] { return FHeaderFont.get(); })
        .Object("TextFont", [this] { return FTextFont.get(); })
        .Object("BkGradient", [this] { return FBkGradient.get(); })
        .Value("RectColor", [this](const TPropertyValue& v) { SetRectColor(ColorValue(v)); });
    return properties;
}

// ---- The hint window's life ----------------------------------------------------------------

void TLumatip::RegisterClassA() {
    WNDCLASSEXA windowClass;
    windowClass.style = HintClassStyle | (FShowShadow ? CS_DROPSHADOW : 0);
    windowClass.lpfnWndProc = hintWindowProc;
    windowClass.lpszClassName = WindowClassName;
    RegisterClassExA(&windowClass);
}

void TLumatip::HintChanged() {
    OnHint(Application);
}

bool TLumatip::PresentHint(const THintRequest& request) {
    ShowLumatip(request);
    return true;
}

void TLumatip::OnShowHint(std::string& /*hintStr*/, bool& canShow, THintInfo& hintInfo) {
    ShowLumatip(hintInfo.Request);
    canShow = false;
}

void TLumatip::OnHint(TObject* /*sender*/) {
    if (!FShowing)
        return;
    StopTimers();
    // The latch is released first: the hide handler may destroy the component.
    FShowing = false;
    DestroyHint();
}

void TLumatip::ShowLumatip() {
    if (FShowing)
        return;
    ShowLumatip(Application->MakeHintRequest(nullptr, Application->Mouse().CursorPos()));
}

void TLumatip::ShowLumatip(const THintRequest& request) {
    if (FShowing)
        return;
    FShowing = true;
    FRequest = request;
    HintParser();
    MeasureHint();
    // Only a class without windows can be registered anew; another component's hint keeps it.
    if (FShadowPerHint && UnregisterClassA(WindowClassName))
        RegisterClassA();
    FHintWnd = CreateWindowExA(HintExStyle, WindowClassName, WindowTitle, HintStyle, FLeft, FTop,
                               FHintWidth, FHintHeight, 0, 0, 0, nullptr);
    if (FHintWnd == 0)
        return;
    FRegionWidth = 0;
    FRegionHeight = 0;
    // Named before it shows, so that assistive technology reads the whole hint as it appears.
    SetWindowTextW(FHintWnd, QtDialect() ? HintLayout::AccessibleQtText(FHeader, BodyPlainText())
                                         : HintLayout::AccessibleText(FHeader, FText));
    SetWindowOwner(FHintWnd, FRequest.Window);
    ShowWindow(FHintWnd, SW_SHOWNOACTIVATE);
    FExpanded = !FSmart;
    WakeUp();
    StartShowing();
    // Last: the handler may destroy the component.
    RaiseEvent(FOnHintWindowShow);
}

void TLumatip::StartShowing() {
    if (!(FSkipGrowth && FSkipFade)) {
        FAnimStep = HintLayout::AnimStart;
        FShowTimer->SetEnabled(true);
        FHideTimer->SetEnabled(true);
        return;
    }
    // Neither swell nor fade: the first picture is the hint at rest, as the last tick paints it.
    FAnimStep = 0;
    FHideTimer->SetEnabled(true);
    UpdateHint(0);
    if (FSmart)
        FExpandTimer->SetEnabled(true);
}

void TLumatip::SetAwakePause(int pauseMs, int fallAsleepMs) {
    FAwakePause = clampDelay(pauseMs);
    FFallAsleepTimer->SetInterval(clampDelay(fallAsleepMs));
    if (FAwakePause == 0 && FFallAsleepTimer->Enabled())
        OnFallAsleepTimer(this);
}

// A hint that shows keeps the hints awake: the next one comes after the short pause.
void TLumatip::WakeUp() {
    if (FAwakePause == 0 || FFallAsleepTimer->Interval() == 0 || Application == nullptr)
        return;
    FFallAsleepTimer->SetEnabled(false);
    FFallAsleepTimer->SetEnabled(true);
    Application->SetHintPause(FAwakePause);
}

void TLumatip::OnFallAsleepTimer(TObject* /*sender*/) {
    FFallAsleepTimer->SetEnabled(false);
    if (Application != nullptr)
        Application->SetHintPause(FShowDelay);
}

void TLumatip::OnShowTimer(TObject* /*sender*/) {
    FAnimStep -= HintLayout::AnimStepSize;
    int inset = 0;
    if (FAnimStep <= 0) {
        FShowTimer->SetEnabled(false);
        if (FSmart)
            FExpandTimer->SetEnabled(true);
    } else if (!FSkipGrowth) {
        inset = HintLayout::AnimationInset(FAnimStep);
    }
    UpdateHint(inset);
}

void TLumatip::UpdateHint(int inset) {
    const TSize size{FHintWidth + 2 * inset, FHintHeight + 2 * inset};
    const TPoint origin{FLeft - inset, FTop - inset};
    BLENDFUNCTION blend;
    blend.SourceConstantAlpha = HintLayout::AnimationAlpha(FAlphaValue, FSkipFade ? 0 : FAnimStep);
    PaintHDC(size.cx, size.cy, inset, inset);
    const TPoint sourceOrigin{0, 0};
    UpdateLayeredWindow(FHintWnd, nullptr, &origin, &size, FBitmap->Canvas()->Handle(),
                        &sourceOrigin, 0, &blend, ULW_ALPHA);
    if (FRound)
        ShapeHintWindow(size.cx, size.cy);
}

void TLumatip::ShapeHintWindow(int width, int height) {
    // The window keeps its region while its size stays, as through most of a fade.
    if (width == FRegionWidth && height == FRegionHeight)
        return;
    const HRGN region =
        CreateRoundRectRgn(0, 0, width + 1, height + 1, RegionCornerSize, RegionCornerSize);
    if (SetWindowRgn(FHintWnd, region, false) == 0) {
        // A window that is gone leaves the region with its maker.
        DeleteObject(region);
        return;
    }
    FRegionWidth = width;
    FRegionHeight = height;
}

void TLumatip::OnExpandTimer(TObject* /*sender*/) {
    FExpandTimer->SetEnabled(false);
    FExpanded = true;
    FHintWidth = FFullWidth;
    FHintHeight = FFullHeight;
    FollowCursor();
    GetCursorPosition(FHintWidth, FHintHeight);
    SetWindowPos(FHintWnd, 0, 0, 0, FFullWidth, FFullHeight, ResizeOnly);
    UpdateHint(0);
}

void TLumatip::OnHideTimer(TObject* /*sender*/) {
    if (!FShowing)
        return;
    StopTimers();
    // Qt's tip goes with the hint that shows it.
    if (FRequest.IsQtTip() && FHintWnd != 0 && Application != nullptr)
        Application->HideToolTip();
    DestroyHint();
}

void TLumatip::HideHint() {
    if (FHintWnd != 0)
        OnHideTimer(this);
}

void TLumatip::DestroyHint() {
    if (FHintWnd == 0)
        return;
    DestroyWindow(FHintWnd);
    FHintWnd = 0;
    // Last: the handler may destroy the component.
    RaiseEvent(FOnHintWindowHide);
}

// A copy runs, so that a handler that destroys the component, or replaces itself, runs to its end.
void TLumatip::RaiseEvent(const TNotifyEvent& event) {
    if (!event)
        return;
    const TNotifyEvent handler = event;
    handler(this);
}

void TLumatip::StopTimers() {
    if (FShowTimer == nullptr)
        return;
    FShowTimer->SetEnabled(false);
    FHideTimer->SetEnabled(false);
    FExpandTimer->SetEnabled(false);
}

// ---- Text, size and place ------------------------------------------------------------------

void TLumatip::HintParser() {
    if (!QtDialect()) {
        HintLayout::ParsedHint hint = HintLayout::ParseHint(FRequest.Text);
        FRichText = false;
        FHeader = std::move(hint.Header);
        FText = std::move(hint.Body);
    } else if (IsQtRichText(FRequest.Text)) {
        // The header of rich text is read from its plain first line; the body stays rich. Only a
        // text with two markers in its markup has a header, so no other is read as plain text.
        HintLayout::ParsedHint hint =
            holdsTwoMarkers(FRequest.Text)
                ? HintLayout::ParseQtRichHint(
                      FRequest.Text, QtPlainText(FRequest.Text.first(std::min(FRequest.Text.size(),
                                                                              RichHeaderReach)),
                                                 true))
                : HintLayout::ParsedHint{QString(), FRequest.Text};
        FRichText = true;
        FHeader = hint.Header.isEmpty() ? QString() : QtPlainText(hint.Header, true);
        FText = std::move(hint.Body);
    } else {
        HintLayout::ParsedHint hint = HintLayout::ParseQtHint(FRequest.Text);
        FRichText = false;
        FHeader = std::move(hint.Header);
        FText = std::move(hint.Body);
    }
    FCollapsedHeader = FHeader + HintLayout::CollapsedSuffix;
    // A Qt plain text runs in the direction of its own first letters, and so stands at the right
    // of the hint where that is right to left; each paragraph of rich text aligns itself.
    FHeaderRightToLeft = QtDialect() && FHeader.isRightToLeft();
    FBodyRightToLeft = QtDialect() && !FRichText && FText.isRightToLeft();
}

void TLumatip::MeasureHint() {
    // A Qt text takes the width Qt's tooltip gives it on the monitor it shows on.
    const int width = QtDialect() && FRequest.Monitor.Width() > 0 ? FRequest.Monitor.Width()
                                                                  : HintLayout::MeasuringWidth;
    TRect headerRect{0, 0, width, 0};
    TRect bodyRect{0, 0, width, 0};
    TCanvas* canvas = FBitmap->Canvas();
    canvas->SetFont(*FHeaderFont);
    DrawHintText(FSmart ? FCollapsedHeader : FHeader, headerRect, true, false);
    canvas->SetFont(*FTextFont);
    DrawHintText(FText, bodyRect, true, FRichText);
    FHeaderTextWidth = headerRect.Right;
    FBodyTextWidth = bodyRect.Right;
    // Cut to the monitor the hint will show on, so that it never reaches onto another one.
    const TSize screen{FRequest.Monitor.Width(), FRequest.Monitor.Height()};
    const HintLayout::HintSizes sizes =
        HintLayout::FitToScreen(HintLayout::ComputeSizes({headerRect.Right, headerRect.Bottom},
                                                         {bodyRect.Right, bodyRect.Bottom}, FSmart),
                                screen);
    FHeaderHeight = sizes.HeaderHeight;
    FFullWidth = sizes.FullWidth;
    FFullHeight = sizes.FullHeight;
    FHintWidth = sizes.HintWidth;
    FHintHeight = sizes.HintHeight;
    GetCursorPosition(FHintWidth, FHintHeight);
}

void TLumatip::GetCursorPosition(int width, int height) {
    // Against the edges of the monitor under the cursor, not the primary one's size: on a desk
    // of two monitors the hint stays on the one the mouse is on.
    const TPoint place =
        QtDialect() ? PlaceQtText(width, height)
                    : HintLayout::PlaceHint(FRequest.Cursor, width, height, FRequest.Monitor);
    FLeft = place.X;
    FTop = place.Y;
    // The picture is painted at the device pixel ratio of the monitor it shows on, to be as sharp
    // there as the program's own windows.
    FBitmap->SetDevicePixelRatio(FRequest.DevicePixelRatio);
}

TPoint TLumatip::PlaceQtText(int width, int height) const {
    const TSize cursor = HintLayout::QtCursorSize(FRequest.DevicePixelRatio);
    if (!FRequest.IsQtTip())
        return HintLayout::PlaceQtHint(FRequest.Cursor, width, height, FRequest.Monitor, cursor);
    // Qt's tip goes where Qt's would go for showText's position, found back from its label.
    if (const std::optional<TPoint> pos = qtTipPos(FRequest, cursor))
        return HintLayout::PlaceQtHint(*pos, width, height, FRequest.Monitor, cursor);
    return atTipPlace(FRequest.TipPlace, width, height, FRequest.Monitor);
}

void TLumatip::FollowCursor() {
    const TPoint cursor = Application->Mouse().CursorPos();
    FRequest.Cursor = cursor;
    FRequest.Monitor = Application->Screen().MonitorRect(cursor);
    FRequest.DevicePixelRatio = Application->Screen().DevicePixelRatio(cursor);
}

// The class library's text ends at its first NUL, as its 8-bit strings do when drawn; a Qt text
// is laid out as Qt lays out a tooltip, in the control's direction.
void TLumatip::DrawHintText(const QString& text, TRect& rect, bool measure, bool rich) {
    HDC dc = FBitmap->Canvas()->Handle();
    if (!QtDialect()) {
        const qsizetype end = text.indexOf(QChar::Null);
        DrawTextW(dc, QStringView(text).left(end < 0 ? text.size() : end), &rect,
                  DT_WORDBREAK | (measure ? DT_CALCRECT : 0));
        return;
    }
    DrawQtText(dc, text, &rect,
               QtFormat(rich) | (measure ? std::uint32_t{QtTextCalcRect | QtTextTipWidth} : 0U));
}

std::uint32_t TLumatip::QtFormat(bool rich) {
    return rich ? QtTextWordBreak | QtTextRich : std::uint32_t{QtTextWordBreak};
}

// The class library's text fills the rest of the hint. A Qt text is drawn at the width it was
// measured at, so that it breaks its lines where it did then (the area may be wider for the
// other text, or narrower where the hint was cut to the monitor), on the side it runs from.
TRect TLumatip::TextBox(int left, int top, int right, int bottom, int measuredWidth,
                        bool rightToLeft) const {
    if (!QtDialect())
        return {left, top, right, bottom};
    const int width = std::min(measuredWidth, right - left);
    return rightToLeft ? TRect{right - width, top, right, bottom}
                       : TRect{left, top, left + width, bottom};
}

// A rich body reads as the document measured for it, which is not parsed a second time for this.
QString TLumatip::BodyPlainText() {
    if (!FRichText)
        return FText;
    TCanvas* canvas = FBitmap->Canvas();
    canvas->SetFont(*FTextFont);
    return QtDrawnPlainText(canvas->Handle(), FText, FBodyTextWidth, QtFormat(true));
}

// ---- The picture ---------------------------------------------------------------------------

void TLumatip::PaintHDC(int W, int H, int X, int Y) {
    FBitmap->SetSize(W, H); // one resize: width and height apart would size the pixels twice
    TCanvas* canvas = FBitmap->Canvas();
    FBkGradient->Draw(canvas->Handle(), 0, 0, W, H);
    if (FShowRect)
        PaintFrame(W, H);
    const bool collapsed = FSmart && !FExpanded;
    SetBkMode(canvas->Handle(), TRANSPARENT);
    // A Qt text stands within the hint's text area, which a right-to-left text needs.
    const int left = X + HintLayout::TextInset;
    const int right = QtDialect() ? X + FHintWidth - HintLayout::TextInset : W;
    canvas->SetFont(*FHeaderFont);
    TRect headerRect =
        TextBox(left, Y + HintLayout::TextInset, right, H, FHeaderTextWidth, FHeaderRightToLeft);
    DrawHintText(collapsed ? FCollapsedHeader : FHeader, headerRect, false, false);
    if (collapsed)
        return;
    canvas->SetFont(*FTextFont);
    TRect bodyRect = TextBox(left, Y + FHeaderHeight + HintLayout::TextInset, right, H,
                             FBodyTextWidth, FBodyRightToLeft);
    DrawHintText(FText, bodyRect, false, FRichText);
}

void TLumatip::PaintFrame(int W, int H) {
    TCanvas* canvas = FBitmap->Canvas();
    canvas->Brush()->SetColor(FRectColor);
    canvas->FrameRect(TRect{0, 0, W, H});
    if (!FRound)
        return;
    const TColor frame = ColorToRGB(FRectColor);
    const TPoint corners[] = {{1, 1}, {W - 2, 1}, {1, H - 2}, {W - 2, H - 2}};
    for (const TPoint& corner : corners)
        canvas->SetPixel(
            corner.X, corner.Y,
            BlendColor(canvas->Pixels(corner.X, corner.Y), frame, HintLayout::CornerWeight));
}

// ---- Registration --------------------------------------------------------------------------

void RegisterLumatipClasses() {
    TClassRegistry::RegisterClass("TLumatip",
                                  [](TComponent* owner) { return new TLumatip(owner); });
}

void Register() {
    RegisterLumatipClasses();
    TClassRegistry::RegisterComponents("Samples", {"TLumatip"});
}

} // namespace lumatip
