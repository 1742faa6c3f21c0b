#include "LumatipHints.h"

#include "DesktopLook.h"
#include "LumatipHintsComponent.h"
#include "LumatipLogging.h"
#include "TLumatip.h"
#include "TLumatipState.h"
#include "TZelvarGradient.h"
#include "ValueRanges.h"
#include "app/ApplicationAttach.h"
#include "app/TApplication.h"
#include "graphics/Colors.h"
#include "graphics/TFont.h"
#include "strings/Exceptions.h"
#include "strings/TCodePage.h"

#include <QApplication>
#include <QEvent>
#include <QFontInfo>
#include <QKeyEvent>
#include <QMetaMethod>
#include <QPointer>
#include <QStyle>
#include <QThread>
#include <QTimer>
#include <QToolTip>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

using namespace lumatip;

namespace {

// Qt keeps a tooltip of up to a hundred characters up this long, and so does the component.
constexpr int DefaultHideDelay = TLumatip::DefaultHideDelay;
constexpr int DefaultExpandDelay = TLumatip::DefaultExpandDelay;
// Qt's pause before the next tooltip while the last one is fresh (within the fall-asleep delay).
constexpr int AwakePauseMs = 20;
constexpr int MaxAlpha = 255;

// The program's one engine is a hidden LumatipHints of this name, a child of the application;
// every face the program or a plugin makes joins it. Faces find it by name and class name alone,
// and talk to it through Qt's meta-object system only, so that a face of another copy of this
// library (a plugin linked with its own) joins it too.
constexpr const char* EngineName = "lumatip_engine";
// A property of the engine: how many faces have joined it; at 0 it is on its way out.
constexpr const char* FacesProperty = "lumatipFaces";
// A property of the engine: a second face has been warned about once.
constexpr const char* WarnedProperty = "lumatipWarned";

QObject* findEngine() {
    if (QCoreApplication::instance() == nullptr)
        return nullptr;
    for (QObject* child : QCoreApplication::instance()->children())
        if (child->objectName() == QLatin1String(EngineName) &&
            qstrcmp(child->metaObject()->className(), "LumatipHints") == 0 &&
            child->property(FacesProperty).toInt() > 0)
            return child;
    return nullptr;
}

// The property whose change `signal` notifies, by the engine's names.
QByteArray propertyNotifiedBy(const QMetaMethod& signal) {
    const QMetaObject& meta = LumatipHints::staticMetaObject;
    for (int i = meta.propertyOffset(); i < meta.propertyCount(); ++i)
        if (meta.property(i).notifySignalIndex() == signal.methodIndex())
            return meta.property(i).name();
    return {};
}

template <class T> QVariant pushedValue(const std::optional<T>& value) {
    // Unset follows the desktop: an empty value says so where a setter knows one (the gradient).
    return QVariant::fromValue(value.value_or(T{}));
}
template <class T> QVariant pushedValue(const T& value) {
    return QVariant::fromValue(value);
}

// The component's hold on the driven TLumatip, reachable from ComponentOf.
class ComponentHolder : public QObject {
public:
    explicit ComponentHolder(QObject* parent) : QObject(parent) {}
    std::unique_ptr<TLumatip> Tip;
};

QApplication* widgetApplication() {
    return qobject_cast<QApplication*>(QCoreApplication::instance());
}

int styleHint(QStyle::StyleHint hint) {
    return QApplication::style()->styleHint(hint);
}

// The stops the gradient draws: sorted, within 0..1, from edge to edge, at least two.
QGradientStops drawableStops(QGradientStops stops) {
    for (QGradientStop& stop : stops)
        stop.first = std::clamp(stop.first, 0.0, 1.0);
    std::stable_sort(
        stops.begin(), stops.end(),
        [](const QGradientStop& a, const QGradientStop& b) { return a.first < b.first; });
    if (stops.first().first > 0.0)
        stops.prepend({0.0, stops.first().second});
    if (stops.last().first < 1.0)
        stops.append({1.0, stops.last().second});
    return stops;
}

// The gradient's stops as it draws them: position in per mille, colour. The positions are held
// to 0..1 before they are scaled.
std::vector<TZelvarGradient::TStop> gradientStops(const QGradientStops& stops) {
    const QGradientStops drawn = drawableStops(stops);
    std::vector<TZelvarGradient::TStop> result;
    result.reserve(static_cast<std::size_t>(drawn.size()));
    for (const QGradientStop& stop : drawn)
        result.push_back(
            {static_cast<std::int32_t>(qRound64(stop.first * TZelvarGradient::PositionScale)),
             QColorToColor(stop.second)});
    return result;
}

// The class library's font for a Qt font and its text colour, its size held to the component's.
void assignFont(TFont& target, QFont font, const QColor& color) {
    font.setPixelSize(ValueRanges::FontPixels(QFontInfo(font).pixelSize()));
    target.AssignQFont(font);
    target.SetColor(QColorToColor(color));
}

QFont boldFont(QFont font) {
    font.setBold(true);
    return font;
}

// A held value, or nothing after one warning that says why the program's value was refused.
template <class T> std::optional<T> heldOrWarn(ValueRanges::Held<T> held, const char* property) {
    if (!held.Value)
        qCWarning(lcLumatip, "LumatipHints::%s: %s is refused; the property keeps its value",
                  property, qUtf8Printable(held.Refusal));
    return std::move(held.Value);
}

QString messageOf(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const Exception& e) {
        return TCodePage::ToUnicode(e.Message());
    } catch (const std::exception& e) {
        return QString::fromLocal8Bit(e.what());
    } catch (...) {
        return QStringLiteral("an unknown exception");
    }
}

