#pragma once

class QImage;

// A device context of our own: the drawing state of a canvas as the text and gradient operations
// see it. It draws into the image of the bitmap it belongs to, with the selected font, the text
// colour and the background mode. Owned by its TCanvas; the handle stays valid as long as the
// canvas lives.
class TDeviceContext;
using HDC = TDeviceContext*;

// The image a device context draws into (nullptr where it has none, e.g. an empty bitmap).
const QImage* DeviceImage(HDC dc);
