list(APPEND CLASSLIB_SOURCES graphics/Colors.cpp)
list(APPEND CLASSLIB_HEADERS graphics/Colors.h)
