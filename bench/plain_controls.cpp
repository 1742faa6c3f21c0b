// A plain Qt Widgets program with the demo's controls and a tooltip on each, and nothing of
// Lumatip: what a program does at rest without the component (scripts/measure-rest.sh).

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QWidget>

namespace {

// Twelve rows are placed (four labels, four controls, four sliders); the last ends at 16 + 12 × 30
// = 376 pixels, inside the 420-pixel height.
constexpr QSize kWindowSize(400, 420);
constexpr int kLeft = 16;
constexpr int kRowHeight = 30;
constexpr int kControlWidth = 200;
constexpr int kSliderCount = 4;

// Reparents the control to the window, so the window owns and deletes it. Row `row` starts at 16 +
// row × 30 (row 2 → 76), with each control 26 pixels tall to leave a 4-pixel gap.
template <class T> T* place(QWidget* window, int row, T* control, const QString& toolTip) {
    control->setParent(window);
    control->setGeometry(kLeft, kLeft + row * kRowHeight, kControlWidth, kRowHeight - 4);
    control->setToolTip(toolTip);
    return control;
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle("Plain controls");
    window.setFixedSize(kWindowSize);
    int row = 0;
    // Labels fill rows 0–3, each with a tooltip naming it, such as "The label Alpha".
    for (const char* name : {"Alpha", "Show delay", "Hide delay", "Expand delay"})
        place(&window, row++, new QLabel(name), QString("The label %1").arg(name));
    place(&window, row++, new QPushButton("Exit"), "Ends the program.");
    place(&window, row++, new QLineEdit("text"), "An edit box.");
    place(&window, row++, new QCheckBox("Smart"), "Switches smart mode.");
    place(&window, row++, new QRadioButton("Radio"), "A radio button.");
    // Sliders take rows 8–11, with tooltips numbered from 1.
    for (int slider = 0; slider < kSliderCount; ++slider)
        place(&window, row++, new QSlider(Qt::Horizontal), QString("Track bar %1").arg(slider + 1));
    window.show();
    // Nothing but the event loop runs from here until the window is closed.
    return app.exec();
}