// Runs the class library's part of a call from the program: whatever it raises ends as one
// warning here, in the program's own terms, and never reaches the program or Qt's event loop.
// Returns whether it ran to its end.
bool guardedForQt(const char* what, const std::function<void()>& call) noexcept {
    try {
        call();
        return true;
    } catch (...) {
        try {
            qCWarning(lcLumatip, "%s failed: %s; hints go on as they were", what,
                      qUtf8Printable(messageOf(std::current_exception())));
        } catch (...) {
            // Not even the warning could be written.
        }
        return false;
    }
}

} // namespace

// The properties as the program set them (empty where they follow the desktop), the component
// they drive, and the desktop's settings.
class LumatipHints::Private : public ComponentHolder {
public:
    // The engine drives the component; a face joins the program's engine, or makes it.
    enum class Role { Engine, Face };
    Private(LumatipHints& owner, Role role);
    ~Private() override;

    // What a property reads: the program's value, or the desktop's.
    int ShowDelay() const { return FShowDelay.value_or(styleHint(QStyle::SH_ToolTip_WakeUpDelay)); }
    qreal Opacity() const;
    QGradientStops Gradient() const { return FGradient.value_or(Look().Gradient); }
    QColor TextColor() const { return FTextColor.value_or(DefaultTextColor()); }
    QColor HeaderColor() const { return FHeaderColor.value_or(DefaultTextColor()); }
    QColor FrameColor() const;
    QFont TextFont() const { return FTextFont.value_or(QToolTip::font()); }
    QFont HeaderFont() const { return FHeaderFont.value_or(boldFont(QToolTip::font())); }

    // Stores a property's new value and, where what it reads moved, applies and notifies. The
    // value is kept even where it reads as before: a value the program set no longer follows the
    // desktop.
    template <class Field, class Value, class Read, class Signal>
    void Update(Field& field, Value value, Read read, Signal signal) {
        const auto before = read();
        field = std::move(value);
        Push(signal, pushedValue(field));
        const auto after = read();
        if (before == after)
            return;
        Apply();
        Q_EMIT(q.*signal)(after);
    }
    template <class Field, class Signal> void Update(Field& field, Field value, Signal signal) {
        Update(
            field, std::move(value), [&field] { return field; }, signal);
    }

