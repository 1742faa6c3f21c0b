# Sources of classlib/windows
list(APPEND CLASSLIB_SOURCES
  windows/WindowApi.cpp windows/TWindowSystem.cpp windows/THintWindow.cpp windows/TRegion.cpp
  windows/TSurfaceTraits.cpp windows/THintSurface.cpp windows/TKeptPicture.cpp
  windows/TBackingStoreSurface.cpp windows/TPopupSurface.cpp windows/TPopupHider.cpp)
list(APPEND CLASSLIB_HEADERS
  windows/WindowApi.h windows/WindowHandle.h windows/TWindowSystem.h windows/TWindowClass.h windows/THintWindow.h
  windows/TRegion.h windows/TSurfaceTraits.h windows/THintSurface.h windows/TKeptPicture.h
  windows/TBackingStoreSurface.h windows/TPopupSurface.h windows/TPopupHider.h)
# On X11 hint windows take their pictures past Qt's backing store.
if(LUMATIP_WITH_X11)
  list(APPEND CLASSLIB_SOURCES
    windows/TX11Presenter.cpp windows/TX11PictureMemory.cpp windows/TX11Surface.cpp)
  list(APPEND CLASSLIB_HEADERS
    windows/TX11Presenter.h windows/TX11PictureMemory.h windows/TX11Surface.h)
endif()
