list(APPEND CLASSLIB_SOURCES
  strings/Exceptions.cpp strings/CallGuarded.cpp strings/AnsiStrings.cpp strings/StrToInt.cpp strings/TCodePage.cpp)
list(APPEND CLASSLIB_HEADERS
  strings/Exceptions.h strings/CallGuarded.h strings/AnsiStrings.h strings/StrToInt.h strings/TCodePage.h)
