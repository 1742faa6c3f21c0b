list(APPEND CLASSLIB_SOURCES
  components/TObject.cpp components/TPersistent.cpp components/TComponent.cpp
  components/TPropertyValue.cpp components/TPublishedProperties.cpp components/TClassRegistry.cpp)
list(APPEND CLASSLIB_HEADERS
  components/TObject.h components/TPersistent.h components/TComponent.h components/TNotifyEvent.h
  components/TPropertyValue.h components/TPublishedProperties.h components/TClassRegistry.h)
