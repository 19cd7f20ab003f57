# Empties a test's home before the test runs, so that nothing an earlier run
# left there can decide the outcome:
#   cmake -DHOME=<folder> -P freshhome.cmake
if(NOT HOME)
    message(FATAL_ERROR "freshhome.cmake: no HOME given")
endif()
file(REMOVE_RECURSE "${HOME}")
file(MAKE_DIRECTORY "${HOME}")
