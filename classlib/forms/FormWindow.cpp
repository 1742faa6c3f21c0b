/*
 * Reports each accepted close and the first paint to callbacks the form supplies; either callback
 * may be empty.
 */
#include "FormWindow.h"

#include <QCloseEvent>

namespace classlib {

FormWindow::FormWindow(std::function<void()> closed, std::function<void()> firstPainted)
    : FClosed(std::move(closed)), FFirstPainted(std::move(firstPainted)) {}

FormWindow::~FormWindow() = default;

void FormWindow::closeEvent(QCloseEvent* event) {
    event->accept();
    if (FClosed)
        FClosed();
}

void FormWindow::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    if (FPainted)
        return;
    // Set before the callback, so that a repaint it triggers does not call it again.
    FPainted = true;
    if (FFirstPainted)
        FFirstPainted();
}

} // namespace classlib
