target_link_libraries(bench_${name} PRIVATE fextor_settings)
