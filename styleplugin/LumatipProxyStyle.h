#pragma once

#include <QProxyStyle>

class QApplication;

namespace lumatip {

// The style a program would have had, with Lumatip hints: it paints as its base style does and,
// once it becomes the application's style, turns the hints on with the user's settings file.
// They stay on when the program changes its style later, and share one engine with hints the
// program makes itself.
class LumatipProxyStyle : public QProxyStyle {
    Q_OBJECT

public:
    // The style's key in the style factory.
    static constexpr const char* Key = "lumatip";
    // Names the base style; unset or empty: the platform's default.
    static constexpr const char* BaseStyleVariable = "LUMATIP_BASE_STYLE";

    // Takes `base` over; nullptr: QProxyStyle's own default.
    explicit LumatipProxyStyle(QStyle* base);

    // The style the program would have had: the one named in LUMATIP_BASE_STYLE, else the
    // platform's default. Never this style itself.
    static QStyle* CreateBaseStyle();

    using QProxyStyle::polish;
    // Nothing of the hints goes with the style: Qt unpolishes inside its walk over every widget,
    // the hint window among them, and a program that changes its style still wants its hints.
    void polish(QApplication* application) override;

private:
    void TakeBaseName();
};

} // namespace lumatip
