#pragma once

#include "classlib_export.h"

#include <QWidget>

#include <functional>

namespace classlib {

// The top-level widget of a TForm. It tells the form when the user or the program has closed it,
// so that closing the main form through its frame ends the application like Close() does, and
// when it is first painted, by which time the window manager has put its frame around it.
class CLASSLIB_TEST_EXPORT FormWindow : public QWidget {
public:
    FormWindow(std::function<void()> closed, std::function<void()> firstPainted);
    ~FormWindow() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    std::function<void()> FClosed;
    std::function<void()> FFirstPainted;
    bool FPainted = false;
};

} // namespace classlib
