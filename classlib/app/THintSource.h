#pragma once

#include "classlib_export.h"

#include <string>

class QByteArray;
class QString;
class QWidget;

namespace classlib {

// Reads and writes the hint settings of any QWidget, so that the hints of a plain Qt Widgets
// program take part like those of the class library's controls.
//
// The class library's controls keep their settings in dynamic properties: "lumatipHint" (the
// 8-bit hint as a QByteArray), "lumatipShowHint" and "lumatipParentShowHint" (bool). A widget
// without them is read the Qt way: its hint is its toolTip() in the ANSI code page (rich text
// made plain), and it shows its own hint when it has a tooltip, otherwise its parent's setting.
class CLASSLIB_TEST_EXPORT THintSource {
public:
    THintSource() = delete;

    // The widget's own hint, "" when it has none.
    static std::string Hint(const QWidget* widget);
    static void SetHint(QWidget* widget, const std::string& hint);

    // Whether the widget shows hints: its own setting, or its parent's while ParentShowHint holds.
    static bool ShowHint(const QWidget* widget);
    // Sets the widget's own setting and, as the class library's controls do, clears
    // ParentShowHint.
    static void SetShowHint(QWidget* widget, bool value);

    // Whether ShowHint follows the parent (the default of a control that has no own setting).
    static bool ParentShowHint(const QWidget* widget);
    // Switching it off keeps the value ShowHint had until then.
    static void SetParentShowHint(QWidget* widget, bool value);

    // The hint of the widget, or of its nearest parent within the same window that has one.
    static std::string EffectiveHint(const QWidget* widget);
    // The widget whose hint EffectiveHint reads: the widget or its nearest parent within the same
    // window with a hint; nullptr where none has one. Reads no text.
    static const QWidget* HintHolder(const QWidget* widget);
    // Whether the widget's hint is the class library's (set with SetHint), not a Qt tooltip.
    static bool HasClassLibraryHint(const QWidget* widget);
    // Whether a change of the dynamic property `name` is a change of a class library hint.
    static bool IsHintProperty(const QByteArray& name);
    // The widget itself or its nearest parent within the same window that shows hints; nullptr
    // when none does.
    static QWidget* HintControl(QWidget* widget);

    // A tooltip's text as a hint: rich text made plain, in the ANSI code page.
    static std::string FromToolTip(const QString& toolTip);

    // The part of a hint before the first "|", or all of it.
    static std::string ShortHint(const std::string& hint);
    // The part of a hint after the first "|", or all of it.
    static std::string LongHint(const std::string& hint);

private:
    static bool OwnShowHint(const QWidget* widget);
    static const QWidget* ParentOf(const QWidget* widget);
};

} // namespace classlib
