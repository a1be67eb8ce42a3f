# The paint benchmark draws through grovewin and, for the reference, GDI and msimg32 directly.
target_link_libraries(bench_paint PRIVATE grovewin gdi32 msimg32)
