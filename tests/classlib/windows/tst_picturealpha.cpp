// The constant alpha carried by a layered window's picture, where the platform has no window
// opacity.
#include "graphics/TPixelStore.h"
#include "windows/PictureAlpha.h"

#include <QSet>
#include <QTest>

using namespace classlib;

namespace {

constexpr QSize kSize(7, 3);

} // namespace

// Checks ApplyConstantAlpha. It covers the premultiplied pixels it writes for each alpha, its
// reuse of the caller's target image, and its taking of buffers from a TPixelStore as the picture
// grows and shrinks.
class TestPictureAlpha : public QObject {
    Q_OBJECT

private slots:
    void everyPixelIsPremultipliedByTheAlpha_data();
    void everyPixelIsPremultipliedByTheAlpha();
    void theTargetIsReusedFromTickToTick();
    void aGrowthTakesItsPixelsFromTheStore();
};

void TestPictureAlpha::everyPixelIsPremultipliedByTheAlpha_data() {
    QTest::addColumn<QRgb>("source");
    QTest::addColumn<int>("alpha");
    QTest::addColumn<QRgb>("expected");
    // The source's own alpha byte is ignored, as the layered update ignores it.
    QTest::newRow("opaque keeps the colour") << QRgb(0x00336699) << 255 << QRgb(0xff336699);
    // Each channel is scaled by 220/255 and the alpha byte becomes 220, as qPremultiply computes
    // it.
    QTest::newRow("220 scales every channel")
        << QRgb(0xff336699) << 220 << qPremultiply(qRgba(0x33, 0x66, 0x99, 220));
    // 255 * 220 / 255 gives 220 (0xdc) in every channel and in alpha, and the source's own alpha
    // of 0x12 plays no part.
    QTest::newRow("white at 220") << QRgb(0x12ffffff) << 220 << QRgb(0xdcdcdcdc);
    QTest::newRow("0 is transparent") << QRgb(0xff336699) << 0 << QRgb(0x00000000);
    // The alpha is clamped to the 0 to 255 range before use.
    QTest::newRow("above 255 counts as 255") << QRgb(0xff336699) << 300 << QRgb(0xff336699);
    QTest::newRow("below 0 counts as 0") << QRgb(0xff336699) << -5 << QRgb(0x00000000);
}

void TestPictureAlpha::everyPixelIsPremultipliedByTheAlpha() {
    QFETCH(QRgb, source);
    QFETCH(int, alpha);
    QFETCH(QRgb, expected);
    // Filling as ARGB32 puts the row's alpha byte into memory, and reinterpreting as RGB32 keeps
    // those bytes unchanged. The picture therefore carries an alpha byte that its format says to
    // ignore.
    QImage picture(kSize, QImage::Format_ARGB32);
    picture.fill(source);
    picture.reinterpretAsFormat(QImage::Format_RGB32);
    QImage target;
    ApplyConstantAlpha(picture, alpha, target);
    QCOMPARE(target.format(), QImage::Format_ARGB32_Premultiplied);
    QCOMPARE(target.size(), kSize);
    for (int y = 0; y < kSize.height(); ++y)
        for (int x = 0; x < kSize.width(); ++x)
            QCOMPARE(QString::number(target.pixel(x, y), 16), QString::number(expected, 16));
}

void TestPictureAlpha::theTargetIsReusedFromTickToTick() {
    QImage picture(kSize, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QImage target;
    ApplyConstantAlpha(picture, 100, target);
    // The first call allocates the target, and the address of its pixels is kept to check that the
    // next call writes into the same memory.
    const uchar* memory = target.constBits();
    ApplyConstantAlpha(picture, 200, target);
    QCOMPARE(target.constBits(), memory);
    QCOMPARE(qAlpha(target.pixel(0, 0)), 200);
    // A 3 x 3 source makes the target follow the new size rather than keep the old 7 x 3.
    ApplyConstantAlpha(picture.copy(0, 0, 3, 3), 200, target);
    QCOMPARE(target.size(), QSize(3, 3));
}

// The sizes of a show animation, swelling and back: once the store has seen them, another growth
// takes no new pixel buffer.
void TestPictureAlpha::aGrowthTakesItsPixelsFromTheStore() {
    // Each inset adds twice its value to both sides, so inset 7 gives a 134 x 74 picture and the
    // final 0 returns to the 120 x 60 rest size.
    const int insets[] = {2, 4, 6, 7, 7, 7, 6, 4, 2, 0};
    const QSize rest(120, 60);
    TPixelStore store;
    QImage target;
    QSet<const uchar*> buffers;
    // On the first pass every buffer address is recorded. On the second pass each address must
    // already be in that set, which shows it came back from the store instead of a new allocation.
    const auto grow = [&](bool firstTime) {
        for (const int inset : insets) {
            QImage picture(rest + QSize(2 * inset, 2 * inset), QImage::Format_RGB32);
            picture.fill(Qt::white);
            ApplyConstantAlpha(picture, 220, target, &store);
            QCOMPARE(target.size(), picture.size());
            if (firstTime)
                buffers.insert(target.constBits());
            else
                QVERIFY2(buffers.contains(target.constBits()), qPrintable(QString::number(inset)));
        }
    };
    grow(true);
    grow(false);
    QCOMPARE(qAlpha(target.pixel(0, 0)), 220);
}

QTEST_MAIN(TestPictureAlpha)
#include "tst_picturealpha.moc"
