# quoril_install_library(TARGET <library> PACKAGE <Package> [NAMESPACE <ns>::]
#                        [DEPENDS <dependency>...] [HEADERS <folder>] [INCLUDE_DESTINATION <dir>]
#                        [VERSION <version>] [MODULES <file>...])
# Installs a shared library, its public headers and its CMake package, so that a project built
# against the install prefix gets the library from `find_package(<Package> CONFIG REQUIRED)` as
# <ns>::<library>. A line per library:
#
#   quoril_install_library(TARGET Flair PACKAGE Flair)
#
# TARGET     the library target; installed to the library folder with the version in its file
#            name and a run path to its neighbours there. It is a component of its package,
#            named as the target.
# PACKAGE    the package: <libdir>/cmake/<Package>/<Package>Config.cmake, a version file
#            (compatible within a major version) and a file of exported targets per library.
#            Libraries that name the same package share it (Prefs and PrefsUI in Prefs).
# NAMESPACE  of the exported names, <Package>:: when left out.
# DEPENDS    the packages outside this tree that the library's interface needs, one find_package()
#            each: a name, or a quoted argument list such as "Qt6 COMPONENTS Gui Widgets". The
#            libraries of this tree it links are found without naming them: those of its own
#            package as components loaded first, those of another as that package's components.
# HEADERS    the folder whose contents are the public headers, include/ beside the calling
#            CMakeLists.txt by default; INCLUDE_DESTINATION is where they go, include/ by default.
# VERSION    the package's version, the project's by default.
# MODULES    CMake files the library installs beside its package's config (functions it offers
#            users, say), which the config includes after the targets.
#
# What a package's config does: `find_package(Prefs COMPONENTS PrefsUI)` loads PrefsUI and what
# it needs, and fails, naming what is missing, when that cannot be found. Without COMPONENTS it
# loads every library whose dependencies are found and leaves out the others (so Prefs::Prefs
# comes with Qt Core alone, Prefs::PrefsUI only where Qt Gui is installed too); it fails when
# none can be loaded.
include_guard(GLOBAL)
include(CMakePackageConfigHelpers)
include(GNUInstallDirs)

