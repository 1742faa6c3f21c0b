list(APPEND CLASSLIB_SOURCES
  objects/TObject.cpp objects/TPersistent.cpp objects/TComponent.cpp
  objects/TPropertyValue.cpp objects/TPublishedProperties.cpp objects/TClassRegistry.cpp)
list(APPEND CLASSLIB_HEADERS
  objects/TObject.h objects/TPersistent.h objects/TComponent.h objects/TNotifyEvent.h
  objects/TPropertyValue.h objects/TPublishedProperties.h objects/TClassRegistry.h)