    // Lets a property follow the desktop again; applies and notifies where what it reads moved.
    template <class Field, class Read, class Signal>
    void Reset(Field& field, Read read, Signal signal) {
        const auto before = read();
        field.reset();
        PushReset(signal);
        const auto after = read();
        if (before == after)
            return;
        Apply();
        Q_EMIT(q.*signal)(after);
    }

    void SetEnabled(bool enabled);
    // Hands a value set through a face on to the engine, by the name of its property.
    template <class Signal> void Push(Signal signal, const QVariant& value) {
        if (FEngine)
            FEngine->setProperty(propertyNotifiedBy(QMetaMethod::fromSignal(signal)).constData(),
                                 value);
    }
    // Hands a reset through a face on to the engine.
    template <class Signal> void PushReset(Signal signal) {
        if (!FEngine)
            return;
        const QMetaObject* meta = FEngine->metaObject();
        const int index =
            meta->indexOfProperty(propertyNotifiedBy(QMetaMethod::fromSignal(signal)).constData());
        if (index >= 0)
            meta->property(index).reset(FEngine);
    }

    bool FEnabled = true;
    std::optional<int> FShowDelay;
    int FHideDelay = DefaultHideDelay;
    int FExpandDelay = DefaultExpandDelay;
    std::optional<qreal> FOpacity;
    bool FSmart = false;
    bool FRounded = true;
    bool FShadow = true;
    bool FFrame = true;
    std::optional<QColor> FFrameColor;
    std::optional<QGradientStops> FGradient;
    Qt::Orientation FOrientation = Qt::Vertical;
    std::optional<QFont> FHeaderFont;
    std::optional<QFont> FTextFont;
    std::optional<QColor> FTextColor;
    std::optional<QColor> FHeaderColor;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // What follows the desktop, to tell which of it a change of palette, font or style moved.
    struct DesktopValues {
        int ShowDelay;
        qreal Opacity;
        QGradientStops Gradient;
        QColor TextColor;
        QColor HeaderColor;
        QColor FrameColor;
        QFont TextFont;
        QFont HeaderFont;
    };
    DesktopValues FDesktop{};

    DesktopLook::Look Look() const { return DesktopLook::FromPalette(QApplication::palette()); }
    QColor DefaultTextColor() const;
    DesktopValues Desktop() const;
    void Start();
    void JoinEngine();
    void LeaveEngine();
    void StartComponent();
    void StopComponent();
    void Apply();
    void DesktopChanged();
    void HintShown();
    void HintHidden();

    LumatipHints& q;
    const Role FRole;
    // A face's engine; null for the engine itself and where no QApplication runs.
    QPointer<QObject> FEngine;
    bool FStarted = false;
    // The desktop's tooltip effects, read before the component takes tooltips over (which turns
    // Qt's own effects off).
    bool FAnimate = false;
    bool FFade = false;
    // Expires with this object, so that a start left for later is dropped with it.
    std::shared_ptr<int> FLifetime = std::make_shared<int>(0);
};

LumatipHints::Private::Private(LumatipHints& owner, Role role)
    : ComponentHolder(&owner), q(owner), FRole(role) {
    if (widgetApplication() == nullptr) {
        qCWarning(lcLumatip, "LumatipHints needs a QApplication; Qt's tooltips stay");
        return;
    }
    if (FRole == Role::Face)
        JoinEngine();
    // Styles, palettes and effects are not ready while the QApplication is being built.
    if (ApplicationStartingUp())
        CallWhenApplicationReady(FLifetime, [this] { Start(); });
    else
        Start();
}

LumatipHints::Private::~Private() {
    // A child of the application goes after the application itself is gone.
    if (FStarted && QCoreApplication::instance() != nullptr)
        QCoreApplication::instance()->removeEventFilter(this);
    LeaveEngine();
    StopComponent();
}

