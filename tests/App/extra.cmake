# The application's shared library lives as long as its process: a process per test.
set(QUILLORY_PROCESS_PER_TEST ON)
