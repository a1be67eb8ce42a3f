# The idle benchmark runs windows of skinned buttons (glimmer) beside plain buttons.
target_link_libraries(bench_glimmer_idle PRIVATE glimmer user32 gdi32)