// The first face makes the engine; every later one (of this library or another copy of it)
// shares it and hears its hints.
void LumatipHints::Private::JoinEngine() {
    QObject* engine = findEngine();
    if (engine == nullptr) {
        engine = new LumatipHints(QCoreApplication::instance(), EngineTag{});
        engine->setObjectName(QLatin1String(EngineName));
    }
    const int faces = engine->property(FacesProperty).toInt();
    if (faces > 0 && !engine->property(WarnedProperty).toBool()) {
        engine->setProperty(WarnedProperty, true);
        qCWarning(lcLumatip, "a second LumatipHints shares the program's one hint engine: the "
                             "hint takes each property as last set through any of them");
    }
    engine->setProperty(FacesProperty, faces + 1);
    FEngine = engine;
    for (const char* signal : {"hintShown(QString,QString)", "hintHidden()"}) {
        const QMetaMethod from =
            engine->metaObject()->method(engine->metaObject()->indexOfSignal(signal));
        const QMetaMethod to = q.metaObject()->method(q.metaObject()->indexOfSignal(signal));
        connect(engine, from, &q, to);
    }
}

// The last face to go takes the engine with it: switched off at once, deleted once the call
// that got here (perhaps one of the engine's own signals) is over.
void LumatipHints::Private::LeaveEngine() {
    if (!FEngine || QCoreApplication::instance() == nullptr)
        return;
    disconnect(FEngine, nullptr, &q, nullptr);
    const QPointer<QObject> engine = std::exchange(FEngine, nullptr);
    const int faces = engine->property(FacesProperty).toInt() - 1;
    engine->setProperty(FacesProperty, faces);
    if (faces > 0 || !engine)
        return;
    engine->setProperty("enabled", false);
    if (engine)
        engine->deleteLater();
}

void LumatipHints::Private::Start() {
    FStarted = true;
    FAnimate = QApplication::isEffectEnabled(Qt::UI_AnimateTooltip);
    FFade = QApplication::isEffectEnabled(Qt::UI_FadeTooltip);
    FDesktop = Desktop();
    qApp->installEventFilter(this);
    if (FEnabled && FRole == Role::Engine)
        StartComponent();
}

void LumatipHints::Private::StartComponent() {
    const bool started = guardedForQt("LumatipHints: starting the hints", [this] {
        Tip = std::make_unique<TLumatip>(nullptr);
        Tip->SetShadowPerHint(true);
        Tip->SetSkipGrowth(!FAnimate);
        Tip->SetSkipFade(!FFade);
        Tip->SetOnHintWindowShow([this](TObject*) { HintShown(); });
        Tip->SetOnHintWindowHide([this](TObject*) { HintHidden(); });
        Apply();
        Tip->Init();
    });
    // A component that could not start leaves Qt's tooltips to Qt.
    if (!started)
        StopComponent();
}

void LumatipHints::Private::StopComponent() {
    if (!Tip)
        return;
    Tip.reset();
    // Nothing of ours is left on the application object: Qt shows its tooltips by itself again.
    ReleaseAttachedApplication();
}

// Every signal here may be answered by deleting the face: nothing is touched after one.
void LumatipHints::Private::SetEnabled(bool enabled) {
    if (enabled == FEnabled)
        return;
    FEnabled = enabled;
    const QPointer<LumatipHints> face = &q;
    if (FEngine) {
        FEngine->setProperty("enabled", enabled);
    } else if (FStarted) {
        const bool hintUp = Tip && StateOf(Tip).HintWindow() != 0;
        if (enabled)
            StartComponent();
        else
            StopComponent();
        if (hintUp)
            Q_EMIT q.hintHidden();
    }
    if (face)
        Q_EMIT face->enabledChanged(enabled);
}

