# SPDX-License-Identifier: GPL-3.0-or-later
# The theme cache of the menu's own icons, which lie in a hicolor folder of the
# resources. Without one the icon loader tries every one of hicolor's hundreds
# of folders there for each name it has not looked up before (about a
# millisecond a name); with it, only the folders that hold the name. Made at
# configure time, again whenever the resource list or an icon changes, and
# given in KIVO_ICON_CACHE_QRC, a resource file to compile in beside qml.qrc.
find_program(GTK_UPDATE_ICON_CACHE gtk-update-icon-cache)
if(NOT GTK_UPDATE_ICON_CACHE)
    message(FATAL_ERROR "gtk-update-icon-cache is needed to index the menu's icons (Debian: gtk-update-icon-cache)")
endif()

set(_kivo_icons "${CMAKE_SOURCE_DIR}/qml/icons/hicolor")
set(_kivo_cache_dir "${CMAKE_BINARY_DIR}/icon-cache")
file(GLOB_RECURSE _kivo_icon_files "${_kivo_icons}/*.svg")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/qml/qml.qrc" ${_kivo_icon_files})

file(REMOVE_RECURSE "${_kivo_cache_dir}")
file(COPY "${_kivo_icons}" DESTINATION "${_kivo_cache_dir}" FILES_MATCHING PATTERN "*.svg")
execute_process(
    COMMAND "${GTK_UPDATE_ICON_CACHE}" --force --ignore-theme-index --index-only --quiet "${_kivo_cache_dir}/hicolor"
    RESULT_VARIABLE _kivo_cache_result)
if(NOT _kivo_cache_result EQUAL 0)
    message(FATAL_ERROR "gtk-update-icon-cache could not index ${_kivo_cache_dir}/hicolor")
endif()
# Stored as it is: the loader maps the cache, which it cannot do for compressed data.
set(KIVO_ICON_CACHE_QRC "${_kivo_cache_dir}/iconcache.qrc")
file(WRITE "${KIVO_ICON_CACHE_QRC}" "<!DOCTYPE RCC>
<RCC version=\"1.0\">
<qresource prefix=\"/icons/hicolor\">
    <file alias=\"icon-theme.cache\" compress-algo=\"none\">${_kivo_cache_dir}/hicolor/icon-theme.cache</file>
</qresource>
</RCC>
")
