# Third-party libraries: deps::png, deps::jpeg and deps::zlib.
#
# Windows builds link the static libraries that scripts/build-deps.sh
# cross-builds into <repo>/.deps/<triple> (or VQ_DEPS_DIR), plus the mingw
# zlib from libz-mingw-w64-dev. Host builds use the system's libpng-dev and
# libjpeg-dev.
include_guard(GLOBAL)

if(CMAKE_SYSTEM_NAME STREQUAL "Windows")
  if(NOT MINGW)
    message(FATAL_ERROR "Deps: Windows builds are only set up for the mingw-w64 toolchain.")
  endif()

  # Where build-deps.sh put its results: cache variable, then environment,
  # then the default next to the sources.
  if(NOT VQ_DEPS_DIR)
    if(DEFINED ENV{VQ_DEPS_DIR} AND NOT "$ENV{VQ_DEPS_DIR}" STREQUAL "")
      set(_vq_deps_default "$ENV{VQ_DEPS_DIR}")
    else()
      get_filename_component(_vq_deps_default "${CMAKE_CURRENT_LIST_DIR}/../.deps" ABSOLUTE)
    endif()
    set(VQ_DEPS_DIR "${_vq_deps_default}" CACHE PATH "Cache of cross-built dependencies (scripts/build-deps.sh)" FORCE)
  endif()

  # Which mingw-w64 target this is.
  set(_vq_triple "")
  foreach(_vq_candidate IN ITEMS "${VQ_TRIPLE}" "${CMAKE_CXX_COMPILER_TARGET}" "${CMAKE_C_COMPILER_TARGET}")
    if(_vq_candidate MATCHES "^(x86_64|i686)-w64-mingw32$")
      set(_vq_triple "${_vq_candidate}")
      break()
    endif()
  endforeach()
  if(NOT _vq_triple)
    if(CMAKE_SIZEOF_VOID_P EQUAL 8)
      set(_vq_triple x86_64-w64-mingw32)
    elseif(CMAKE_SIZEOF_VOID_P EQUAL 4)
      set(_vq_triple i686-w64-mingw32)
    else()
      message(FATAL_ERROR "Deps: cannot tell the mingw-w64 target; include Deps after project().")
    endif()
  endif()

  set(_vq_prefix "${VQ_DEPS_DIR}/${_vq_triple}")
  set(_vq_hint "run scripts/build-deps.sh ${_vq_triple} (or scripts/setup.sh) first")

  set(_vq_png "")
  foreach(_vq_name IN ITEMS libpng16.a libpng.a)
    if(EXISTS "${_vq_prefix}/lib/${_vq_name}")
      set(_vq_png "${_vq_prefix}/lib/${_vq_name}")
      break()
    endif()
  endforeach()
  set(_vq_jpeg "${_vq_prefix}/lib/libjpeg.a")

  if(NOT _vq_png OR NOT EXISTS "${_vq_prefix}/include/png.h")
    message(FATAL_ERROR "Deps: libpng for ${_vq_triple} not found in ${_vq_prefix}: ${_vq_hint}.")
  endif()
  if(NOT EXISTS "${_vq_jpeg}" OR NOT EXISTS "${_vq_prefix}/include/jpeglib.h")
    message(FATAL_ERROR "Deps: libjpeg for ${_vq_triple} not found in ${_vq_prefix}: ${_vq_hint}.")
  endif()

  # zlib: a copy in the cache wins, otherwise the one from libz-mingw-w64-dev.
  # Take libz.a, never the libz.dll.a import library beside it.
  set(_vq_zlib "")
  set(_vq_zlib_inc "")
  foreach(_vq_dir IN ITEMS "${_vq_prefix}" "/usr/${_vq_triple}")
    if(EXISTS "${_vq_dir}/lib/libz.a" AND EXISTS "${_vq_dir}/include/zlib.h")
      set(_vq_zlib "${_vq_dir}/lib/libz.a")
      set(_vq_zlib_inc "${_vq_dir}/include")
      break()
    endif()
  endforeach()
  if(NOT _vq_zlib)
    message(FATAL_ERROR "Deps: static zlib for ${_vq_triple} not found: install libz-mingw-w64-dev "
                        "(scripts/build-deps.sh does that).")
  endif()

  add_library(deps::zlib STATIC IMPORTED GLOBAL)
  set_target_properties(deps::zlib PROPERTIES
    IMPORTED_LOCATION "${_vq_zlib}"
    IMPORTED_LINK_INTERFACE_LANGUAGES C
    INTERFACE_INCLUDE_DIRECTORIES "${_vq_zlib_inc}")

  add_library(deps::png STATIC IMPORTED GLOBAL)
  set_target_properties(deps::png PROPERTIES
    IMPORTED_LOCATION "${_vq_png}"
    IMPORTED_LINK_INTERFACE_LANGUAGES C
    INTERFACE_INCLUDE_DIRECTORIES "${_vq_prefix}/include"
    INTERFACE_LINK_LIBRARIES deps::zlib)

  add_library(deps::jpeg STATIC IMPORTED GLOBAL)
  set_target_properties(deps::jpeg PROPERTIES
    IMPORTED_LOCATION "${_vq_jpeg}"
    IMPORTED_LINK_INTERFACE_LANGUAGES C
    INTERFACE_INCLUDE_DIRECTORIES "${_vq_prefix}/include")

  message(STATUS "Deps: ${_vq_triple} libraries from ${_vq_prefix}")
else()
  find_package(ZLIB REQUIRED)
  find_package(PNG REQUIRED)
  find_package(JPEG REQUIRED)

  # Thin global wrappers so every directory can link the same names on every
  # platform.
  add_library(deps::zlib INTERFACE IMPORTED GLOBAL)
  set_target_properties(deps::zlib PROPERTIES INTERFACE_LINK_LIBRARIES ZLIB::ZLIB)
  add_library(deps::png INTERFACE IMPORTED GLOBAL)
  set_target_properties(deps::png PROPERTIES INTERFACE_LINK_LIBRARIES "PNG::PNG;deps::zlib")
  add_library(deps::jpeg INTERFACE IMPORTED GLOBAL)
  set_target_properties(deps::jpeg PROPERTIES INTERFACE_LINK_LIBRARIES JPEG::JPEG)
endif()
