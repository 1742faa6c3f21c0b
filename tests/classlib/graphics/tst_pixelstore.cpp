// The pixel store: sizes that come and go reuse freed buffers, images keep their pixels and their
// own copies, and a buffer outlives the store that gave it.
#include "graphics/TBitmap.h"
#include "graphics/TPixelStore.h"

#include <QtTest>

#include <memory>

using namespace classlib;

class tst_pixelstore : public QObject {
    Q_OBJECT

private slots:
    void growingAndShrinkingSizesReuseTwoBuffers();
    void imageIsWritableAndCopiesStayApart();
    void imageOutlivesItsStore();
    void emptyAndHugeSizesGiveNullImages_data();
    void emptyAndHugeSizesGiveNullImages();
    void bitmapKeepsWhiteNewSizesOnReusedPixels();
};

// The sizes of a hint's growth: each new picture is made while the last one is still shown.
void tst_pixelstore::growingAndShrinkingSizesReuseTwoBuffers() {
    TPixelStore store;
    const int insets[] = {2, 4, 6, 7, 7, 6, 4, 2, 0, 2, 4, 6, 7};
    QImage shown = store.Image(225, 57, QImage::Format_RGB32);
    QSet<const uchar*> buffers{shown.constBits()};
    for (const int inset : insets) {
        QImage next = store.Image(221 + 2 * inset, 53 + 2 * inset, QImage::Format_RGB32);
        QVERIFY(!next.isNull());
        QCOMPARE(next.size(), QSize(221 + 2 * inset, 53 + 2 * inset));
        QCOMPARE(next.bytesPerLine(), next.width() * 4);
        buffers.insert(next.constBits());
        shown = std::move(next);
    }
    // The first growth step outgrows the first buffer; after that two buffers take turns.
    QVERIFY2(buffers.size() <= 3, qPrintable(QString::number(buffers.size())));
    // The one not shown waits for the next picture.
    QVERIFY(buffers.contains(store.Image(221, 53, QImage::Format_RGB32).constBits()));
}

void tst_pixelstore::imageIsWritableAndCopiesStayApart() {
    TPixelStore store;
    QImage image = store.Image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::red);
    const QImage copy = image;
    image.setPixel(1, 1, qRgb(0, 0, 255));
    QCOMPARE(copy.pixel(1, 1), qRgb(255, 0, 0));
    QCOMPARE(image.pixel(1, 1), qRgb(0, 0, 255));
    QPainter painter(&image);
    painter.fillRect(0, 0, 1, 1, Qt::green);
    painter.end();
    QCOMPARE(image.pixel(0, 0), qRgb(0, 255, 0));
}

void tst_pixelstore::imageOutlivesItsStore() {
    QImage image;
    {
        TPixelStore store;
        image = store.Image(64, 64, QImage::Format_RGB32);
        image.fill(Qt::blue);
    }
    QCOMPARE(image.pixel(63, 63), qRgb(0, 0, 255));
    image = QImage(); // hands the buffer back to a store that has gone; ASan sees any misstep
}

void tst_pixelstore::emptyAndHugeSizesGiveNullImages_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::newRow("zero width") << 0 << 10;
    QTest::newRow("zero height") << 10 << 0;
    QTest::newRow("negative") << -5 << 10;
    QTest::newRow("row wider than int bytes") << (1 << 30) << 1;
}

void tst_pixelstore::emptyAndHugeSizesGiveNullImages() {
    QFETCH(int, width);
    QFETCH(int, height);
    TPixelStore store;
    QVERIFY(store.Image(width, height, QImage::Format_RGB32).isNull());
}

// A bitmap's new size starts white even where its pixels were used before.
void tst_pixelstore::bitmapKeepsWhiteNewSizesOnReusedPixels() {
    TBitmap bitmap;
    bitmap.SetSize(40, 20);
    bitmap.Canvas()->Brush()->SetColor(0x000000);
    bitmap.Canvas()->FillRect(TRect{0, 0, 40, 20});
    bitmap.SetSize(30, 20);
    bitmap.SetSize(40, 20);
    for (const QPoint point : {QPoint(0, 0), QPoint(39, 19), QPoint(20, 10)})
        QCOMPARE(bitmap.Image().pixel(point), qRgb(255, 255, 255));
}

QTEST_MAIN(tst_pixelstore)
#include "tst_pixelstore.moc"
