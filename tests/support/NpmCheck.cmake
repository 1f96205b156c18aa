# A check against an independent library from the npm registry: the files of `source_dir` are
# copied into `check_dir`, and the test `install_test` installs the library there from the lock file
# as the CTest fixture `fixture`, which the checks that use it require.
function(add_npm_fixture install_test fixture source_dir check_dir)
  foreach(file ${ARGN})
    configure_file(${source_dir}/${file} ${check_dir}/${file} COPYONLY)
  endforeach()
  add_test(NAME ${install_test}
    COMMAND ${NPM_EXECUTABLE} ci --prefer-offline --no-audit --no-fund --loglevel=error
    WORKING_DIRECTORY ${check_dir})
  set_tests_properties(${install_test} PROPERTIES FIXTURES_SETUP ${fixture} TIMEOUT 300)
endfunction()
