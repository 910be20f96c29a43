# The web build's stand-in for CMake's GoogleTest module: its unit tests are built, not registered
# (they run in the native build; discovering them would start every test program under node).
function(gtest_discover_tests)
endfunction()
function(gtest_add_tests)
endfunction()
