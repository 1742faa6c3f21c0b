# Installs the libraries, their public headers and a CMake package, so that a program needs only
#   find_package(Lumatip REQUIRED)
#   target_link_libraries(app PRIVATE Lumatip::lumatip)
# Layout under the prefix: include/lumatip (the component) and include/lumatip/classlib (what a
# program sees of the class library, included as "graphics/TFont.h" and so on), the libraries in
# the library folder, and the package files in <libdir>/cmake/Lumatip. Only the headers of the
# targets' public file sets are installed.
include(CMakePackageConfigHelpers)

set(LUMATIP_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/Lumatip)

install(TARGETS classlib EXPORT LumatipTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
  FILE_SET public_headers DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/lumatip/classlib)
install(TARGETS lumatip EXPORT LumatipTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
  FILE_SET public_headers DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/lumatip)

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
