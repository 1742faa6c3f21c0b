// Shows Qt's own tooltip and nothing else until it is ended: the reference the HiDPI end-to-end
// test compares the hint's sharpness with. Arguments: the tooltip's place in logical desktop
// pixels and its text (rich text allowed). The tooltip's font is the demo hint's body font.
#include <QApplication>
#include <QFont>
#include <QPoint>
#include <QToolTip>

namespace {

constexpr int FontPixels = 11;          // the demo form's hint font, -11
constexpr int ShownMs = 10 * 60 * 1000; // longer than any test runs

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    if (argc < 4)
        return 1;
    QFont font(QStringLiteral("Segoe UI"));
    font.setPixelSize(FontPixels);
    QToolTip::setFont(font);
    const QPoint place(QString::fromUtf8(argv[1]).toInt(), QString::fromUtf8(argv[2]).toInt());
    QToolTip::showText(place, QString::fromUtf8(argv[3]), nullptr, QRect(), ShownMs);
    return QApplication::exec();
}
