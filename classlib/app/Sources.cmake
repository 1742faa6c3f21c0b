# Sources of classlib/app
list(APPEND CLASSLIB_SOURCES
  app/TApplication.cpp app/THintSource.cpp app/THintTracker.cpp app/TToolTipTaker.cpp
  app/TMainFormWatcher.cpp
  app/TMouse.cpp app/TScreen.cpp app/ApplicationAttach.cpp)
list(APPEND CLASSLIB_HEADERS
  app/TApplication.h app/THintInfo.h app/THintPresenter.h app/THintRequest.h app/THintSource.h app/THintTracker.h app/TToolTipTaker.h
  app/TMainFormWatcher.h app/TMouse.h app/TScreen.h app/EAbort.h app/ApplicationAttach.h)
