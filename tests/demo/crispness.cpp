// Prints how blocky an area of a screenshot taken at device pixel ratio 2 is (see Crispness.h):
// "<share of non-flat 2x2 blocks of one colour> <non-flat blocks>". Arguments: the PNG and the
// area's left, top, width and height in device pixels. Exit code 1 for a missing file or area.
#include "Crispness.h"

#include <QImage>
#include <QTextStream>

int main(int argc, char* argv[]) {
    if (argc < 6)
        return 1;
    const QImage image(QString::fromLocal8Bit(argv[1]));
    const auto number = [argv](int index) { return QString::fromLocal8Bit(argv[index]).toInt(); };
    const QRect area(number(2), number(3), number(4), number(5));
    if (image.isNull() || !image.rect().contains(area))
        return 1;
    const BlockCount count = countBlocks(image, area);
    QTextStream(stdout) << QString::number(count.Share(), 'f', 3) << ' ' << count.NonFlat
                        << Qt::endl;
    return 0;
}
