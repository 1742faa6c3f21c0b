list(APPEND CLASSLIB_SOURCES timers/TTimer.cpp)
list(APPEND CLASSLIB_HEADERS timers/TTimer.h)
