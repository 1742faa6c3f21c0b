// Counts heap allocations of the hint's paint sequence: the painter runs it every 10 ms of the
// show animation, so a repaint of an unchanged size must not allocate.
#include "AllocationCounter.h"
#include "graphics/GradientFill.h"
#include "graphics/TBitmap.h"
#include "graphics/TextDraw.h"

#include <QtTest>

#include <functional>

namespace {

constexpr int HintWidth = 260;
constexpr int HintHeight = 90;
constexpr int TextInset = 4;
constexpr int HeaderHeight = 15;
constexpr TColor RectColor = 9856585;
constexpr int WarmUpPaints = 3;
constexpr int CountedPaints = 20;
const char* const Header = "ZelvarHint &header";
const char* const Body = "\r\n  This is ZelvarHint text\r\nwitch can bee multiline!";

// Two header and body fonts of different colours and styles, as a hint has them.
struct Fonts {
    TFont HeaderFont;
    TFont TextFont;
    Fonts() {
        HeaderFont.SetStyle({fsBold});
        HeaderFont.SetColor(clHighlight);
        TextFont.SetColor(0x00404040);
    }
};

// The hint's paint sequence: gradient, frame, a corner pixel, header and body.
void paint(TBitmap& bitmap, const Fonts& fonts, int width, int height) {
    bitmap.SetWidth(width);
    bitmap.SetHeight(height);
    TCanvas* canvas = bitmap.Canvas();
    TRIVERTEX vertices[2];
    vertices[0].Red = 0xEF00;
    vertices[1].x = width;
    vertices[1].y = height;
    vertices[1].Blue = 0xDA00;
    const GRADIENT_RECT rect{0, 1};
    GdiGradientFill(canvas->Handle(), vertices, 2, &rect, 1, GRADIENT_FILL_RECT_V);
    canvas->Brush()->SetColor(RectColor);
    canvas->FrameRect(TRect{0, 0, width, height});
    canvas->SetPixel(1, 1, canvas->Pixels(1, 1) ^ RectColor);
    SetBkMode(canvas->Handle(), TRANSPARENT);
    canvas->SetFont(fonts.HeaderFont);
    TRect headerRect{TextInset, TextInset, width, height};
    DrawTextA(canvas->Handle(), Header, -1, &headerRect, DT_WORDBREAK);
    canvas->SetFont(fonts.TextFont);
    TRect bodyRect{TextInset, TextInset + HeaderHeight, width, height};
    DrawTextA(canvas->Handle(), Body, -1, &bodyRect, DT_WORDBREAK);
}

long allocationsOf(const std::function<void()>& work) {
    const std::uint64_t before = AllocationCounter::Count();
    work();
    return static_cast<long>(AllocationCounter::Count() - before);
}

} // namespace

class TestPaintAllocations : public QObject {
    Q_OBJECT

private slots:
    void repaintOfUnchangedSizeAllocatesNothing();
    void measuringAgainAllocatesNothing();
};

void TestPaintAllocations::repaintOfUnchangedSizeAllocatesNothing() {
    TBitmap bitmap;
    const Fonts fonts;
    for (int i = 0; i < WarmUpPaints; ++i)
        paint(bitmap, fonts, HintWidth, HintHeight);
    const QImage before = bitmap.Image().copy();

    const long counted = allocationsOf([&] {
        for (int i = 0; i < CountedPaints; ++i)
            paint(bitmap, fonts, HintWidth, HintHeight);
    });
    QCOMPARE(counted, 0L);
    QCOMPARE(bitmap.Image(), before); // the same picture each time
}

void TestPaintAllocations::measuringAgainAllocatesNothing() {
    TBitmap bitmap;
    const Fonts fonts;
    auto measure = [&] {
        bitmap.Canvas()->SetFont(fonts.TextFont);
        TRect rect{0, 0, 1024, 0};
        DrawTextA(bitmap.Canvas()->Handle(), Body, -1, &rect, DT_CALCRECT | DT_WORDBREAK);
    };
    measure();
    QCOMPARE(allocationsOf(measure), 0L);
}

QTEST_MAIN(TestPaintAllocations)
#include "tst_paintallocations.moc"