// Every value goes to the component at each change: its setters store, and do nothing more where
// the value is as it was.
void LumatipHints::Private::Apply() {
    FDesktop = Desktop();
    if (!Tip)
        return;
    guardedForQt("LumatipHints: applying the properties", [this] {
        Tip->SetShowDelay(ShowDelay());
        // As with Qt's tooltips, the next hint comes almost at once while the last is fresh.
        Tip->SetAwakePause(FShowDelay ? 0 : AwakePauseMs,
                           styleHint(QStyle::SH_ToolTip_FallAsleepDelay));
        Tip->SetHideDelay(FHideDelay);
        Tip->SetExpandDelay(FExpandDelay);
        Tip->SetAlphaValue(qRound(Opacity() * MaxAlpha));
        Tip->SetSmart(FSmart);
        Tip->SetRound(FRounded);
        Tip->SetShowShadow(FShadow);
        Tip->SetShowRect(FFrame);
        Tip->SetRectColor(QColorToColor(FrameColor()));
        Tip->BkGradient()->SetStops(FOrientation == Qt::Horizontal, gradientStops(Gradient()));
        assignFont(*Tip->HeaderFont(), HeaderFont(), HeaderColor());
        assignFont(*Tip->TextFont(), TextFont(), TextColor());
    });
}

qreal LumatipHints::Private::Opacity() const {
    return FOpacity.value_or(qreal(styleHint(QStyle::SH_ToolTipLabel_Opacity)) / MaxAlpha);
}

QColor LumatipHints::Private::DefaultTextColor() const {
    return DesktopLook::ReadableText(QApplication::palette().color(QPalette::ToolTipText),
                                     Gradient());
}

QColor LumatipHints::Private::FrameColor() const {
    if (FFrameColor)
        return *FFrameColor;
    return DesktopLook::Mix(QApplication::palette().color(QPalette::ToolTipBase),
                            DefaultTextColor(), DesktopLook::FrameTextShare);
}

LumatipHints::Private::DesktopValues LumatipHints::Private::Desktop() const {
    return {ShowDelay(),   Opacity(),    Gradient(), TextColor(),
            HeaderColor(), FrameColor(), TextFont(), HeaderFont()};
}

// A new palette, font or style moves what follows the desktop: the component gets it, and each
// property whose value moved notifies.
void LumatipHints::Private::DesktopChanged() {
    const DesktopValues before = FDesktop;
    Apply();
    // A copy: a slot may delete the face, and this with it.
    const DesktopValues now = FDesktop;
    const QPointer<LumatipHints> face = &q;
    const auto notify = [&face](const auto& a, const auto& b, auto signal) {
        if (face && !(a == b))
            Q_EMIT(face->*signal)(b);
    };
    notify(before.ShowDelay, now.ShowDelay, &LumatipHints::showDelayChanged);
    notify(before.Opacity, now.Opacity, &LumatipHints::opacityChanged);
    notify(before.Gradient, now.Gradient, &LumatipHints::gradientChanged);
    notify(before.TextColor, now.TextColor, &LumatipHints::textColorChanged);
    notify(before.HeaderColor, now.HeaderColor, &LumatipHints::headerColorChanged);
    notify(before.FrameColor, now.FrameColor, &LumatipHints::frameColorChanged);
    notify(before.TextFont, now.TextFont, &LumatipHints::textFontChanged);
    notify(before.HeaderFont, now.HeaderFont, &LumatipHints::headerFontChanged);
}

bool LumatipHints::Private::eventFilter(QObject* watched, QEvent* event) {
    // An event sent from another thread (a program's setToolTip there) is none of the hints'.
    if (QThread::currentThread() != thread())
        return false;
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::ShortcutOverride:
        // Esc dismisses the hint, as Qt's tooltip goes on a key; the key goes on to the program.
        if (Tip && StateOf(Tip).HintWindow() != 0 &&
            static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
            guardedForQt("LumatipHints: hiding the hint on Esc", [this] { Tip->HideHint(); });
        break;
    case QEvent::ApplicationPaletteChange:
    case QEvent::ApplicationFontChange:
    case QEvent::StyleChange:
        if (watched == qApp)
            DesktopChanged();
        break;
    default:
        break;
    }
    return false;
}

