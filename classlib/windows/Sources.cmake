# Sources of classlib/windows
list(APPEND CLASSLIB_SOURCES
  windows/WindowApi.cpp windows/TWindowSystem.cpp windows/THintWindow.cpp windows/TRegion.cpp
  windows/PictureAlpha.cpp windows/TSurfaceTraits.cpp)
list(APPEND CLASSLIB_HEADERS
  windows/WindowApi.h windows/WindowHandle.h windows/TWindowSystem.h windows/TWindowClass.h windows/THintWindow.h
  windows/TRegion.h windows/PictureAlpha.h windows/TSurfaceTraits.h)
# On X11 hint windows take their pictures past Qt's backing store.
if(LUMATIP_WITH_X11)
  list(APPEND CLASSLIB_SOURCES windows/TX11Presenter.cpp)
  list(APPEND CLASSLIB_HEADERS windows/TX11Presenter.h)
endif()
