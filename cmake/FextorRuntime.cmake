# Copies the compiler's runtime DLLs beside the binaries so the build folder runs as it is.
foreach(dll libstdc++-6.dll libgcc_s_dw2-1.dll libwinpthread-1.dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
                  OUTPUT_VARIABLE dll_path OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT IS_ABSOLUTE "${dll_path}" OR NOT EXISTS "${dll_path}")
    # the posix variant keeps libwinpthread in the mingw sysroot
    find_file(dll_path_found ${dll} PATHS /usr/i686-w64-mingw32/lib /usr/lib/gcc/i686-w64-mingw32
              PATH_SUFFIXES 12-posix NO_CACHE NO_DEFAULT_PATH)
    set(dll_path "${dll_path_found}")
    unset(dll_path_found)
  endif()
  if(dll_path AND EXISTS "${dll_path}")
    file(COPY "${dll_path}" DESTINATION ${CMAKE_BINARY_DIR}/bin)
  else()
    message(WARNING "runtime DLL ${dll} not found")
  endif()
endforeach()

# zlib and libcrypto are linked statically: no extra DLLs to ship.
find_library(ZLIB_STATIC NAMES libz.a REQUIRED)
find_path(ZLIB_INCLUDE zlib.h REQUIRED)
add_library(fextor_zlib INTERFACE)
target_link_libraries(fextor_zlib INTERFACE ${ZLIB_STATIC})
target_include_directories(fextor_zlib INTERFACE ${ZLIB_INCLUDE})

set(OPENSSL_MINGW ${FEXTOR_DEPS}/openssl-mingw32)
if(EXISTS ${OPENSSL_MINGW}/lib/libcrypto.a)
  add_library(fextor_crypto INTERFACE)
  target_include_directories(fextor_crypto INTERFACE ${OPENSSL_MINGW}/include)
  target_link_libraries(fextor_crypto INTERFACE ${OPENSSL_MINGW}/lib/libcrypto.a ws2_32 crypt32 bcrypt advapi32 user32)
endif()
