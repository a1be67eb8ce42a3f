target_link_libraries(bench_${name} PRIVATE crateforge_engine)
add_dependencies(bench_${name} Crateforge)