void LumatipHints::Private::HintShown() {
    Q_EMIT q.hintShown(StateOf(Tip).Header(), StateOf(Tip).Text());
}

void LumatipHints::Private::HintHidden() {
    Q_EMIT q.hintHidden();
}

namespace lumatip {

TLumatip* ComponentOf(const LumatipHints& /*hints*/) {
    const auto* engine = qobject_cast<const LumatipHints*>(findEngine());
    if (engine == nullptr)
        return nullptr;
    for (QObject* child : engine->children())
        if (auto* holder = dynamic_cast<ComponentHolder*>(child))
            return holder->Tip.get();
    return nullptr;
}

} // namespace lumatip

// ---- The Qt face -----------------------------------------------------------------------------

LumatipHints::LumatipHints(QObject* parent)
    : QObject(parent), d(std::make_unique<Private>(*this, Private::Role::Face)) {}

LumatipHints::LumatipHints(QObject* parent, EngineTag /*engine*/)
    : QObject(parent), d(std::make_unique<Private>(*this, Private::Role::Engine)) {}

LumatipHints::~LumatipHints() = default;

bool LumatipHints::isEnabled() const {
    return d->FEnabled;
}

void LumatipHints::setEnabled(bool enabled) {
    d->SetEnabled(enabled);
}

int LumatipHints::showDelay() const {
    return d->ShowDelay();
}

void LumatipHints::setShowDelay(int milliseconds) {
    d->Update(
        d->FShowDelay, std::optional<int>(ValueRanges::Delay(milliseconds)),
        [this] { return d->ShowDelay(); }, &LumatipHints::showDelayChanged);
}

int LumatipHints::hideDelay() const {
    return d->FHideDelay;
}

void LumatipHints::setHideDelay(int milliseconds) {
    d->Update(d->FHideDelay, ValueRanges::Delay(milliseconds), &LumatipHints::hideDelayChanged);
}

int LumatipHints::expandDelay() const {
    return d->FExpandDelay;
}

void LumatipHints::setExpandDelay(int milliseconds) {
    d->Update(d->FExpandDelay, ValueRanges::Delay(milliseconds), &LumatipHints::expandDelayChanged);
}

qreal LumatipHints::opacity() const {
    return d->Opacity();
}

void LumatipHints::setOpacity(qreal opacity) {
    const std::optional<qreal> held = heldOrWarn(ValueRanges::Opacity(opacity), "setOpacity");
    if (held)
        d->Update(
            d->FOpacity, held, [this] { return d->Opacity(); }, &LumatipHints::opacityChanged);
}

bool LumatipHints::isSmart() const {
    return d->FSmart;
}

void LumatipHints::setSmart(bool smart) {
    d->Update(d->FSmart, smart, &LumatipHints::smartChanged);
}

bool LumatipHints::isRounded() const {
    return d->FRounded;
}

void LumatipHints::setRounded(bool rounded) {
    d->Update(d->FRounded, rounded, &LumatipHints::roundedChanged);
}

bool LumatipHints::hasShadow() const {
    return d->FShadow;
}

void LumatipHints::setShadow(bool shadow) {
    d->Update(d->FShadow, shadow, &LumatipHints::shadowChanged);
}

bool LumatipHints::hasFrame() const {
    return d->FFrame;
}

void LumatipHints::setFrame(bool frame) {
    d->Update(d->FFrame, frame, &LumatipHints::frameChanged);
}

QColor LumatipHints::frameColor() const {
    return d->FrameColor();
}

void LumatipHints::setFrameColor(const QColor& color) {
    const std::optional<QColor> held = heldOrWarn(ValueRanges::Color(color), "setFrameColor");
    if (held)
        d->Update(
            d->FFrameColor, held, [this] { return d->FrameColor(); },
            &LumatipHints::frameColorChanged);
}

QGradientStops LumatipHints::gradient() const {
    return d->Gradient();
}

