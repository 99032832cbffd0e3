# The application's shared library lives as long as its process: a process per test.
set(QUILLORY_PROCESS_PER_TEST ON)
# The random writer's helpers keep short names of their own: each of its files is a unit alone.
set_source_files_properties(${dir}/RandomWriter.cpp ${dir}/RandomWriterTests.cpp
                            PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
# One long run besides the short seeds: faults of lifetime and order show only after thousands of
# events. The sanitized build sends some 12 events a second on one core (2,400 in 192 s on a busy
# machine), so some five and a half minutes; started first, so the shards run beside it.
add_test(NAME RandomWriterLong
         COMMAND test_App --gtest_filter=Ci/RandomWriterRun.TheProgramLivesAndKeepsEveryWord/seed1)
set_tests_properties(RandomWriterLong PROPERTIES
  ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ASAN_OPTIONS=detect_leaks=0;QUILLORY_RANDOM_SEED=317;QUILLORY_RANDOM_EVENTS=4000"
  COST 20000 TIMEOUT 1500)
