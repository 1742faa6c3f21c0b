# Warnings as an interface target, so every target of the project opts in with one link.
# -Wconversion and -Wsign-conversion are on: the code casts explicitly where it converts, and
# builds without a warning from them. A target that sets LUMATIP_QTRY_NARROWS (a test built
# against Qt 6.8 or later, whose QTRY_* macros narrow a std::chrono count to int in the test's own
# code) goes without -Wconversion.
add_library(lumatip_warnings INTERFACE)
target_compile_options(lumatip_warnings INTERFACE
  $<$<CXX_COMPILER_ID:GNU,Clang>:-Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
    -Wold-style-cast -Wcast-align -Woverloaded-virtual
    $<$<NOT:$<BOOL:$<TARGET_PROPERTY:LUMATIP_QTRY_NARROWS>>>:-Wconversion> -Wsign-conversion>)
