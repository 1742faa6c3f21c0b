# Where the Qt plugins go (styles/ and generic/ under one root). Installed under Qt's own prefix,
# they go into Qt's plugin folder as Qt reports it, where every Qt program looks; under any other
# prefix into <prefix>/<libdir>/qt6/plugins, which QT_PLUGIN_PATH names to Qt. The choice is made
# when the install runs, so a prefix given to `cmake --install --prefix` counts as much as the one
# configured, and no cached folder outlives a change of prefix.
#
# LUMATIP_INSTALL_PLUGINDIR, when the builder sets it, is the root itself (relative to the prefix,
# or absolute); left empty it stands for the choice above, and a plugin installs with
#   install(TARGETS <plugin> LIBRARY DESTINATION ${LUMATIP_INSTALL_PLUGINDIR}/<kind>)
# either way.
# A build first configured by an older version of this file cached a fixed folder as the default.
get_property(lumatip_plugindir_help CACHE LUMATIP_INSTALL_PLUGINDIR PROPERTY HELPSTRING)
if(lumatip_plugindir_help MATCHES "^Where the style plugin goes")
  unset(LUMATIP_INSTALL_PLUGINDIR CACHE)
endif()
unset(lumatip_plugindir_help)
set(LUMATIP_INSTALL_PLUGINDIR "" CACHE STRING
  "Root of the Qt plugins (styles/, generic/), relative to the prefix; empty: Qt's plugin folder under Qt's prefix, else <libdir>/qt6/plugins")

if(LUMATIP_INSTALL_PLUGINDIR STREQUAL "")
  # A path relative to Qt's prefix: the plugin folder Qt was built to search.
  set(lumatip_qt_plugins "${QT6_INSTALL_PLUGINS}")
  if(lumatip_qt_plugins STREQUAL "" OR IS_ABSOLUTE "${lumatip_qt_plugins}")
    set(lumatip_qt_plugins "${CMAKE_INSTALL_LIBDIR}/qt6/plugins")
  endif()
  # Run by every install, whichever components it takes, before any plugin's own rule.
  install(CODE "
    set(_lumatip_qt_prefix \"${QT6_INSTALL_PREFIX}\")
    cmake_path(NORMAL_PATH _lumatip_qt_prefix)
    file(REAL_PATH \"\${_lumatip_qt_prefix}\" _lumatip_qt_prefix)
    file(REAL_PATH \"\${CMAKE_INSTALL_PREFIX}\" _lumatip_prefix)
    if(_lumatip_prefix STREQUAL _lumatip_qt_prefix)
      set(LUMATIP_PLUGIN_ROOT \"${lumatip_qt_plugins}\")
    else()
      set(LUMATIP_PLUGIN_ROOT \"${CMAKE_INSTALL_LIBDIR}/qt6/plugins\")
    endif()
    message(STATUS \"Qt plugins: \${CMAKE_INSTALL_PREFIX}/\${LUMATIP_PLUGIN_ROOT}\")
  " ALL_COMPONENTS)
  # Not the cache entry: a literal that the install script expands when it runs.
  set(LUMATIP_INSTALL_PLUGINDIR "\${LUMATIP_PLUGIN_ROOT}")
  unset(lumatip_qt_plugins)
endif()
