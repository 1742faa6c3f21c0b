/*
 * Reads each widget's hint settings from the class library's dynamic properties, falling back to
 * the widget's tooltip where a property is absent. The lookups that climb walk parentWidget up to
 * the widget's window and stop there. ShowHint climbs while a widget follows its parent and
 * returns the own setting of the first widget that does not, or of the window. Hints come out as
 * 8-bit code-page strings, which ShortHint and LongHint split at the first "|".
 */
#include "THintSource.h"

#include "strings/TCodePage.h"

#include <QByteArray>
#include <QTextDocumentFragment>
#include <QVariant>
#include <QWidget>

namespace classlib {

namespace {

constexpr const char* kHintProperty = "lumatipHint";
constexpr const char* kShowHintProperty = "lumatipShowHint";
constexpr const char* kParentShowHintProperty = "lumatipParentShowHint";
constexpr char kHintSeparator = '|';

} // namespace

std::string THintSource::Hint(const QWidget* widget) {
    // A stored property wins even when it is empty; the tooltip is read only when the property is
    // absent.
    const QVariant stored = widget->property(kHintProperty);
    if (stored.isValid()) {
        const QByteArray bytes = stored.toByteArray();
        return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
    }
    return FromToolTip(widget->toolTip());
}

void THintSource::SetHint(QWidget* widget, const std::string& hint) {
    widget->setProperty(kHintProperty,
                        QByteArray(hint.data(), static_cast<qsizetype>(hint.size())));
}

bool THintSource::ShowHint(const QWidget* widget) {
    // The walk ends at the first widget that does not follow its parent, or at the window, which
    // has no parent to follow; only a null widget reaches the final false.
    for (const QWidget* w = widget; w != nullptr; w = ParentOf(w))
        if (!ParentShowHint(w) || ParentOf(w) == nullptr)
            return OwnShowHint(w);
    return false;
}

void THintSource::SetShowHint(QWidget* widget, bool value) {
    widget->setProperty(kShowHintProperty, value);
    widget->setProperty(kParentShowHintProperty, false);
}

bool THintSource::ParentShowHint(const QWidget* widget) {
    const QVariant stored = widget->property(kParentShowHintProperty);
    if (stored.isValid())
        return stored.toBool();
    // A plain widget with a tooltip shows it; without one it follows its parent, as Qt passes an
    // unhandled tooltip event on to the parent.
    return !widget->property(kShowHintProperty).isValid() && widget->toolTip().isEmpty();
}

void THintSource::SetParentShowHint(QWidget* widget, bool value) {
    // The value inherited until now is written as the own setting first, so ShowHint does not
    // change: a button following a parent that shows hints keeps true.
    if (!value && ParentShowHint(widget))
        widget->setProperty(kShowHintProperty, ShowHint(widget));
    widget->setProperty(kParentShowHintProperty, value);
}

std::string THintSource::EffectiveHint(const QWidget* widget) {
    for (const QWidget* w = widget; w != nullptr; w = ParentOf(w)) {
        std::string hint = Hint(w);
        // An empty hint, from an empty property or a missing tooltip, passes the search on to the
        // parent.
        if (!hint.empty())
            return hint;
    }
    return {};
}

const QWidget* THintSource::HintHolder(const QWidget* widget) {
    for (const QWidget* w = widget; w != nullptr; w = ParentOf(w)) {
        const QVariant stored = w->property(kHintProperty);
        // Matches Hint: an empty stored property hides a tooltip on the same widget, so that
        // widget counts as having no hint.
        if (stored.isValid() ? !stored.toByteArray().isEmpty() : !w->toolTip().isEmpty())
            return w;
    }
    return nullptr;
}

bool THintSource::HasClassLibraryHint(const QWidget* widget) {
    return widget->property(kHintProperty).isValid();
}

bool THintSource::IsHintProperty(const QByteArray& name) {
    return name == kHintProperty;
}

QWidget* THintSource::HintControl(QWidget* widget) {
    for (QWidget* w = widget; w != nullptr; w = w->isWindow() ? nullptr : w->parentWidget())
        if (ShowHint(w))
            return w;
    return nullptr;
}

std::string THintSource::FromToolTip(const QString& toolTip) {
    // HTML is turned into its plain text before the conversion, so no markup reaches the code
    // page.
    if (Qt::mightBeRichText(toolTip))
        return TCodePage::FromUnicode(QTextDocumentFragment::fromHtml(toolTip).toPlainText());
    return TCodePage::FromUnicode(toolTip);
}

std::string THintSource::ShortHint(const std::string& hint) {
    // Without a "|", find gives npos and substr(0, npos) returns the whole hint; "Save|Saves the
    // file" gives "Save".
    return hint.substr(0, hint.find(kHintSeparator));
}

std::string THintSource::LongHint(const std::string& hint) {
    const std::size_t separator = hint.find(kHintSeparator);
    // Only the first "|" splits: "a|b|c" gives "b|c" here and "a" from ShortHint.
    return separator == std::string::npos ? hint : hint.substr(separator + 1);
}

bool THintSource::OwnShowHint(const QWidget* widget) {
    const QVariant stored = widget->property(kShowHintProperty);
    if (stored.isValid())
        return stored.toBool();
    // Without an own setting, a widget shows its hint exactly when it has a tooltip.
    return !widget->toolTip().isEmpty();
}

// Hints belong to one window: the search never leaves it for a transient parent.
const QWidget* THintSource::ParentOf(const QWidget* widget) {
    return widget->isWindow() ? nullptr : widget->parentWidget();
}

} // namespace classlib
