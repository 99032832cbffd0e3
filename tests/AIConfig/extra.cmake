# The desktop keyring for real, in a private D-Bus session (see real-keychain.sh).
add_test(NAME AIConfig.KeychainRealSession
  COMMAND sh ${dir}/real-keychain.sh $<TARGET_FILE:test_${name}>)
set_tests_properties(AIConfig.KeychainRealSession PROPERTIES
  SKIP_RETURN_CODE 77 TIMEOUT 90 ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ASAN_OPTIONS=detect_leaks=0")
# The session bus the keyring libraries keep for their process: an address an earlier test set (or a
# connection still being made to it) must not answer for the silent bus this test sets up.
set(QUILLORY_OWN_PROCESS QtKeychainStore.ABusThatNeverAnswersCostsOneBoundedWait)
