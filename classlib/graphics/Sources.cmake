list(APPEND CLASSLIB_SOURCES
  graphics/Colors.cpp
  graphics/TFont.cpp graphics/TBrush.cpp graphics/TBitmap.cpp graphics/TCanvas.cpp
  graphics/TPixelStore.cpp graphics/TPixelMemory.cpp graphics/TPixelLease.cpp
  graphics/TDeviceContext.cpp graphics/TextLayout.cpp graphics/TextCache.cpp graphics/TextDraw.cpp
  graphics/QtTextCache.cpp graphics/QtTextDraw.cpp
  graphics/GradientFill.cpp)
list(APPEND CLASSLIB_HEADERS
  graphics/Colors.h graphics/Charsets.h graphics/DeviceContextHandle.h graphics/TRect.h graphics/TFontStyles.h graphics/TFont.h graphics/TBrush.h
  graphics/TBitmap.h graphics/TPixelStore.h graphics/TPixelMemory.h graphics/TPixelLease.h graphics/TCanvas.h graphics/TDeviceContext.h graphics/TextLayout.h
  graphics/TextCache.h graphics/TextDraw.h graphics/QtTextCache.h graphics/QtTextDraw.h graphics/GradientFill.h graphics/DevicePixels.h)