void LumatipHints::setGradient(const QGradientStops& stops) {
    std::optional<QGradientStops> held = heldOrWarn(ValueRanges::Gradient(stops), "setGradient");
    if (!held)
        return;
    if (held->isEmpty())
        held.reset();
    d->Update(
        d->FGradient, std::move(held), [this] { return d->Gradient(); },
        &LumatipHints::gradientChanged);
}

Qt::Orientation LumatipHints::gradientOrientation() const {
    return d->FOrientation;
}

void LumatipHints::setGradientOrientation(Qt::Orientation orientation) {
    const std::optional<Qt::Orientation> held =
        heldOrWarn(ValueRanges::Orientation(orientation), "setGradientOrientation");
    if (held)
        d->Update(d->FOrientation, *held, &LumatipHints::gradientOrientationChanged);
}

QFont LumatipHints::headerFont() const {
    return d->HeaderFont();
}

void LumatipHints::setHeaderFont(const QFont& font) {
    const std::optional<QFont> held =
        heldOrWarn(ValueRanges::Font(font, QToolTip::font().family()), "setHeaderFont");
    if (held)
        d->Update(
            d->FHeaderFont, held, [this] { return d->HeaderFont(); },
            &LumatipHints::headerFontChanged);
}

QFont LumatipHints::textFont() const {
    return d->TextFont();
}

void LumatipHints::setTextFont(const QFont& font) {
    const std::optional<QFont> held =
        heldOrWarn(ValueRanges::Font(font, QToolTip::font().family()), "setTextFont");
    if (held)
        d->Update(
            d->FTextFont, held, [this] { return d->TextFont(); }, &LumatipHints::textFontChanged);
}

QColor LumatipHints::textColor() const {
    return d->TextColor();
}

void LumatipHints::setTextColor(const QColor& color) {
    const std::optional<QColor> held = heldOrWarn(ValueRanges::Color(color), "setTextColor");
    if (held)
        d->Update(
            d->FTextColor, held, [this] { return d->TextColor(); },
            &LumatipHints::textColorChanged);
}

QColor LumatipHints::headerColor() const {
    return d->HeaderColor();
}

void LumatipHints::setHeaderColor(const QColor& color) {
    const std::optional<QColor> held = heldOrWarn(ValueRanges::Color(color), "setHeaderColor");
    if (held)
        d->Update(
            d->FHeaderColor, held, [this] { return d->HeaderColor(); },
            &LumatipHints::headerColorChanged);
}

// ---- Back to the desktop's values ---------------------------------------------------------------

void LumatipHints::resetShowDelay() {
    d->Reset(
        d->FShowDelay, [this] { return d->ShowDelay(); }, &LumatipHints::showDelayChanged);
}

void LumatipHints::resetOpacity() {
    d->Reset(
        d->FOpacity, [this] { return d->Opacity(); }, &LumatipHints::opacityChanged);
}

void LumatipHints::resetFrameColor() {
    d->Reset(
        d->FFrameColor, [this] { return d->FrameColor(); }, &LumatipHints::frameColorChanged);
}

void LumatipHints::resetGradient() {
    d->Reset(
        d->FGradient, [this] { return d->Gradient(); }, &LumatipHints::gradientChanged);
}

void LumatipHints::resetHeaderFont() {
    d->Reset(
        d->FHeaderFont, [this] { return d->HeaderFont(); }, &LumatipHints::headerFontChanged);
}

void LumatipHints::resetTextFont() {
    d->Reset(
        d->FTextFont, [this] { return d->TextFont(); }, &LumatipHints::textFontChanged);
}

void LumatipHints::resetTextColor() {
    d->Reset(
        d->FTextColor, [this] { return d->TextColor(); }, &LumatipHints::textColorChanged);
}

void LumatipHints::resetHeaderColor() {
    d->Reset(
        d->FHeaderColor, [this] { return d->HeaderColor(); }, &LumatipHints::headerColorChanged);
}
