# Installs the libraries, their public headers, a CMake package and a pkg-config file. A program
# takes the part written for it:
#   find_package(Lumatip REQUIRED)
#   target_link_libraries(app PRIVATE Lumatip::Hints)      # a Qt program: LumatipHints, C++17
#   target_link_libraries(app PRIVATE Lumatip::Component)  # a class-library program: TLumatip, C++20
# (Lumatip::lumatip is the component's older name.) Layout under the prefix: include/LumatipHints
# (the Qt face), include/lumatip (the component) and include/lumatip/classlib (what a component
# sees of the class library, included as "graphics/TFont.h" and so on), the libraries in the
# library folder, the package files in <libdir>/cmake/Lumatip and lumatip-hints.pc in
# <libdir>/pkgconfig. Only the headers of the targets' public file sets are installed.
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
install(TARGETS lumatiphints EXPORT LumatipTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
  FILE_SET public_headers DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/LumatipHints)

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

# pkg-config's view of the Qt face. Static libraries name what they link in Libs.private.
if(BUILD_SHARED_LIBS)
  set(LUMATIP_PC_LIBS_PRIVATE "")
else()
  set(LUMATIP_PC_LIBS_PRIVATE "-llumatip -llumatip-classlib")
  if(Iconv_LIBRARIES)
    foreach(library IN LISTS Iconv_LIBRARIES)
      string(APPEND LUMATIP_PC_LIBS_PRIVATE " ${library}")
    endforeach()
  endif()
  if(LUMATIP_WITH_X11)
    string(APPEND LUMATIP_PC_LIBS_PRIVATE " -lxcb -lxcb-shm -lxcb-shape")
  endif()
endif()
if(BUILD_SHARED_LIBS)
  set(LUMATIP_PC_CFLAGS "")
else()
  set(LUMATIP_PC_CFLAGS "-DLUMATIPHINTS_STATIC_DEFINE")
endif()
# The prefix as seen from the file itself, so that `cmake --install --prefix` moves it too.
file(RELATIVE_PATH LUMATIP_PC_PREFIX /prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig /prefix)
string(REGEX REPLACE "/$" "" LUMATIP_PC_PREFIX "${LUMATIP_PC_PREFIX}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/lumatip-hints.pc.in
  ${PROJECT_BINARY_DIR}/lumatip-hints.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/lumatip-hints.pc
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
