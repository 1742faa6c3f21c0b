list(APPEND CLASSLIB_SOURCES
  strings/Exceptions.cpp strings/AnsiStrings.cpp strings/StrToInt.cpp strings/TCodePage.cpp)
list(APPEND CLASSLIB_HEADERS
  strings/Exceptions.h strings/AnsiStrings.h strings/StrToInt.h strings/TCodePage.h)
