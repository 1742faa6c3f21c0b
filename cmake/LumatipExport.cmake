# Symbol visibility of the libraries: hidden by default, so that a shared build exports only
# what the headers mark with <NAME>_EXPORT; a static build defines <NAME>_STATIC_DEFINE for itself
# and for every program that links it, which leaves the mark empty.
include(GenerateExportHeader)

set(CMAKE_CXX_VISIBILITY_PRESET hidden)
set(CMAKE_VISIBILITY_INLINES_HIDDEN ON)

# Writes <target>_export.h into the target's build folder (export/) and sets the target's version.
function(lumatip_export_header target base_name)
  string(TOLOWER ${base_name} lower)
  # <NAME>_TEST_EXPORT: exported only where the build makes the project's own programs.
  set(test_export "
#ifdef LUMATIP_TEST_EXPORTS
#  define ${base_name}_TEST_EXPORT ${base_name}_EXPORT
#else
#  define ${base_name}_TEST_EXPORT
#endif")
  generate_export_header(${target} BASE_NAME ${base_name}
    EXPORT_FILE_NAME ${CMAKE_CURRENT_BINARY_DIR}/export/${lower}_export.h
    CUSTOM_CONTENT_FROM_VARIABLE test_export)
  if(LUMATIP_TEST_EXPORTS)
    target_compile_definitions(${target} PUBLIC $<BUILD_INTERFACE:LUMATIP_TEST_EXPORTS>)
  endif()
  target_include_directories(${target} PUBLIC
    $<BUILD_INTERFACE:${CMAKE_CURRENT_BINARY_DIR}/export>)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "STATIC_LIBRARY")
    target_compile_definitions(${target} PUBLIC ${base_name}_STATIC_DEFINE)
  endif()
  set_target_properties(${target} PROPERTIES
    VERSION ${PROJECT_VERSION}
    SOVERSION ${PROJECT_VERSION_MAJOR})
endfunction()
