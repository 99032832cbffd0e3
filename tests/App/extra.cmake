# The application's shared library lives as long as its process: a process per test.
set(QUILLORY_PROCESS_PER_TEST ON)
# The random writer's helpers keep short names of their own: each of its files is a unit alone.
set_source_files_properties(${dir}/RandomWriter.cpp ${dir}/RandomWriterTests.cpp
                            PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
