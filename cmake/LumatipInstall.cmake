# Installs the libraries, their headers and a CMake package, so that a program needs only
#   find_package(Lumatip REQUIRED)
#   target_link_libraries(app PRIVATE Lumatip::lumatip)
# Layout under the prefix: include/lumatip (the component) and include/lumatip/classlib (the class
# library, included as "app/TApplication.h" and so on), the static libraries in the library
# folder, and the package files in <libdir>/cmake/Lumatip.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(LUMATIP_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/Lumatip)

install(TARGETS classlib lumatip EXPORT LumatipTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

install(DIRECTORY ${PROJECT_SOURCE_DIR}/classlib/
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/lumatip/classlib
  FILES_MATCHING PATTERN "*.h")
install(DIRECTORY ${PROJECT_SOURCE_DIR}/components/
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/lumatip
  FILES_MATCHING PATTERN "*.h")

install(EXPORT LumatipTargets
  NAMESPACE Lumatip::
  DESTINATION ${LUMATIP_INSTALL_CMAKEDIR})

configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/LumatipConfig.cmake.in
  ${PROJECT_BINARY_DIR}/LumatipConfig.cmake
  INSTALL_DESTINATION ${LUMATIP_INSTALL_CMAKEDIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/LumatipConfigVersion.cmake
  VERSION ${PROJECT_VERSION}
  COMPATIBILITY SameMinorVersion)
install(FILES
  ${PROJECT_BINARY_DIR}/LumatipConfig.cmake
  ${PROJECT_BINARY_DIR}/LumatipConfigVersion.cmake
  DESTINATION ${LUMATIP_INSTALL_CMAKEDIR})
