# Compiler and linker settings shared by every target of a build.
if(WIN32)
  # No runtime DLLs beside the program: libgcc, libstdc++ and winpthread go in statically.
  set(VQ_STATIC_RUNTIME "-static -static-libgcc -static-libstdc++")
  string(APPEND CMAKE_EXE_LINKER_FLAGS " ${VQ_STATIC_RUNTIME}")
  string(APPEND CMAKE_SHARED_LINKER_FLAGS " ${VQ_STATIC_RUNTIME}")
  # Sections start on page boundaries in the file as in memory, so that the program and
  # its plug-ins can be mapped at start-up rather than read whole, debug information and
  # all (under wine the win64 build started about a tenth of a second sooner so).
  string(APPEND CMAKE_EXE_LINKER_FLAGS " -Wl,--file-alignment,4096")
  string(APPEND CMAKE_SHARED_LINKER_FLAGS " -Wl,--file-alignment,4096")
  add_compile_definitions(WIN32_LEAN_AND_MEAN NOMINMAX UNICODE _UNICODE _WIN32_WINNT=0x0601)
  if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    # The pixel conversions use SSE2; 32-bit x86 does not assume it by default.
    add_compile_options(-msse2 -mfpmath=sse)
  endif()
endif()

# Warnings are errors in every build, so that they stay at zero.
add_compile_options(-Wall -Wextra -Wno-unused-parameter -Werror)

if(VQ_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

if(VQ_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
