# Interoperability check of the container toolkit against Node's crypto and zlib: a Node script
# builds containers, CBC blocks and gzip streams from the format alone and runs the helper
# program under Wine on them, and opens what the helper writes.
add_executable(crypt_interop ${CMAKE_CURRENT_LIST_DIR}/interop/crypt_interop.cpp)
target_link_libraries(crypt_interop PRIVATE fextor_crypt)
if(TARGET fextor_crypt_tests)
  add_dependencies(fextor_crypt_tests crypt_interop)
endif()
find_program(FEXTOR_NODE node)
if(FEXTOR_NODE)
  add_test(NAME CryptInterop.Node
           COMMAND ${FEXTOR_NODE} ${CMAKE_CURRENT_LIST_DIR}/tests/interop.js $<TARGET_FILE:crypt_interop>)
  set_tests_properties(CryptInterop.Node PROPERTIES TIMEOUT 600)
endif()
