# Sources of classlib/loader
list(APPEND CLASSLIB_SOURCES loader/TFormReader.cpp loader/TFormLoader.cpp)
list(APPEND CLASSLIB_HEADERS loader/TFormReader.h loader/TFormLoader.h)
