#include "LumatipProxyStyle.h"

#include "LumatipSettings.h"

#include <LumatipHints.h>

#include <QApplication>
#include <QLoggingCategory>
#include <QPointer>
#include <QStyleFactory>

#ifdef LUMATIP_WITH_QT_PRIVATE
#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/qpa/qplatformtheme.h>
#include <QtWidgets/private/qstyle_p.h>
#endif

namespace lumatip {

namespace {

// Qt's own styles, in the order Qt falls back on them where the platform names none it has.
const char* const FallbackStyles[] = {"Fusion", "Windows"};

// The plugin's LumatipHints, whichever style object asked for it. Once made it stays for the
// program's life, whatever style the program takes later; where the program has hints of its
// own, it joins their engine.
struct HintsOfProgram {
    QPointer<LumatipHints> Hints;
    // The application a start is left for; a later QApplication starts its own.
    QPointer<QCoreApplication> PendingFor;
};

HintsOfProgram& program() {
    static HintsOfProgram state;
    return state;
}

// The component's category, by its name: its messages read "lumatip: ..." by Qt's default pattern.
Q_LOGGING_CATEGORY(lcLumatip, "lumatip", QtInfoMsg)

// Made once the event loop turns: the style is made and polished inside QApplication's
// constructor, before palettes, fonts and the rest of the program are there.
void startHintsWhenReady() {
    HintsOfProgram& state = program();
    if (state.Hints || (state.PendingFor && state.PendingFor == qApp))
        return;
    state.PendingFor = qApp;
    QMetaObject::invokeMethod(
        qApp,
        [] {
            HintsOfProgram& ready = program();
            ready.PendingFor = nullptr;
            if (ready.Hints)
                return;
            ready.Hints = new LumatipHints(qApp);
            LumatipSettings::Load(*ready.Hints, LumatipSettings::Path());
        },
        Qt::QueuedConnection);
}

// What the platform would have chosen: its theme's styles first, then Qt's own.
QStringList platformStyleNames() {
    QStringList names;
#ifdef LUMATIP_WITH_QT_PRIVATE
    if (const QPlatformTheme* theme = QGuiApplicationPrivate::platformTheme())
        names = theme->themeHint(QPlatformTheme::StyleNames).toStringList();
#endif
    for (const char* name : FallbackStyles)
        names.append(QLatin1String(name));
    return names;
}

bool isThisStyle(const QString& name) {
    return name.compare(QLatin1String(LumatipProxyStyle::Key), Qt::CaseInsensitive) == 0;
}

QStyle* createNamed(const QString& name) {
    return isThisStyle(name) ? nullptr : QStyleFactory::create(name);
}

} // namespace

LumatipProxyStyle::LumatipProxyStyle(QStyle* base) : QProxyStyle(base) {}

QStyle* LumatipProxyStyle::CreateBaseStyle() {
    const QString wanted = qEnvironmentVariable(BaseStyleVariable).trimmed();
    if (!wanted.isEmpty()) {
        if (QStyle* style = createNamed(wanted))
            return style;
        QStringList others = QStyleFactory::keys();
        others.removeIf(isThisStyle);
        qCWarning(lcLumatip,
                  "%s names \"%s\", which is none of the styles it can be over (%s); using the "
                  "platform's default",
                  BaseStyleVariable, qUtf8Printable(wanted),
                  qUtf8Printable(others.join(QLatin1String(", "))));
    }
    for (const QString& name : platformStyleNames())
        if (QStyle* style = createNamed(name))
            return style;
    return nullptr;
}

void LumatipProxyStyle::polish(QApplication* application) {
    QProxyStyle::polish(application);
    TakeBaseName();
    startHintsWhenReady();
}

// A program that asks its style's name, to paint or to choose by it, hears the base style's.
// The style factory names this style after its key once it is made, so this comes later.
void LumatipProxyStyle::TakeBaseName() {
    setObjectName(baseStyle()->objectName());
#ifdef LUMATIP_WITH_QT_PRIVATE
    static_cast<QStylePrivate*>(QObjectPrivate::get(this))->name = baseStyle()->name();
#endif
}

} // namespace lumatip
