# Warnings as an interface target, so every target of the project opts in with one link.
add_library(lumatip_warnings INTERFACE)
target_compile_options(lumatip_warnings INTERFACE
  $<$<CXX_COMPILER_ID:GNU,Clang>:-Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
    -Wold-style-cast -Wcast-align -Woverloaded-virtual -Wconversion -Wsign-conversion
    -Wno-sign-conversion -Wno-conversion>)
