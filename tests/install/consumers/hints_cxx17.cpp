// A program of a desktop framework that takes Lumatip hints through the Qt face alone: C++17,
// Qt's strict definitions, no class-library header on its compile line.
#include <LumatipHints>

#include <QApplication>
#include <QColor>
#include <QFont>
#include <QString>

#include <cstdio>

namespace {

int failed(const char* what) {
    std::fprintf(stderr, "hints_cxx17: %s\n", what);
    return 1;
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    auto* hints = new LumatipHints(&app);
    const QColor desktop = hints->textColor();
    hints->setTextColor(QColor(0xc0, 0x10, 0x20));
    if (hints->textColor() != QColor(0xc0, 0x10, 0x20))
        return failed("the text colour set does not read back");
    hints->resetTextColor();
    if (hints->textColor() != desktop)
        return failed("the text colour reset does not follow the desktop");
    const QString family = QStringLiteral("Γραμματοσειρά");
    hints->setTextFont(QFont(family, 12));
    if (hints->textFont().family() != family)
        return failed("a Greek family does not read back");
    // The signals connect as any Qt program connects them.
    QObject::connect(
        hints, &LumatipHints::hintShown, &app,
        [](const QString& header, const QString&) { std::puts(qUtf8Printable(header)); });
    delete hints;
    return 0;
}
