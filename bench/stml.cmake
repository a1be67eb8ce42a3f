# The STML benchmark draws through the program's UI library and, for the reference, DrawTextA.
target_link_libraries(bench_stml PRIVATE fextor_ui gdi32)