function(quoril_install_library)
  cmake_parse_arguments(ARG "" "TARGET;PACKAGE;NAMESPACE;HEADERS;INCLUDE_DESTINATION;VERSION" "DEPENDS;MODULES"
                        ${ARGN})
  if(NOT ARG_TARGET OR NOT ARG_PACKAGE OR ARG_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "quoril_install_library: TARGET and PACKAGE are required "
                        "(unknown arguments: ${ARG_UNPARSED_ARGUMENTS})")
  endif()
  if(NOT ARG_NAMESPACE)
    set(ARG_NAMESPACE ${ARG_PACKAGE}::)
  endif()
  if(NOT ARG_HEADERS)
    set(ARG_HEADERS ${CMAKE_CURRENT_SOURCE_DIR}/include)
  endif()
  if(NOT ARG_INCLUDE_DESTINATION)
    set(ARG_INCLUDE_DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
  endif()
  if(NOT ARG_VERSION)
    set(ARG_VERSION ${PROJECT_VERSION})
  endif()
  string(REGEX MATCH "^[0-9]+" major ${ARG_VERSION})

  # Installed libraries find the others beside them, wherever the prefix is.
  set_target_properties(${ARG_TARGET} PROPERTIES
    VERSION ${ARG_VERSION} SOVERSION ${major} INSTALL_RPATH "$ORIGIN")
  install(TARGETS ${ARG_TARGET} EXPORT ${ARG_PACKAGE}-${ARG_TARGET}
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
    INCLUDES DESTINATION ${ARG_INCLUDE_DESTINATION})
  install(DIRECTORY ${ARG_HEADERS}/ DESTINATION ${ARG_INCLUDE_DESTINATION})

  # The package is written once the whole tree is read, when all its libraries are known.
  set(prefix QUORIL_PACKAGE_${ARG_PACKAGE})
  get_property(known GLOBAL PROPERTY ${prefix}_NAMESPACE SET)
  if(known)
    get_property(namespace GLOBAL PROPERTY ${prefix}_NAMESPACE)
    get_property(version GLOBAL PROPERTY ${prefix}_VERSION)
    if(NOT namespace STREQUAL ARG_NAMESPACE OR NOT version STREQUAL ARG_VERSION)
      message(FATAL_ERROR "quoril_install_library(${ARG_TARGET}): the package ${ARG_PACKAGE} is "
                          "${namespace} ${version}, not ${ARG_NAMESPACE} ${ARG_VERSION}")
    endif()
  else()
    set_property(GLOBAL PROPERTY ${prefix}_NAMESPACE ${ARG_NAMESPACE})
    set_property(GLOBAL PROPERTY ${prefix}_VERSION ${ARG_VERSION})
    # A deferred call reads its arguments when it runs: hand over the name, not the variable.
    cmake_language(EVAL CODE
      "cmake_language(DEFER DIRECTORY [[${CMAKE_SOURCE_DIR}]] CALL _quoril_install_package [[${ARG_PACKAGE}]])")
  endif()
  set_property(GLOBAL APPEND PROPERTY ${prefix}_TARGETS ${ARG_TARGET})
  set_property(GLOBAL PROPERTY QUORIL_PACKAGE_OF_${ARG_TARGET} ${ARG_PACKAGE})
  set_property(GLOBAL PROPERTY QUORIL_DEPENDS_OF_${ARG_TARGET} ${ARG_DEPENDS})
  set_property(GLOBAL APPEND PROPERTY ${prefix}_MODULES ${ARG_MODULES})
endfunction()

# The installed libraries that `target` links directly, as "<package>:<library>" items.
function(_quoril_installed_links target out)
  get_target_property(own ${target} LINK_LIBRARIES)
  get_target_property(interface ${target} INTERFACE_LINK_LIBRARIES)
  set(links)
  foreach(item IN LISTS own interface)
    string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" item "${item}")
    if(NOT item OR item MATCHES "\\$<" OR NOT TARGET ${item})
      continue()
    endif()
    get_target_property(aliased ${item} ALIASED_TARGET)
    if(aliased)
      set(item ${aliased})
    endif()
    get_property(package GLOBAL PROPERTY QUORIL_PACKAGE_OF_${item})
    if(package)
      list(APPEND links "${package}:${item}")
    endif()
  endforeach()
  list(REMOVE_DUPLICATES links)
  set(${out} ${links} PARENT_SCOPE)
endfunction()

function(_quoril_install_package package)
  set(prefix QUORIL_PACKAGE_${package})
  get_property(namespace GLOBAL PROPERTY ${prefix}_NAMESPACE)
  get_property(version GLOBAL PROPERTY ${prefix}_VERSION)
  get_property(components GLOBAL PROPERTY ${prefix}_TARGETS)
  set(destination ${CMAKE_INSTALL_LIBDIR}/cmake/${package})
  set(p _quoril_${package}) # the config's own variables

  # Each library's own package's libraries it needs (all of them, each after what it needs) and
  # the find_package() arguments of everything else.
  set(loaders)
  foreach(component IN LISTS components)
    _quoril_installed_links(${component} links)
    set(needs)
    set(finds)
    set(others)
    foreach(link IN LISTS links)
      string(REPLACE ":" ";" link ${link})
      list(GET link 0 linkPackage)
      list(GET link 1 linkTarget)
      if(linkPackage STREQUAL package)
        list(FIND components ${linkTarget} at)
        list(FIND components ${component} here)
        if(at GREATER_EQUAL here)
          message(FATAL_ERROR "${component} of ${package} links ${linkTarget}, which is installed after it")
        endif()
        list(APPEND needs ${linkTarget} ${_quoril_needs_${linkTarget}})
      else()
        list(APPEND others ${linkPackage})
        list(APPEND others_${linkPackage} ${linkTarget})
      endif()
    endforeach()
    # In installation order, which puts each after what it needs.
    set(ordered)
    foreach(candidate IN LISTS components)
      if(candidate IN_LIST needs)
        list(APPEND ordered ${candidate})
      endif()
    endforeach()
    set(_quoril_needs_${component} ${ordered})
    list(REMOVE_DUPLICATES others)
    foreach(other IN LISTS others)
      get_property(otherVersion GLOBAL PROPERTY QUORIL_PACKAGE_${other}_VERSION)
      list(JOIN others_${other} " " otherComponents)
      list(APPEND finds "${other} ${otherVersion} COMPONENTS ${otherComponents}")
      unset(others_${other})
    endforeach()
    get_property(depends GLOBAL PROPERTY QUORIL_DEPENDS_OF_${component})
    list(APPEND finds ${depends})

    string(APPEND loaders "
if(\"${component}\" IN_LIST ${p}_load AND NOT TARGET ${namespace}${component})
  set(${p}_missing \"\")
  foreach(${p}_need IN ITEMS ${ordered})
    if(NOT TARGET ${namespace}\${${p}_need})
      string(APPEND ${p}_missing \" ${namespace}\${${p}_need}\")
    endif()
  endforeach()")
    foreach(find IN LISTS finds)
      if(NOT find)
        continue()
      endif()
      string(REGEX MATCH "^[^ ]+" name "${find}")
      string(APPEND loaders "
  if(NOT ${p}_missing)
    find_package(${find} QUIET)
    if(NOT ${name}_FOUND)
      string(APPEND ${p}_missing \" ${find}\")
      if(${name}_NOT_FOUND_MESSAGE)
        string(APPEND ${p}_missing \" (\${${name}_NOT_FOUND_MESSAGE})\")
      endif()
    endif()
  endif()")
    endforeach()
    string(APPEND loaders "
  if(${p}_missing)
    set(${p}_missing_${component} \"\${${p}_missing}\")
  else()
    include(\"\${CMAKE_CURRENT_LIST_DIR}/${component}Targets.cmake\")
  endif()
endif()
")
    install(EXPORT ${package}-${component} NAMESPACE ${namespace} FILE ${component}Targets.cmake
      DESTINATION ${destination})
  endforeach()

  set(modules)
  get_property(moduleFiles GLOBAL PROPERTY ${prefix}_MODULES)
  foreach(module IN LISTS moduleFiles)
    string(APPEND modules "  include(\"\${CMAKE_CURRENT_LIST_DIR}/${module}\")\n")
  endforeach()
  set(needs)
  foreach(component IN LISTS components)
    string(APPEND needs "set(${p}_needs_${component} ${_quoril_needs_${component}})\n")
  endforeach()

  set(folder ${CMAKE_BINARY_DIR}/packages/${package})
  file(CONFIGURE OUTPUT ${folder}/${package}Config.cmake @ONLY CONTENT [[
# The package @package@: a component per library, each loaded after the ones of the package it
# needs. Without COMPONENTS, every one whose dependencies are found is loaded.
set(@p@_components @components@)
@needs@set(@p@_wanted ${@package@_FIND_COMPONENTS})
if(NOT @p@_wanted)
  set(@p@_wanted ${@p@_components})
endif()
set(@p@_load)
foreach(@p@_component IN LISTS @p@_wanted)
  if(NOT @p@_component IN_LIST @p@_components)
    set(@package@_FOUND FALSE)
    set(@package@_NOT_FOUND_MESSAGE "@package@ has no component ${@p@_component}")
    return()
  endif()
  list(APPEND @p@_load ${@p@_component} ${@p@_needs_${@p@_component}})
endforeach()
@loaders@
set(@p@_loaded FALSE)
set(@p@_failures)
set(@p@_reasons)
foreach(@p@_component IN LISTS @p@_wanted)
  if(TARGET @namespace@${@p@_component})
    set(@package@_${@p@_component}_FOUND TRUE)
    set(@p@_loaded TRUE)
    continue()
  endif()
  set(@package@_${@p@_component}_FOUND FALSE)
  set(@p@_why "${@p@_component} needs${@p@_missing_${@p@_component}}")
  list(APPEND @p@_reasons "${@p@_why}")
  if(@package@_FIND_COMPONENTS AND @package@_FIND_REQUIRED_${@p@_component})
    list(APPEND @p@_failures "${@p@_why}")
  elseif(NOT @package@_FIND_QUIETLY)
    message(STATUS "@package@: ${@p@_component} left out: ${@p@_why}")
  endif()
endforeach()
if(NOT @p@_loaded AND NOT @p@_failures)
  set(@p@_failures ${@p@_reasons})
endif()
if(@p@_failures)
  list(JOIN @p@_failures "; " @p@_failures)
  set(@package@_FOUND FALSE)
  set(@package@_NOT_FOUND_MESSAGE "@package@ cannot be loaded: ${@p@_failures}")
else()
@modules@endif()
]])
  write_basic_package_version_file(${folder}/${package}ConfigVersion.cmake
    VERSION ${version} COMPATIBILITY SameMajorVersion)
  install(FILES ${folder}/${package}Config.cmake ${folder}/${package}ConfigVersion.cmake
    DESTINATION ${destination})
endfunction()
