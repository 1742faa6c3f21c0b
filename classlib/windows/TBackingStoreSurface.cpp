#include "TBackingStoreSurface.h"

#include "windows/THintWindow.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

namespace classlib {

namespace {

constexpr qreal kAlphaScale = 255.0;

} // namespace

TBackingStoreSurface::TBackingStoreSurface(THintWindow& window, bool alphaInPicture,
                                           TPixelStore& pictures)
    : THintSurface(window), FAlphaInPicture(alphaInPicture), FPictures(pictures) {
    // A translucent window does not paint every pixel opaque: Qt keeps an alpha channel for it.
    if (FAlphaInPicture) {
        window.setAttribute(Qt::WA_TranslucentBackground);
        window.setAttribute(Qt::WA_OpaquePaintEvent, false);
    }
}

void TBackingStoreSurface::Show() {
    if (!FPicture.IsNull())
        ShowNow();
    else
        FShowPending = true;
}

void TBackingStoreSurface::ShowNow(bool announce) {
    FShowPending = false;
    if (Window().AttachToOwner())
        ShowWidget(announce);
}

void TBackingStoreSurface::ShowWidget(bool announce) {
    Window().show();
    if (announce)
        Window().AnnounceShown();
}

void TBackingStoreSurface::Hide() {
    FShowPending = false;
    HideWidget();
}

void TBackingStoreSurface::HideWidget() {
    Window().hide();
}

void TBackingStoreSurface::Present(const QRect& place, const TSurfacePicture* picture, int alpha) {
    if (picture != nullptr)
        FPicture.Take(*picture, FPictures);
    FAlpha = alpha;
    if (!FAlphaInPicture)
        Window().setWindowOpacity(alpha / kAlphaScale);
    Place(place);
    UpdateMask();
    if (FShowPending) {
        ShowNow();
    } else if (Window().isVisible()) {
        // With the alpha in the picture the shape is cut out while painting, so the paint waits
        // for the shape that usually follows the picture; else the window shows the picture now,
        // while the caller's pixels are certain to be there.
        if (FAlphaInPicture || picture == nullptr)
            Window().update();
        else
            Window().repaint();
    }
}

// A shown window stays where it is while the picture's visible part lies within it.
void TBackingStoreSurface::Place(const QRect& place) {
    FPlace = place;
    const QRect screen = ScreenArea();
    const QRect visible = place & screen;
    const QRect current = Window().geometry();
    if (Window().isVisible() && !visible.isEmpty() && current.contains(visible)) {
        FOffset = place.topLeft() - current.topLeft();
        return;
    }
    // The slack stays on the screen, so that the window need not reach beyond it; what of the
    // picture lies beyond the screen is not seen anyway.
    QRect geometry = place.adjusted(-Slack, -Slack, Slack, Slack) & screen;
    if (geometry.isEmpty() || visible.isEmpty())
        geometry = place;
    FOffset = place.topLeft() - geometry.topLeft();
    PlaceWindow(geometry);
}

void TBackingStoreSurface::PlaceWindow(const QRect& geometry) {
    Window().setGeometry(geometry);
}

// The screen the picture stands on; the picture itself where it stands on none.
QRect TBackingStoreSurface::ScreenArea() const {
    const QScreen* screen = QGuiApplication::screenAt(FPlace.center());
    return screen != nullptr ? screen->geometry() : FPlace;
}

void TBackingStoreSurface::SetShape(const QRegion* shape) {
    FHasShape = shape != nullptr;
    FShape = shape != nullptr ? *shape : QRegion();
    if (FAlphaInPicture)
        Window().update();
    else
        UpdateMask();
}

// The window shows its picture's place alone, cut to the shape. Qt's Wayland windows would take
// a mask as their input region and stop letting the mouse through; with the alpha in the picture
// the window is translucent and the shape is cut out while painting instead.
void TBackingStoreSurface::UpdateMask() {
    if (FAlphaInPicture)
        return;
    const QRect place(QPoint(0, 0), FPlace.size());
    const QRegion shown = (FHasShape ? FShape & place : QRegion(place)).translated(FOffset);
    if (shown != Window().mask())
        Window().setMask(shown);
}

void TBackingStoreSurface::DropPicture() {
    Hide();
    FPicture.Clear();
}

QImage TBackingStoreSurface::Picture() const {
    return FPicture.Copy();
}

void TBackingStoreSurface::Paint(const QRegion& area) {
    QPainter painter(&Window());
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    if (FAlphaInPicture) {
        PaintWithAlpha(painter);
        return;
    }
    // What the picture does not cover stays black, as an unpainted layered window would.
    painter.fillRect(area.boundingRect(), Qt::black);
    painter.translate(FOffset);
    FPicture.Draw(painter);
}

// Qt cleared the window to transparent; only the shape is painted: black where the picture does
// not reach, the picture, then everything scaled by the alpha, which leaves it premultiplied.
void TBackingStoreSurface::PaintWithAlpha(QPainter& painter) const {
    painter.translate(FOffset);
    const QRectF whole(QPointF(0, 0), QSizeF(FPlace.size()));
    if (FHasShape)
        painter.setClipRegion(FShape);
    else
        painter.setClipRect(whole);
    painter.fillRect(whole, Qt::black);
    FPicture.Draw(painter);
    painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    painter.fillRect(whole, QColor(0, 0, 0, FAlpha));
}

} // namespace classlib
