#pragma once

#include <QApplication>
#include <QWidget>

// Whether Qt's own tooltip label is on the screen. While a Lumatip hint stands for a tip, Qt keeps
// its label up (QToolTip::isVisible() and text() tell of the hint) but never maps it.
inline bool qtTipOnScreen() {
    for (const QWidget* window : QApplication::topLevelWidgets())
        if (window->inherits("QTipLabel") && window->isVisible() &&
            !window->testAttribute(Qt::WA_DontShowOnScreen))
            return true;
    return false;
}
