# The icon list benchmark paints through the program's UI library and, for the reference, a
# report-mode ListView of the common controls.
target_link_libraries(bench_iconlist PRIVATE fextor_ui comctl32 gdi32 user32)
